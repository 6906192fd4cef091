/*
 * Finds, loads, starts and shuts down modules, using the dynamic loader (dlfcn) for libraries.
 * Libraries are found only through manifests: each binaries folder has one naming module files and
 * a build id. The folders are searched in order: the engine's own folder beside Core's library,
 * then added engine folders, then game folders. Only manifests whose id matches the engine
 * manifest's are used. LoadModuleWithFailureReason takes a registered static initializer or the
 * library's own InitializeModule export, starts the module and records its load order. Unloading
 * drops the module object but leaves the library mapped, and shut-down unloads newest first.
 * ModulesMutex, a recursive mutex, guards the table, folders and manifests, while StartupModule
 * and ShutdownModule run outside it.
 */
#include "Modules/ModuleManager.h"
#include "CoreGlobals.h"
#include "HAL/PlatformProcess.h"
#include "Logging/LogMacros.h"
#include "Containers/StringConv.h"
#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <sys/stat.h>

namespace
{
	// Signature of the InitializeModule export that each module library is expected to provide.
	typedef IModuleInterface* (*FInitializeModuleFunctionPtr)();

	bool IsRegularFile(const FString& Path)
	{
		struct stat Info;
		// stat follows symbolic links, so a link to a regular file counts; any stat failure counts
		// as no file.
		return stat(TCHAR_TO_UTF8(*Path), &Info) == 0 && S_ISREG(Info.st_mode);
	}

	FString WithTrailingSlash(FString Directory)
	{
		// Empty stays empty, so it can still mean no folder, which GetDirectoriesInOrder skips.
		if (!Directory.IsEmpty() && !Directory.EndsWith(TEXT("/")))
		{
			Directory += TEXT("/");
		}
		return Directory;
	}

	/** Engine modules sit beside the library that holds Core. */
	FString FindCoreBinariesDirectory()
	{
		Dl_info Info;
		// dladdr on a function of this file names the library that holds it; without a result the
		// path stays empty and this folder drops out of the search.
		if (dladdr((void*)&FindCoreBinariesDirectory, &Info) && Info.dli_fname)
		{
			std::string Path = Info.dli_fname;
			const size_t Slash = Path.find_last_of('/');
			if (Slash != std::string::npos)
			{
				// Example: /x/Binaries/libCore.so gives /x/Binaries/.
				return WithTrailingSlash(FString(UTF8_TO_TCHAR(Path.substr(0, Slash).c_str())));
			}
		}
		return FString();
	}

	/**
	 * Every module library exports a function of the same name, and a lookup through a library's handle also sees
	 * the libraries it depends on. Only the library's own export counts: a library without one is no module. The two
	 * are compared as the objects the loader mapped, never by their files' names: a library keeps the name it was first
	 * mapped under, which may be gone (the plugin folder of an earlier engine of this process) while the library is the
	 * one a later path opened.
	 */
	bool IsExportOfLibrary(void* Symbol, void* Handle)
	{
		Dl_info SymbolInfo;
		link_map* SymbolLibrary = nullptr;
		link_map* Library = nullptr;
		// A null symbol, meaning no export was found, fails at once; otherwise RTLD_DL_LINKMAP
		// yields the link map of the library that holds the symbol.
		if (!Symbol || !dladdr1(Symbol, &SymbolInfo, reinterpret_cast<void**>(&SymbolLibrary), RTLD_DL_LINKMAP))
		{
			return false;
		}
		// dlinfo gives the handle's own link map, and only the identical map proves the export is
		// this library's.
		return SymbolLibrary && dlinfo(Handle, RTLD_DI_LINKMAP, &Library) == 0 && SymbolLibrary == Library;
	}

	/**
	 * A manifest names each library by its file name in the manifest's own folder: a name that reaches into another
	 * folder would load a library no build of this folder made.
	 */
	bool IsPlainFileName(const FString& FileName)
	{
		// Rejects empty names, '.', '..' and any name with either kind of slash, so Path plus the
		// name stays inside the folder.
		return !FileName.IsEmpty() && FileName != TEXT(".") && FileName != TEXT("..") && !FileName.Contains(TEXT("/"))
			&& !FileName.Contains(TEXT("\\"));
	}

