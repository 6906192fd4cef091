#include "CoreMinimal.h"
#include "ISettingsModule.h"
#include "ISettingsSection.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "SettingsTestObject.h"
#include "TestTempDirectory.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <gtest/gtest.h>

namespace
{
	const FName Project(TEXT("Project"));
	const FName Plugins(TEXT("Plugins"));
	const FName SectionName(TEXT("Test Plugin"));

	class SettingsModuleTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			ProjectDir = FString(Temp.Path().c_str()) + TEXT("/Stage/");
			FPaths::SetProjectFilePath(ProjectDir + TEXT("Stage.uproject"));
			FConfigCacheIni::InitializeConfigSystem();
			Settings = &FModuleManager::LoadModuleChecked<ISettingsModule>(TEXT("Settings"));
			Object = NewObject<USettingsTestObject>(GetTransientPackage());
			Object->AddToRoot();
			Section = Settings->RegisterSettings(Project, Plugins, SectionName, FText::FromString(TEXT("Test Plugin")), FText::FromString(TEXT("Settings of the test plugin")), Object);
			ASSERT_TRUE(Section.IsValid());
		}

		void TearDown() override
		{
			Object->RemoveFromRoot();
		}

		ESettingsEditResult Edit(const TCHAR* Property, const TCHAR* Value, FString* Error = nullptr)
		{
			return Settings->EditProperty(Project, Plugins, SectionName, Property, Value, Error);
		}

		FString ReadDefaultGame() const
		{
			FString Text;
			FFileHelper::LoadFileToString(Text, *(ProjectDir + TEXT("Config/DefaultGame.ini")));
			return Text;
		}

		FTestTempDirectory Temp;
		FString ProjectDir;
		ISettingsModule* Settings = nullptr;
		USettingsTestObject* Object = nullptr;
		ISettingsSectionPtr Section;
	};
}

TEST_F(SettingsModuleTest, SectionsAreRegisteredFoundAndUnregistered)
{
	EXPECT_EQ(Settings->FindSection(TEXT("project"), TEXT("plugins"), TEXT("test plugin")), Section) << "names ignore case";
	EXPECT_EQ(Section->GetSettingsObject().Get(), Object);
	EXPECT_EQ(Section->GetDisplayName().ToString(), TEXT("Test Plugin"));
	EXPECT_EQ(Section->GetDescription().ToString(), TEXT("Settings of the test plugin"));
	EXPECT_EQ(Settings->GetAllSections().Num(), 1);
	TArray<FName> Containers;
	Settings->GetContainerNames(Containers);
	EXPECT_EQ(Containers, TArray<FName>{Project});

	// The same object again keeps the section (and whatever its owner bound to it).
	EXPECT_EQ(Settings->RegisterSettings(Project, Plugins, SectionName, FText(), FText(), Object), Section);

	FLogCapture Log;
	EXPECT_FALSE(Settings->RegisterSettings(Project, Plugins, TEXT("Nothing"), FText(), FText(), nullptr).IsValid());
	EXPECT_TRUE(Log.Contains(TEXT("has no settings object")));

	Settings->ShowViewer(Project, Plugins, SectionName);
	EXPECT_EQ(Settings->GetLastShownSection(), TEXT("Project/Plugins/Test Plugin"));

	Settings->UnregisterSettings(Project, Plugins, SectionName);
	EXPECT_FALSE(Settings->FindSection(Project, Plugins, SectionName).IsValid());
	EXPECT_EQ(Edit(TEXT("Gain"), TEXT("2")), ESettingsEditResult::UnknownSection);
}

