#include "CoreMinimal.h"
#include "AssetRegistry/PackageTextFormat.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "EditorUtilityWidget.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "Framework/Docking/TabManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

// What a package save writes: the asset (a map's world) and what it reaches through saved properties, each object inside
// the objects that hold it; nothing transient, nothing that only lives beside it in the package. A reference to what is
// not written reads back as None, and every value of what is written reads back the same.

namespace
{
	class PackageContentsTest : public FEditorTestFixture
	{
	};

	/** The objects of a package file, each as its path inside the package ("Asset", "Asset.Part"). */
	TArray<FString> ObjectsInFile(const FString& Filename)
	{
		TArray<FPackageTextObject> Objects;
		FString Error;
		EXPECT_TRUE(FPackageTextFormat::ParseFile(Filename, Objects, Error)) << TCHAR_TO_UTF8(*Error);
		TArray<FString> Paths;
		TFunction<void(const TArray<FPackageTextObject>&, const FString&)> Collect = [&Paths, &Collect](const TArray<FPackageTextObject>& Level, const FString& Prefix)
		{
			for (const FPackageTextObject& Object : Level)
			{
				Paths.Add(Prefix + Object.Name);
				Collect(Object.Children, Prefix + Object.Name + TEXT("."));
			}
		};
		Collect(Objects, FString());
		return Paths;
	}

	FString ObjectsText(const TArray<FString>& Paths)
	{
		return FString::Join(Paths, TEXT(", "));
	}

	/** The object a case links to its asset, with a value away from its default; named "Other" unless told otherwise. */
	UEditorTestEveryKind* MakeOther(UObject* Outer, EObjectFlags Flags = RF_NoFlags, FName Name = TEXT("Other"))
	{
		UEditorTestEveryKind* Other = NewObject<UEditorTestEveryKind>(Outer, Name, Flags);
		Other->Int32 = 5;
		return Other;
	}

	struct FReferenceCase
	{
		const char* Name;
		/** Makes the object "Other" and links it to the asset as the case says. */
		UEditorTestEveryKind* (*Make)(UEditorTestReferrer& Asset);
		/** What the file holds besides the asset. */
		TArray<FString> Written;
		/** The link as the loaded asset holds it: the loaded Other when it was written, otherwise null; null when the case has no link. */
		UObject* (*Link)(const UEditorTestReferrer& Loaded);
	};

	UObject* ReadReference(const UEditorTestReferrer& Loaded)
	{
		return Loaded.Reference;
	}

