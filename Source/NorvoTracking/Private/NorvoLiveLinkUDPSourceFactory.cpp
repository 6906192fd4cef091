#include "NorvoLiveLinkUDPSourceFactory.h"

#include "NorvoLiveLinkUDPSource.h"

#define LOCTEXT_NAMESPACE "NorvoLiveLinkUDPSourceFactory"

FText UNorvoLiveLinkUDPSourceFactory::GetSourceDisplayName() const
{
	return LOCTEXT("DisplayName", "Norvo Kynmar (UDP)");
}

FText UNorvoLiveLinkUDPSourceFactory::GetSourceTooltip() const
{
	return LOCTEXT("Tooltip", "Receives the tracking frames Kynmars send over UDP");
}

TSharedPtr<ILiveLinkSource> UNorvoLiveLinkUDPSourceFactory::CreateSource(const FString& ConnectionString) const
{
	// The address and ports live in the source's and subjects' settings, so the connection string adds nothing.
	return MakeShared<FNorvoLiveLinkUDPSource>();
}

#undef LOCTEXT_NAMESPACE
