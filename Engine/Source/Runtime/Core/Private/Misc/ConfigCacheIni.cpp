#include "Misc/ConfigCacheIni.h"
#include "HAL/FileManager.h"
#include "Internationalization/Text.h"
#include "Logging/LogMacros.h"
#include "Misc/ConfigText.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "Misc/StandInWholeFiles.h"

FString GEngineIni;
FString GGameIni;
FString GInputIni;
FString GEditorIni;
FString GEditorPerProjectIni;
FString GEditorSettingsIni;
FString GEditorLayoutIni;
FString GEditorKeyBindingsIni;
FString GGameUserSettingsIni;
FString GScalabilityIni;
FString GDeviceProfilesIni;
FString GHardwareIni;
FString GRuntimeOptionsIni;
FString GCompatIni;
FString GLightmassIni;

namespace UE4ConfigCache_Private
{
	struct FKnownIni
	{
		FString* GlobalName;
		const TCHAR* BaseName;
	};

	/** The global files loaded at start, in the order the engine loads them. */
	const FKnownIni KnownInis[] = {
		{&GEngineIni, TEXT("Engine")},
		{&GGameIni, TEXT("Game")},
		{&GInputIni, TEXT("Input")},
		{&GDeviceProfilesIni, TEXT("DeviceProfiles")},
		{&GGameUserSettingsIni, TEXT("GameUserSettings")},
		{&GScalabilityIni, TEXT("Scalability")},
		{&GRuntimeOptionsIni, TEXT("RuntimeOptions")},
		{&GHardwareIni, TEXT("Hardware")},
		{&GEditorIni, TEXT("Editor")},
		{&GCompatIni, TEXT("Compat")},
		{&GLightmassIni, TEXT("Lightmass")},
		{&GEditorPerProjectIni, TEXT("EditorPerProjectUserSettings")},
		{&GEditorSettingsIni, TEXT("EditorSettings")},
		{&GEditorLayoutIni, TEXT("EditorLayout")},
		{&GEditorKeyBindingsIni, TEXT("EditorKeyBindings")},
	};

	const FKnownIni* FindKnownByFilename(const FString& Filename)
	{
		for (const FKnownIni& Known : KnownInis)
		{
			if (!Known.GlobalName->IsEmpty() && *Known.GlobalName == Filename)
			{
				return &Known;
			}
		}
		return nullptr;
	}

	const FKnownIni* FindKnownByBaseName(const FString& BaseName)
	{
		for (const FKnownIni& Known : KnownInis)
		{
			if (BaseName == Known.BaseName)
			{
				return &Known;
			}
		}
		return nullptr;
	}

	/** The layers of a global file: the lower ones kept aside for diffing, the saved one on top. */
	void LoadLayeredFile(FConfigFile& OutFile, const TCHAR* BaseIniName, const TCHAR* Platform, const FString& SavedFilename)
	{
		TSharedPtr<FConfigFile> Source = MakeShared<FConfigFile>();
		UE4ConfigText::CombineLayersBelow(*Source, BaseIniName, Platform, nullptr);
		Source->Dirty = false;

		OutFile = FConfigFile();
		static_cast<TMap<FString, FConfigSection>&>(OutFile) = *Source;
		OutFile.Name = FName(BaseIniName);
		OutFile.SourceConfigFile = Source;
		OutFile.SavedLayerFilename = SavedFilename;
		OutFile.Combine(SavedFilename);
		OutFile.Dirty = false;
	}
}

FConfigCacheIni::FConfigCacheIni(EConfigCacheType InType)
	: Type(InType)
{
}

FConfigCacheIni::~FConfigCacheIni()
{
}

// Global set-up

FString FConfigCacheIni::GetDestIniFilename(const TCHAR* BaseIniName, const TCHAR* PlatformName, const TCHAR* GeneratedConfigDir)
{
	const FString Platform = (PlatformName && *PlatformName) ? PlatformName : UE4ConfigText::GetIniPlatformName();
	const FString Generated = (GeneratedConfigDir && *GeneratedConfigDir) ? FString(GeneratedConfigDir) : FPaths::GeneratedConfigDir();
	return FPaths::Combine(Generated, Platform, FString(BaseIniName) + TEXT(".ini"));
}

