#include "StandInLocalDepot.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	/** A line's fields at tabs. */
	TArray<FString> SplitFields(const FString& Line)
	{
		TArray<FString> Fields;
		// Passing false keeps empty fields, so "3\t" gives two fields with an empty path that
		// IsDepotPath rejects. A line with no tab gives one field and fails every count check in
		// Load.
		Line.ParseIntoArray(Fields, TEXT("\t"), false);
		return Fields;
	}

	/** A depot path is relative and never climbs out of the folder it is kept in. */
	bool IsDepotPath(const FString& Path)
	{
		// A tab or newline in a path would split fields or lines when Save writes it back, so such
		// paths never enter the maps.
		if (Path.IsEmpty() || Path.StartsWith(TEXT("/")) || Path.Contains(TEXT("\\")) || Path.Contains(TEXT("\t")) || Path.Contains(TEXT("\n")))
		{
			return false;
		}
		TArray<FString> Parts;
		// Empty parts are kept so that "a//b" or a trailing "/" fails on the empty-part test
		// below. For example, "Content/../Map" fails on "..".
		Path.ParseIntoArray(Parts, TEXT("/"), false);
		for (const FString& Part : Parts)
		{
			if (Part.IsEmpty() || Part == TEXT(".") || Part == TEXT(".."))
			{
				return false;
			}
		}
		return true;
	}
}

FStandInLocalDepot::FStandInLocalDepot(const FString& InDepotDir)
	: DepotDir(InDepotDir)
{
}

bool FStandInLocalDepot::IsWorkspaceName(const FString& Name)
{
	if (Name.IsEmpty())
	{
		return false;
	}
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR Character = Name[Index];
		if (!(FChar::IsAlnum(Character) || Character == '_' || Character == '-' || Character == '.'))
		{
			return false;
		}
	}
	// Names made only of dots pass the character loop, so "." and ".." are refused here.
	return Name != TEXT(".") && Name != TEXT("..");
}

bool FStandInLocalDepot::Load()
{
	// Clearing first means a failed or partial load leaves no stale entries from an earlier Load.
	HeadRevisions.Reset();
	Workspaces.Reset();
	if (DepotDir.IsEmpty() || !IFileManager::Get().DirectoryExists(*DepotDir))
	{
		return false;
	}
	TArray<FString> Lines;
	// A missing or unreadable "depot.txt" is not an error: there are then no head revisions, but
	// the workspaces still load.
	if (FFileHelper::LoadFileToStringArray(Lines, *(DepotDir / TEXT("depot.txt"))))
	{
		for (const FString& Line : Lines)
		{
			const TArray<FString> Fields = SplitFields(Line);
			if (Fields.Num() == 2 && IsDepotPath(Fields[1]))
			{
				// Atoi gives 0 for a non-numeric revision, which reads the same as "not in the
				// depot". If a path repeats, Add keeps the last line.
				HeadRevisions.Add(Fields[1], FCString::Atoi(*Fields[0]));
			}
		}
	}
	TArray<FString> WorkspaceFiles;
	// FindFiles returns bare file names, so the folder is joined again when each file is read.
	IFileManager::Get().FindFiles(WorkspaceFiles, *(DepotDir / TEXT("workspaces")), TEXT("txt"));
	for (const FString& File : WorkspaceFiles)
	{
		// The workspace name is the file's base name and is not checked by IsWorkspaceName here.
		// An empty or unreadable file still creates the workspace.
		FWorkspace& Workspace = Workspaces.Add(FPaths::GetBaseFilename(File));
		Lines.Reset();
		FFileHelper::LoadFileToStringArray(Lines, *(DepotDir / TEXT("workspaces") / File));
		for (const FString& Line : Lines)
		{
			const TArray<FString> Fields = SplitFields(Line);
			if (Fields.Num() == 3 && Fields[0] == TEXT("have") && IsDepotPath(Fields[2]))
			{
				Workspace.Have.Add(Fields[2], FCString::Atoi(*Fields[1]));
			}
			else if (Fields.Num() == 2 && (Fields[0] == TEXT("edit") || Fields[0] == TEXT("add")) && IsDepotPath(Fields[1]))
			{
				// Repeated open lines are all kept; GetOpened answers with the first one.
				Workspace.Opened.Add(TPair<FString, EOpened>(Fields[1], Fields[0] == TEXT("edit") ? EOpened::Edit : EOpened::Add));
			}
		}
	}
	return true;
}