TEST_F(SettingsModuleTest, ThePanelRefusesWhatItDoesNotOffer)
{
	struct FRefusal
	{
		const TCHAR* Property;
		const TCHAR* Value;
		ESettingsEditResult Expected;
		const TCHAR* ErrorPart;
	};
	const FRefusal Refusals[] = {
		{TEXT("SwitcherAddress"), TEXT("10.0.0.5"), ESettingsEditResult::EditConditionFalse, TEXT("bIsDravik && bHasSwitcher")},
		{TEXT("KeyerCount"), TEXT("2"), ESettingsEditResult::EditConditionFalse, TEXT("greyed out")},
		{TEXT("ReadOnlyText"), TEXT("x"), ESettingsEditResult::NotEditable, TEXT("not editable")},
		{TEXT("Misspelt"), TEXT("x"), ESettingsEditResult::BadEditCondition, TEXT("bNoSuchSwitch")},
		{TEXT("NoSuchProperty"), TEXT("1"), ESettingsEditResult::UnknownProperty, TEXT("NoSuchProperty")},
		{TEXT("Gain"), TEXT("loud"), ESettingsEditResult::InvalidValue, TEXT("loud")},
		{TEXT("Gain"), TEXT("2 and more"), ESettingsEditResult::InvalidValue, TEXT("2 and more")},
		{TEXT("Mode"), TEXT("Sideways"), ESettingsEditResult::InvalidValue, TEXT("Sideways")},
	};
	int32 ModifiedCalls = 0;
	Section->OnModified().BindLambda([&ModifiedCalls]() { ++ModifiedCalls; return true; });
	for (const FRefusal& Refusal : Refusals)
	{
		FString Error;
		FLogCapture Log;
		EXPECT_EQ(Edit(Refusal.Property, Refusal.Value, &Error), Refusal.Expected) << TCHAR_TO_UTF8(Refusal.Property);
		EXPECT_TRUE(Error.Contains(Refusal.ErrorPart)) << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(Log.Contains(Error)) << "every refusal is logged";
	}
	EXPECT_TRUE(Object->SwitcherAddress.IsEmpty());
	EXPECT_EQ(Object->KeyerCount, 1);
	EXPECT_EQ(Object->Gain, 1.0f);
	EXPECT_TRUE(Object->PostEdits.IsEmpty());
	EXPECT_EQ(ModifiedCalls, 0);
	EXPECT_TRUE(ReadDefaultGame().IsEmpty());
}

