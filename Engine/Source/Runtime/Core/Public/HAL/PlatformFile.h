#pragma once

// The physical file system of this platform is IPlatformFile::GetPlatformPhysical(); wrappers go on top of it
// through FPlatformFileManager.
#include "GenericPlatform/GenericPlatformFile.h"