	// Reason text for the failure messages of LoadModuleChecked and LoadModuleWithCallback.
	const TCHAR* LexToString(EModuleLoadResult Result)
	{
		switch (Result)
		{
			case EModuleLoadResult::Success: return TEXT("loaded");
			case EModuleLoadResult::FileNotFound: return TEXT("no module library of that name was found");
			case EModuleLoadResult::FileIncompatible: return TEXT("the library does not implement a module");
			case EModuleLoadResult::CouldNotBeLoadedByOS: return TEXT("the operating system could not load the library");
			case EModuleLoadResult::FailedToInitialize: return TEXT("the module could not be initialised");
			case EModuleLoadResult::NotLoadedByGameThread: return TEXT("modules load on the game thread only");
			default: return TEXT("unknown failure");
		}
	}
}

FModuleManager& FModuleManager::Get()
{
	// Deliberately never destroyed: modules may still be asked for while the process's statics go away.
	static FModuleManager* Singleton = new FModuleManager();
	return *Singleton;
}

FModuleManager::FModuleManager()
{
	// SetEngineBinariesDirectory can replace this folder later and makes its manifest be read
	// again.
	EngineBinariesDirectory.Path = FindCoreBinariesDirectory();
}

FModuleManager::~FModuleManager()
{
}

FModuleManager::ModuleInfoPtr FModuleManager::FindModule(FName InModuleName) const
{
	// The shared pointer is returned by value, so the caller keeps the entry alive after the lock
	// is released.
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	const ModuleInfoPtr* Found = Modules.Find(InModuleName);
	return Found ? *Found : ModuleInfoPtr();
}

FModuleManifestRecord FModuleManager::ReadManifest(const FString& Directory) const
{
	FModuleManifestRecord Record;
	// When there is no regular file, the record comes back with only FileName set.
	Record.FileName = FModuleManifest::GetFileName(Directory, false);
	if (!IsRegularFile(Record.FileName))
	{
		return Record;
	}
	if (!FModuleManifest::TryRead(Record.FileName, Record.Manifest))
	{
		Record.State = FModuleManifestRecord::EState::Unreadable;
		return Record;
	}
	// The engine's id must already be read, as AddBinariesDirectory ensures by calling
	// ReadEngineManifestOnce first.
	const FString& EngineBuildId = EngineBinariesDirectory.Manifest.Manifest.BuildId;
	// An engine without an id matches nothing, so every added folder then reads as OtherBuild; ids
	// compare case-sensitively.
	const bool bSameBuild = !EngineBuildId.IsEmpty() && Record.Manifest.BuildId.Equals(EngineBuildId, ESearchCase::CaseSensitive);
	Record.State = bSameBuild ? FModuleManifestRecord::EState::ThisBuild : FModuleManifestRecord::EState::OtherBuild;
	return Record;
}

void FModuleManager::ReadEngineManifestOnce() const
{
	// The flag is set before the read, so a failed read is not retried until
	// SetEngineBinariesDirectory clears it.
	if (bEngineManifestRead)
	{
		return;
	}
	bEngineManifestRead = true;
	// The engine's own manifest sets the build: it is this build's by definition, and its id is the engine's.
	FModuleManifestRecord& Record = EngineBinariesDirectory.Manifest;
	Record = FModuleManifestRecord();
	Record.FileName = FModuleManifest::GetFileName(EngineBinariesDirectory.Path, false);
	// A manifest that parses but has an empty id counts as failed, the same as a missing one.
	if (FModuleManifest::TryRead(Record.FileName, Record.Manifest) && !Record.Manifest.BuildId.IsEmpty())
	{
		Record.State = FModuleManifestRecord::EState::ThisBuild;
		return;
	}
	// Unreadable versus Missing changes only the log text. Either way the engine record holds an
	// empty manifest, so no module is found through it and every added folder compares as
	// OtherBuild.
	Record.State = IsRegularFile(Record.FileName) ? FModuleManifestRecord::EState::Unreadable : FModuleManifestRecord::EState::Missing;
	Record.Manifest = FModuleManifest();
	UE_LOG(LogModuleManager, Error, TEXT("The engine's module manifest %s %s: this engine has no build id, and no module library is found."),
		*Record.FileName, Record.State == FModuleManifestRecord::EState::Missing ? TEXT("is missing") : TEXT("names no build id and modules"));
}

