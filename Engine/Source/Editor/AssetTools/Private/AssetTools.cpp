/*
 * Creates and duplicates assets in new packages and finds free asset names for them. The module's
 * startup makes the tools object that IAssetTools::Get returns. CreateAsset and DuplicateAsset
 * both build PackagePath/AssetName, refuse it through CanCreateAsset, get or make the package,
 * make the object in it, then let AnnounceNewAsset set its flags, dirty its package and tell the
 * registry. CreateUniqueAssetName counts a name up until neither a loaded object nor a package on
 * disk holds it. Get asserts that the object exists, so it works only between StartupModule and
 * ShutdownModule.
 */
#include "AssetTools.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetToolsModule.h"
#include "Factories/Factory.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
	/** The package PackagePath/AssetName, made when it does not exist yet. */
	UPackage* MakeAssetPackage(const FString& PackageName)
	{
		// A package already in memory is reused rather than made a second time under the same
		// name.
		UPackage* Package = FindPackage(nullptr, *PackageName);
		if (!Package)
		{
			Package = CreatePackage(*PackageName);
			if (Package)
			{
				// Only packages made here get PKG_NewlyCreated; a found package keeps its flags.
				Package->SetPackageFlags(PKG_NewlyCreated);
			}
		}
		return Package;
	}

	/** An asset made by the tools: public and standalone, its package dirty, known to the registry. */
	void AnnounceNewAsset(UObject* Asset)
	{
		// StaticDuplicateObject is given no flags, so a duplicate gets Public and Standalone only
		// here. Clearing RF_Transient lets the asset be saved.
		Asset->SetFlags((EObjectFlags)(RF_Public | RF_Standalone));
		Asset->ClearFlags(RF_Transient);
		Asset->MarkPackageDirty();
		FAssetRegistryModule::AssetCreated(Asset);
	}
}

bool UAssetToolsImpl::CanCreateAsset(const FString& AssetName, const FString& PackageName, const TCHAR* Operation) const
{
	FText Reason;
	// A slash would turn the name into a nested path once it is joined to the package path.
	if (AssetName.IsEmpty() || AssetName.Contains(TEXT("/")))
	{
		UE_LOG(LogAssetTools, Error, TEXT("%s: '%s' is not an asset name."), Operation, *AssetName);
		return false;
	}
	if (!FPackageName::IsValidLongPackageName(PackageName, false, &Reason))
	{
		UE_LOG(LogAssetTools, Error, TEXT("%s: '%s' is not a valid package name: %s"), Operation, *PackageName, *Reason.ToString());
		return false;
	}
	FString Unused;
	// The filename is not used; the call only tells whether the name maps to a mounted content
	// root.
	if (!FPackageName::TryConvertLongPackageNameToFilename(PackageName, Unused))
	{
		UE_LOG(LogAssetTools, Error, TEXT("%s: %s is not under a mounted content root."), Operation, *PackageName);
		return false;
	}
	// An asset already there, loaded or on disk, is not replaced.
	if (UPackage* Existing = FindPackage(nullptr, *PackageName))
	{
		if (UObject* ExistingAsset = StaticFindObjectFast(nullptr, Existing, FName(*AssetName)))
		{
			// An object with the same name that is pending kill does not block; MakeAssetPackage
			// then reuses its package.
			if (!ExistingAsset->IsPendingKill())
			{
				UE_LOG(LogAssetTools, Error, TEXT("%s: an asset exists already at %s.%s."), Operation, *PackageName, *AssetName);
				return false;
			}
		}
	}
	// This catches a package that exists on disk but is not loaded, which the in-memory check
	// above cannot see.
	if (FPackageName::DoesPackageExist(PackageName))
	{
		UE_LOG(LogAssetTools, Error, TEXT("%s: the package %s exists already on disk."), Operation, *PackageName);
		return false;
	}
	return true;
}

UObject* UAssetToolsImpl::CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext)
{
	// An explicit class wins. With AssetClass null, the factory's supported class is used, and
	// with neither there is no class.
	UClass* ClassToUse = AssetClass ? AssetClass : (Factory ? Factory->GetSupportedClass() : nullptr);
	if (!ClassToUse || ClassToUse->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogAssetTools, Error, TEXT("Create asset: no class, or an abstract one, to make '%s' of."), *AssetName);
		return nullptr;
	}
	// FString's "/" operator joins with a slash, so "/Game/Maps" and "Stage" give
	// "/Game/Maps/Stage".
	const FString PackageName = PackagePath / AssetName;
	if (!CanCreateAsset(AssetName, PackageName, TEXT("Create asset")))
	{
		return nullptr;
	}
	UPackage* Package = MakeAssetPackage(PackageName);
	if (!Package)
	{
		return nullptr;
	}
	const EObjectFlags Flags = (EObjectFlags)(RF_Public | RF_Standalone | RF_Transactional);
	// Without a factory, a plain NewObject of the class is made with the same name and flags.
	UObject* NewAsset = Factory ? Factory->FactoryCreateNew(ClassToUse, Package, FName(*AssetName), Flags, nullptr, nullptr) : NewObject<UObject>(Package, ClassToUse, FName(*AssetName), Flags);
	if (!NewAsset)
	{
		UE_LOG(LogAssetTools, Error, TEXT("Create asset: %s could not be made in %s."), *AssetName, *PackageName);
		return nullptr;
	}
	AnnounceNewAsset(NewAsset);
	UE_LOG(LogAssetTools, Log, TEXT("Created asset %s (%s)."), *NewAsset->GetPathName(), *ClassToUse->GetName());
	return NewAsset;
}

