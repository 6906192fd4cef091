#pragma once

#include "CoreMinimal.h"

/**
 * The depot behind the stand-in's "Perforce" provider: a local folder in place of a server. The provider reads the
 * Perforce settings section of the source-control settings: Port names the depot folder, Workspace (or the engine's
 * ClientSpec) the workspace, UserName the user; a workspace's root is the project folder.
 *
 * In the folder, "depot.txt" lists each file's head revision ("<revision>\t<depot path>"), "files/<depot path>" holds
 * the head revision's bytes, and "workspaces/<name>.txt" what a workspace has ("have\t<revision>\t<path>") and has
 * open ("edit\t<path>", "add\t<path>"). Depot paths are relative to the workspace root, with "/".
 *
 * Tests read and prepare a depot through this class (a file another workspace submitted, a workspace behind the head).
 */
STANDIN_TEST_HOOK class SOURCECONTROL_API FStandInLocalDepot
{
public:
	enum class EOpened : uint8
	{
		None,
		Edit,
		Add,
	};

	explicit FStandInLocalDepot(const FString& InDepotDir);

	/** Reads the depot's lists; false when the folder does not exist. */
	bool Load();
	/** Writes the depot's lists back. */
	bool Save() const;

	const FString& GetDepotDir() const { return DepotDir; }

	/** 0 when the depot does not have the file. */
	int32 GetHeadRevision(const FString& DepotPath) const;
	void SetHeadRevision(const FString& DepotPath, int32 Revision);

	/** The revision the workspace last got; 0 for none. */
	int32 GetHaveRevision(const FString& Workspace, const FString& DepotPath) const;
	void SetHaveRevision(const FString& Workspace, const FString& DepotPath, int32 Revision);

	EOpened GetOpened(const FString& Workspace, const FString& DepotPath) const;
	void SetOpened(const FString& Workspace, const FString& DepotPath, EOpened Opened);
	/** Another workspace that has the file open for edit, or empty. */
	FString FindOtherEditor(const FString& Workspace, const FString& DepotPath) const;
	/** The files the workspace has open, in the order they were opened. */
	TArray<FString> GetOpenedFiles(const FString& Workspace) const;

	/** Where the depot keeps the head revision's bytes of a file. */
	FString GetDepotFilename(const FString& DepotPath) const;

private:
	struct FWorkspace
	{
		TMap<FString, int32> Have;
		/** In the order opened. */
		TArray<TPair<FString, EOpened>> Opened;
	};

	FString DepotDir;
	TMap<FString, int32> HeadRevisions;
	TMap<FString, FWorkspace> Workspaces;

	static bool IsWorkspaceName(const FString& Name);
};