	const FReferenceCase ReferenceCases[] = {
		{"a subobject through a saved property", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.Reference = Other;
			return Other;
		}, {TEXT("Asset.Other")}, ReadReference},
		{"an object beside the asset through a saved property", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(Asset.GetOutermost());
			Asset.Reference = Other;
			return Other;
		}, {TEXT("Other")}, ReadReference},
		{"an object inside one nothing references, which comes with it", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(NewObject<UEditorTestEveryKind>(&Asset, TEXT("Holder")));
			Asset.Reference = Other;
			return Other;
		}, {TEXT("Asset.Holder"), TEXT("Asset.Holder.Other")}, ReadReference},
		{"a saved member of a struct in an array", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.Nested.AddDefaulted_GetRef().Saved = Other;
			return Other;
		}, {TEXT("Asset.Other")}, [](const UEditorTestReferrer& Loaded) { return Loaded.Nested.Num() == 1 ? Loaded.Nested[0].Saved : nullptr; }},
		{"a value of a map", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.Named.Add(TEXT("Key"), Other);
			return Other;
		}, {TEXT("Asset.Other")}, [](const UEditorTestReferrer& Loaded) { UObject* const* Found = Loaded.Named.Find(TEXT("Key")); return Found ? *Found : nullptr; }},
		{"a weak reference", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.WeakReference = Other;
			return Other;
		}, {TEXT("Asset.Other")}, [](const UEditorTestReferrer& Loaded) { return Loaded.WeakReference.Get(); }},
		{"a standalone object of the package that nothing references", [](UEditorTestReferrer& Asset) {
			return MakeOther(Asset.GetOutermost(), RF_Public | RF_Standalone);
		}, {TEXT("Other")}, nullptr},
		{"only a Transient property", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.TransientReference = Other;
			return Other;
		}, {}, nullptr},
		{"only a Transient member of a struct", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.Nested.AddDefaulted_GetRef().NotSaved = Other;
			return Other;
		}, {}, [](const UEditorTestReferrer& Loaded) { return Loaded.Nested.Num() == 1 ? Loaded.Nested[0].NotSaved : nullptr; }},
		{"only a soft reference, a path", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.SoftReference = Other;
			return Other;
		}, {}, [](const UEditorTestReferrer& Loaded) { return Loaded.SoftReference.Get(); }},
		{"nothing", [](UEditorTestReferrer& Asset) {
			return MakeOther(&Asset);
		}, {}, ReadReference},
		{"a transient object through a saved property", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset, RF_Transient);
			Asset.Reference = Other;
			return Other;
		}, {}, ReadReference},
		{"an object inside a transient one", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(NewObject<UEditorTestEveryKind>(&Asset, TEXT("Holder"), RF_Transient));
			Asset.Reference = Other;
			return Other;
		}, {}, ReadReference},
		{"an object marked pending kill", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(&Asset);
			Asset.Reference = Other;
			Other->MarkPendingKill();
			return Other;
		}, {}, ReadReference},
		{"an object of the transient package", [](UEditorTestReferrer& Asset) {
			UEditorTestEveryKind* Other = MakeOther(GetTransientPackage(), RF_NoFlags, NAME_None);
			Asset.Reference = Other;
			return Other;
		}, {}, ReadReference},
	};
}

TEST_F(PackageContentsTest, AnAssetIsSavedWithWhatItReachesThroughSavedPropertiesAndNothingElse)
{
	for (int32 CaseIndex = 0; CaseIndex < (int32)UE_ARRAY_COUNT(ReferenceCases); ++CaseIndex)
	{
		const FReferenceCase& Case = ReferenceCases[CaseIndex];
		SCOPED_TRACE(Case.Name);
		const FString PackageName = FString::Printf(TEXT("/Game/PackageContents/Case%d"), CaseIndex);
		UPackage* Package = CreatePackage(*PackageName);
		UEditorTestReferrer* Asset = NewObject<UEditorTestReferrer>(Package, TEXT("Asset"), RF_Public | RF_Standalone);
		UEditorTestEveryKind* Other = Case.Make(*Asset);
		const FString OtherPath = Other->GetPathName();
		const FString Filename = FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());

		FLogCapture Log;
		ASSERT_TRUE(UPackage::SavePackage(Package, Asset, RF_Standalone, *Filename));
		TArray<FString> Expected = {TEXT("Asset")};
		Expected.Append(Case.Written);
		EXPECT_EQ(ObjectsText(ObjectsInFile(Filename)), ObjectsText(Expected));

		// Read back as a new package of the same name.
		Package->Rename(*(PackageName + TEXT("_Saved")), nullptr, REN_DontCreateRedirectors);
		const UEditorTestReferrer* Loaded = LoadObject<UEditorTestReferrer>(nullptr, *(PackageName + TEXT(".Asset")));
		ASSERT_NE(Loaded, nullptr);
		const UEditorTestEveryKind* LoadedOther = Case.Written.Num() > 0 ? FindObject<UEditorTestEveryKind>(nullptr, *OtherPath) : nullptr;
		if (Case.Written.Num() > 0)
		{
			ASSERT_NE(LoadedOther, nullptr) << TCHAR_TO_UTF8(*OtherPath);
			EXPECT_EQ(LoadedOther->Int32, 5) << "its values come with it";
		}
		if (Case.Link)
		{
			EXPECT_EQ(Case.Link(*Loaded), LoadedOther) << "a reference to what is not written reads back as None";
		}
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), 0) << "the file names nothing it does not hold:\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
}

