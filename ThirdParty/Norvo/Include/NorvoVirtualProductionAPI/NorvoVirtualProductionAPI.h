#pragma once

// Everything the virtual-production library offers, for callers that want it all at once.
#include "NorvoTrackingAPI/FrameRate.h"
#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoTrackingAPI/Timecode.h"
#include "NorvoVirtualProductionAPI/CameraManager.h"
#include "NorvoVirtualProductionAPI/KeyerManager.h"
#include "NorvoVirtualProductionAPI/NorvoCallbacks.h"
#include "NorvoVirtualProductionAPI/NorvoKynmar.h"
#include "NorvoVirtualProductionAPI/NorvoKynmarManager.h"
#include "NorvoVirtualProductionAPI/NorvoUtils.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServer.h"
#include "NorvoVirtualProductionAPI/NorvoVirtualProductionServerDelegate.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
