#pragma once

// The engine offers this header at both paths.
#include "AssetRegistry/IAssetRegistry.h"
