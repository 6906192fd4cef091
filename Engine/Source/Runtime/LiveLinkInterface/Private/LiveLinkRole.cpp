/*
 * Implements the base, basic and transform roles. Each role names the static and frame structures
 * its data must be held in. Validation accepts a container only when it holds that structure or
 * one derived from it.
 */
#include "LiveLinkRole.h"

#include "Roles/LiveLinkTransformRole.h"

#define LOCTEXT_NAMESPACE "LiveLinkRole"

UScriptStruct* ULiveLinkRole::GetStaticDataStruct() const
{
	return FLiveLinkBaseStaticData::StaticStruct();
}

UScriptStruct* ULiveLinkRole::GetFrameDataStruct() const
{
	return FLiveLinkBaseFrameData::StaticStruct();
}

FText ULiveLinkRole::GetDisplayName() const
{
	// Without an override, the display name is the class's name.
	return FText::FromString(GetClass()->GetName());
}

bool ULiveLinkRole::IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const
{
	// Always asks for a warning; the return value answers only whether the structure fits.
	bOutShouldLogWarning = true;
	return InStaticData.IsValid() && InStaticData.GetStruct()->IsChildOf(GetStaticDataStruct());
}

bool ULiveLinkRole::IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const
{
	bOutShouldLogWarning = true;
	// InStaticData is not looked at here; only the frame's structure is checked, so a
	// FLiveLinkTransformFrameData passes the base role's check because it derives from
	// FLiveLinkBaseFrameData.
	return InFrameData.IsValid() && InFrameData.GetStruct()->IsChildOf(GetFrameDataStruct());
}

FText ULiveLinkBasicRole::GetDisplayName() const
{
	return LOCTEXT("BasicRole", "Basic");
}

UScriptStruct* ULiveLinkTransformRole::GetStaticDataStruct() const
{
	return FLiveLinkTransformStaticData::StaticStruct();
}

UScriptStruct* ULiveLinkTransformRole::GetFrameDataStruct() const
{
	return FLiveLinkTransformFrameData::StaticStruct();
}

FText ULiveLinkTransformRole::GetDisplayName() const
{
	return LOCTEXT("TransformRole", "Transform");
}

#undef LOCTEXT_NAMESPACE
