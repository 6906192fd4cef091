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