void FConfigCacheIni::LoadGlobalIniFile(FString& FinalIniFilename, const TCHAR* BaseIniName, const TCHAR* Platform, bool bForceReload, bool bRequireDefaultIni,
	bool bAllowGeneratedIniWhenCooked, bool bAllowGeneratedINIs, const TCHAR* GeneratedConfigDir, FConfigCacheIni* ConfigSystem)
{
	FinalIniFilename = GetDestIniFilename(BaseIniName, Platform, GeneratedConfigDir);
	if (!ConfigSystem)
	{
		return;
	}
	FScopeLock ScopeLock(&ConfigSystem->Lock);
	if (!bForceReload && ConfigSystem->FindConfigFile(FinalIniFilename))
	{
		return;
	}
	FConfigFile NewFile;
	UE4ConfigCache_Private::LoadLayeredFile(NewFile, BaseIniName, Platform, FinalIniFilename);
	ConfigSystem->Add(FinalIniFilename, NewFile);
}

bool FConfigCacheIni::LoadLocalIniFile(FConfigFile& ConfigFile, const TCHAR* IniName, bool bIsBaseIniName, const TCHAR* Platform, bool bForceReload)
{
	if (bIsBaseIniName)
	{
		UE4ConfigCache_Private::LoadLayeredFile(ConfigFile, IniName, Platform, GetDestIniFilename(IniName, Platform, nullptr));
		return ConfigFile.Num() > 0;
	}
	ConfigFile.Read(FPaths::SourceConfigDir() + IniName + TEXT(".ini"));
	return ConfigFile.Num() > 0;
}

namespace UE4ConfigCache_Private
{
	/**
	 * A kill while a config file was saved leaves its temporary file beside it, in the project's source-controlled
	 * Config folder or in Saved/Config: the files themselves are whole, the leftovers only clutter. They go before
	 * the files are read.
	 */
	void RemoveInterruptedSaves()
	{
		if (!FPaths::IsProjectFilePathSet())
		{
			return;
		}
		for (const FString& Folder : {FPaths::ProjectConfigDir(), FPaths::GeneratedConfigDir()})
		{
			for (const StandInWholeFiles::FLeftover& Leftover : StandInWholeFiles::FindLeftovers(Folder))
			{
				if (StandInWholeFiles::RemoveLeftover(Leftover))
				{
					UE_LOG(LogConfig, Log, TEXT("Removed %s, left by a save of %s that did not finish"), *Leftover.TempFilename, *Leftover.Filename);
				}
			}
		}
	}
}

void FConfigCacheIni::InitializeConfigSystem()
{
	UE4ConfigCache_Private::RemoveInterruptedSaves();
	// A fresh cache per call: tests point the engine at one project after another.
	delete GConfig;
	GConfig = new FConfigCacheIni(EConfigCacheType::DiskBacked);
	for (const UE4ConfigCache_Private::FKnownIni& Known : UE4ConfigCache_Private::KnownInis)
	{
		LoadGlobalIniFile(*Known.GlobalName, Known.BaseName, nullptr, true, false, true, true, nullptr, GConfig);
	}
	GConfig->bIsReadyForUse = true;
	UE_LOG(LogConfig, Log, TEXT("Config system initialised for %s"), *FPaths::ProjectDir());
}

// Files

FString FConfigCacheIni::ResolveFilename(const FString& Filename) const
{
	FString Resolved = Filename;
	FPaths::NormalizeFilename(Resolved);
	if (!Resolved.Contains(TEXT("/")) && !Resolved.EndsWith(TEXT(".ini")))
	{
		if (const UE4ConfigCache_Private::FKnownIni* Known = UE4ConfigCache_Private::FindKnownByBaseName(Resolved))
		{
			if (!Known->GlobalName->IsEmpty())
			{
				return *Known->GlobalName;
			}
		}
	}
	return Resolved;
}

FConfigFile* FConfigCacheIni::FindLocked(const FString& InFilename, bool CreateIfNotFound)
{
	const FString Filename = ResolveFilename(InFilename);
	if (Filename.IsEmpty())
	{
		return nullptr;
	}
	if (TSharedPtr<FConfigFile>* Existing = Files.Find(Filename))
	{
		return Existing->Get();
	}

	const bool bMayReadDisk = Type == EConfigCacheType::DiskBacked && !bAreFileOperationsDisabled;
	if (bMayReadDisk)
	{
		if (const UE4ConfigCache_Private::FKnownIni* Known = UE4ConfigCache_Private::FindKnownByFilename(Filename))
		{
			// A global file dropped from the cache comes back with all of its layers.
			FString FinalName;
			LoadGlobalIniFile(FinalName, Known->BaseName, nullptr, true, false, true, true, nullptr, this);
			if (TSharedPtr<FConfigFile>* Reloaded = Files.Find(Filename))
			{
				return Reloaded->Get();
			}
		}
		if (IFileManager::Get().FileExists(*Filename))
		{
			TSharedPtr<FConfigFile> Loaded = MakeShared<FConfigFile>();
			Loaded->Read(Filename);
			Files.Add(Filename, Loaded);
			return Loaded.Get();
		}
	}
	if (CreateIfNotFound)
	{
		TSharedPtr<FConfigFile> Created = MakeShared<FConfigFile>();
		Files.Add(Filename, Created);
		return Created.Get();
	}
	return nullptr;
}

