#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoTrackingTypes.h"
#include "NorvoKynmar.generated.h"

namespace norvo
{
	namespace NorvoHardware
	{
		class NorvoKynmar;
	}
}

class UNorvoKynmar;
DECLARE_MULTICAST_DELEGATE_OneParam(FOnSubjectNameChanged, UNorvoKynmar*);

/**
 * One Kynmar tracking device as an engine object. Reads and writes travel to the device; without a device every
 * getter answers its empty value and every setter does nothing. The device object belongs to the maker's library.
 */
UCLASS(BlueprintType, ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTION_API UNorvoKynmar : public UObject
{
	GENERATED_BODY()

public:
	/** LiveLink subject of the device, as last found by GetSubjectName. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FName SubjectName;

	/** Device address as the device was added with, and as last read by GetIpAddress on the game thread. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString LastIpAddress;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	TArray<FString> SubjectNames;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	FString DestinationIpAddress;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	int32 DestinationPort = 0;

	/** The device stopped answering the periodic refresh. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Norvo")
	bool CanBeDestroyed = false;

	void Initialise(norvo::NorvoHardware::NorvoKynmar* InDevice, bool bInWasDiscovered);
	FOnSubjectNameChanged& OnSubjectNameChanged() { return SubjectNameChangedEvent; }

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	ENorvoTrackingStatus GetStatus();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FLinearColor GetStatusColour();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetStatusString();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetHardwareId();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetIpAddress();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetVersion();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetCurrentLensFilename();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	TArray<FString> GetAvailableLensFilenames();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool SetCurrentLensFile(const FString& LensFilename);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FString GetCurrentTCOffset();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetTcOffset();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetTcOffset(int32 TcOffsetVal);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	int32 GetTcUdpChannel();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetTcUdpChannel(int32 TcUdpChannelVal);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	float GetAllDelay();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void SetAllDelay(float AllDelay);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void RecordTc(bool record);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetHasRestServerEnabled();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool GetWasDiscovered() const { return bWasDiscovered; }

	/** The periodic poll: asks the device to update, and marks it for removal after three polls without an answer. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void Refresh();

	/**
	 * Jams the device's timecode to the engine's. Only while the engine's timecode is synchronized, unless the settings
	 * allow jamming without; OutErrorMessage says why not otherwise.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool Jam(FString& OutErrorMessage);

	/** The LiveLink subject whose tracking settings carry this device's hardware id; None when there is none. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	FName GetSubjectName();

	/**
	 * Moves the device's hardware id from the previous subject's settings to LiveLinkSubjectName's. True when the
	 * new subject's id changed; a repeat of the previous subject does nothing and returns false.
	 */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool UpdateSubjectSettings(FName LiveLinkSubjectName);

	/** Points the device's network output at the LiveLink UDP source's address and the subject's port. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void AutoConfigureNetwork(FName LiveLinkSubjectName);

	int32 GetRefreshMissCount() const { return RefreshMissCount; }

private:
	/** The device's address as it answers now; empty without a device or an answer. */
	FString ReadIpAddress() const;

	norvo::NorvoHardware::NorvoKynmar* Device = nullptr;
	FName PreviousSubjectName;
	int32 RefreshMissCount = 0;
	FOnSubjectNameChanged SubjectNameChangedEvent;
	bool bWasDiscovered = false;
	int32 MaxRefreshMisses = 3;
};
