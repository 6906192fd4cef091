#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "Templates/Atomic.h"
#include "NorvoAuthSubsystem.generated.h"

namespace norvo
{
	class NorvoString;
}

struct FNorvoAuthCallbackGate;
struct FNorvoAuthOutcome;
struct FNorvoAuthTicket;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTokenRequestSuccess, FString, AccessToken, FString, RefreshToken);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTokenRequestFail, FString, ErrorMessage, int32, ErrorCode);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAccessTokenVerifySuccess);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnAccessTokenVerifyFail, FString, ErrorMessage, int32, ErrorCode);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnConvertTokenRequestSuccess, FString, AccessToken, FString, RefreshToken);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnConvertTokenRequestFail, FString, ErrorMessage, int32, ErrorCode);

/** The outcome of a render-manager token conversion: true when it succeeded. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnConvertTokenRequestSuccessNative, bool);

/**
 * Logs a user in to the maker's service and keeps the resulting tokens: obtains a token pair from a user name and
 * password, refreshes it, verifies the access token against a URL, and converts a token into a pair for the render
 * manager or for the lens service. The maker's authentication library does the network work on a thread of its own;
 * every outcome is handed to the game thread, where tokens are stored and events raised.
 *
 * Only the newest request for a token pair may change it: a reply to a request that a later one replaced is dropped
 * (with a log line), so a slow old reply never overwrites newer tokens or reports for them. The lens service's pair is
 * kept apart from the render manager's, and its conversion never raises the render manager's native event.
 */
UCLASS(BlueprintType)
class NORVOAUTH_API UNorvoAuthSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	UNorvoAuthSubsystem();

	/** The engine's instance of this subsystem, or null when there is no engine object yet. */
	static UNorvoAuthSubsystem* Get();

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
	virtual void BeginDestroy() override;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnTokenRequestSuccess OnTokenRequestSuccess;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnTokenRequestFail OnTokenRequestFail;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnAccessTokenVerifySuccess OnAccessTokenVerifySuccess;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnAccessTokenVerifyFail OnAccessTokenVerifyFail;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnConvertTokenRequestSuccess OnConvertTokenRequestSuccess;

	UPROPERTY(BlueprintAssignable, Category = "Norvo|Event")
	FOnConvertTokenRequestFail OnConvertTokenRequestFail;

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void CreateAccessToken(const FString& Username, const FString& Password);

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void RefreshAccessToken();

	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void VerifyAccessToken(const FString& VerifyTokenUrl);

	/** Converts ProvidedAccessToken (the stored access token when empty) into the render manager's pair. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void ConvertAccessToken(const FString& RenderManagerAddress, const FString& ProvidedAccessToken);

	/** Converts ProvidedAccessToken (the stored access token when empty) into the lens service's pair, kept apart. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	void ConvertAccessTokenLens(const FString& LensAddress, const FString& ProvidedAccessToken);

	/** May be asked from any thread. */
	UFUNCTION(BlueprintCallable, BlueprintPure = false, Category = "Norvo")
	bool IsAuthenticated() const;

	/** Raised on the game thread when a render-manager conversion ends, after the tokens were stored. */
	FOnConvertTokenRequestSuccessNative& OnConvertTokenEvent() { return ConvertTokenEvent; }

	/** The lens service's pair from the last usable lens conversion. */
	const FString& GetLensAccessToken() const { return LensAccessToken; }
	const FString& GetLensRefreshToken() const { return LensRefreshToken; }

private:
	TAtomic<int32> bIsAuthenticated;

public:
	/** The access token of the last usable login, refresh or render-manager conversion; game thread only. */
	FString AccessToken;

private:
	FOnConvertTokenRequestSuccessNative ConvertTokenEvent;
	FString RefreshToken;

	FString LensAccessToken;
	FString LensRefreshToken;

	/** Requests made for the login/render-manager pair and for the lens pair; a reply counts only for the newest. */
	uint32 PairRequests = 0;
	uint32 LensRequests = 0;
	/** Requests that lowered the flag; a reply raises it only when no later request lowered it again. */
	uint32 FlagLowerings = 0;

	friend struct FNorvoAuthCallbackGate;

	/** What the library's thread reaches this object through; closed before the object goes away. */
	TSharedPtr<FNorvoAuthCallbackGate, ESPMode::ThreadSafe> CallbackGate;

	// On the library's thread: check the reply and hand the outcome to the game thread.
	bool TokenRequestCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket);
	bool VerifyAccessTokenCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket);
	bool ConvertTokenRequestCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket);

	FNorvoAuthTicket StartRequest(uint8 Kind);
	void LowerFlag();
	/** False (after reporting the refusal through the request's events) when the library cannot be called. */
	bool CanCallLibrary(const FNorvoAuthTicket& Ticket, const TCHAR* Operation);
	/** Ends a request without the library: the message is logged, the outcome delivered like a reply. */
	void FailWithoutReply(const FNorvoAuthTicket& Ticket, const FString& LogMessage, const FNorvoAuthOutcome& Outcome);

	static void PostOutcome(const TSharedRef<FNorvoAuthCallbackGate, ESPMode::ThreadSafe>& Gate, const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome);
	void ApplyOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome);
	void ApplyTokenOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome);
	void ApplyConvertOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome);
	void ApplyVerifyOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome);
	bool IsReplaced(const FNorvoAuthTicket& Ticket) const;
	void RaiseFlagFor(const FNorvoAuthTicket& Ticket);
};