TArray<const FModuleManager::FBinariesDirectory*> FModuleManager::GetDirectoriesInOrder() const
{
	ReadEngineManifestOnce();
	TArray<const FBinariesDirectory*> Directories;
	TArray<FString> Seen;
	// The order decides which folder wins in FindModuleFile, and a path already added keeps only
	// its first place.
	auto Add = [&Directories, &Seen](const FBinariesDirectory& Directory)
	{
		if (!Directory.Path.IsEmpty() && !Seen.Contains(Directory.Path))
		{
			Seen.Add(Directory.Path);
			Directories.Add(&Directory);
		}
	};
	Add(EngineBinariesDirectory);
	for (const FBinariesDirectory& Directory : EngineBinariesDirectories)
	{
		Add(Directory);
	}
	for (const FBinariesDirectory& Directory : GameBinariesDirectories)
	{
		Add(Directory);
	}
	// The pointers point into the member arrays, so they hold only until those arrays change;
	// every caller keeps ModulesMutex locked while using them.
	return Directories;
}

FString FModuleManager::FindModuleFile(FName InModuleName, TArray<FString>* OutNotes) const
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	const FString Name = InModuleName.ToString();
	// The first folder wins if its manifest is of this build, names the module with a plain file
	// name, and the file exists; later folders are not consulted.
	for (const FBinariesDirectory* Directory : GetDirectoriesInOrder())
	{
		const FModuleManifestRecord& Record = Directory->Manifest;
		const FString* FileName = Record.Manifest.ModuleNameToFileName.Find(Name);
		if (!FileName)
		{
			continue;
		}
		if (Record.State == FModuleManifestRecord::EState::OtherBuild)
		{
			if (OutNotes)
			{
				OutNotes->Add(FString::Printf(TEXT("%s lists it but was written by build '%s', and this engine is build '%s'"),
					*Record.FileName, *Record.Manifest.BuildId, *EngineBinariesDirectory.Manifest.Manifest.BuildId));
			}
			continue;
		}
		// Missing or unreadable manifests are skipped without a note.
		if (Record.State != FModuleManifestRecord::EState::ThisBuild)
		{
			continue;
		}
		if (!IsPlainFileName(*FileName))
		{
			if (OutNotes)
			{
				OutNotes->Add(FString::Printf(TEXT("%s names '%s' for it, which is no file name in its folder"), *Record.FileName, **FileName));
			}
			continue;
		}
		// Each path ends with a slash, so the file name appends directly.
		const FString Candidate = Directory->Path + *FileName;
		if (IsRegularFile(Candidate))
		{
			return Candidate;
		}
		if (OutNotes)
		{
			OutNotes->Add(FString::Printf(TEXT("%s names %s for it, which is missing"), *Record.FileName, *Candidate));
		}
	}
	return FString();
}

TArray<FString> FModuleManager::GetBinariesDirectories() const
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	TArray<FString> Directories;
	for (const FBinariesDirectory* Directory : GetDirectoriesInOrder())
	{
		Directories.Add(Directory->Path);
	}
	return Directories;
}