namespace
{
	/** An editor utility widget blueprint: an editor panel. */
	const TCHAR* const PanelBlueprint = TEXT(
		"Begin Package Version=1\n"
		"	Begin Object Class=/Script/Blutility.EditorUtilityWidgetBlueprint Name=EUW_Panel\n"
		"		ParentClass=/Script/Blutility.EditorUtilityWidget\n"
		"	End Object\n"
		"End Package\n");

	/**
	 * The map as an earlier session saved it with the objects of its world: a panel's widget with its widget tree, and
	 * a widget that code made in the world.
	 */
	const TCHAR* const BloatedMap = TEXT(
		"Begin Package Version=1\n"
		"	Begin Object Class=/Script/Engine.World Name=Bloated\n"
		"		PersistentLevel=/Game/Maps/Bloated.Bloated:PersistentLevel\n"
		"		Begin Object Class=/Script/Engine.Level Name=PersistentLevel\n"
		"			Actors=(/Game/Maps/Bloated.Bloated:PersistentLevel.WorldSettings,/Game/Maps/Bloated.Bloated:PersistentLevel.Marker)\n"
		"			Begin Object Class=/Script/Engine.WorldSettings Name=WorldSettings\n"
		"			End Object\n"
		"			Begin Object Class=/Script/EditorTestActors.EditorTestActor Name=Marker\n"
		"				Score=7\n"
		"			End Object\n"
		"		End Object\n"
		"		Begin Object Class=/Game/Panels/EUW_Panel.EUW_Panel_C Name=EUW_Panel_C_0\n"
		"			Begin Object Class=/Script/UMG.WidgetTree Name=WidgetTree\n"
		"				RootWidget=/Game/Maps/Bloated.Bloated:EUW_Panel_C_0.WidgetTree.Panel\n"
		"				Begin Object Class=/Script/UMG.VerticalBox Name=Panel\n"
		"				End Object\n"
		"			End Object\n"
		"		End Object\n"
		"		Begin Object Class=/Script/EditorTestActors.EditorTestWidget Name=EditorTestWidget_0\n"
		"		End Object\n"
		"	End Object\n"
		"End Package\n");

	/** A panel's widget (named after its blueprint's class), what it holds, or another widget. */
	bool IsWidgetPath(const FString& Path)
	{
		return Path.Contains(TEXT("EUW_Panel")) || Path.Contains(TEXT("Widget"));
	}

	void WritePanelBlueprint(const FScopedTestEngine& Engine)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(PanelBlueprint, *FPaths::Combine(Engine.GetProjectDir(), TEXT("Content/Panels/EUW_Panel.uasset"))));
	}
}

