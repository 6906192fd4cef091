#include "NorvoVirtualProductionSettings.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* TokenKey = TEXT("AuthenticationToken");

	FString GetSettingsSectionName()
	{
		return UNorvoVirtualProductionSettings::StaticClass()->GetPathName();
	}
}

UNorvoVirtualProductionSettings::UNorvoVirtualProductionSettings()
{
}

FString UNorvoVirtualProductionSettings::GetMediaFormatString() const
{
	FMediaIOMode MediaMode;
	MediaMode.FrameRate = FrameRate;
	MediaMode.Resolution = FrameSize;
	MediaMode.Standard = IoStandard;
	MediaMode.DeviceModeIdentifier = 0;
	return MediaMode.GetModeName().ToString();
}

FString UNorvoVirtualProductionSettings::GetPerUserConfigFilename()
{
	return GEditorPerProjectIni;
}

void UNorvoVirtualProductionSettings::PostInitProperties()
{
	Super::PostInitProperties();
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		LoadAuthenticationToken();
	}
}

void UNorvoVirtualProductionSettings::LoadAuthenticationToken()
{
	if (!GConfig)
	{
		return;
	}
	MigrateTokenFromSharedConfig();
	FString StoredToken;
	if (GConfig->GetString(*GetSettingsSectionName(), TokenKey, StoredToken, GetPerUserConfigFilename()))
	{
		AuthenticationToken = StoredToken;
	}
}

void UNorvoVirtualProductionSettings::MigrateTokenFromSharedConfig()
{
	// An earlier project kept the token in the shared DefaultGame.ini: move it to this user's store once.
	const FString SharedIni = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini"));
	if (!FPaths::FileExists(SharedIni))
	{
		return;
	}
	FConfigFile SharedFile;
	SharedFile.Read(SharedIni);
	FString SharedToken;
	if (!SharedFile.GetString(*GetSettingsSectionName(), TokenKey, SharedToken))
	{
		return;
	}

	FString ExistingToken;
	const bool bUserHasToken = GConfig->GetString(*GetSettingsSectionName(), TokenKey, ExistingToken, GetPerUserConfigFilename()) && !ExistingToken.IsEmpty();
	if (!bUserHasToken)
	{
		GConfig->SetString(*GetSettingsSectionName(), TokenKey, *SharedToken, GetPerUserConfigFilename());
		GConfig->Flush(false, GetPerUserConfigFilename());
	}

	// Write saves only a file marked dirty.
	if (FConfigSection* SharedSection = SharedFile.Find(GetSettingsSectionName()))
	{
		if (SharedSection->Remove(TokenKey) > 0)
		{
			SharedFile.Dirty = true;
		}
	}
	SharedFile.Write(SharedIni);
	// The game configuration was read from that file too: forget the token there so no later save writes it back.
	GConfig->RemoveKey(*GetSettingsSectionName(), TokenKey, GGameIni);
}

void UNorvoVirtualProductionSettings::SaveAuthenticationToken() const
{
	if (!GConfig)
	{
		return;
	}
	GConfig->SetString(*GetSettingsSectionName(), TokenKey, *AuthenticationToken, GetPerUserConfigFilename());
	GConfig->Flush(false, GetPerUserConfigFilename());
}

#if WITH_EDITOR
void UNorvoVirtualProductionSettings::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == GET_MEMBER_NAME_CHECKED(UNorvoVirtualProductionSettings, AuthenticationToken))
	{
		SaveAuthenticationToken();
	}
}
#endif