void FModuleManager::AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory)
{
	if (!InDirectory || !*InDirectory)
	{
		return;
	}
	FBinariesDirectory Added;
	// A trailing slash is added so the same folder, given with or without one, matches below.
	Added.Path = WithTrailingSlash(InDirectory);
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		// The engine's id must be known before this folder's manifest is compared with it.
		ReadEngineManifestOnce();
		Added.Manifest = ReadManifest(Added.Path);
		TArray<FBinariesDirectory>& Directories = bIsGameDirectory ? GameBinariesDirectories : EngineBinariesDirectories;
		// Adding a known path again re-reads its manifest and replaces its record, keeping its
		// place in the search order.
		FBinariesDirectory* Known = Directories.FindByPredicate([&Added](const FBinariesDirectory& Directory) { return Directory.Path == Added.Path; });
		if (Known)
		{
			*Known = Added;
		}
		else
		{
			Directories.Add(Added);
		}
	}
	// Logs from the local copy after the lock is released.
	const FModuleManifestRecord& Record = Added.Manifest;
	if (Record.State == FModuleManifestRecord::EState::OtherBuild)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("No module is loaded from %s: its manifest %s was written by build '%s', and this engine is build '%s'."),
			*Added.Path, *Record.FileName, *Record.Manifest.BuildId, *GetBuildId());
	}
	else if (Record.State == FModuleManifestRecord::EState::Unreadable)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("No module is loaded from %s: %s is no module manifest (a JSON object with \"BuildId\" and \"Modules\")."),
			*Added.Path, *Record.FileName);
	}
}

void FModuleManager::SetEngineBinariesDirectory(const FString& InDirectory)
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	// Resets the whole record, manifest included, and clears the flag so the next lookup reads the
	// new folder's manifest. Added folders keep the states they were given against the earlier id.
	EngineBinariesDirectory = FBinariesDirectory();
	EngineBinariesDirectory.Path = WithTrailingSlash(InDirectory);
	bEngineManifestRead = false;
}

FString FModuleManager::GetBuildId() const
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	ReadEngineManifestOnce();
	return EngineBinariesDirectory.Manifest.Manifest.BuildId;
}

bool FModuleManager::GetBinariesDirectoryManifest(const FString& InDirectory, FModuleManifestRecord& OutRecord) const
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	const FString Path = WithTrailingSlash(InDirectory);
	for (const FBinariesDirectory* Directory : GetDirectoriesInOrder())
	{
		if (Directory->Path == Path)
		{
			OutRecord = Directory->Manifest;
			return true;
		}
	}
	return false;
}

FString FModuleManager::GetModuleFilename(const FName InModuleName) const
{
	// A loaded module reports the file it came from; otherwise the manifests are searched.
	const ModuleInfoPtr Info = FindModule(InModuleName);
	if (Info.IsValid() && !Info->Filename.IsEmpty())
	{
		return Info->Filename;
	}
	return FindModuleFile(InModuleName);
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	EModuleLoadResult FailureReason;
	return LoadModuleWithFailureReason(InModuleName, FailureReason);
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	// LoadModuleWithFailureReason sets the reason on every path, Success included.
	EModuleLoadResult FailureReason = EModuleLoadResult::Success;
	IModuleInterface* Module = LoadModuleWithFailureReason(InModuleName, FailureReason);
	if (!Module)
	{
		// A Fatal log ends the process, so the dereference below is reached only with a module.
		UE_LOG(LogModuleManager, Fatal, TEXT("Unable to load module '%s': %s."), *InModuleName.ToString(), LexToString(FailureReason));
	}
	return *Module;
}

