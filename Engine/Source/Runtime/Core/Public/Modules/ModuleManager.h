#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Misc/AssertionMacros.h"
#include "Misc/OutputDevice.h"
#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManifest.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"
#include <mutex>

/** Why a module did not load. */
enum class EModuleLoadResult
{
	Success,
	FileNotFound,
	FileIncompatible,
	CouldNotBeLoadedByOS,
	FailedToInitialize,
	NotLoadedByGameThread,
};

/** What happened to a module, as OnModulesChanged reports it. */
enum class EModuleChangeReason
{
	ModuleLoaded,
	ModuleUnloaded,
	PluginDirectoryChanged,
};

/** A module as QueryModule describes it. */
struct FModuleStatus
{
	FString Name;
	FString FilePath;
	bool bIsLoaded = false;
	bool bIsGameModule = false;
};

/** What the module manager found of a folder's module manifest when it took the folder in. */
STANDIN_TEST_HOOK struct FModuleManifestRecord
{
	enum class EState
	{
		/** The folder holds no manifest: no module is found there. */
		Missing,
		/** The file is no module manifest: no module is found there. */
		Unreadable,
		/** Written by another build (or the engine has no build id of its own): no module is found there. */
		OtherBuild,
		/** Written by this engine's build: its modules are found there. */
		ThisBuild,
	};

	EState State = EState::Missing;
	/** The manifest's path. */
	FString FileName;
	/** What it says, when it reads. */
	FModuleManifest Manifest;
};

/**
 * Loads modules by name and keeps them in load order. A module's library is found, as the engine finds it, through the
 * module manifest (UE4Editor.modules) of the engine's binaries folder or of one of the folders added through
 * AddBinariesDirectory (the plugin manager adds each enabled plugin's Binaries/Linux folder), and only through a
 * manifest written by the engine's own build: the build id of the engine's manifest. A folder whose manifest names
 * another build is never loaded from; a warning names its manifest and both builds.
 *
 * Loading a module: the library is opened, objects compiled into it are processed (OnProcessLoadedObjectsCallback,
 * through which reflection registers the module's classes), InitializeModule() creates the module object,
 * StartupModule() runs, and OnModulesChanged reports ModuleLoaded. A module loads once; later loads return it.
 */
class CORE_API FModuleManager
{
public:
	DECLARE_EVENT_TwoParams(FModuleManager, FModulesChangedEvent, FName, EModuleChangeReason);
	DECLARE_EVENT_TwoParams(FModuleManager, ProcessLoadedObjectsEvent, FName, bool);
	DECLARE_DELEGATE_RetVal(IModuleInterface*, FInitializeStaticallyLinkedModule);

	static FModuleManager& Get();

	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason);
	bool LoadModuleWithCallback(const FName InModuleName, FOutputDevice& Ar);

	/** Shuts the module down (PreUnloadCallback, ShutdownModule) and forgets it. False when it was not loaded. */
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	void UnloadOrAbandonModuleWithCallback(const FName InModuleName, FOutputDevice& Ar);
	/** Shuts every loaded module down in the reverse order of loading; the engine calls it once at exit. */
	void UnloadModulesAtShutdown();

	bool IsModuleLoaded(const FName InModuleName) const;
	/**
	 * Whether the module ran in this process and has shut down since. Its library stays mapped, and the classes it
	 * registered with it, where a process of the engine would have ended: the stand-in leaves them out until the module
	 * loads again.
	 */
	STANDIN_TEST_HOOK bool HasModuleShutDown(const FName InModuleName) const;
	/** True when the module's library can be found (whether loaded or not). */
	bool ModuleExists(const TCHAR* ModuleName) const;
	int32 GetModuleCount() const;
	IModuleInterface* GetModule(const FName InModuleName);
	bool QueryModule(const FName InModuleName, FModuleStatus& OutModuleStatus) const;
	void QueryModules(TArray<FModuleStatus>& OutModuleStatuses) const;
	/** Names of the loaded modules in the order they were loaded. */
	TArray<FName> GetLoadedModuleNames() const;
	/** Names of the module libraries present in the known binaries folders that match Wildcard ("Media*"). */
	void FindModules(const TCHAR* WildcardWithoutExtension, TArray<FName>& OutModules) const;

	/**
	 * Makes a module of this process known under a name, as a monolithic build links its modules in: a later load of
	 * that name creates the module from the delegate instead of opening a library.
	 */
	void RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate);
	/** Forgets such a registration: a later load of the name opens its library again. For tests that stand in a module. */
	STANDIN_TEST_HOOK void UnregisterStaticallyLinkedModule(const FName InModuleName);

	/**
	 * Adds a folder to look for module libraries in; plugins add their Binaries/Linux folders. Its manifest is read
	 * now, and again each time the folder is added: every later look-up there goes by that reading.
	 */
	void AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory);
	STANDIN_TEST_HOOK TArray<FString> GetBinariesDirectories() const;
	/** Sets where engine modules live; by default the folder of the library holding Core. Its manifest is read again. */
	STANDIN_TEST_HOOK void SetEngineBinariesDirectory(const FString& InDirectory);
	/** The engine's build id: that of the manifest in the engine's binaries folder; empty when it has none. */
	STANDIN_TEST_HOOK FString GetBuildId() const;
	/** What the folder's manifest said when the folder was added (the engine's folder included); false for a folder never added. */
	STANDIN_TEST_HOOK bool GetBinariesDirectoryManifest(const FString& InDirectory, FModuleManifestRecord& OutRecord) const;
	FString GetModuleFilename(const FName InModuleName) const;

	FModulesChangedEvent& OnModulesChanged() { return ModulesChangedEvent; }
	ProcessLoadedObjectsEvent& OnProcessLoadedObjectsCallback() { return ProcessLoadedObjectsCallback; }

	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		FModuleManager& ModuleManager = FModuleManager::Get();
		checkf(ModuleManager.IsModuleLoaded(ModuleName), TEXT("Tried to get module interface for unloaded module: '%s'"), *ModuleName.ToString());
		return static_cast<TModuleInterface&>(*ModuleManager.GetModule(ModuleName));
	}

	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(FModuleManager::Get().GetModule(ModuleName));
	}

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		IModuleInterface& ModuleInterface = FModuleManager::Get().LoadModuleChecked(ModuleName);
		return static_cast<TModuleInterface&>(ModuleInterface);
	}

	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(FModuleManager::Get().LoadModule(ModuleName));
	}

	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

