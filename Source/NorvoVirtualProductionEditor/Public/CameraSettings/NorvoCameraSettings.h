#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/CriticalSection.h"
#include "UObject/Object.h"
#include "NorvoCameraSettings.generated.h"

/**
 * One connected camera body. The maker's library reports each of its properties as a key and a text on a thread of
 * its own; the object keeps the latest value of every key (the camera data that take metadata records) and turns each
 * known key into an event of UNorvoCameraSettingsInterface for every subscribed listener, on the game thread.
 */
UCLASS(BlueprintType, ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoCameraSettings : public UObject
{
	GENERATED_BODY()

public:
	using FPropertyHandler = TFunction<void(const char* Key, const char* Value)>;

	/** Stores the camera's address, model and version; the handler to give the library as the camera's property callback. */
	FPropertyHandler Init(const FString& InIPAddress, const FString& InModel, const FString& InVersion);

	/** One property the camera reported; may be called on any thread. */
	void OnCameraProperty(const char* Key, const char* Value);

	/** False when Delegate is null, subscribed already or does not implement UNorvoCameraSettingsInterface. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool AddDelegate(UObject* Delegate);

	/** False when Delegate is null or not subscribed. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	bool RemoveDelegate(UObject* Delegate);

	/** Ends the camera connection; the object stays. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void Disconnect();

	virtual void BeginDestroy() override;

	/** The latest value of every key received (game thread). */
	const TSharedRef<FJsonObject>& GetCameraData() const { return CameraData; }

	const FString& GetIPAddress() const { return IPAddress; }

protected:
	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString IPAddress;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString Model;

	UPROPERTY(BlueprintReadOnly, Category = "Norvo")
	FString Version;

private:
	/** The blueprints that implement INorvoCameraSettingsInterface */
	UPROPERTY()
	TArray<UObject*> Delegates;

	/** Guards Delegates: the editor module subscribes listeners too. */
	FCriticalSection DelegatesLock;

	/** Turns a value text into its event's value and calls the event on a listener. */
	using FPropertyEntry = TFunction<void(UObject* Listener, const FString& Value)>;
	TMap<FString, FPropertyEntry> PropertyHandlers;

	TSharedRef<FJsonObject> CameraData = MakeShared<FJsonObject>();

	void BuildPropertyHandlers();
	/** The game-thread half of OnCameraProperty. */
	void ApplyCameraProperty(const FString& Key, const FString& Value);
	void ForgetCamera();

	friend class FNorvoVirtualProductionEditorModule;
};
