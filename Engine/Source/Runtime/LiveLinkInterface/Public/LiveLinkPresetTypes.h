#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "LiveLinkPresetTypes.generated.h"

class ULiveLinkRole;
class ULiveLinkSourceSettings;
class ULiveLinkSubjectSettings;

/** Everything needed to bring a source back: its identity, its settings object and the type it showed. */
USTRUCT()
struct LIVELINKINTERFACE_API FLiveLinkSourcePreset
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FGuid Guid;

	UPROPERTY()
	ULiveLinkSourceSettings* Settings = nullptr;

	UPROPERTY()
	FText SourceType;
};

/** Everything needed to create a subject of a source: its key, role, settings object and whether it is enabled. */
USTRUCT()
struct LIVELINKINTERFACE_API FLiveLinkSubjectPreset
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FLiveLinkSubjectKey Key;

	UPROPERTY()
	TSubclassOf<ULiveLinkRole> Role;

	/** The subject's settings; the client creates a ULiveLinkSubjectSettings when null. */
	UPROPERTY()
	ULiveLinkSubjectSettings* Settings = nullptr;

	UPROPERTY()
	bool bEnabled = false;
};