bool FModuleManager::LoadModuleWithCallback(const FName InModuleName, FOutputDevice& Ar)
{
	EModuleLoadResult FailureReason = EModuleLoadResult::Success;
	IModuleInterface* Module = LoadModuleWithFailureReason(InModuleName, FailureReason);
	if (!Module)
	{
		Ar.Logf(TEXT("Unable to load module '%s': %s."), *InModuleName.ToString(), LexToString(FailureReason));
		return false;
	}
	// PostLoadCallback runs after every successful call, including when the module was already
	// loaded.
	Module->PostLoadCallback();
	return true;
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason)
{
	OutFailureReason = EModuleLoadResult::Success;
	ModuleInfoPtr Info = FindModule(InModuleName);
	// A ready module, or one still inside StartupModule, is returned without starting again, from
	// any thread; the second case covers loads made during its own start-up.
	if (Info.IsValid() && Info->Module.IsValid() && (Info->bIsReady || Info->bIsStarting))
	{
		return Info->Module.Get();
	}
	// Fetching an existing module works from any thread, but loading happens on the game thread
	// only.
	if (!IsInGameThread())
	{
		UE_LOG(LogModuleManager, Error, TEXT("Module '%s' was asked for from a thread other than the game thread."), *InModuleName.ToString());
		OutFailureReason = EModuleLoadResult::NotLoadedByGameThread;
		return nullptr;
	}

	if (!Info.IsValid())
	{
		// A new entry enters the table only once a static initializer or an opened library exists,
		// so a module that cannot be found or opened leaves no entry.
		Info = MakeShared<FModuleInfo, ESPMode::ThreadSafe>();
		Info->Name = InModuleName;
	}

	FInitializeStaticallyLinkedModule StaticInitializer;
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		// Copied out under the lock, so the initializer runs without holding it.
		if (const FInitializeStaticallyLinkedModule* Found = StaticallyLinkedModuleInitializers.Find(InModuleName))
		{
			StaticInitializer = *Found;
		}
	}
	if (StaticInitializer.IsBound())
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		Modules.Add(InModuleName, Info);
	}
	else if (!Info->Handle)
	{
		// A known entry without a handle, or a new one, is looked up in the manifests; the notes
		// explain each folder that listed the module but was passed over.
		TArray<FString> Notes;
		const FString Filename = FindModuleFile(InModuleName, &Notes);
		if (Filename.IsEmpty())
		{
			UE_LOG(LogModuleManager, Warning, TEXT("No library found for module '%s' in the manifests of this engine's build (%s)%s%s."), *InModuleName.ToString(),
				*FString::Join(GetBinariesDirectories(), TEXT(", ")), Notes.Num() > 0 ? TEXT(": ") : TEXT(""), *FString::Join(Notes, TEXT("; ")));
			OutFailureReason = EModuleLoadResult::FileNotFound;
			return nullptr;
		}
		void* Handle = FPlatformProcess::GetDllHandle(*Filename);
		if (!Handle)
		{
			UE_LOG(LogModuleManager, Warning, TEXT("Unable to load module '%s' because the file '%s' couldn't be loaded by the OS."), *InModuleName.ToString(), *Filename);
			OutFailureReason = EModuleLoadResult::CouldNotBeLoadedByOS;
			return nullptr;
		}
		Info->Filename = Filename;
		Info->Handle = Handle;
		{
			std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
			Modules.Add(InModuleName, Info);
		}
		// Classes compiled into the library registered themselves while it loaded; reflection finishes them now,
		// before the module starts, so its start-up can already create objects of them.
		ProcessLoadedObjectsCallback.Broadcast(InModuleName, true);
	}
	else
	{
		// The library stayed mapped since the module last ran (an earlier engine of this process). The module is
		// looked for again, as a new process would: the earlier engine may have found it in a plugin folder that is
		// gone (the same library under another path opens as the one already mapped).
		const FString Filename = FindModuleFile(InModuleName);
		// Only a different path is opened; if the loader returns nothing, the earlier handle and
		// filename stay.
		if (!Filename.IsEmpty() && Filename != Info->Filename)
		{
			if (void* Handle = FPlatformProcess::GetDllHandle(*Filename))
			{
				Info->Filename = Filename;
				Info->Handle = Handle;
			}
		}
		// Its classes' default objects are made again before the module starts, as the first time.
		ProcessLoadedObjectsCallback.Broadcast(InModuleName, true);
	}

	IModuleInterface* NewModule = nullptr;
	if (StaticInitializer.IsBound())
	{
		NewModule = StaticInitializer.Execute();
	}
	else
	{
		void* InitializeSymbol = FPlatformProcess::GetDllExport(Info->Handle, TEXT("InitializeModule"));
		// The lookup through the handle can also find a dependency's export, which does not count
		// as this library's.
		if (!IsExportOfLibrary(InitializeSymbol, Info->Handle))
		{
			UE_LOG(LogModuleManager, Warning, TEXT("Library '%s' does not export InitializeModule(); module '%s' needs IMPLEMENT_MODULE."), *Info->Filename, *InModuleName.ToString());
			OutFailureReason = EModuleLoadResult::FileIncompatible;
			return nullptr;
		}
		NewModule = ((FInitializeModuleFunctionPtr)InitializeSymbol)();
	}
	if (!NewModule)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("InitializeModule() of module '%s' returned no module object."), *InModuleName.ToString());
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		return nullptr;
	}

	// The table entry owns the module object from here, and bIsStarting lets GetModule and nested
	// loads reach it during StartupModule.
	Info->Module.Reset(NewModule);
	Info->bIsStarting = true;
	NewModule->StartupModule();
	Info->bIsStarting = false;
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		// LoadOrder counts finished start-ups, so a module loaded during another's start-up gets
		// the lower number and is shut down after it.
		Info->LoadOrder = NextLoadOrder++;
		Info->bIsReady = true;
	}
	UE_LOG(LogModuleManager, Log, TEXT("Module '%s' loaded from %s."), *InModuleName.ToString(), Info->Filename.IsEmpty() ? TEXT("this process") : *Info->Filename);
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleLoaded);
	return NewModule;
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate)
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	StaticallyLinkedModuleInitializers.Add(InModuleName, InInitializerDelegate);
}

