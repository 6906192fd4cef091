#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "HAL/FileManager.h"
#include "ISourceControlModule.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SourceControlHelpers.h"
#include "SourceControlOperations.h"
#include "StandInLocalDepot.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>

namespace
{
	const TCHAR* const PerforceSection = TEXT("PerforceSourceControl.PerforceSourceControlSettings");

	class SourceControlTest : public FEngineTestFixture
	{
	protected:
		void SetUp() override
		{
			FEngineTestFixture::SetUp();
			Ini = SourceControlHelpers::GetSettingsIni();
			GConfig->SetString(TEXT("SourceControl.SourceControlSettings"), TEXT("Provider"), TEXT("Perforce"), Ini);
			GConfig->SetString(PerforceSection, TEXT("Port"), UTF8_TO_TCHAR(Depot.Path().c_str()), Ini);
			GConfig->SetString(PerforceSection, TEXT("Workspace"), TEXT("ws"), Ini);
			File = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Notes/Shot.txt"));
			ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("one"), *File));
		}

		FStandInLocalDepot LoadDepot() const
		{
			FStandInLocalDepot Loaded(UTF8_TO_TCHAR(Depot.Path().c_str()));
			Loaded.Load();
			return Loaded;
		}

		FTestTempDirectory Depot;
		FString Ini;
		FString File;
	};
}

TEST_F(SourceControlTest, AFileIsAddedSubmittedCheckedOutAndFallsBehindTheHead)
{
	ASSERT_TRUE(USourceControlHelpers::IsEnabled());
	EXPECT_EQ(USourceControlHelpers::CurrentProvider(), TEXT("Perforce"));
	FSourceControlState State = USourceControlHelpers::QueryFileState(File);
	ASSERT_TRUE(State.bIsValid);
	EXPECT_FALSE(State.bIsSourceControlled);
	EXPECT_TRUE(State.bCanAdd);

	ASSERT_TRUE(USourceControlHelpers::CheckOutOrAddFile(File));
	State = USourceControlHelpers::QueryFileState(File);
	EXPECT_TRUE(State.bIsAdded);
	EXPECT_TRUE(State.bIsSourceControlled);
	EXPECT_TRUE(USourceControlHelpers::CheckOutOrAddFile(File)) << "already added";

	// Submitted: the depot keeps the bytes, the workspace has the head and the file goes read-only.
	ISourceControlProvider& Provider = ISourceControlModule::Get().GetProvider();
	ASSERT_EQ(Provider.Execute(ISourceControlOperation::Create<FCheckIn>(), File), ECommandResult::Succeeded);
	FStandInLocalDepot Loaded = LoadDepot();
	EXPECT_EQ(Loaded.GetHeadRevision(TEXT("Content/Notes/Shot.txt")), 1);
	FString Kept;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Kept, *Loaded.GetDepotFilename(TEXT("Content/Notes/Shot.txt"))));
	EXPECT_EQ(Kept, TEXT("one"));
	EXPECT_TRUE(IFileManager::Get().IsReadOnly(*File));
	State = USourceControlHelpers::QueryFileState(File);
	EXPECT_TRUE(State.bIsCurrent);
	EXPECT_TRUE(State.bCanCheckOut);
	EXPECT_FALSE(State.bIsCheckedOut);

	ASSERT_TRUE(USourceControlHelpers::CheckOutOrAddFile(File));
	EXPECT_TRUE(USourceControlHelpers::QueryFileState(File).bIsCheckedOut);
	EXPECT_FALSE(IFileManager::Get().IsReadOnly(*File));

	// Another workspace submits a newer revision: this one is behind and may not check the file out.
	ASSERT_EQ(Provider.Execute(ISourceControlOperation::Create<FRevert>(), File), ECommandResult::Succeeded);
	Loaded = LoadDepot();
	Loaded.SetHeadRevision(TEXT("Content/Notes/Shot.txt"), 2);
	ASSERT_TRUE(Loaded.Save());
	State = USourceControlHelpers::QueryFileState(File);
	EXPECT_TRUE(State.bIsSourceControlled);
	EXPECT_FALSE(State.bIsCurrent);
	EXPECT_FALSE(USourceControlHelpers::CheckOutFile(File, true));
	EXPECT_TRUE(USourceControlHelpers::LastErrorMsg().ToString().Contains(TEXT("latest revision")));
}

TEST_F(SourceControlTest, FilesOutsideTheWorkspaceAndMissingFilesAreNotAdded)
{
	FTestTempDirectory Elsewhere;
	const FString Outside = UTF8_TO_TCHAR((Elsewhere / "Loose.txt").c_str());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Outside));
	const FSourceControlState State = USourceControlHelpers::QueryFileState(Outside);
	EXPECT_TRUE(State.bIsValid);
	EXPECT_FALSE(State.bCanAdd);
	EXPECT_FALSE(USourceControlHelpers::CheckOutOrAddFile(Outside, true));
	EXPECT_FALSE(USourceControlHelpers::CheckOutOrAddFile(FPaths::ProjectContentDir() / TEXT("Missing.uasset"), true));
	EXPECT_TRUE(LoadDepot().GetOpenedFiles(TEXT("ws")).IsEmpty());
}

TEST_F(SourceControlTest, WithoutAProviderOrADepotNothingIsDone)
{
	const TCHAR* const Settings[][3] = {
		{TEXT("SourceControl.SourceControlSettings"), TEXT("Provider"), TEXT("None")},
		{PerforceSection, TEXT("Port"), TEXT("/nonexistent/depot")},
		{PerforceSection, TEXT("Workspace"), TEXT("")}};
	for (const auto& Setting : Settings)
	{
		const FString Old = GConfig->GetStr(Setting[0], Setting[1], Ini);
		GConfig->SetString(Setting[0], Setting[1], Setting[2], Ini);
		EXPECT_FALSE(USourceControlHelpers::IsEnabled()) << TCHAR_TO_UTF8(Setting[1]);
		EXPECT_FALSE(USourceControlHelpers::QueryFileState(File, true).bIsValid);
		EXPECT_FALSE(USourceControlHelpers::CheckOutOrAddFile(File, true));
		EXPECT_FALSE(USourceControlHelpers::LastErrorMsg().IsEmpty());
		GConfig->SetString(Setting[0], Setting[1], *Old, Ini);
	}
	EXPECT_TRUE(USourceControlHelpers::IsEnabled());
}

TEST_F(SourceControlTest, ADepotsListsNeverNameAPathOutsideIt)
{
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("1\t../../etc/passwd\n2\tContent/Ok.uasset\n3\t/abs\n"), *(FString(UTF8_TO_TCHAR(Depot.Path().c_str())) / TEXT("depot.txt"))));
	const FStandInLocalDepot Loaded = LoadDepot();
	EXPECT_EQ(Loaded.GetHeadRevision(TEXT("../../etc/passwd")), 0);
	EXPECT_EQ(Loaded.GetHeadRevision(TEXT("/abs")), 0);
	EXPECT_EQ(Loaded.GetHeadRevision(TEXT("Content/Ok.uasset")), 2);
}
