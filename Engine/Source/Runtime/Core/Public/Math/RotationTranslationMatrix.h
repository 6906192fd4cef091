#pragma once

// The engine declares each matrix kind in its own header; here they all live beside FMatrix.
#include "Math/Matrix.h"
