#pragma once

#include "CoreMinimal.h"

class FJsonObject;

/** A project's or plugin's mention of a plugin: whether it is wanted enabled. */
struct PROJECTS_API FPluginReferenceDescriptor
{
	FString Name;
	bool bEnabled = false;
	bool bOptional = false;
	FString Description;
	FString MarketplaceURL;

	FPluginReferenceDescriptor(const FString& InName = FString(), bool bInEnabled = false);

	bool Read(const FJsonObject& Object, FText& OutFailReason);
	static bool ReadArray(const FJsonObject& Object, const TCHAR* Name, TArray<FPluginReferenceDescriptor>& OutPlugins, FText& OutFailReason);
};
