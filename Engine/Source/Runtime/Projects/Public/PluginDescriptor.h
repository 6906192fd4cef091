#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginReferenceDescriptor.h"

/** Whether a plugin is on without a project asking for it. */
enum class EPluginEnabledByDefault : uint8
{
	Unspecified,
	Enabled,
	Disabled,
};

/** The contents of a .uplugin file. */
struct PROJECTS_API FPluginDescriptor
{
	int32 FileVersion = 3;
	int32 Version = 1;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString CreatedBy;
	FString CreatedByURL;
	FString DocsURL;
	FString MarketplaceURL;
	FString SupportURL;
	FString EngineVersion;
	TArray<FModuleDescriptor> Modules;
	EPluginEnabledByDefault EnabledByDefault = EPluginEnabledByDefault::Unspecified;
	bool bCanContainContent = false;
	bool bIsBetaVersion = false;
	bool bIsExperimentalVersion = false;
	bool bInstalled = false;
	bool bRequiresBuildPlatform = false;
	bool bIsHidden = false;
	bool bExplicitlyLoaded = false;
	TArray<FPluginReferenceDescriptor> Plugins;

	/** Reads the descriptor from a file; false with the reason when it cannot be read or is no valid descriptor. */
	bool Load(const FString& FileName, FText& OutFailReason);
	/** Reads the descriptor from JSON text. */
	bool Read(const FString& Text, FText& OutFailReason);
	bool Read(const FJsonObject& Object, FText& OutFailReason);
};
