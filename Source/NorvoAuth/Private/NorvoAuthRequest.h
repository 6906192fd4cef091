#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"
#include "NorvoAuthModule.h"
#include "NorvoAuthSubsystem.h"

#include "NorvoAuthAPI/NorvoAuth.h"

/** Which request a reply answers, and what had been asked of the subsystem when it was made. */
struct FNorvoAuthTicket
{
	enum EKind : uint8
	{
		Login,
		Refresh,
		Verify,
		Convert,
		ConvertLens,
	};

	EKind Kind = Login;
	/** The count of requests for the pair this request writes, with this one (0 for a verification). */
	uint32 PairRequest = 0;
	/** How often the authenticated flag had been lowered when the request was made. */
	uint32 FlagLowering = 0;
	/** Made on the game thread, read there again when the outcome arrives. */
	TWeakObjectPtr<UNorvoAuthSubsystem> Subsystem;
};

/** What a reply comes to, as the game thread needs it to store tokens and raise events. */
struct FNorvoAuthOutcome
{
	bool bSuccess = false;
	FString AccessToken;
	FString RefreshToken;
	/** Text of OnTokenRequestFail, or of OnAccessTokenVerifyFail for a verification. */
	FString ErrorMessage;
	/** Text of OnConvertTokenRequestFail. */
	FString ConvertErrorMessage;
	int32 ErrorCode = 0;
};

/**
 * The one way from the library's thread into the subsystem. The subsystem closes it before it goes away; a reply that
 * comes later finds it closed and is dropped.
 */
struct FNorvoAuthCallbackGate
{
	FCriticalSection Lock;
	UNorvoAuthSubsystem* Subsystem = nullptr;

	void Close()
	{
		FScopeLock ScopeLock(&Lock);
		Subsystem = nullptr;
	}

	bool IsOpen()
	{
		FScopeLock ScopeLock(&Lock);
		return Subsystem != nullptr;
	}

	using FCallBack = bool (UNorvoAuthSubsystem::*)(int, const norvo::NorvoString&, const FNorvoAuthTicket&);

	/** The library's callback for one request: calls CallBack while the subsystem is there, else drops the reply. */
	static norvo::AuthCallback MakeCallback(const TSharedRef<FNorvoAuthCallbackGate, ESPMode::ThreadSafe>& Gate, FCallBack CallBack, const FNorvoAuthTicket& Ticket)
	{
		return [Gate, CallBack, Ticket](int HttpCode, const norvo::NorvoString& Body) -> bool
		{
			// Held while the callback runs, so the subsystem cannot close the gate and go in the middle of it.
			FScopeLock ScopeLock(&Gate->Lock);
			if (Gate->Subsystem == nullptr)
			{
				UE_LOG(LogNorvoAuth, Log, TEXT("Dropped a token reply that arrived after the authentication subsystem was gone"));
				return false;
			}
			return (Gate->Subsystem->*CallBack)(HttpCode, Body, Ticket);
		};
	}
};
