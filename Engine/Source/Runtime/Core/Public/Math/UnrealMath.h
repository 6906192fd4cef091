#pragma once

// Every maths type of the engine in one include.
#include "Math/UnrealMathUtility.h"
#include "Math/NumericLimits.h"
#include "Math/Axis.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Vector2D.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/Color.h"
