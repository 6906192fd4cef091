#include "PluginReferenceDescriptor.h"
#include "DescriptorJson.h"
#include "Dom/JsonObject.h"

FPluginReferenceDescriptor::FPluginReferenceDescriptor(const FString& InName, bool bInEnabled)
	: Name(InName)
	, bEnabled(bInEnabled)
{
}

bool FPluginReferenceDescriptor::Read(const FJsonObject& Object, FText& OutFailReason)
{
	if (!Object.TryGetStringField(TEXT("Name"), Name) || Name.IsEmpty())
	{
		OutFailReason = FText::FromString(TEXT("Found a plugin reference with no 'Name' field."));
		return false;
	}
	if (!Object.TryGetBoolField(TEXT("Enabled"), bEnabled))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Plugin reference '%s' has no 'Enabled' field."), *Name));
		return false;
	}
	Object.TryGetBoolField(TEXT("Optional"), bOptional);
	Object.TryGetStringField(TEXT("Description"), Description);
	Object.TryGetStringField(TEXT("MarketplaceURL"), MarketplaceURL);
	return true;
}

bool FPluginReferenceDescriptor::ReadArray(const FJsonObject& Object, const TCHAR* ArrayName, TArray<FPluginReferenceDescriptor>& OutPlugins, FText& OutFailReason)
{
	return DescriptorJson::ReadDescriptorArray(Object, ArrayName, TEXT("plugin references"), OutPlugins, OutFailReason);
}
