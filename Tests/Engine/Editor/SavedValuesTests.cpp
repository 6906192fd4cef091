#include "CoreMinimal.h"
#include "EditorTestActors.h"
#include "EditorTestProject.h"
#include "Kismet/GameplayStatics.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include <cfloat>
#include <limits>
#include <gtest/gtest.h>

// Saving keeps every value that differs from its default: an asset saved to its package, a save game saved to its
// slot and config saved to its ini each read back as the very values they held. Each case sets values of one kind
// away from their defaults, many of them to the zero, false or empty value that a writer comparing against nothing
// would take for "unchanged".

namespace
{
	using FChange = void (*)(UEditorTestEveryKind&);

	struct FValueCase
	{
		const char* Name;
		FChange Change;
	};

	const FValueCase ValueCases[] = {
		{"a bool on by default turned off", [](UEditorTestEveryKind& V) { V.bOnByDefault = false; }},
		{"a bool off by default turned on", [](UEditorTestEveryKind& V) { V.bOffByDefault = true; }},
		{"a bitfield on by default turned off", [](UEditorTestEveryKind& V) { V.bBitOnByDefault = 0; }},
		{"numbers at zero", [](UEditorTestEveryKind& V) {
			V.Int8 = 0; V.Int16 = 0; V.Int32 = 0; V.Int64 = 0; V.UInt8 = 0; V.UInt16 = 0; V.UInt32 = 0; V.UInt64 = 0;
			V.Float = 0.f; V.Double = 0.0;
		}},
		{"numbers at their lowest", [](UEditorTestEveryKind& V) {
			V.Int8 = std::numeric_limits<int8>::min(); V.Int16 = std::numeric_limits<int16>::min();
			V.Int32 = std::numeric_limits<int32>::min(); V.Int64 = std::numeric_limits<int64>::min();
			V.Float = std::numeric_limits<float>::lowest(); V.Double = std::numeric_limits<double>::lowest();
		}},
		{"numbers at their highest", [](UEditorTestEveryKind& V) {
			V.Int8 = std::numeric_limits<int8>::max(); V.Int16 = std::numeric_limits<int16>::max();
			V.Int32 = std::numeric_limits<int32>::max(); V.Int64 = std::numeric_limits<int64>::max();
			V.UInt8 = std::numeric_limits<uint8>::max(); V.UInt16 = std::numeric_limits<uint16>::max();
			V.UInt32 = std::numeric_limits<uint32>::max(); V.UInt64 = std::numeric_limits<uint64>::max();
			V.Float = std::numeric_limits<float>::max(); V.Double = std::numeric_limits<double>::max();
		}},
		{"tiny fractions", [](UEditorTestEveryKind& V) {
			V.Float = std::numeric_limits<float>::denorm_min(); V.Double = -std::numeric_limits<double>::denorm_min();
			V.Struct.Scale = 1e-30f;
		}},
		{"fractions that need every digit", [](UEditorTestEveryKind& V) { V.Float = 0.1f; V.Double = 1.0 / 3.0; V.Struct.Scale = 16777215.f; }},
		{"a string emptied", [](UEditorTestEveryKind& V) { V.String.Empty(); }},
		{"a string that reads like other text", [](UEditorTestEveryKind& V) { V.String = TEXT("  \"quoted\", (in parentheses)\n\ton two lines\\ "); }},
		{"a name cleared", [](UEditorTestEveryKind& V) { V.Name = NAME_None; }},
		{"a name with spaces and commas", [](UEditorTestEveryKind& V) { V.Name = TEXT("Stage Left, (2)"); }},
		{"a text emptied", [](UEditorTestEveryKind& V) { V.Text = FText::GetEmpty(); }},
		{"a text that reads like a text literal", [](UEditorTestEveryKind& V) { V.Text = FText::FromString(TEXT("NSLOCTEXT(\"Area\", \"Key\", \"Shown\")")); }},
		{"enums at their first entry", [](UEditorTestEveryKind& V) { V.Kind = EEditorTestKind::First; V.OldKind = EEditorTestOldKind_None; }},
		{"members of nested structs at zero", [](UEditorTestEveryKind& V) {
			V.Struct.Inner.bOn = false; V.Struct.Inner.Label.Empty(); V.Struct.Inner.Numbers.Empty(); V.Struct.Scale = 0.f;
			V.Struct.Kind = EEditorTestKind::First;
		}},
		{"arrays emptied", [](UEditorTestEveryKind& V) { V.Strings.Empty(); V.Structs.Empty(); }},
		{"array elements at zero", [](UEditorTestEveryKind& V) {
			V.Strings = {FString(), TEXT("a, b")};
			V.Structs[0].bOn = false;
			V.Structs.AddDefaulted();
			V.Structs[1].Numbers = {0};
		}},
		{"a map emptied", [](UEditorTestEveryKind& V) { V.Map.Empty(); }},
		{"a map with other pairs", [](UEditorTestEveryKind& V) { V.Map = {{TEXT("one"), 0}, {FString(), -1}, {TEXT("a, (b)"), 2}}; }},
		{"a set emptied", [](UEditorTestEveryKind& V) { V.Set.Empty(); }},
		{"a set with other members", [](UEditorTestEveryKind& V) { V.Set = {NAME_None, TEXT("Other")}; }},
		{"references cleared", [](UEditorTestEveryKind& V) { V.Object = nullptr; V.Class = nullptr; V.SoftObject.Reset(); V.SoftClass.Reset(); }},
		{"references to other objects", [](UEditorTestEveryKind& V) {
			V.Object = UEditorTestOwner::StaticClass(); V.Class = UEditorTestOwner::StaticClass();
			V.SoftObject = FSoftObjectPath(TEXT("/Game/Maps/Other.Other")); V.SoftClass = TSoftClassPtr<UObject>(FSoftObjectPath(TEXT("/Script/EditorTestActors.EditorTestOwner")));
		}},
		{"an element of a fixed-size array at zero", [](UEditorTestEveryKind& V) { V.Fixed[1] = 0; }},
	};