void FModuleManager::UnregisterStaticallyLinkedModule(const FName InModuleName)
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	StaticallyLinkedModuleInitializers.Remove(InModuleName);
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	ModuleInfoPtr Info = FindModule(InModuleName);
	// Only a ready module is shut down, so a repeated call, or one made during start-up, returns
	// false.
	if (!Info.IsValid() || !Info->Module.IsValid() || !Info->bIsReady)
	{
		return false;
	}
	// Cleared first, so during ShutdownModule the module no longer counts as loaded and GetModule
	// returns null.
	Info->bIsReady = false;
	Info->Module->ShutdownModule();
	// The library itself stays mapped: classes and default objects it registered outlive the module object, and
	// a later load of the module starts a fresh module object from the same library.
	Info->Module.Reset();
	UE_LOG(LogModuleManager, Log, TEXT("Module '%s' shut down."), *InModuleName.ToString());
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleUnloaded);
	return true;
}

void FModuleManager::UnloadOrAbandonModuleWithCallback(const FName InModuleName, FOutputDevice& Ar)
{
	ModuleInfoPtr Info = FindModule(InModuleName);
	if (!Info.IsValid() || !Info->Module.IsValid() || !Info->bIsReady)
	{
		Ar.Logf(TEXT("Module '%s' is not loaded."), *InModuleName.ToString());
		return;
	}
	Info->Module->PreUnloadCallback();
	UnloadModule(InModuleName);
}

void FModuleManager::UnloadModulesAtShutdown()
{
	TArray<ModuleInfoPtr> ToUnload;
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		for (const auto& Pair : Modules)
		{
			// Modules that do not support automatic shut-down keep running.
			if (Pair.Value->Module.IsValid() && Pair.Value->bIsReady && Pair.Value->Module->SupportsAutomaticShutdown())
			{
				ToUnload.Add(Pair.Value);
			}
		}
	}
	// Newest first, so each module shuts down before those that finished starting earlier.
	std::stable_sort(ToUnload.begin(), ToUnload.end(), [](const ModuleInfoPtr& A, const ModuleInfoPtr& B) { return A->LoadOrder > B->LoadOrder; });
	// Every module hears of the coming shut-down while all the others still run.
	for (const ModuleInfoPtr& Info : ToUnload)
	{
		Info->Module->PreUnloadCallback();
	}
	for (const ModuleInfoPtr& Info : ToUnload)
	{
		UnloadModule(Info->Name, true);
	}
}

