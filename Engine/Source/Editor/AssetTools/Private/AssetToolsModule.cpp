#include "AssetToolsModule.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace AssetTools
{
	/** "/Game//Media/" and "/Game/Media" name the same folder: one slash between parts, none at the end. */
	FString NormalisePackagePath(const FString& PackagePath)
	{
		FString Path = PackagePath;
		Path.ReplaceInline(TEXT("\\"), TEXT("/"));
		while (Path.Contains(TEXT("//")))
		{
			Path.ReplaceInline(TEXT("//"), TEXT("/"));
		}
		while (Path.Len() > 1 && Path.EndsWith(TEXT("/")))
		{
			Path.LeftChopInline(1);
		}
		return Path;
	}

	/** An asset name is one part of a package name: no separators, no characters the object system reserves. */
	bool IsValidAssetName(const FString& AssetName)
	{
		if (AssetName.IsEmpty() || AssetName.Len() > 200)
		{
			return false;
		}
		static const TCHAR Reserved[] = TEXT("/\\.:\"'<>|*?,&!~@# ");
		for (int32 CharIndex = 0; CharIndex < AssetName.Len(); ++CharIndex)
		{
			const TCHAR Character = AssetName[CharIndex];
			if (Character < 0x20)
			{
				return false;
			}
			for (const TCHAR* Cursor = Reserved; *Cursor; ++Cursor)
			{
				if (Character == *Cursor)
				{
					return false;
				}
			}
		}
		return true;
	}

	class FAssetToolsImpl : public IAssetTools
	{
	public:
		UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext) override
		{
			if (Factory)
			{
				UE_LOG(LogAssetTools, Error, TEXT("Cannot create %s: assets are made from their class here, not through factories."), *AssetName);
				return nullptr;
			}
			if (!AssetClass || AssetClass->HasAnyClassFlags(CLASS_Abstract))
			{
				UE_LOG(LogAssetTools, Error, TEXT("Cannot create %s: %s is not a class assets can be made of."), *AssetName, AssetClass ? *AssetClass->GetName() : TEXT("no class"));
				return nullptr;
			}
			if (!IsValidAssetName(AssetName))
			{
				UE_LOG(LogAssetTools, Error, TEXT("Cannot create an asset named '%s': the name is not a valid asset name."), *AssetName);
				return nullptr;
			}
			const FString PackageName = NormalisePackagePath(PackagePath) + TEXT("/") + AssetName;
			FText Reason;
			if (PackageName.Contains(TEXT("..")) || !FPackageName::IsValidLongPackageName(PackageName, false, &Reason))
			{
				UE_LOG(LogAssetTools, Error, TEXT("Cannot create %s: '%s' is not a package under a content folder. %s"), *AssetName, *PackageName, *Reason.ToString());
				return nullptr;
			}
			// An asset is never replaced by making another in its place.
			const FString ObjectPath = PackageName + TEXT(".") + AssetName;
			if (FindObject<UObject>(nullptr, *ObjectPath) || FPackageName::DoesPackageExist(PackageName))
			{
				UE_LOG(LogAssetTools, Warning, TEXT("Cannot create %s: an asset already exists at %s."), *AssetName, *PackageName);
				return nullptr;
			}
			UPackage* Package = CreatePackage(*PackageName);
			if (!Package)
			{
				return nullptr;
			}
			UObject* Created = NewObject<UObject>(Package, AssetClass, FName(*AssetName), RF_Public | RF_Standalone | RF_Transactional);
			if (!Created)
			{
				return nullptr;
			}
			FAssetRegistryModule::AssetCreated(Created);
			Package->MarkPackageDirty();
			return Created;
		}
	};
}

void FAssetToolsModule::StartupModule()
{
	AssetTools = MakeUnique<AssetTools::FAssetToolsImpl>();
}

void FAssetToolsModule::ShutdownModule()
{
	AssetTools.Reset();
}

IAssetTools& FAssetToolsModule::Get() const
{
	check(AssetTools.IsValid());
	return *AssetTools;
}

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools);
