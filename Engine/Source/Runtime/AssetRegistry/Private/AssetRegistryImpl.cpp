#include "AssetRegistryImpl.h"
#include "AssetRegistry/PackageTextFormat.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetRegistry, Log, All);

namespace
{
	bool IsUnderPath(FName PackagePath, FName Path, bool bRecursive)
	{
		if (PackagePath == Path)
		{
			return true;
		}
		if (!bRecursive)
		{
			return false;
		}
		const FString Parent = Path.ToString() + TEXT("/");
		return PackagePath.ToString().StartsWith(Parent);
	}

	/** The short names of ClassName and, when asked, of every class derived from it that the object system knows. */
	TSet<FName> ExpandClassNames(const TArray<FName>& ClassNames, bool bRecursive, const TSet<FName>& Excluded)
	{
		TSet<FName> Result;
		for (FName ClassName : ClassNames)
		{
			Result.Add(ClassName);
			if (!bRecursive)
			{
				continue;
			}
			if (UClass* Class = FindObject<UClass>(ANY_PACKAGE, *ClassName.ToString()))
			{
				TArray<UClass*> Derived;
				GetDerivedClasses(Class, Derived, true);
				for (UClass* Child : Derived)
				{
					Result.Add(Child->GetFName());
				}
			}
		}
		for (FName Name : Excluded)
		{
			Result.Remove(Name);
		}
		return Result;
	}
}

void FAssetRegistryImpl::SearchAllAssets(bool bSynchronousSearch)
{
	TArray<FString> Roots;
	FPackageName::QueryRootContentPaths(Roots);
	for (const FString& Root : Roots)
	{
		ScanContentFolder(Root, FPackageName::GetContentPathForRoot(Root));
	}
}

void FAssetRegistryImpl::ScanContentFolder(const FString& Root, const FString& Folder)
{
	if (Folder.IsEmpty() || !FPaths::DirectoryExists(Folder))
	{
		return;
	}
	TArray<FString> Files;
	for (const FString* Extension : {&FPackageName::GetAssetPackageExtension(), &FPackageName::GetMapPackageExtension()})
	{
		TArray<FString> Found;
		IFileManager::Get().FindFilesRecursive(Found, *Folder, *(TEXT("*") + *Extension), true, false);
		Files.Append(Found);
	}
	// Sorted, so every run lists assets in the same order whatever the file system returns.
	Files.Sort();
	for (const FString& File : Files)
	{
		ScanPackageFile(File);
	}
	UE_LOG(LogAssetRegistry, Log, TEXT("Scanned %s (%s): %d package files."), *Root, *Folder, Files.Num());
}

void FAssetRegistryImpl::ScanPackageFile(const FString& Filename)
{
	FString PackageName;
	if (!FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName))
	{
		UE_LOG(LogAssetRegistry, Warning, TEXT("%s is not under a mounted content folder; not scanned."), *Filename);
		return;
	}
	RemovePackage(FName(*PackageName));
	if (!FPaths::FileExists(Filename))
	{
		return;
	}
	TArray<FPackageTextObject> Objects;
	FString Error;
	if (!FPackageTextFormat::ParseFile(Filename, Objects, Error))
	{
		UE_LOG(LogAssetRegistry, Warning, TEXT("Package %s is not readable: %s"), *PackageName, *Error);
		return;
	}
	const FName PackagePath(*FPackageName::GetLongPackagePath(PackageName));
	for (const FPackageTextObject& Object : Objects)
	{
		TMap<FName, FString> Tags;
		for (const TPair<FString, FString>& Property : Object.Properties)
		{
			Tags.Add(FName(*Property.Key), Property.Value);
		}
		// The tags the asset gave when it was saved say more than its property lines and win over them.
		for (const TPair<FString, FString>& Tag : Object.AssetRegistryTags)
		{
			Tags.Add(FName(*Tag.Key), Tag.Value);
		}
		AddAsset(FAssetData(FName(*PackageName), PackagePath, FName(*Object.Name), FName(*Object.GetClassName()), MoveTemp(Tags)));
	}
}

