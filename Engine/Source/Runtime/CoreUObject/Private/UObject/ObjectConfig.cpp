#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

// Configuration through reflection: each config property of a class is one key of the section
// "[/Script/<Module>.<Class>]" in the class's config file; arrays are one "+Key=Value" line per element.

namespace
{
	/** The loaded config file for the class's config name ("Game" gives GGameIni), loading a custom one's layers. */
	FString GetConfigFilenameForClass(const UClass* Class)
	{
		if (GConfig == nullptr || Class->ClassConfigName.IsNone())
		{
			return FString();
		}
		const FString BaseName = Class->ClassConfigName.ToString();
		FString Filename = GConfig->GetConfigFilename(*BaseName);
		if (Filename.IsEmpty())
		{
			FConfigCacheIni::LoadGlobalIniFile(Filename, *BaseName, nullptr, false, false, true, true, nullptr, GConfig);
		}
		return Filename;
	}

	/** The section of a property: its own class's for globalconfig properties, the object's class's otherwise. */
	FString GetSectionForProperty(const UClass* ObjectClass, const FProperty* Property)
	{
		if (Property->HasAnyPropertyFlags(CPF_GlobalConfig))
		{
			if (UClass* OwnerClass = Property->GetOwnerClass())
			{
				return OwnerClass->GetPathName();
			}
		}
		return ObjectClass->GetPathName();
	}

	FString ConfigKeyOf(const FProperty* Property, int32 Index)
	{
		return Property->ArrayDim > 1 ? FString::Printf(TEXT("%s[%d]"), *Property->GetName(), Index) : Property->GetName();
	}
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* InFilename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (Class == nullptr || !Class->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	if (GConfig == nullptr)
	{
		UE_LOG(LogConfig, Verbose, TEXT("No config system yet: %s keeps its defaults"), *GetFullName());
		return;
	}
	const FString Filename = InFilename ? FString(InFilename) : GetConfigFilenameForClass(Class);
	if (Filename.IsEmpty())
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		FProperty* Property = *It;
		if (!Property->HasAnyPropertyFlags(CPF_Config) || (PropertyToLoad && Property != PropertyToLoad))
		{
			continue;
		}
		const FString Section = GetSectionForProperty(Class, Property);
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			const FConfigSection* ConfigSection = GConfig->GetSection(*Section, false, Filename);
			if (ConfigSection == nullptr)
			{
				continue;
			}
			const FName Key(*Property->GetName());
			TArray<FConfigValue> Values;
			ConfigSection->MultiFind(Key, Values);
			// Only a key that is there (or an array that was written, possibly empty) replaces the default.
			if (Values.Num() == 0 && !ConfigSection->IsArrayKey(Key))
			{
				continue;
			}
			FScriptArrayHelper_InContainer Helper(ArrayProperty, this);
			Helper.EmptyValues();
			for (const FConfigValue& Value : Values)
			{
				const int32 Index = Helper.AddValue();
				if (!ArrayProperty->Inner->ImportText(*Value.GetValue(), Helper.GetRawPtr(Index), PPF_ConfigIni, this))
				{
					UE_LOG(LogConfig, Warning, TEXT("%s: element '%s' of %s in [%s] of %s cannot be read; it is left out"), *GetFullName(), *Value.GetValue(), *Key.ToString(), *Section, *Filename);
					Helper.RemoveValues(Index);
				}
			}
			continue;
		}
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			FString Value;
			const FString Key = ConfigKeyOf(Property, Index);
			if (!GConfig->GetString(*Section, *Key, Value, Filename))
			{
				continue;
			}
			if (!Property->ImportText(*Value, Property->ContainerPtrToValuePtr<void>(this, Index), PPF_ConfigIni, this))
			{
				UE_LOG(LogConfig, Warning, TEXT("%s: value '%s' of %s in [%s] of %s cannot be read; the default stays"), *GetFullName(), *Value, *Key, *Section, *Filename);
			}
		}
	}
}

void UObject::ReloadConfig(UClass* ConfigClass, const TCHAR* InFilename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	LoadConfig(ConfigClass, InFilename, PropagationFlags, PropertyToLoad);
}

namespace
{
	void CopyConfigToClassDefaults(UObject* Object, uint64 RequiredFlags)
	{
		UClass* Class = Object->GetClass();
		UObject* ClassDefaults = Class->GetDefaultObject(false);
		if (ClassDefaults == nullptr || ClassDefaults == Object)
		{
			return;
		}
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if ((It->PropertyFlags & RequiredFlags) == RequiredFlags)
			{
				It->CopyCompleteValue_InContainer(ClassDefaults, Object);
			}
		}
	}
}

