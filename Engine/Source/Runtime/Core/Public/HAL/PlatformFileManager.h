#pragma once

#include "CoreTypes.h"

class IPlatformFile;

/** Owns the chain of platform files; the topmost one is what the engine's file access goes through. */
class CORE_API FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	/** The topmost platform file of the chain. */
	IPlatformFile& GetPlatformFile();
	/** Puts a wrapper on top of the chain; its lower level is expected to be set already. */
	void SetPlatformFile(IPlatformFile& NewTopmostPlatformFile);
	/** The platform file of the chain with this name, or nullptr. */
	IPlatformFile* FindPlatformFile(const TCHAR* Name);
	/** Removes a wrapper from the chain, re-linking what was above it to what was below. */
	void RemovePlatformFile(IPlatformFile* PlatformFileToRemove);

private:
	FPlatformFileManager();
	IPlatformFile* TopmostPlatformFile;
};
