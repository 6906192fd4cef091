#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

/** The role of a file of a render job, as "metadata.json" gives it. */
enum class ENorvoRenderFileType : uint8
{
	Map = 0,
	MainSequence = 1,
	MasterConfig = 3,
	ShotConfig = 4,
	QueueManifest = 5,
	SubSequence = 6,
};

/** One file of a render job. */
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoRenderMetadataFile
{
	FString TypeKey = TEXT("type");
	FString PathKey = TEXT("path");
	uint8 Type = 0;
	FString Path;

	FNorvoRenderMetadataFile() = default;
	FNorvoRenderMetadataFile(uint8 InType, const FString& InPath)
		: Type(InType), Path(InPath)
	{
	}

	/** {"type": <number>, "path": <text>}. */
	TSharedPtr<FJsonValue> ToJson() const;
};

/** What "metadata.json" says of a render job: its files, the render command line and the project file. */
struct NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoRenderMetadata
{
	FString FilesKey = TEXT("files");
	FString WorkspaceKey = TEXT("workspace");
	FString CmdKey = TEXT("cmd");
	FString ProjectKey = TEXT("project");
	TArray<FNorvoRenderMetadataFile> Files;
	FString Cmd;
	FString Project;
};
