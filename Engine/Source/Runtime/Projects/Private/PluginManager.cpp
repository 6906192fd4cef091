#include "Interfaces/IPluginManager.h"
#include "HAL/FileManager.h"
#include "Interfaces/IProjectManager.h"
#include "Misc/Paths.h"
#include "ProjectDescriptor.h"
#include "ProjectsLog.h"

namespace
{
	/** Plugin libraries sit in the plugin's own binaries folder for this platform. */
	const TCHAR* const PluginBinariesSubdirectory = TEXT("Binaries/Linux");

	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InFileName, const FPluginDescriptor& InDescriptor, EPluginLoadedFrom InLoadedFrom)
			: Name(FPaths::GetBaseFilename(InFileName))
			, FileName(InFileName)
			, Descriptor(InDescriptor)
			, LoadedFrom(InLoadedFrom)
		{
		}

		const FString& GetName() const override { return Name; }
		const FString& GetFriendlyName() const override { return Descriptor.FriendlyName.IsEmpty() ? Name : Descriptor.FriendlyName; }
		const FString& GetDescriptorFileName() const override { return FileName; }
		FString GetBaseDir() const override { return FPaths::GetPath(FileName); }
		FString GetContentDir() const override { return FPaths::Combine(GetBaseDir(), TEXT("Content")); }
		FString GetMountedAssetPath() const override { return FString::Printf(TEXT("/%s/"), *Name); }
		EPluginType GetType() const override { return LoadedFrom == EPluginLoadedFrom::Engine ? EPluginType::Engine : EPluginType::Project; }
		bool IsEnabled() const override { return bEnabled; }
		bool IsEnabledByDefault(bool bAllowEnginePluginsEnabledByDefault) const override
		{
			switch (Descriptor.EnabledByDefault)
			{
				case EPluginEnabledByDefault::Enabled: return LoadedFrom == EPluginLoadedFrom::Project || bAllowEnginePluginsEnabledByDefault;
				case EPluginEnabledByDefault::Disabled: return false;
				default: return LoadedFrom == EPluginLoadedFrom::Project;
			}
		}
		bool IsHidden() const override { return Descriptor.bIsHidden; }
		bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		EPluginLoadedFrom GetLoadedFrom() const override { return LoadedFrom; }
		const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

		bool UpdateDescriptor(const FPluginDescriptor& NewDescriptor, FText& OutFailReason) override
		{
			// Installed plugins are not rewritten here; the new descriptor applies to this run.
			Descriptor = NewDescriptor;
			return true;
		}

		FString Name;
		FString FileName;
		FPluginDescriptor Descriptor;
		EPluginLoadedFrom LoadedFrom;
		bool bEnabled = false;
		bool bMounted = false;
	};

	class FPluginManager final : public IPluginManager
	{
	public:
		void RefreshPluginsList() override
		{
			Plugins.Reset();
			bRequiredPluginsAvailable = true;
			DiscoverAllPlugins();
			ConfigureEnabledPlugins();
			bConfigured = true;
		}

		bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) override
		{
			EnsureConfigured();
			bool bSuccess = true;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (!Plugin->bEnabled)
				{
					continue;
				}
				TMap<FName, EModuleLoadResult> ModuleLoadErrors;
				FModuleDescriptor::LoadModulesForPhase(LoadingPhase, Plugin->Descriptor.Modules, ModuleLoadErrors);
				for (const auto& Error : ModuleLoadErrors)
				{
					UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s' failed to load because module '%s' %s."), *Plugin->Name, *Error.Key.ToString(),
						Error.Value == EModuleLoadResult::FileNotFound ? TEXT("could not be found") : TEXT("could not be loaded"));
					bSuccess = false;
				}
			}
			LastCompletedLoadingPhase = LoadingPhase;
			LoadingPhaseCompleteEvent.Broadcast(LoadingPhase, bSuccess);
			return bSuccess;
		}

		ELoadingPhase::Type GetLastCompletedLoadingPhase() const override { return LastCompletedLoadingPhase; }

		void SetRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) override
		{
			RegisterMountPoint = Delegate;
			if (bConfigured)
			{
				MountEnabledContent();
			}
		}

		void SetUnRegisterMountPointDelegate(const FRegisterMountPointDelegate& Delegate) override { UnRegisterMountPoint = Delegate; }

		bool AreRequiredPluginsAvailable() override
		{
			EnsureConfigured();
			return bRequiredPluginsAvailable;
		}

		TSharedPtr<IPlugin> FindPlugin(const FString& Name) override
		{
			EnsureConfigured();
			const TSharedPtr<FPlugin> Plugin = FindPluginInternal(Name);
			return Plugin.IsValid() ? TSharedPtr<IPlugin>(Plugin) : TSharedPtr<IPlugin>();
		}

		TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override
		{
			EnsureConfigured();
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->bEnabled)
				{
					Result.Add(Plugin);
				}
			}
			return Result;
		}

		TArray<TSharedRef<IPlugin>> GetEnabledPluginsWithContent() const override
		{
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->bEnabled && Plugin->CanContainContent())
				{
					Result.Add(Plugin);
				}
			}
			return Result;
		}

		TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
		{
			EnsureConfigured();
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				Result.Add(Plugin);
			}
			return Result;
		}

		void AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh) override
		{
			FString Path = FPaths::ConvertRelativePathToFull(ExtraDiscoveryPath);
			FPaths::NormalizeDirectoryName(Path);
			ExtraSearchPaths.AddUnique(Path);
			if (bRefresh)
			{
				RefreshPluginsList();
			}
		}

		FLoadingModulesForPhaseEvent& OnLoadingPhaseComplete() override { return LoadingPhaseCompleteEvent; }

	private:
		void EnsureConfigured()
		{
			if (!bConfigured)
			{
				RefreshPluginsList();
			}
		}

		TSharedPtr<FPlugin> FindPluginInternal(const FString& Name) const
		{
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->Name == Name)
				{
					return Plugin;
				}
			}
			return TSharedPtr<FPlugin>();
		}

		void DiscoverAllPlugins()
		{
			ReadPluginsInDirectory(FPaths::EnginePluginsDir(), EPluginLoadedFrom::Engine);
			if (FPaths::IsProjectFilePathSet())
			{
				ReadPluginsInDirectory(FPaths::ProjectPluginsDir(), EPluginLoadedFrom::Project);
				if (const FProjectDescriptor* Project = IProjectManager::Get().GetCurrentProject())
				{
					for (const FString& Directory : Project->AdditionalPluginDirectories)
					{
						ReadPluginsInDirectory(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Directory), EPluginLoadedFrom::Project);
					}
				}
			}
			for (const FString& Directory : ExtraSearchPaths)
			{
				ReadPluginsInDirectory(Directory, EPluginLoadedFrom::Project);
			}
		}

		void ReadPluginsInDirectory(const FString& Directory, EPluginLoadedFrom LoadedFrom)
		{
			TArray<FString> FileNames;
			FindPluginDescriptors(Directory, FileNames);
			for (const FString& FileName : FileNames)
			{
				FPluginDescriptor Descriptor;
				FText FailReason;
				if (!Descriptor.Load(FileName, FailReason))
				{
					UE_LOG(LogPluginManager, Error, TEXT("Unable to read plugin descriptor %s"), *FailReason.ToString());
					continue;
				}
				const TSharedRef<FPlugin> Plugin = MakeShared<FPlugin>(FileName, Descriptor, LoadedFrom);
				// A plugin found later (the project's) takes the place of one of the same name found before (the engine's).
				const TSharedPtr<FPlugin> Existing = FindPluginInternal(Plugin->Name);
				if (Existing.IsValid())
				{
					UE_LOG(LogPluginManager, Warning, TEXT("Plugin '%s' at %s replaces the one at %s."), *Plugin->Name, *FileName, *Existing->FileName);
					Plugins.Remove(Existing.ToSharedRef());
				}
				Plugins.Add(Plugin);
			}
		}

		/** Folders holding a .uplugin are plugins; the search goes no deeper inside them. */
		void FindPluginDescriptors(const FString& Directory, TArray<FString>& OutFileNames)
		{
			if (!FPaths::DirectoryExists(Directory))
			{
				return;
			}
			TArray<FString> Descriptors;
			IFileManager::Get().FindFiles(Descriptors, *FPaths::Combine(Directory, TEXT("*.uplugin")), true, false);
			if (Descriptors.Num() > 0)
			{
				Descriptors.Sort();
				for (const FString& Descriptor : Descriptors)
				{
					OutFileNames.Add(FPaths::Combine(Directory, Descriptor));
				}
				return;
			}
			TArray<FString> Subdirectories;
			IFileManager::Get().FindFiles(Subdirectories, *FPaths::Combine(Directory, TEXT("*")), false, true);
			Subdirectories.Sort();
			for (const FString& Subdirectory : Subdirectories)
			{
				FindPluginDescriptors(FPaths::Combine(Directory, Subdirectory), OutFileNames);
			}
		}

		void ConfigureEnabledPlugins()
		{
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				Plugin->bEnabled = Plugin->IsEnabledByDefault(true);
			}

			// The project's list decides over the descriptors' defaults.
			if (const FProjectDescriptor* Project = IProjectManager::Get().GetCurrentProject())
			{
				for (const FPluginReferenceDescriptor& Reference : Project->Plugins)
				{
					const TSharedPtr<FPlugin> Plugin = FindPluginInternal(Reference.Name);
					if (Plugin.IsValid())
					{
						Plugin->bEnabled = Reference.bEnabled;
					}
					else if (Reference.bEnabled && !Reference.bOptional)
					{
						UE_LOG(LogPluginManager, Error, TEXT("Unable to find plugin '%s', which the project enables."), *Reference.Name);
						bRequiredPluginsAvailable = false;
					}
				}
			}

			// Plugins that enabled plugins depend on come on as well.
			for (bool bChanged = true; bChanged;)
			{
				bChanged = false;
				for (const TSharedRef<FPlugin>& Plugin : Plugins)
				{
					if (!Plugin->bEnabled)
					{
						continue;
					}
					for (const FPluginReferenceDescriptor& Reference : Plugin->Descriptor.Plugins)
					{
						const TSharedPtr<FPlugin> Dependency = Reference.bEnabled ? FindPluginInternal(Reference.Name) : TSharedPtr<FPlugin>();
						if (Dependency.IsValid() && !Dependency->bEnabled)
						{
							Dependency->bEnabled = true;
							bChanged = true;
						}
						else if (Reference.bEnabled && !Dependency.IsValid() && !Reference.bOptional && !MissingDependencies.Contains(Reference.Name))
						{
							UE_LOG(LogPluginManager, Error, TEXT("Unable to find plugin '%s', which plugin '%s' depends on."), *Reference.Name, *Plugin->Name);
							MissingDependencies.Add(Reference.Name);
							bRequiredPluginsAvailable = false;
						}
					}
				}
			}

			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->bEnabled)
				{
					UE_LOG(LogPluginManager, Log, TEXT("Plugin '%s' enabled from %s"), *Plugin->Name, *Plugin->GetBaseDir());
					FModuleManager::Get().AddBinariesDirectory(*FPaths::Combine(Plugin->GetBaseDir(), PluginBinariesSubdirectory), Plugin->LoadedFrom == EPluginLoadedFrom::Project);
				}
			}
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->bEnabled)
				{
					ReportModulesWithoutLibrary(*Plugin);
				}
			}
			MountEnabledContent();
		}

		/**
		 * Says why modules of an enabled plugin that this process loads have no library of the engine's build, by what
		 * the module manager read of the plugin's binaries folder when the folder was added: its manifest is missing,
		 * is no manifest, was written by another build, or does not name them. They fail to load in their phase, as in
		 * the engine; the log names the plugin, the manifest and the builds. The engine's own plugins keep their
		 * libraries beside the engine's, listed in its manifest, and have no binaries folder of their own.
		 */
		void ReportModulesWithoutLibrary(const FPlugin& Plugin) const
		{
			TArray<FString> Unfound;
			for (const FModuleDescriptor& Module : Plugin.Descriptor.Modules)
			{
				if (Module.IsLoadedInCurrentConfiguration() && !FModuleManager::Get().IsModuleLoaded(Module.Name)
					&& !FModuleManager::Get().ModuleExists(*Module.Name.ToString()))
				{
					Unfound.Add(Module.Name.ToString());
				}
			}
			if (Unfound.Num() == 0)
			{
				return;
			}
			FModuleManifestRecord Record;
			FModuleManager::Get().GetBinariesDirectoryManifest(FPaths::Combine(Plugin.GetBaseDir(), PluginBinariesSubdirectory), Record);
			const FString Modules = FString::Printf(TEXT("'%s'"), *FString::Join(Unfound, TEXT("', '")));
			switch (Record.State)
			{
				case FModuleManifestRecord::EState::Missing:
					UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s' has no module manifest %s: no library of this engine's build (build '%s') is found for its modules %s."),
						*Plugin.Name, *Record.FileName, *FModuleManager::Get().GetBuildId(), *Modules);
					break;
				case FModuleManifestRecord::EState::Unreadable:
					UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s': %s is no module manifest, so no library of this engine's build (build '%s') is found for its modules %s."),
						*Plugin.Name, *Record.FileName, *FModuleManager::Get().GetBuildId(), *Modules);
					break;
				case FModuleManifestRecord::EState::OtherBuild:
					UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s' was built by another build of the engine: its manifest %s names build '%s', and this engine is build '%s'. ")
						TEXT("Its modules %s are not loaded; build the plugin for this engine."),
						*Plugin.Name, *Record.FileName, *Record.Manifest.BuildId, *FModuleManager::Get().GetBuildId(), *Modules);
					break;
				case FModuleManifestRecord::EState::ThisBuild:
					for (const FString& Module : Unfound)
					{
						const FString* FileName = Record.Manifest.ModuleNameToFileName.Find(Module);
						if (FileName)
						{
							UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s': its manifest %s names '%s' for module '%s', which is no library in its folder."),
								*Plugin.Name, *Record.FileName, **FileName, *Module);
						}
						else
						{
							UE_LOG(LogPluginManager, Error, TEXT("Plugin '%s': its manifest %s (build '%s') names no library for module '%s'."),
								*Plugin.Name, *Record.FileName, *Record.Manifest.BuildId, *Module);
						}
					}
					break;
			}
		}

		void MountEnabledContent()
		{
			if (!RegisterMountPoint.IsBound())
			{
				return;
			}
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->bEnabled && Plugin->CanContainContent() && !Plugin->bMounted)
				{
					Plugin->bMounted = true;
					RegisterMountPoint.Execute(Plugin->GetMountedAssetPath(), Plugin->GetContentDir());
				}
			}
		}

		TArray<TSharedRef<FPlugin>> Plugins;
		TArray<FString> ExtraSearchPaths;
		TArray<FString> MissingDependencies;
		bool bConfigured = false;
		bool bRequiredPluginsAvailable = true;
		ELoadingPhase::Type LastCompletedLoadingPhase = ELoadingPhase::None;
		FRegisterMountPointDelegate RegisterMountPoint;
		FRegisterMountPointDelegate UnRegisterMountPoint;
		FLoadingModulesForPhaseEvent LoadingPhaseCompleteEvent;
	};
}

IPluginManager& IPluginManager::Get()
{
	static FPluginManager* Singleton = new FPluginManager();
	return *Singleton;
}
