#include "ProjectDescriptor.h"
#include "DescriptorJson.h"

bool FProjectDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	return DescriptorJson::LoadText(FileName, Text, OutFailReason) && DescriptorJson::NameFileOnFailure(FileName, Read(Text, OutFailReason), OutFailReason);
}

bool FProjectDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	TSharedPtr<FJsonObject> Object;
	if (!DescriptorJson::ParseObject(Text, Object, OutFailReason) || !DescriptorJson::ReadFileVersion(*Object, TEXT("ProjectFileVersion"), FileVersion, OutFailReason))
	{
		return false;
	}
	DescriptorJson::ReadString(*Object, TEXT("EngineAssociation"), EngineAssociation);
	DescriptorJson::ReadString(*Object, TEXT("Category"), Category);
	DescriptorJson::ReadString(*Object, TEXT("Description"), Description);
	return FModuleDescriptor::ReadArray(*Object, TEXT("Modules"), Modules, OutFailReason)
		&& FPluginReferenceDescriptor::ReadArray(*Object, TEXT("Plugins"), Plugins, OutFailReason)
		&& DescriptorJson::ReadStringArray(*Object, TEXT("AdditionalPluginDirectories"), AdditionalPluginDirectories, OutFailReason)
		&& DescriptorJson::ReadStringArray(*Object, TEXT("TargetPlatforms"), TargetPlatforms, OutFailReason);
}
