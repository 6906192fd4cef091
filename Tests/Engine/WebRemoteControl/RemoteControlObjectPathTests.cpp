#include "CoreMinimal.h"
#include "RemoteControlServerTest.h"
#include "RemoteFixtureLibrary.h"
#include "UObject/NameTypes.h"
#include "UObject/Package.h"

// An object parameter names its object by a path, and looking a path up makes its names: a path with a name longer
// than a name may be (the engine stops on one) names no object and is refused before it is looked up.

using namespace RemoteControlTest;

TEST_F(FRemoteControlTest, AnObjectPathWithANameLongerThanANameMayBeIsRefusedBeforeItIsLookedUp)
{
	StartServer();
	URemoteFixtureTarget* Target = NewObject<URemoteFixtureTarget>(GetTransientPackage(), TEXT("RemotePathTarget"));
	Target->AddToRoot();
	const std::string TargetPath = TCHAR_TO_UTF8(*Target->GetPathName());
	std::string Folders;
	while (Folders.size() < NAME_SIZE)
	{
		Folders += "/Folder";
	}
	const struct
	{
		const char* Name;
		std::string Path;
	} Cases[] = {
		// A package's name is one name, its folders included, however short each folder's name.
		{"a package of many short folders", "/Game" + Folders + ".Object"},
		{"a long object name", "/Engine/Transient." + std::string(NAME_SIZE, 'o')},
		{"a long subobject name", "/Engine/Transient.RemotePathTarget:" + std::string(NAME_SIZE, 's')},
	};
	const int32 OverlongNames = FName::GetOverlongNameCount();
	for (const auto& Case : Cases)
	{
		const FReply Reply = Call(CallBody(TargetPath, "Remember", "{\"Other\":\"" + Case.Path + "\"}"));
		EXPECT_EQ(Reply.Status, 400) << Case.Name << ": " << Reply.Body.substr(0, 300);
		EXPECT_NE(Reply.Body.find("no object is named so"), std::string::npos) << Case.Name << ": " << Reply.Body.substr(0, 300);
	}
	EXPECT_EQ(FName::GetOverlongNameCount(), OverlongNames);
	EXPECT_EQ(Target->Remembered, nullptr);
	Target->RemoveFromRoot();
}

// A soft reference keeps its package and asset as one name, and a map's key is read in its type's text form: each is
// refused when that name would be too long, though every part of the path is short enough.
TEST_F(FRemoteControlTest, ASoftReferenceOrANameKeyLongerThanANameMayBeIsRefusedBeforeItIsRead)
{
	StartServer();
	URemoteFixtureTarget* Target = NewObject<URemoteFixtureTarget>(GetTransientPackage(), TEXT("RemoteSoftTarget"));
	Target->AddToRoot();
	const std::string TargetPath = TCHAR_TO_UTF8(*Target->GetPathName());
	const std::string Half(NAME_SIZE / 2 + 8, 'a');
	const struct
	{
		const char* Name;
		const char* Function;
		std::string Parameters;
		const char* Refusal;
	} Cases[] = {
		{"a package and asset of two half-long names", "RememberSoftly", "{\"Other\":\"/Game/" + Half + "." + Half + "\"}", "no object is named so"},
		{"the same with a subobject", "RememberSoftly", "{\"Other\":\"/Game/" + Half + "." + Half + ":Sub\"}", "no object is named so"},
		{"a name key", "RememberNames", "{\"Names\":{\"" + std::string(NAME_SIZE, 'n') + "\":1}}", "a name has at most"},
	};
	const int32 OverlongNames = FName::GetOverlongNameCount();
	for (const auto& Case : Cases)
	{
		const FReply Reply = Call(CallBody(TargetPath, Case.Function, Case.Parameters));
		EXPECT_EQ(Reply.Status, 400) << Case.Name << ": " << Reply.Body.substr(0, 300);
		EXPECT_NE(Reply.Body.find(Case.Refusal), std::string::npos) << Case.Name << ": " << Reply.Body.substr(0, 300);
	}
	EXPECT_EQ(FName::GetOverlongNameCount(), OverlongNames);
	EXPECT_TRUE(Target->SoftlyRemembered.IsNull());
	EXPECT_EQ(Target->RememberedNames.Num(), 0);

	// A soft reference of ordinary length is still taken.
	const FReply Taken = Call(CallBody(TargetPath, "RememberSoftly", "{\"Other\":\"/Game/Maps/Stage.Stage\"}"));
	EXPECT_EQ(Taken.Status, 200) << Taken.Body.substr(0, 300);
	EXPECT_EQ(Target->SoftlyRemembered.ToSoftObjectPath().ToString(), TEXT("/Game/Maps/Stage.Stage"));
	Target->RemoveFromRoot();
}