UObject* UAssetToolsImpl::DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject)
{
	if (!OriginalObject)
	{
		UE_LOG(LogAssetTools, Error, TEXT("Duplicate asset: no source object to copy as '%s'."), *AssetName);
		return nullptr;
	}
	const FString PackageName = PackagePath / AssetName;
	if (!CanCreateAsset(AssetName, PackageName, TEXT("Duplicate asset")))
	{
		return nullptr;
	}
	UPackage* Package = MakeAssetPackage(PackageName);
	if (!Package)
	{
		return nullptr;
	}
	UObject* NewAsset = StaticDuplicateObject(OriginalObject, Package, FName(*AssetName));
	if (!NewAsset)
	{
		UE_LOG(LogAssetTools, Error, TEXT("Duplicate asset: %s could not be copied to %s."), *OriginalObject->GetPathName(), *PackageName);
		return nullptr;
	}
	AnnounceNewAsset(NewAsset);
	UE_LOG(LogAssetTools, Log, TEXT("Duplicated %s as %s."), *OriginalObject->GetPathName(), *NewAsset->GetPathName());
	return NewAsset;
}

void UAssetToolsImpl::CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName)
{
	// For example, "/Game/Maps/Stage" with "_Copy" gives the path "/Game/Maps" and the base
	// "Stage_Copy".
	const FString PackagePath = FPackageName::GetLongPackagePath(InBasePackageName);
	const FString BaseName = FPackageName::GetShortName(InBasePackageName) + InSuffix;

	// A trailing number counts up, keeping its width; a name without one gets "_1", "_2", ...
	int32 DigitsStart = BaseName.Len();
	while (DigitsStart > 0 && FChar::IsDigit(BaseName[DigitsStart - 1]))
	{
		--DigitsStart;
	}
	// DigitsStart > 0 means a name made only of digits does not count as numbered, so a taken
	// "123" continues as "123_1".
	const bool bHasTrailingNumber = DigitsStart < BaseName.Len() && DigitsStart > 0;
	const FString Stem = bHasTrailingNumber ? BaseName.Left(DigitsStart) : BaseName + TEXT("_");
	const int32 Width = bHasTrailingNumber ? BaseName.Len() - DigitsStart : 1;
	// Tracing "Rock007": Stem is "Rock", Width 3, Number 7, so the next try is "Rock008". After
	// "Rock999" comes "Rock1000", because padding only widens a number.
	int32 Number = bHasTrailingNumber ? FCString::Atoi(*BaseName.Mid(DigitsStart)) : 0;

	// The base name itself is tried first, unchanged.
	FString Candidate = BaseName;
	for (;;)
	{
		const FString CandidatePackage = PackagePath / Candidate;
		UPackage* Loaded = FindPackage(nullptr, *CandidatePackage);
		const bool bTaken = (Loaded && StaticFindObjectFast(nullptr, Loaded, FName(*Candidate))) || FPackageName::DoesPackageExist(CandidatePackage);
		if (!bTaken)
		{
			OutPackageName = CandidatePackage;
			OutAssetName = Candidate;
			return;
		}
		// There is no limit: the loop ends only when a free name is found.
		++Number;
		FString Digits = FString::FromInt(Number);
		while (Digits.Len() < Width)
		{
			Digits = TEXT("0") + Digits;
		}
		Candidate = Stem + Digits;
	}
}

IAssetTools& IAssetTools::Get()
{
	return FAssetToolsModule::GetModule().Get();
}

void FAssetToolsModule::StartupModule()
{
	// Made transient in the transient package, so it is never saved with content. Get returns it
	// through AssetTools.
	UAssetToolsImpl* Tools = NewObject<UAssetToolsImpl>(GetTransientPackage(), TEXT("AssetTools"), RF_Transient);
	AssetToolsObject.Reset(Tools);
	AssetTools = Tools;
}

void FAssetToolsModule::ShutdownModule()
{
	// The pointer is cleared first, so a Get after shutdown fails its check instead of returning
	// the released object.
	AssetTools = nullptr;
	AssetToolsObject.Reset();
}

IAssetTools& FAssetToolsModule::Get() const
{
	// This asserts when Get is called before StartupModule or after ShutdownModule.
	check(AssetTools);
	return *AssetTools;
}

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)