void FAssetRegistryImpl::RemovePackage(FName PackageName)
{
	TArray<FAssetData> Removed;
	{
		FScopeLock Guard(&Lock);
		for (int32 Index = Assets.Num() - 1; Index >= 0; --Index)
		{
			if (Assets[Index].PackageName == PackageName)
			{
				Removed.Insert(Assets[Index], 0);
				Assets.RemoveAt(Index);
			}
		}
	}
	for (const FAssetData& Asset : Removed)
	{
		AssetRemovedEvent.Broadcast(Asset);
	}
}

void FAssetRegistryImpl::AddAsset(const FAssetData& Asset)
{
	{
		FScopeLock Guard(&Lock);
		for (FAssetData& Existing : Assets)
		{
			if (Existing.ObjectPath == Asset.ObjectPath)
			{
				Existing = Asset;
				return;
			}
		}
		Assets.Add(Asset);
	}
	AssetAddedEvent.Broadcast(Asset);
}

void FAssetRegistryImpl::ScanPathsSynchronous(const TArray<FString>& InPaths, bool bForceRescan)
{
	for (const FString& Path : InPaths)
	{
		FString Folder = Path;
		FString Root;
		if (Path.StartsWith(TEXT("/")) && !FPaths::DirectoryExists(Path))
		{
			FString Filename;
			if (FPackageName::TryConvertLongPackageNameToFilename(Path, Filename))
			{
				Folder = Filename;
			}
		}
		ScanContentFolder(Path, Folder);
	}
}

void FAssetRegistryImpl::ScanFilesSynchronous(const TArray<FString>& InFilePaths, bool bForceRescan)
{
	for (const FString& File : InFilePaths)
	{
		ScanPackageFile(FPaths::ConvertRelativePathToFull(File));
	}
}

void FAssetRegistryImpl::AssetCreated(UObject* NewAsset)
{
	if (NewAsset && NewAsset->GetOutermost() != GetTransientPackage())
	{
		AddAsset(FAssetData(NewAsset));
	}
}

void FAssetRegistryImpl::AssetDeleted(UObject* DeletedAsset)
{
	if (DeletedAsset)
	{
		RemoveAsset(FName(*DeletedAsset->GetPathName()));
	}
}

void FAssetRegistryImpl::AssetRenamed(const UObject* RenamedAsset, const FString& OldObjectPath)
{
	if (!RenamedAsset)
	{
		return;
	}
	RemoveAsset(FName(*OldObjectPath));
	if (RenamedAsset->GetOutermost() != GetTransientPackage())
	{
		AddAsset(FAssetData(RenamedAsset));
	}
}

void FAssetRegistryImpl::RemoveAsset(FName ObjectPath)
{
	FAssetData Removed;
	{
		FScopeLock Guard(&Lock);
		for (int32 Index = 0; Index < Assets.Num(); ++Index)
		{
			if (Assets[Index].ObjectPath == ObjectPath)
			{
				Removed = Assets[Index];
				Assets.RemoveAt(Index);
				break;
			}
		}
	}
	if (Removed.IsValid())
	{
		AssetRemovedEvent.Broadcast(Removed);
	}
}

void FAssetRegistryImpl::FinishInitialSearch()
{
	if (bInitialSearchCompleted)
	{
		return;
	}
	bInitialSearchCompleted = true;
	int32 Count = 0;
	{
		FScopeLock Guard(&Lock);
		Count = Assets.Num();
	}
	UE_LOG(LogAssetRegistry, Display, TEXT("Asset registry: initial scan finished, %d assets."), Count);
	FilesLoadedEvent.Broadcast();
}