private:
	FModuleManager();
	~FModuleManager();

	struct FModuleInfo
	{
		FName Name;
		FString Filename;
		void* Handle = nullptr;
		TUniquePtr<IModuleInterface> Module;
		/** Given once StartupModule returned, so modules loaded by a module's start-up shut down after it. */
		int32 LoadOrder = 0;
		/** Set while StartupModule runs: a load of the module from its own start-up gets the module back. */
		bool bIsStarting = false;
		bool bIsReady = false;
	};
	typedef TSharedPtr<FModuleInfo, ESPMode::ThreadSafe> ModuleInfoPtr;

	struct FBinariesDirectory
	{
		/** With a trailing slash. */
		FString Path;
		FModuleManifestRecord Manifest;
	};

	ModuleInfoPtr FindModule(FName InModuleName) const;
	/** The module's library through the folders' manifests; empty when none has it. OutNotes says why a manifest that lists it was passed over. */
	FString FindModuleFile(FName InModuleName, TArray<FString>* OutNotes = nullptr) const;
	/** Reads the engine's manifest the first time a look-up needs it; ModulesMutex held. */
	void ReadEngineManifestOnce() const;
	FModuleManifestRecord ReadManifest(const FString& Directory) const;
	/** Every folder in the order of look-up: the engine's, the engine's added ones, the game's; ModulesMutex held. */
	TArray<const FBinariesDirectory*> GetDirectoriesInOrder() const;

	/** Every module asked for so far, loaded or not; the map keeps the order of first request. */
	TMap<FName, ModuleInfoPtr> Modules;
	TMap<FName, FInitializeStaticallyLinkedModule> StaticallyLinkedModuleInitializers;
	mutable FBinariesDirectory EngineBinariesDirectory;
	mutable bool bEngineManifestRead = false;
	TArray<FBinariesDirectory> EngineBinariesDirectories;
	TArray<FBinariesDirectory> GameBinariesDirectories;
	int32 NextLoadOrder = 1;
	FModulesChangedEvent ModulesChangedEvent;
	ProcessLoadedObjectsEvent ProcessLoadedObjectsCallback;
	/** Guards the tables only; module callbacks run without it so they may load other modules. */
	mutable std::recursive_mutex ModulesMutex;
};

/** A module with no behaviour of its own: for modules that only hold code and classes. */
class FDefaultModuleImpl : public IModuleInterface
{
};

/** The same for a game module. */
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	virtual bool IsGameModule() const override
	{
		return true;
	}
};

/**
 * Makes the module's shared library offer its module object. Each module library exports InitializeModule(); the
 * module manager looks it up in that library only.
 */
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	extern "C" __attribute__((visibility("default"))) IModuleInterface* InitializeModule() \
	{ \
		return new ModuleImplClass(); \
	} \
	/* Lets the module's own code name it (the engine's build defines the same symbol per module). */ \
	extern "C" __attribute__((visibility("default"))) void IMPLEMENT_MODULE_##ModuleName() \
	{ \
	}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName)
