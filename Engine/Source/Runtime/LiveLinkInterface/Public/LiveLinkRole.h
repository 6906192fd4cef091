#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LiveLinkTypes.h"
#include "LiveLinkRole.generated.h"

/**
 * What a subject's data means (a transform, a camera, a skeleton...): the role names the structures its static data
 * and frames are held in. Roles are used by class; their objects carry no state.
 */
UCLASS(Abstract)
class LIVELINKINTERFACE_API ULiveLinkRole : public UObject
{
	GENERATED_BODY()

public:
	virtual UScriptStruct* GetStaticDataStruct() const;
	virtual UScriptStruct* GetFrameDataStruct() const;
	virtual FText GetDisplayName() const;

	/** The data is held in this role's static structure or one derived from it. */
	virtual bool IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const;
	/** The frame is held in this role's frame structure or one derived from it. */
	virtual bool IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const;
};

/** The role of a subject that sends only named values. */
UCLASS()
class LIVELINKINTERFACE_API ULiveLinkBasicRole : public ULiveLinkRole
{
	GENERATED_BODY()

public:
	FText GetDisplayName() const override;
};