bool FAssetRegistryImpl::MatchesFilter(const FAssetData& Asset, const FARFilter& Filter, const TSet<FName>& ClassNames) const
{
	if (Filter.PackageNames.Num() && !Filter.PackageNames.Contains(Asset.PackageName))
	{
		return false;
	}
	if (Filter.ObjectPaths.Num() && !Filter.ObjectPaths.Contains(Asset.ObjectPath))
	{
		return false;
	}
	if (Filter.ClassNames.Num() && !ClassNames.Contains(Asset.AssetClass))
	{
		return false;
	}
	if (Filter.PackagePaths.Num())
	{
		bool bUnderAny = false;
		for (FName Path : Filter.PackagePaths)
		{
			bUnderAny |= IsUnderPath(Asset.PackagePath, Path, Filter.bRecursivePaths);
		}
		if (!bUnderAny)
		{
			return false;
		}
	}
	for (const TPair<FName, FString>& Tag : Filter.TagsAndValues)
	{
		const FAssetDataTagMapSharedView::FFindTagResult Value = Asset.TagsAndValues.FindTag(Tag.Key);
		if (!Value.IsSet() || (!Tag.Value.IsEmpty() && !Value.EqualsIgnoringCase(Tag.Value)))
		{
			return false;
		}
	}
	return true;
}

bool FAssetRegistryImpl::GetAssets(const FARFilter& Filter, TArray<FAssetData>& OutAssetData) const
{
	const TSet<FName> ClassNames = ExpandClassNames(Filter.ClassNames, Filter.bRecursiveClasses, Filter.RecursiveClassesExclusionSet);
	FScopeLock Guard(&Lock);
	for (const FAssetData& Asset : Assets)
	{
		if (MatchesFilter(Asset, Filter, ClassNames))
		{
			OutAssetData.Add(Asset);
		}
	}
	return true;
}

bool FAssetRegistryImpl::GetAssetsByPackageName(FName PackageName, TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets) const
{
	FARFilter Filter;
	Filter.PackageNames.Add(PackageName);
	return GetAssets(Filter, OutAssetData);
}

bool FAssetRegistryImpl::GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive, bool bIncludeOnlyOnDiskAssets) const
{
	FARFilter Filter;
	Filter.PackagePaths.Add(PackagePath);
	Filter.bRecursivePaths = bRecursive;
	return GetAssets(Filter, OutAssetData);
}

bool FAssetRegistryImpl::GetAssetsByClass(FName ClassName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses) const
{
	FARFilter Filter;
	Filter.ClassNames.Add(ClassName);
	Filter.bRecursiveClasses = bSearchSubClasses;
	return GetAssets(Filter, OutAssetData);
}

FAssetData FAssetRegistryImpl::GetAssetByObjectPath(const FName ObjectPath, bool bIncludeOnlyOnDiskAssets) const
{
	// As the engine's, a path may name its class ("LevelSequence'/Game/Takes/A.A'").
	FString Path = ObjectPath.ToString().TrimStartAndEnd();
	int32 Quote = INDEX_NONE;
	if (Path.FindChar(TEXT('\''), Quote) && Quote > 0 && Path.EndsWith(TEXT("'")))
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	const FName CleanPath(*Path);
	{
		FScopeLock Guard(&Lock);
		for (const FAssetData& Asset : Assets)
		{
			if (Asset.ObjectPath == CleanPath)
			{
				return Asset;
			}
		}
	}
	// An asset made in memory that nobody announced is still an asset of its package.
	if (!bIncludeOnlyOnDiskAssets && Path.StartsWith(TEXT("/")))
	{
		UObject* InMemory = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		if (InMemory && !InMemory->IsPendingKill() && InMemory->IsAsset())
		{
			return FAssetData(InMemory);
		}
	}
	return FAssetData();
}

bool FAssetRegistryImpl::GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets) const
{
	FScopeLock Guard(&Lock);
	OutAssetData.Append(Assets);
	return true;
}