void UObject::SaveConfig(uint64 Flags, const TCHAR* InFilename, FConfigCacheIni* Config, bool bAllowCopyToDefaultObject)
{
	UClass* Class = GetClass();
	if (!Class->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	if (Config == nullptr)
	{
		UE_LOG(LogConfig, Warning, TEXT("SaveConfig of %s: there is no config system to save into"), *GetFullName());
		return;
	}
	const FString Filename = InFilename ? FString(InFilename) : GetConfigFilenameForClass(Class);
	if (Filename.IsEmpty())
	{
		UE_LOG(LogConfig, Warning, TEXT("SaveConfig of %s: class %s names no config file"), *GetFullName(), *Class->GetName());
		return;
	}
	const uint64 RequiredFlags = Flags | CPF_Config;
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		FProperty* Property = *It;
		if ((Property->PropertyFlags & RequiredFlags) != RequiredFlags)
		{
			continue;
		}
		const FString Section = GetSectionForProperty(Class, Property);
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper_InContainer Helper(ArrayProperty, this);
			TArray<FString> Values;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FString Value;
				ArrayProperty->Inner->ExportTextItem(Value, Helper.GetRawPtr(Index), nullptr, this, PPF_ConfigIni);
				Values.Add(Value);
			}
			Config->SetArray(*Section, *Property->GetName(), Values, Filename);
			continue;
		}
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			FString Value;
			Property->ExportTextItem(Value, Property->ContainerPtrToValuePtr<void>(this, Index), nullptr, this, PPF_ConfigIni);
			Config->SetString(*Section, *ConfigKeyOf(Property, Index), *Value, Filename);
		}
	}
	if (Config == GConfig)
	{
		Config->Flush(false, Filename);
		// The class defaults follow what was saved, so new objects start from it.
		if (bAllowCopyToDefaultObject)
		{
			CopyConfigToClassDefaults(this, RequiredFlags);
		}
	}
}

FString UObject::GetDefaultConfigFilename() const
{
	return FPaths::SourceConfigDir() + TEXT("Default") + GetClass()->ClassConfigName.ToString() + TEXT(".ini");
}

FString UObject::GetGlobalUserConfigFilename() const
{
	return FPaths::EngineUserDir() + TEXT("Config/User") + GetClass()->ClassConfigName.ToString() + TEXT(".ini");
}

FString UObject::GetProjectUserConfigFilename() const
{
	return FPaths::ProjectConfigDir() + TEXT("User") + GetClass()->ClassConfigName.ToString() + TEXT(".ini");
}

namespace
{
	/** Writes the object's config properties into one ini file on disk, keeping the rest of that file. */
	bool WriteConfigIntoFile(UObject* Object, const FString& DiskFilename, bool bAgainstLowerLayers, uint64 Flags)
	{
		FConfigCacheIni Scratch(EConfigCacheType::Temporary);
		Object->SaveConfig(Flags, *DiskFilename, &Scratch, false);
		FConfigFile* File = Scratch.Find(DiskFilename, false);
		if (File == nullptr)
		{
			return false;
		}
		const FString BaseName = Object->GetClass()->ClassConfigName.ToString();
		if (!File->UpdateSections(*DiskFilename, bAgainstLowerLayers ? *BaseName : nullptr))
		{
			UE_LOG(LogConfig, Warning, TEXT("Could not write %s"), *DiskFilename);
			return false;
		}
		// The engine's cache reads the file again, so the new values are what the class sees from now on.
		if (GConfig && !Object->GetClass()->ClassConfigName.IsNone())
		{
			FString Reloaded;
			FConfigCacheIni::LoadGlobalIniFile(Reloaded, *BaseName, nullptr, true, false, true, true, nullptr, GConfig);
		}
		return true;
	}
}

void UObject::UpdateDefaultConfigFile(const FString& SpecificFileLocation)
{
	TryUpdateDefaultConfigFile(SpecificFileLocation, true);
}

bool UObject::TryUpdateDefaultConfigFile(const FString& SpecificFileLocation, bool bWarnIfFail)
{
	if (!GetClass()->HasAnyClassFlags(CLASS_Config))
	{
		if (bWarnIfFail)
		{
			UE_LOG(LogConfig, Warning, TEXT("UpdateDefaultConfigFile of %s: the class has no config"), *GetFullName());
		}
		return false;
	}
	const FString Filename = SpecificFileLocation.IsEmpty() ? GetDefaultConfigFilename() : SpecificFileLocation;
	const bool bWritten = WriteConfigIntoFile(this, Filename, true, CPF_Config);
	if (!bWritten && bWarnIfFail)
	{
		UE_LOG(LogConfig, Warning, TEXT("UpdateDefaultConfigFile of %s into %s failed"), *GetFullName(), *Filename);
	}
	return bWritten;
}

void UObject::UpdateGlobalUserConfigFile()
{
	WriteConfigIntoFile(this, GetGlobalUserConfigFilename(), false, CPF_Config);
}

void UObject::UpdateProjectUserConfigFile()
{
	WriteConfigIntoFile(this, GetProjectUserConfigFilename(), false, CPF_Config);
}

void UObject::UpdateSinglePropertyInConfigFile(const FProperty* InProperty, const FString& InConfigIniName)
{
	if (InProperty == nullptr || !InProperty->HasAnyPropertyFlags(CPF_Config))
	{
		return;
	}
	FConfigCacheIni Scratch(EConfigCacheType::Temporary);
	SaveConfig(CPF_Config, *InConfigIniName, &Scratch, false);
	if (FConfigFile* File = Scratch.Find(InConfigIniName, false))
	{
		File->UpdateSinglePropertyInSection(*InConfigIniName, *InProperty->GetName(), *GetSectionForProperty(GetClass(), InProperty));
	}
}
