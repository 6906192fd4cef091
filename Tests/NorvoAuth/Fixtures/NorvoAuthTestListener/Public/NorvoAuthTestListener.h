#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvoAuthTestListener.generated.h"

class UNorvoAuthSubsystem;

/** One event as a listener heard it, with the authenticated flag read while it was being raised. */
struct NORVOAUTHTESTLISTENER_API FNorvoAuthHeardEvent
{
	/** "TokenSuccess", "TokenFail", "VerifySuccess", "VerifyFail", "ConvertSuccess", "ConvertFail" or "Native". */
	FString Name;
	/** The event's texts: the token pair, or the error message; for "Native" "true" or "false". */
	FString First;
	FString Second;
	int32 Code = 0;
	bool bAuthenticatedDuring = false;

	/** "Name(First,Second)" or "Name(First,Code)": short enough to compare whole sequences in a test. */
	FString Describe() const;
};

/** Listens to all seven events of the authentication subsystem as Blueprints and the render manager would. */
UCLASS()
class NORVOAUTHTESTLISTENER_API UNorvoAuthTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvoAuthSubsystem* InSubsystem);

	TArray<FNorvoAuthHeardEvent> Heard;
	/** Every event's Describe(), in the order heard. */
	TArray<FString> Describe() const;

	UFUNCTION()
	void HandleTokenSuccess(FString AccessToken, FString RefreshToken);
	UFUNCTION()
	void HandleTokenFail(FString ErrorMessage, int32 ErrorCode);
	UFUNCTION()
	void HandleVerifySuccess();
	UFUNCTION()
	void HandleVerifyFail(FString ErrorMessage, int32 ErrorCode);
	UFUNCTION()
	void HandleConvertSuccess(FString AccessToken, FString RefreshToken);
	UFUNCTION()
	void HandleConvertFail(FString ErrorMessage, int32 ErrorCode);

	void HandleNativeConvert(bool bSuccess);

private:
	void Add(const TCHAR* Name, const FString& First, const FString& Second, int32 Code);

	UNorvoAuthSubsystem* Subsystem = nullptr;
};