TEST_F(SettingsModuleTest, EditConditionsFollowTheValuesTheyName)
{
	EXPECT_EQ(Edit(TEXT("bIsDravik"), TEXT("True")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("SwitcherAddress"), TEXT("10.0.0.5")), ESettingsEditResult::EditConditionFalse) << "both switches are needed";
	EXPECT_EQ(Edit(TEXT("bHasSwitcher"), TEXT("True")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("SwitcherAddress"), TEXT("10.0.0.5")), ESettingsEditResult::Saved);
	EXPECT_EQ(Object->SwitcherAddress, TEXT("10.0.0.5"));

	// !(bIsDravik || Gain >= 2) && Mode != PreKeyer
	EXPECT_EQ(Edit(TEXT("Note"), TEXT("a")), ESettingsEditResult::EditConditionFalse);
	EXPECT_EQ(Edit(TEXT("bIsDravik"), TEXT("False")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Note"), TEXT("b")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Gain"), TEXT("2")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Note"), TEXT("c")), ESettingsEditResult::EditConditionFalse);
	EXPECT_EQ(Edit(TEXT("Gain"), TEXT("1.5")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Mode"), TEXT("PreKeyer")), ESettingsEditResult::Saved);
	EXPECT_EQ(Edit(TEXT("Note"), TEXT("d")), ESettingsEditResult::EditConditionFalse);
	EXPECT_EQ(Object->Note, TEXT("b"));
}

TEST_F(SettingsModuleTest, NumbersAreClampedToTheirLimits)
{
	ASSERT_EQ(Edit(TEXT("Mode"), TEXT("PreKeyer")), ESettingsEditResult::Saved);
	struct FClampCase
	{
		const TCHAR* Property;
		const TCHAR* Value;
		double Expected;
	};
	const FClampCase Cases[] = {
		{TEXT("KeyerCount"), TEXT("3"), 3},
		{TEXT("KeyerCount"), TEXT("9"), 4},
		{TEXT("KeyerCount"), TEXT("0"), 1},
		{TEXT("KeyerCount"), TEXT("-7"), 1},
		{TEXT("Gain"), TEXT("0.1"), 0.5},
		{TEXT("Gain"), TEXT("1000"), 1000},
	};
	for (const FClampCase& Case : Cases)
	{
		EXPECT_EQ(Edit(Case.Property, Case.Value), ESettingsEditResult::Saved) << TCHAR_TO_UTF8(Case.Value);
		const double Actual = FCString::Strcmp(Case.Property, TEXT("Gain")) == 0 ? (double)Object->Gain : (double)Object->KeyerCount;
		EXPECT_DOUBLE_EQ(Actual, Case.Expected) << TCHAR_TO_UTF8(Case.Property) << " " << TCHAR_TO_UTF8(Case.Value);
	}
	EXPECT_TRUE(ReadDefaultGame().Contains(TEXT("Gain=1000")));
}

TEST_F(SettingsModuleTest, TheSectionDecidesWhetherAnEditIsSaved)
{
	bool bAgree = false;
	TArray<FString> SeenValues;
	Section->OnModified().BindLambda([&]()
	{
		// The owner sees the new value when it is asked.
		SeenValues.Add(FString::FromInt(Object->KeyerCount) + TEXT("/") + Object->SwitcherAddress + TEXT("/") + FString::SanitizeFloat(Object->Gain));
		return bAgree;
	});

	EXPECT_EQ(Edit(TEXT("Gain"), TEXT("2.5")), ESettingsEditResult::NotSaved);
	EXPECT_EQ(Object->Gain, 2.5f) << "the object keeps the edit";
	EXPECT_FALSE(FPaths::FileExists(ProjectDir + TEXT("Config/DefaultGame.ini")));
	EXPECT_EQ(Object->PreEdits, TArray<FName>{TEXT("Gain")});
	EXPECT_EQ(Object->PostEdits, TArray<FName>{TEXT("Gain")});

	bAgree = true;
	EXPECT_EQ(Edit(TEXT("Gain"), TEXT("3")), ESettingsEditResult::Saved);
	EXPECT_EQ(SeenValues, (TArray<FString>{TEXT("1//2.5"), TEXT("1//3.0")}));
	const FString Saved = ReadDefaultGame();
	EXPECT_TRUE(Saved.Contains(TEXT("[/Script/SettingsTestObjects.SettingsTestObject]"))) << TCHAR_TO_UTF8(*Saved);
	EXPECT_TRUE(Saved.Contains(TEXT("Gain=3"))) << TCHAR_TO_UTF8(*Saved);
	// Only the edited key goes to the shared file.
	EXPECT_FALSE(Saved.Contains(TEXT("Untouched"))) << TCHAR_TO_UTF8(*Saved);

	// What was saved is what a fresh read of the defaults gives.
	FConfigFile Reread;
	Reread.Read(ProjectDir + TEXT("Config/DefaultGame.ini"));
	FString GainText;
	ASSERT_TRUE(Reread.GetString(TEXT("/Script/SettingsTestObjects.SettingsTestObject"), TEXT("Gain"), GainText));
	EXPECT_FLOAT_EQ(FCString::Atof(*GainText), 3.0f);
}

TEST_F(SettingsModuleTest, PerUserSettingsSaveToTheUsersConfig)
{
	USettingsTestUserObject* UserObject = NewObject<USettingsTestUserObject>(GetTransientPackage());
	UserObject->AddToRoot();
	ISettingsSectionPtr UserSection = Settings->RegisterSettings(TEXT("Editor"), TEXT("General"), TEXT("Sound"), FText(), FText(), UserObject);
	ASSERT_TRUE(UserSection.IsValid());

	EXPECT_EQ(Settings->EditProperty(TEXT("Editor"), TEXT("General"), TEXT("Sound"), TEXT("Volume"), TEXT("7")), ESettingsEditResult::Saved);
	int32 Volume = 0;
	GConfig->Flush(false, GGameIni);
	FConfigFile UserFile;
	UserFile.Read(GGameIni);
	FString VolumeText;
	EXPECT_TRUE(UserFile.GetString(TEXT("/Script/SettingsTestObjects.SettingsTestUserObject"), TEXT("Volume"), VolumeText)) << TCHAR_TO_UTF8(*GGameIni);
	LexFromString(Volume, *VolumeText);
	EXPECT_EQ(Volume, 7);
	EXPECT_FALSE(ReadDefaultGame().Contains(TEXT("Volume")));
	UserObject->RemoveFromRoot();
}