FConfigFile* FConfigCacheIni::Find(const FString& Filename, bool CreateIfNotFound)
{
	FScopeLock ScopeLock(&Lock);
	return FindLocked(Filename, CreateIfNotFound);
}

FConfigFile* FConfigCacheIni::FindConfigFile(const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	TSharedPtr<FConfigFile>* Existing = Files.Find(ResolveFilename(Filename));
	return Existing ? Existing->Get() : nullptr;
}

FConfigFile* FConfigCacheIni::FindConfigFileWithBaseName(FName BaseName)
{
	FScopeLock ScopeLock(&Lock);
	for (TPair<FString, TSharedPtr<FConfigFile>>& Pair : Files)
	{
		if (Pair.Value->Name == BaseName)
		{
			return Pair.Value.Get();
		}
	}
	return nullptr;
}

FConfigFile& FConfigCacheIni::Add(const FString& Filename, const FConfigFile& File)
{
	FScopeLock ScopeLock(&Lock);
	TSharedPtr<FConfigFile> Copy = MakeShared<FConfigFile>(File);
	Files.Add(ResolveFilename(Filename), Copy);
	return *Copy;
}

int32 FConfigCacheIni::Remove(const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	return Files.Remove(ResolveFilename(Filename));
}

TArray<FString> FConfigCacheIni::GetFilenames()
{
	FScopeLock ScopeLock(&Lock);
	TArray<FString> Names;
	Files.GetKeys(Names);
	return Names;
}

void FConfigCacheIni::GetConfigFilenames(TArray<FString>& ConfigFilenames)
{
	ConfigFilenames = GetFilenames();
}

FString FConfigCacheIni::GetConfigFilename(const TCHAR* BaseIniName)
{
	const UE4ConfigCache_Private::FKnownIni* Known = UE4ConfigCache_Private::FindKnownByBaseName(BaseIniName);
	return Known ? *Known->GlobalName : FString();
}

void FConfigCacheIni::LoadFile(const FString& Filename, const FConfigFile* Fallback, const TCHAR* PlatformString)
{
	FScopeLock ScopeLock(&Lock);
	const FString Resolved = ResolveFilename(Filename);
	TSharedPtr<FConfigFile> Loaded = MakeShared<FConfigFile>();
	if (Type == EConfigCacheType::DiskBacked && !bAreFileOperationsDisabled && IFileManager::Get().FileExists(*Resolved))
	{
		Loaded->Read(Resolved);
	}
	else if (Fallback)
	{
		*Loaded = *Fallback;
	}
	Files.Add(Resolved, Loaded);
}

void FConfigCacheIni::SetFile(const FString& Filename, const FConfigFile* NewConfigFile)
{
	if (NewConfigFile)
	{
		Add(Filename, *NewConfigFile);
	}
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	Remove(Filename);
}

void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FString Only = Filename.IsEmpty() ? FString() : ResolveFilename(Filename);
	TArray<FString> Flushed;
	for (TPair<FString, TSharedPtr<FConfigFile>>& Pair : Files)
	{
		if (!Only.IsEmpty() && Pair.Key != Only)
		{
			continue;
		}
		FConfigFile& File = *Pair.Value;
		if (File.Dirty && !File.NoSave && Type == EConfigCacheType::DiskBacked && !bAreFileOperationsDisabled)
		{
			if (!File.Write(Pair.Key))
			{
				UE_LOG(LogConfig, Error, TEXT("Failed to save config file %s; its changes stay in memory"), *Pair.Key);
			}
		}
		Flushed.Add(Pair.Key);
	}
	if (bRemoveFromCache)
	{
		for (const FString& Name : Flushed)
		{
			// A file that failed to save stays, so its changes are not lost.
			TSharedPtr<FConfigFile>* Entry = Files.Find(Name);
			if (Entry && !((*Entry)->Dirty && Type == EConfigCacheType::DiskBacked && !bAreFileOperationsDisabled))
			{
				Files.Remove(Name);
			}
		}
	}
}

