#include "NorvoVirtualProductionSettings.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "INorvoVirtualProduction.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvoIniFileEdit.h"
#include "NorvoUserOnlyFile.h"
#include "NorvoWholeFile.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* TokenKey = TEXT("AuthenticationToken");

	FString GetSettingsSectionName()
	{
		return UNorvoVirtualProductionSettings::StaticClass()->GetPathName();
	}

	/**
	 * Writes the token into the user's own settings file, which only that user may read; true once the file holds it.
	 * The file is restricted before the token goes in, so it is never readable by others while it holds it.
	 */
	bool StoreTokenForUser(const FString& Token)
	{
		const FString UserIni = UNorvoVirtualProductionSettings::GetPerUserConfigFilename();
		if (!NorvoUserOnlyFile::Restrict(UserIni))
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not make %s readable by this user alone"), *UserIni);
			return false;
		}
		GConfig->SetString(*GetSettingsSectionName(), TokenKey, *Token, UserIni);
		GConfig->Flush(false, UserIni);
		// Again, in case the write replaced the file.
		NorvoUserOnlyFile::Restrict(UserIni);

		FConfigFile Written;
		Written.Read(UserIni);
		FString WrittenToken;
		return Written.GetString(*GetSettingsSectionName(), TokenKey, WrittenToken) && WrittenToken == Token;
	}

	/**
	 * Takes the token's lines out of the shared file and leaves every other byte as it was: the file is the project's,
	 * under source control, with comments and lines the config cache would not write back.
	 */
	void RemoveTokenFromSharedFile(const FString& SharedIni)
	{
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *SharedIni))
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not read %s to remove the authentication token from it"), *SharedIni);
			return;
		}
		if (NorvoIniFileEdit::RemoveKeyLines(Bytes, GetSettingsSectionName(), TokenKey) == 0)
		{
			return;
		}
		// Whole or not at all, so a failed write never leaves the project's settings cut short.
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		const bool bWasReadOnly = PlatformFile.IsReadOnly(*SharedIni);
		if (!NorvoWholeFile::SaveBytes(Bytes, SharedIni))
		{
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not remove the authentication token from %s: remove its %s line by hand"), *SharedIni, TokenKey);
			return;
		}
		if (bWasReadOnly)
		{
			PlatformFile.SetReadOnly(*SharedIni, true);
		}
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
	FString UnmovedToken;
	MigrateTokenFromSharedConfig(UnmovedToken);
	FString StoredToken;
	if (!UnmovedToken.IsEmpty())
	{
		// Newer than any the user's store holds, and still kept in the shared file until it can be moved.
		AuthenticationToken = UnmovedToken;
	}
	else if (GConfig->GetString(*GetSettingsSectionName(), TokenKey, StoredToken, GetPerUserConfigFilename()))
	{
		AuthenticationToken = StoredToken;
	}
}

void UNorvoVirtualProductionSettings::MigrateTokenFromSharedConfig(FString& OutUnmovedToken)
{
	// A token written into the shared DefaultGame.ini (an earlier project's, or a renewed one) is moved to this user's
	// store, replacing the one there: it is the newer of the two.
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

	const FString UserIni = GetPerUserConfigFilename();
	FString StoredToken;
	const bool bUserHasToken = GConfig->GetString(*GetSettingsSectionName(), TokenKey, StoredToken, UserIni) && !StoredToken.IsEmpty();
	if (SharedToken.IsEmpty())
	{
		// An empty line is no token: it never wipes the one this user stored.
		if (bUserHasToken)
		{
			UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("%s holds an empty %s line, which is no token: the line is removed and the token stored in %s is kept"), *SharedIni, TokenKey, *UserIni);
		}
		else
		{
			UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("%s holds an empty %s line, which is no token: the line is removed"), *SharedIni, TokenKey);
		}
	}
	else
	{
		// The user's store is written first: a crash before the shared line is removed leaves the token in both files,
		// and the next start moves it again.
		if (!StoreTokenForUser(SharedToken))
		{
			// Left where it is rather than lost, and used meanwhile.
			UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not move the authentication token from %s to %s: it stays in the shared file and is used from there until it can be moved"), *SharedIni, *UserIni);
			OutUnmovedToken = SharedToken;
			return;
		}
		if (bUserHasToken && StoredToken != SharedToken)
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("The authentication token found in %s replaces the one stored in %s"), *SharedIni, *UserIni);
		}
		else
		{
			UE_LOG(LogNorvoVirtualProduction, Log, TEXT("The authentication token found in %s is moved to %s"), *SharedIni, *UserIni);
		}
	}
	RemoveTokenFromSharedFile(SharedIni);
	// The game configuration was read from that file too: forget the token there so no later save writes it back.
	GConfig->RemoveKey(*GetSettingsSectionName(), TokenKey, GGameIni);
}

void UNorvoVirtualProductionSettings::SaveAuthenticationToken() const
{
	if (!GConfig)
	{
		return;
	}
	if (!StoreTokenForUser(AuthenticationToken))
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Could not save the authentication token to %s"), *GetPerUserConfigFilename());
	}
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
