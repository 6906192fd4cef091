#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginDescriptor.h"

/** Where a plugin was found. */
enum class EPluginLoadedFrom
{
	Engine,
	Project,
};

enum class EPluginType
{
	Engine,
	Enterprise,
	Project,
	External,
	Mod,
};

/** A discovered plugin: its descriptor and folders. */
class IPlugin
{
public:
	virtual ~IPlugin() {}

	virtual const FString& GetName() const = 0;
	virtual const FString& GetFriendlyName() const = 0;
	/** Full path of the .uplugin file. */
	virtual const FString& GetDescriptorFileName() const = 0;
	/** The folder holding the .uplugin file. */
	virtual FString GetBaseDir() const = 0;
	virtual FString GetContentDir() const = 0;
	/** Where the plugin's content is found by package name: "/<Name>/". */
	virtual FString GetMountedAssetPath() const = 0;
	virtual EPluginType GetType() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool IsEnabledByDefault(bool bAllowEnginePluginsEnabledByDefault) const = 0;
	virtual bool IsHidden() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
	virtual bool UpdateDescriptor(const FPluginDescriptor& NewDescriptor, FText& OutFailReason) = 0;
};

/**
 * Finds the plugins in the engine's and the project's Plugins folders, decides which are enabled (the descriptor's
 * EnabledByDefault, then the project's plugin list), lets the module manager find their libraries, and loads their
 * modules phase by phase.
 */
class PROJECTS_API IPluginManager
{
public:
	static IPluginManager& Get();

	virtual ~IPluginManager() {}

	/** Discovers the plugins again (after the project changed). */
	virtual void RefreshPluginsList() = 0;
	/** Loads every enabled plugin's modules of that phase; false when one of them could not be loaded. */
	virtual bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) = 0;
	virtual ELoadingPhase::Type GetLastCompletedLoadingPhase() const = 0;

	DECLARE_DELEGATE_TwoParams(FRegisterMountPointDelegate, const FString& /*RootTag*/, const FString& /*Directory*/);
	/** Called for every enabled plugin with content, now and when more become enabled. */
	virtual void SetRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) = 0;
	virtual void SetUnRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) = 0;

	virtual bool AreRequiredPluginsAvailable() = 0;

	/** The plugin of that name (ignoring case), enabled or not; null when none was discovered. */
	virtual TSharedPtr<IPlugin> FindPlugin(const FString& Name) = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPluginsWithContent() const = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;

	/** Adds a folder to search for plugins in; rediscovers when bRefresh. */
	virtual void AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh = true) = 0;

	DECLARE_EVENT_TwoParams(IPluginManager, FLoadingModulesForPhaseEvent, ELoadingPhase::Type /*LoadingPhase*/, bool /*bSuccess*/);
	virtual FLoadingModulesForPhaseEvent& OnLoadingPhaseComplete() = 0;
};