void FConfigCacheIni::Exit()
{
	Flush(true);
}

// Reading

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetString(Section, Key, Value);
}

FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	FString Result;
	GetString(Section, Key, Result, Filename);
	return Result;
}

bool FConfigCacheIni::GetText(const TCHAR* Section, const TCHAR* Key, FText& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	// Texts are stored as the engine's literal macros (NSLOCTEXT, INVTEXT) or as plain strings.
	return FTextStringHelper::ReadFromBuffer(*Text, Value) != nullptr;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetInt(Section, Key, Value);
}

bool FConfigCacheIni::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetInt64(Section, Key, Value);
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetFloat(Section, Key, Value);
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetDouble(Section, Key, Value);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->GetBool(Section, Key, Value);
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& out_Arr, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	out_Arr.Empty();
	const FConfigFile* File = FindLocked(Filename, false);
	return File ? File->GetArray(Section, Key, out_Arr) : 0;
}

int32 FConfigCacheIni::GetSingleLineArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& out_Arr, const FString& Filename)
{
	out_Arr.Empty();
	FString FullString;
	if (GetString(Section, Key, FullString, Filename))
	{
		FullString.ParseIntoArrayWS(out_Arr);
	}
	return out_Arr.Num();
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	Result.Empty();
	const FConfigFile* File = FindLocked(Filename, false);
	const FConfigSection* Sec = File ? File->Find(Section) : nullptr;
	if (!Sec)
	{
		return false;
	}
	for (const FConfigSection::ElementType& Pair : *Sec)
	{
		Result.Add(FString::Printf(TEXT("%s=%s"), *Pair.Key.ToString(), *Pair.Value.GetValue()));
	}
	return true;
}

const FConfigSection* FConfigCacheIni::GetSection(const TCHAR* Section, const bool Force, const FString& Filename)
{
	return GetSectionPrivate(Section, Force, true, Filename);
}

FConfigSection* FConfigCacheIni::GetSectionPrivate(const TCHAR* Section, bool Force, bool Const, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Filename, Force);
	if (!File)
	{
		return nullptr;
	}
	FConfigSection* Sec = File->Find(Section);
	if (!Sec && Force)
	{
		Sec = File->FindOrAddSection(Section);
	}
	if (Sec && (Force || !Const))
	{
		File->Dirty = true;
	}
	return Sec;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Filename, false);
	return File && File->Contains(Section);
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& out_SectionNames)
{
	FScopeLock ScopeLock(&Lock);
	out_SectionNames.Empty();
	const FConfigFile* File = FindLocked(Filename, false);
	if (!File)
	{
		return false;
	}
	File->GetKeys(out_SectionNames);
	return true;
}

// Writing

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	if (FConfigFile* File = FindLocked(Filename, true))
	{
		File->SetString(Section, Key, Value);
	}
}

void FConfigCacheIni::SetText(const TCHAR* Section, const TCHAR* Key, const FText& Value, const FString& Filename)
{
	FString Text;
	FTextStringHelper::WriteToBuffer(Text, Value);
	SetString(Section, Key, *Text, Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%i"), Value), Filename);
}

void FConfigCacheIni::SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%lld"), Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	if (FConfigFile* File = FindLocked(Filename, true))
	{
		File->SetArray(Section, Key, Value);
	}
}

void FConfigCacheIni::SetSingleLineArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& In_Arr, const FString& Filename)
{
	SetString(Section, Key, *FString::Join(In_Arr, TEXT(" ")), Filename);
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Filename, false);
	FConfigSection* Sec = File ? File->Find(Section) : nullptr;
	if (Sec == nullptr || Sec->Remove(Key) == 0)
	{
		return false;
	}
	File->Dirty = true;
	return true;
}

bool FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Filename, false);
	if (!File || !File->Contains(Section))
	{
		return false;
	}
	File->Remove(Section);
	File->Dirty = true;
	Flush(false, Filename);
	return true;
}

bool FConfigCacheIni::EmptySectionsMatchingString(const TCHAR* SectionString, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Filename, false);
	if (!File)
	{
		return false;
	}
	TArray<FString> SectionNames;
	File->GetKeys(SectionNames);
	bool bEmptied = false;
	for (const FString& SectionName : SectionNames)
	{
		if (SectionName.Contains(SectionString))
		{
			bEmptied |= EmptySection(*SectionName, Filename);
		}
	}
	return bEmptied;
}
