#include "PluginDescriptor.h"
#include "DescriptorJson.h"

bool FPluginDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	return DescriptorJson::LoadText(FileName, Text, OutFailReason) && DescriptorJson::NameFileOnFailure(FileName, Read(Text, OutFailReason), OutFailReason);
}

bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	TSharedPtr<FJsonObject> Object;
	return DescriptorJson::ParseObject(Text, Object, OutFailReason) && Read(*Object, OutFailReason);
}

bool FPluginDescriptor::Read(const FJsonObject& Object, FText& OutFailReason)
{
	if (!DescriptorJson::ReadFileVersion(Object, TEXT("PluginFileVersion"), FileVersion, OutFailReason))
	{
		return false;
	}
	Object.TryGetNumberField(TEXT("Version"), Version);
	DescriptorJson::ReadString(Object, TEXT("VersionName"), VersionName);
	DescriptorJson::ReadString(Object, TEXT("FriendlyName"), FriendlyName);
	DescriptorJson::ReadString(Object, TEXT("Description"), Description);
	DescriptorJson::ReadString(Object, TEXT("Category"), Category);
	DescriptorJson::ReadString(Object, TEXT("CreatedBy"), CreatedBy);
	DescriptorJson::ReadString(Object, TEXT("CreatedByURL"), CreatedByURL);
	DescriptorJson::ReadString(Object, TEXT("DocsURL"), DocsURL);
	DescriptorJson::ReadString(Object, TEXT("MarketplaceURL"), MarketplaceURL);
	DescriptorJson::ReadString(Object, TEXT("SupportURL"), SupportURL);
	DescriptorJson::ReadString(Object, TEXT("EngineVersion"), EngineVersion);
	DescriptorJson::ReadBool(Object, TEXT("CanContainContent"), bCanContainContent);
	DescriptorJson::ReadBool(Object, TEXT("IsBetaVersion"), bIsBetaVersion);
	DescriptorJson::ReadBool(Object, TEXT("IsExperimentalVersion"), bIsExperimentalVersion);
	DescriptorJson::ReadBool(Object, TEXT("Installed"), bInstalled);
	DescriptorJson::ReadBool(Object, TEXT("RequiresBuildPlatform"), bRequiresBuildPlatform);
	DescriptorJson::ReadBool(Object, TEXT("Hidden"), bIsHidden);
	DescriptorJson::ReadBool(Object, TEXT("ExplicitlyLoaded"), bExplicitlyLoaded);

	bool bEnabledByDefault = false;
	if (Object.TryGetBoolField(TEXT("EnabledByDefault"), bEnabledByDefault))
	{
		EnabledByDefault = bEnabledByDefault ? EPluginEnabledByDefault::Enabled : EPluginEnabledByDefault::Disabled;
	}
	else
	{
		EnabledByDefault = EPluginEnabledByDefault::Unspecified;
	}

	return FModuleDescriptor::ReadArray(Object, TEXT("Modules"), Modules, OutFailReason)
		&& FPluginReferenceDescriptor::ReadArray(Object, TEXT("Plugins"), Plugins, OutFailReason);
}
