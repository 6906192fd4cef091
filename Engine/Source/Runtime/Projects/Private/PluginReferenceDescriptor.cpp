#include "PluginReferenceDescriptor.h"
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
	OutPlugins.Reset();
	if (!Object.HasField(ArrayName))
	{
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Object.TryGetArrayField(ArrayName, Entries))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("'%s' must be an array of plugin references."), ArrayName));
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Entry : *Entries)
	{
		const TSharedPtr<FJsonObject>* EntryObject = nullptr;
		if (!Entry.IsValid() || !Entry->TryGetObject(EntryObject) || !EntryObject->IsValid())
		{
			OutFailReason = FText::FromString(FString::Printf(TEXT("'%s' holds an entry that is not an object."), ArrayName));
			return false;
		}
		FPluginReferenceDescriptor Reference;
		if (!Reference.Read(**EntryObject, OutFailReason))
		{
			return false;
		}
		OutPlugins.Add(Reference);
	}
	return true;
}
