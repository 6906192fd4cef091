#include "NorvoLiveLinkRole.h"

#include "LiveLinkNorvoTypes.h"

#define LOCTEXT_NAMESPACE "NorvoLiveLinkRole"

UScriptStruct* UNorvoLiveLinkRole::GetStaticDataStruct() const
{
	return FLiveLinkNorvoStaticData::StaticStruct();
}

UScriptStruct* UNorvoLiveLinkRole::GetFrameDataStruct() const
{
	return FLiveLinkNorvoFrameData::StaticStruct();
}

FText UNorvoLiveLinkRole::GetDisplayName() const
{
	return LOCTEXT("NorvoRole", "Norvo");
}

#undef LOCTEXT_NAMESPACE