	/** The values of B that differ from A's, each with both texts; empty when the two hold the same values. */
	FString DifferingValues(const UObject* A, const UObject* B)
	{
		FString Differences;
		for (TFieldIterator<FProperty> It(A->GetClass()); It; ++It)
		{
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				if (!It->Identical_InContainer(A, B, Index))
				{
					FString TextA;
					FString TextB;
					It->ExportTextItem(TextA, It->ContainerPtrToValuePtr<void>(A, Index), nullptr, nullptr, PPF_Delimited);
					It->ExportTextItem(TextB, It->ContainerPtrToValuePtr<void>(B, Index), nullptr, nullptr, PPF_Delimited);
					Differences += FString::Printf(TEXT("\n  %s[%d]: %s became %s"), *It->GetName(), Index, *TextA, *TextB);
				}
			}
		}
		return Differences;
	}

	class SavedValuesTest : public FEditorTestFixture
	{
	protected:
		/** Saves Object's package to its file, moves the saved package aside and loads the file under its name. */
		template <typename T>
		static T* ThroughPackage(T* Object)
		{
			UPackage* Package = Object->GetOutermost();
			const FString PackageName = Package->GetName();
			const FString Filename = FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());
			if (!UPackage::SavePackage(Package, Object, RF_Standalone, *Filename))
			{
				return nullptr;
			}
			Package->Rename(*(PackageName + TEXT("_Saved")), nullptr, REN_DontCreateRedirectors);
			return LoadObject<T>(nullptr, *(PackageName + TEXT(".") + Object->GetName()));
		}

		static UEditorTestEveryKind* ThroughSaveGame(UEditorTestEveryKind* Object)
		{
			if (!UGameplayStatics::SaveGameToSlot(Object, TEXT("SavedValues"), 0))
			{
				return nullptr;
			}
			return Cast<UEditorTestEveryKind>(UGameplayStatics::LoadGameFromSlot(TEXT("SavedValues"), 0));
		}

		/** Saves Object's config to an ini file of its own, and reads it back from the disk into a new object. */
		static UEditorTestEveryKind* ThroughConfig(UEditorTestEveryKind* Object)
		{
			const FString Filename = FPaths::ProjectSavedDir() / TEXT("Config/SavedValues.ini");
			Object->SaveConfig(CPF_Config, *Filename, GConfig, false);
			GConfig->UnloadFile(Filename);
			GConfig->LoadFile(Filename);
			UEditorTestEveryKind* Loaded = NewObject<UEditorTestEveryKind>();
			Loaded->LoadConfig(nullptr, *Filename);
			GConfig->UnloadFile(Filename);
			return Loaded;
		}
	};
}

TEST_F(SavedValuesTest, EveryKindOfValueAwayFromItsDefaultReadsBackTheSameFromAPackageASaveGameAndConfig)
{
	const UEditorTestEveryKind* Defaults = GetDefault<UEditorTestEveryKind>();
	for (int32 CaseIndex = 0; CaseIndex < UE_ARRAY_COUNT(ValueCases); ++CaseIndex)
	{
		const FValueCase& Case = ValueCases[CaseIndex];
		SCOPED_TRACE(Case.Name);
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/SavedValues/Case%d"), CaseIndex));
		UEditorTestEveryKind* Saved = NewObject<UEditorTestEveryKind>(Package, TEXT("Values"), RF_Public | RF_Standalone);
		Case.Change(*Saved);
		ASSERT_FALSE(DifferingValues(Defaults, Saved).IsEmpty()) << "the case changes no value";

		FLogCapture Log;
		const UEditorTestEveryKind* FromPackage = ThroughPackage(Saved);
		ASSERT_NE(FromPackage, nullptr);
		EXPECT_EQ(DifferingValues(Saved, FromPackage), FString()) << "from the package";
		const UEditorTestEveryKind* FromSaveGame = ThroughSaveGame(Saved);
		ASSERT_NE(FromSaveGame, nullptr);
		EXPECT_EQ(DifferingValues(Saved, FromSaveGame), FString()) << "from the save game";
		const UEditorTestEveryKind* FromConfig = ThroughConfig(Saved);
		EXPECT_EQ(DifferingValues(Saved, FromConfig), FString()) << "from config";
		EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), 0) << "nothing that was written fails to read:\n" << TCHAR_TO_UTF8(*Log.Dump());
	}
}

TEST_F(SavedValuesTest, APartTheConstructorMadeIsSavedAgainstWhatTheConstructorMadeItInto)
{
	// The owner's constructor turns its part's bool off and empties its strings; set back to the part class's own
	// defaults, they differ from what a load starts from and must be written.
	UPackage* Package = CreatePackage(TEXT("/Game/SavedValues/Owner"));
	UEditorTestOwner* Owner = NewObject<UEditorTestOwner>(Package, TEXT("Owner"), RF_Public | RF_Standalone);
	Owner->Part->bOnByDefault = true;
	Owner->Part->Strings = {TEXT("a"), TEXT("b")};
	Owner->Part->Int32 = 1;
	Owner->Part->String = TEXT("changed");

	const UEditorTestOwner* LoadedOwner = ThroughPackage(Owner);
	ASSERT_NE(LoadedOwner, nullptr);
	ASSERT_NE(LoadedOwner->Part, nullptr);
	EXPECT_EQ(DifferingValues(Owner->Part, LoadedOwner->Part), FString());
}
