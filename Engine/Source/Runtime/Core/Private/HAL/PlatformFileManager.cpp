/*
 * Keeps a chain of platform file layers topped by TopmostPlatformFile, with the Unix physical
 * layer, a function-local static, at its bottom. Lookups walk down from the topmost layer through
 * GetLowerLevel, and RemovePlatformFile relinks the chain around a layer.
 */
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformFile.h"
#include "HAL/UnixPlatformFile.h"
#include "Misc/CString.h"

IPlatformFile& IPlatformFile::GetPlatformPhysical()
{
	static FUnixPlatformFile Physical;
	return Physical;
}

FPlatformFileManager::FPlatformFileManager()
	: TopmostPlatformFile(&IPlatformFile::GetPlatformPhysical())
{
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Manager;
	return Manager;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	// The acquire load pairs with the release store in SetPlatformFile, so whatever a layer set up
	// before it was installed is visible to readers.
	return *__atomic_load_n(&TopmostPlatformFile, __ATOMIC_ACQUIRE);
}

void FPlatformFileManager::SetPlatformFile(IPlatformFile& NewTopmostPlatformFile)
{
	__atomic_store_n(&TopmostPlatformFile, &NewTopmostPlatformFile, __ATOMIC_RELEASE);
}

IPlatformFile* FPlatformFileManager::FindPlatformFile(const TCHAR* Name)
{
	// Names match case-insensitively, and the first match going down from the topmost layer is
	// returned.
	for (IPlatformFile* ChainElement = &GetPlatformFile(); ChainElement; ChainElement = ChainElement->GetLowerLevel())
	{
		if (FCString::Stricmp(ChainElement->GetName(), Name) == 0)
		{
			return ChainElement;
		}
	}
	return nullptr;
}

// The physical layer and null are never removed. If the target is topmost, its lower layer becomes
// topmost; otherwise the layer above it is pointed past it. A layer not in the chain leaves
// everything unchanged.
void FPlatformFileManager::RemovePlatformFile(IPlatformFile* PlatformFileToRemove)
{
	if (!PlatformFileToRemove || PlatformFileToRemove == &IPlatformFile::GetPlatformPhysical())
	{
		return;
	}
	if (&GetPlatformFile() == PlatformFileToRemove)
	{
		SetPlatformFile(*PlatformFileToRemove->GetLowerLevel());
		return;
	}
	for (IPlatformFile* ChainElement = &GetPlatformFile(); ChainElement; ChainElement = ChainElement->GetLowerLevel())
	{
		if (ChainElement->GetLowerLevel() == PlatformFileToRemove)
		{
			ChainElement->SetLowerLevel(PlatformFileToRemove->GetLowerLevel());
			return;
		}
	}
}