bool FStandInLocalDepot::Save() const
{
	TArray<FString> Lines;
	for (const TPair<FString, int32>& Head : HeadRevisions)
	{
		// The lines follow the map's iteration order, not the order of the file that was loaded.
		Lines.Add(FString::Printf(TEXT("%d\t%s"), Head.Value, *Head.Key));
	}
	// Each write is combined into bSaved with &=, so one failed file makes the result false while
	// the later files are still written.
	bool bSaved = FFileHelper::SaveStringArrayToFile(Lines, *(DepotDir / TEXT("depot.txt")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	for (const TPair<FString, FWorkspace>& Workspace : Workspaces)
	{
		Lines.Reset();
		for (const TPair<FString, int32>& Have : Workspace.Value.Have)
		{
			Lines.Add(FString::Printf(TEXT("have\t%d\t%s"), Have.Value, *Have.Key));
		}
		for (const TPair<FString, EOpened>& Opened : Workspace.Value.Opened)
		{
			// Opened lines keep their list order, and Load appends them in file order, so the
			// order in which files were opened survives a save and reload.
			Lines.Add(FString::Printf(TEXT("%s\t%s"), Opened.Value == EOpened::Edit ? TEXT("edit") : TEXT("add"), *Opened.Key));
		}
		bSaved &= FFileHelper::SaveStringArrayToFile(Lines, *(DepotDir / TEXT("workspaces") / (Workspace.Key + TEXT(".txt"))), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}
	return bSaved;
}

int32 FStandInLocalDepot::GetHeadRevision(const FString& DepotPath) const
{
	const int32* Revision = HeadRevisions.Find(DepotPath);
	// A stored revision of 0 cannot be told apart from a file the depot does not have.
	return Revision ? *Revision : 0;
}

void FStandInLocalDepot::SetHeadRevision(const FString& DepotPath, int32 Revision)
{
	if (IsDepotPath(DepotPath))
	{
		// Add replaces any earlier revision for the path.
		HeadRevisions.Add(DepotPath, Revision);
	}
}

int32 FStandInLocalDepot::GetHaveRevision(const FString& Workspace, const FString& DepotPath) const
{
	const FWorkspace* Found = Workspaces.Find(Workspace);
	const int32* Revision = Found ? Found->Have.Find(DepotPath) : nullptr;
	return Revision ? *Revision : 0;
}

void FStandInLocalDepot::SetHaveRevision(const FString& Workspace, const FString& DepotPath, int32 Revision)
{
	if (IsWorkspaceName(Workspace) && IsDepotPath(DepotPath))
	{
		// FindOrAdd creates the workspace on its first write, so the next Save writes a new file
		// for it.
		Workspaces.FindOrAdd(Workspace).Have.Add(DepotPath, Revision);
	}
}

FStandInLocalDepot::EOpened FStandInLocalDepot::GetOpened(const FString& Workspace, const FString& DepotPath) const
{
	if (const FWorkspace* Found = Workspaces.Find(Workspace))
	{
		for (const TPair<FString, EOpened>& Opened : Found->Opened)
		{
			if (Opened.Key == DepotPath)
			{
				return Opened.Value;
			}
		}
	}
	return EOpened::None;
}

void FStandInLocalDepot::SetOpened(const FString& Workspace, const FString& DepotPath, EOpened Opened)
{
	if (!IsWorkspaceName(Workspace) || !IsDepotPath(DepotPath))
	{
		return;
	}
	FWorkspace& Found = Workspaces.FindOrAdd(Workspace);
	// Removing before adding keeps one entry per path and moves a reopened file to the end of the
	// order. With None, the file is only closed, but the workspace is still created.
	Found.Opened.RemoveAll([&DepotPath](const TPair<FString, EOpened>& Entry) { return Entry.Key == DepotPath; });
	if (Opened != EOpened::None)
	{
		Found.Opened.Add(TPair<FString, EOpened>(DepotPath, Opened));
	}
}

FString FStandInLocalDepot::FindOtherEditor(const FString& Workspace, const FString& DepotPath) const
{
	for (const TPair<FString, FWorkspace>& Other : Workspaces)
	{
		// When several workspaces edit the file, the first one in map order is returned. A file
		// opened for add does not count.
		if (Other.Key != Workspace && GetOpened(Other.Key, DepotPath) == EOpened::Edit)
		{
			return Other.Key;
		}
	}
	return FString();
}

TArray<FString> FStandInLocalDepot::GetOpenedFiles(const FString& Workspace) const
{
	TArray<FString> Files;
	if (const FWorkspace* Found = Workspaces.Find(Workspace))
	{
		for (const TPair<FString, EOpened>& Opened : Found->Opened)
		{
			Files.Add(Opened.Key);
		}
	}
	return Files;
}

FString FStandInLocalDepot::GetDepotFilename(const FString& DepotPath) const
{
	// The path is joined as given; it is not checked here.
	return DepotDir / TEXT("files") / DepotPath;
}