TEST_F(PackageContentsTest, AMapKeepsWhatWasPlacedInItLeavesTheEditorsWidgetsOutAndIsTheSameFileWhenSavedAgain)
{
	UWorld* World = Engine().GetEditorWorld();
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Placed");
	AEditorTestActor* Placed = World->SpawnActor<AEditorTestActor>(Parameters);
	ASSERT_NE(Placed, nullptr);
	Placed->Score = 3;
	Placed->SetActorLocation(FVector(1.f, 2.f, 3.f));
	NewObject<UEditorTestTickingComponent>(Placed, TEXT("Added"));

	// An editor panel's widget, made in the editor's world as the engine makes it, and a widget made there by code.
	WritePanelBlueprint(Engine());
	UEditorUtilityWidgetBlueprint* Panel = LoadObject<UEditorUtilityWidgetBlueprint>(nullptr, TEXT("/Game/Panels/EUW_Panel"));
	ASSERT_NE(Panel, nullptr);
	TSharedRef<SDockTab> Tab = Panel->SpawnEditorUITab(FSpawnTabArgs(nullptr, FTabId(TEXT("Panel"))));
	ASSERT_NE(Panel->GetCreatedWidget(), nullptr);
	EXPECT_EQ(Panel->GetCreatedWidget()->GetOuter(), World);
	EXPECT_TRUE(Panel->GetCreatedWidget()->HasAnyFlags(RF_Transient)) << "an editor panel's widget is the editor's, not the map's";
	ASSERT_NE(CreateWidget<UEditorTestWidget>(World), nullptr);

	const FString File = FPaths::Combine(Engine().GetProjectDir(), TEXT("Content/Maps/Placed.umap"));
	FLogCapture Log;
	ASSERT_TRUE(FEditorFileUtils::SaveLevel(World->PersistentLevel, File));
	const TArray<FString> Saved = ObjectsInFile(File);
	EXPECT_FALSE(Saved.ContainsByPredicate(IsWidgetPath)) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	EXPECT_TRUE(Saved.Contains(TEXT("Placed.PersistentLevel.Placed.Root"))) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	EXPECT_TRUE(Saved.Contains(TEXT("Placed.PersistentLevel.Placed.Added"))) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	EXPECT_TRUE(Saved.Contains(TEXT("Placed.PersistentLevel.Marker_A"))) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	FString First;
	ASSERT_TRUE(FFileHelper::LoadFileToString(First, *File));

	// Opened again (the panel opens in the new world) and saved again: the same file.
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Other")));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Placed")));
	World = Engine().GetEditorWorld();
	AEditorTestActor* Loaded = Cast<AEditorTestActor>(StaticFindObjectFast(nullptr, World->PersistentLevel, TEXT("Placed")));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Score, 3);
	EXPECT_EQ(Loaded->GetActorLocation(), FVector(1.f, 2.f, 3.f));
	EXPECT_NE(StaticFindObjectFast(nullptr, Loaded, TEXT("Added")), nullptr);
	Tab = Panel->SpawnEditorUITab(FSpawnTabArgs(nullptr, FTabId(TEXT("Panel"))));
	ASSERT_TRUE(FEditorFileUtils::SaveLevel(World->PersistentLevel));
	FString Second;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Second, *File));
	EXPECT_EQ(Second, First);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*Log.Dump());
}

TEST_F(PackageContentsTest, AMapAnEarlierSessionSavedWithTheEditorsWidgetsLosesThemWhenSavedAgainAndKeepsItsActors)
{
	WritePanelBlueprint(Engine());
	const FString File = FPaths::Combine(Engine().GetProjectDir(), TEXT("Content/Maps/Bloated.umap"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(BloatedMap, *File));
	FLogCapture Log;
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Bloated")));
	UWorld* World = Engine().GetEditorWorld();
	ASSERT_NE(StaticFindObjectFast(nullptr, World, TEXT("EUW_Panel_C_0")), nullptr) << "the file is read whole";
	ASSERT_TRUE(FEditorFileUtils::SaveLevel(World->PersistentLevel));

	const TArray<FString> Saved = ObjectsInFile(File);
	EXPECT_FALSE(Saved.ContainsByPredicate(IsWidgetPath)) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	EXPECT_TRUE(Saved.Contains(TEXT("Bloated.PersistentLevel.Marker"))) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	EXPECT_TRUE(Saved.Contains(TEXT("Bloated.PersistentLevel.Marker.Root"))) << TCHAR_TO_UTF8(*ObjectsText(Saved));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Other")));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(TEXT("/Game/Maps/Bloated")));
	const AEditorTestActor* Marker = Cast<AEditorTestActor>(StaticFindObjectFast(nullptr, Engine().GetEditorWorld()->PersistentLevel, TEXT("Marker")));
	ASSERT_NE(Marker, nullptr);
	EXPECT_EQ(Marker->Score, 7);
	EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), 0) << TCHAR_TO_UTF8(*Log.Dump());
}