bool FModuleManager::HasModuleShutDown(const FName InModuleName) const
{
	const ModuleInfoPtr Info = FindModule(InModuleName);
	// True for any known entry without a module object that is not starting: one shut down, or one
	// whose library was opened but gave no module.
	return Info.IsValid() && !Info->Module.IsValid() && !Info->bIsStarting;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	const ModuleInfoPtr Info = FindModule(InModuleName);
	return Info.IsValid() && Info->Module.IsValid() && Info->bIsReady;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	// Searches the manifests only, so a statically linked module without a library is not found
	// here.
	return !FindModuleFile(FName(ModuleName)).IsEmpty();
}

int32 FModuleManager::GetModuleCount() const
{
	// Counts only ready modules.
	return GetLoadedModuleNames().Num();
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	const ModuleInfoPtr Info = FindModule(InModuleName);
	// Unlike IsModuleLoaded, this also returns a module still inside StartupModule.
	return Info.IsValid() && (Info->bIsReady || Info->bIsStarting) ? Info->Module.Get() : nullptr;
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	TArray<ModuleInfoPtr> Loaded;
	{
		std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
		for (const auto& Pair : Modules)
		{
			if (Pair.Value->Module.IsValid() && Pair.Value->bIsReady)
			{
				Loaded.Add(Pair.Value);
			}
		}
	}
	// Oldest first, in the order start-ups finished.
	std::stable_sort(Loaded.begin(), Loaded.end(), [](const ModuleInfoPtr& A, const ModuleInfoPtr& B) { return A->LoadOrder < B->LoadOrder; });
	TArray<FName> Names;
	for (const ModuleInfoPtr& Info : Loaded)
	{
		Names.Add(Info->Name);
	}
	return Names;
}

bool FModuleManager::QueryModule(const FName InModuleName, FModuleStatus& OutModuleStatus) const
{
	const ModuleInfoPtr Info = FindModule(InModuleName);
	// A module never loaded is still described if a manifest names its file; bIsGameModule is read
	// only from a loaded module's object.
	const FString Filename = Info.IsValid() && !Info->Filename.IsEmpty() ? Info->Filename : FindModuleFile(InModuleName);
	if (Filename.IsEmpty())
	{
		return false;
	}
	OutModuleStatus.Name = InModuleName.ToString();
	OutModuleStatus.FilePath = Filename;
	OutModuleStatus.bIsLoaded = Info.IsValid() && Info->Module.IsValid() && Info->bIsReady;
	OutModuleStatus.bIsGameModule = OutModuleStatus.bIsLoaded && Info->Module->IsGameModule();
	return true;
}

void FModuleManager::QueryModules(TArray<FModuleStatus>& OutModuleStatuses) const
{
	OutModuleStatuses.Reset();
	// Covers loaded modules only; a static module with no filename is left out unless a manifest
	// names a file for it.
	for (const FName& Name : GetLoadedModuleNames())
	{
		FModuleStatus Status;
		if (QueryModule(Name, Status))
		{
			OutModuleStatuses.Add(Status);
		}
	}
}

void FModuleManager::FindModules(const TCHAR* WildcardWithoutExtension, TArray<FName>& OutModules) const
{
	std::lock_guard<std::recursive_mutex> Lock(ModulesMutex);
	for (const FBinariesDirectory* Directory : GetDirectoriesInOrder())
	{
		if (Directory->Manifest.State != FModuleManifestRecord::EState::ThisBuild)
		{
			continue;
		}
		for (const auto& Pair : Directory->Manifest.Manifest.ModuleNameToFileName)
		{
			// A name counts only if this folder's entry is the one FindModuleFile would pick, so a
			// module listed by several folders is reported once, and only when its file exists.
			if (Pair.Key.MatchesWildcard(WildcardWithoutExtension) && FindModuleFile(FName(*Pair.Key)) == Directory->Path + Pair.Value)
			{
				OutModules.AddUnique(FName(*Pair.Key));
			}
		}
	}
}
