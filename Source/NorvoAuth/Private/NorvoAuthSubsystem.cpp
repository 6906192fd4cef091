#include "NorvoAuthSubsystem.h"

#include "Async/Async.h"
#include "Engine/Engine.h"
#include "NorvoAuthModule.h"
#include "NorvoAuthRequest.h"
#include "NorvoTokenDestinations.h"
#include "NorvoTokenReply.h"

#include "NorvoTrackingAPI/NorvoString.h"

namespace
{
	const TCHAR* const LibraryNotLoadedText = TEXT("Error: Authentication library not loaded");

	FNorvoAuthOutcome MakeFailure(const TCHAR* ErrorMessage, const TCHAR* ConvertErrorMessage, int32 ErrorCode)
	{
		FNorvoAuthOutcome Outcome;
		Outcome.ErrorMessage = ErrorMessage;
		Outcome.ConvertErrorMessage = ConvertErrorMessage;
		Outcome.ErrorCode = ErrorCode;
		return Outcome;
	}

	/**
	 * Reads a 200 reply's body. Says what was wrong with it in the log, never what it held: a token reply carries
	 * secrets even when it is malformed.
	 */
	FNorvoTokenReply ReadTokenReply(const norvo::NorvoString& Body)
	{
		// The library's text is read through c_str alone: the body ends at its first zero byte.
		const int32 Length = (int32)FMath::Min<size_t>(strlen(Body.c_str()), (size_t)MAX_int32);
		const FNorvoTokenReply Reply = ParseNorvoTokenReply(Body.c_str(), Length);
		switch (Reply.Kind)
		{
			case ENorvoTokenReplyKind::NotAnObject:
				UE_LOG(LogNorvoAuth, Error, TEXT("Failed to deserialize response content: status 200, %d bytes"), Length);
				break;
			case ENorvoTokenReplyKind::MissingFields:
				UE_LOG(LogNorvoAuth, Error, TEXT("No field with name 'access_token' or 'refresh_token'"));
				break;
			case ENorvoTokenReplyKind::EmptyTokens:
				UE_LOG(LogNorvoAuth, Error, TEXT("Empty 'access_token' or 'refresh_token' in the response"));
				break;
			default:
				break;
		}
		return Reply;
	}

	FString UntrustedDestinationMessage(const TCHAR* Operation, const FString& Url)
	{
		return FString::Printf(TEXT("Failed to %s: '%s' is neither the render manager's address nor a host of TrustedTokenHosts in the project's settings, so the stored token is not sent there"),
			Operation, *Url.Left(256).ReplaceCharWithEscapedChar());
	}

	FNorvoAuthOutcome MakeSuccess(const FNorvoTokenReply& Reply)
	{
		FNorvoAuthOutcome Outcome;
		Outcome.bSuccess = true;
		Outcome.AccessToken = Reply.AccessToken;
		Outcome.RefreshToken = Reply.RefreshToken;
		return Outcome;
	}
}

UNorvoAuthSubsystem::UNorvoAuthSubsystem()
	: bIsAuthenticated(0)
	, CallbackGate(MakeShared<FNorvoAuthCallbackGate, ESPMode::ThreadSafe>())
{
	CallbackGate->Subsystem = this;
}

UNorvoAuthSubsystem* UNorvoAuthSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UNorvoAuthSubsystem>() : nullptr;
}

void UNorvoAuthSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
}

void UNorvoAuthSubsystem::Deinitialize()
{
	// Replies still on their way find the gate closed: nothing is stored and no event is raised after this.
	CallbackGate->Close();
	Super::Deinitialize();
}

void UNorvoAuthSubsystem::BeginDestroy()
{
	if (CallbackGate.IsValid())
	{
		CallbackGate->Close();
	}
	Super::BeginDestroy();
}

bool UNorvoAuthSubsystem::IsAuthenticated() const
{
	return bIsAuthenticated.Load() != 0;
}

// Requests

void UNorvoAuthSubsystem::CreateAccessToken(const FString& Username, const FString& Password)
{
	LowerFlag();
	const FNorvoAuthTicket Ticket = StartRequest(FNorvoAuthTicket::Login);
	if (!CanCallLibrary(Ticket, TEXT("create an access token")))
	{
		return;
	}
	norvo::NorvoAuth::instance()->getAccessToken(TCHAR_TO_UTF8(*Username), TCHAR_TO_UTF8(*Password),
		FNorvoAuthCallbackGate::MakeCallback(CallbackGate.ToSharedRef(), &UNorvoAuthSubsystem::TokenRequestCallBack, Ticket));
}

void UNorvoAuthSubsystem::RefreshAccessToken()
{
	const FNorvoAuthTicket Ticket = StartRequest(FNorvoAuthTicket::Refresh);
	if (!CanCallLibrary(Ticket, TEXT("refresh the access token")))
	{
		return;
	}
	norvo::NorvoAuth::instance()->getRefreshToken(TCHAR_TO_UTF8(*RefreshToken),
		FNorvoAuthCallbackGate::MakeCallback(CallbackGate.ToSharedRef(), &UNorvoAuthSubsystem::TokenRequestCallBack, Ticket));
}

void UNorvoAuthSubsystem::VerifyAccessToken(const FString& VerifyTokenUrl)
{
	const FNorvoAuthTicket Ticket = StartRequest(FNorvoAuthTicket::Verify);
	if (!CanCallLibrary(Ticket, TEXT("verify the access token")))
	{
		return;
	}
	if (AccessToken.IsEmpty())
	{
		FailWithoutReply(Ticket, TEXT("Failed to verify access token: access token is empty"), MakeFailure(TEXT("Verify access token failed"), TEXT(""), 0));
		return;
	}
	if (!NorvoTokenDestinations::IsTrusted(VerifyTokenUrl))
	{
		FailWithoutReply(Ticket, UntrustedDestinationMessage(TEXT("verify the access token"), VerifyTokenUrl), MakeFailure(TEXT("Verify access token failed"), TEXT(""), 0));
		return;
	}
	norvo::NorvoAuth::instance()->verifyAccessToken(TCHAR_TO_UTF8(*VerifyTokenUrl), TCHAR_TO_UTF8(*AccessToken),
		FNorvoAuthCallbackGate::MakeCallback(CallbackGate.ToSharedRef(), &UNorvoAuthSubsystem::VerifyAccessTokenCallBack, Ticket));
}

void UNorvoAuthSubsystem::ConvertAccessToken(const FString& RenderManagerAddress, const FString& ProvidedAccessToken)
{
	LowerFlag();
	const FNorvoAuthTicket Ticket = StartRequest(FNorvoAuthTicket::Convert);
	if (!CanCallLibrary(Ticket, TEXT("convert the access token")))
	{
		return;
	}
	if (RenderManagerAddress.IsEmpty())
	{
		FailWithoutReply(Ticket, TEXT("Failed to convert access token: the render manager address is empty"),
			MakeFailure(TEXT("Error: Convert token request invalid"), TEXT("Error: Convert token request invalid"), 0));
		return;
	}
	// A caller's own token goes where the caller says; the stored one only where the settings say.
	if (ProvidedAccessToken.IsEmpty() && !NorvoTokenDestinations::IsTrusted(RenderManagerAddress))
	{
		FailWithoutReply(Ticket, UntrustedDestinationMessage(TEXT("convert the access token"), RenderManagerAddress),
			MakeFailure(TEXT("Error: Convert token request invalid"), TEXT("Error: Convert token request invalid"), 0));
		return;
	}
	const FString& Token = ProvidedAccessToken.IsEmpty() ? AccessToken : ProvidedAccessToken;
	norvo::NorvoAuth::instance()->convertAccessToken(TCHAR_TO_UTF8(*RenderManagerAddress), TCHAR_TO_UTF8(*Token),
		FNorvoAuthCallbackGate::MakeCallback(CallbackGate.ToSharedRef(), &UNorvoAuthSubsystem::ConvertTokenRequestCallBack, Ticket));
}

void UNorvoAuthSubsystem::ConvertAccessTokenLens(const FString& LensAddress, const FString& ProvidedAccessToken)
{
	LowerFlag();
	const FNorvoAuthTicket Ticket = StartRequest(FNorvoAuthTicket::ConvertLens);
	if (!CanCallLibrary(Ticket, TEXT("convert the access token for the lens service")))
	{
		return;
	}
	if (LensAddress.IsEmpty())
	{
		FailWithoutReply(Ticket, TEXT("Failed to convert access token: the lens service address is empty"),
			MakeFailure(TEXT("Error: Convert token request invalid"), TEXT("Error: Convert token request invalid"), 0));
		return;
	}
	// A caller's own token goes where the caller says; the stored one only where the settings say.
	if (ProvidedAccessToken.IsEmpty() && !NorvoTokenDestinations::IsTrusted(LensAddress))
	{
		FailWithoutReply(Ticket, UntrustedDestinationMessage(TEXT("convert the access token"), LensAddress),
			MakeFailure(TEXT("Error: Convert token request invalid"), TEXT("Error: Convert token request invalid"), 0));
		return;
	}
	const FString& Token = ProvidedAccessToken.IsEmpty() ? AccessToken : ProvidedAccessToken;
	norvo::NorvoAuth::instance()->convertAccessTokenLens(TCHAR_TO_UTF8(*LensAddress), TCHAR_TO_UTF8(*Token),
		FNorvoAuthCallbackGate::MakeCallback(CallbackGate.ToSharedRef(), &UNorvoAuthSubsystem::ConvertTokenRequestCallBack, Ticket));
}

FNorvoAuthTicket UNorvoAuthSubsystem::StartRequest(uint8 Kind)
{
	FNorvoAuthTicket Ticket;
	Ticket.Kind = (FNorvoAuthTicket::EKind)Kind;
	if (Kind == FNorvoAuthTicket::ConvertLens)
	{
		Ticket.PairRequest = ++LensRequests;
	}
	else if (Kind != FNorvoAuthTicket::Verify)
	{
		Ticket.PairRequest = ++PairRequests;
	}
	Ticket.FlagLowering = FlagLowerings;
	Ticket.Subsystem = this;
	return Ticket;
}

void UNorvoAuthSubsystem::LowerFlag()
{
	++FlagLowerings;
	bIsAuthenticated.Exchange(0);
}

bool UNorvoAuthSubsystem::CanCallLibrary(const FNorvoAuthTicket& Ticket, const TCHAR* Operation)
{
	const INorvoAuth* Module = INorvoAuth::GetIfLoaded();
	if (Module && Module->IsAPILoaded())
	{
		return true;
	}
	FailWithoutReply(Ticket,
		FString::Printf(TEXT("Cannot %s: the authentication library %s is not loaded"), Operation, *FNorvoAuth::GetApiLibraryFilename()),
		MakeFailure(LibraryNotLoadedText, LibraryNotLoadedText, 0));
	return false;
}

void UNorvoAuthSubsystem::FailWithoutReply(const FNorvoAuthTicket& Ticket, const FString& LogMessage, const FNorvoAuthOutcome& Outcome)
{
	UE_LOG(LogNorvoAuth, Error, TEXT("%s"), *LogMessage);
	// Delivered as a reply would be: after the call returned, on the game thread, unless a newer request replaced it.
	PostOutcome(CallbackGate.ToSharedRef(), Ticket, Outcome);
}

// Replies, on the library's thread

bool UNorvoAuthSubsystem::TokenRequestCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket)
{
	FNorvoAuthOutcome Outcome;
	if (HttpCode != 200)
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Token request failed with http error code : %d"), HttpCode);
		Outcome = MakeFailure(TEXT("Error: Token request invalid"), TEXT(""), HttpCode);
	}
	else
	{
		const FNorvoTokenReply Reply = ReadTokenReply(Body);
		switch (Reply.Kind)
		{
			case ENorvoTokenReplyKind::Usable:
				Outcome = MakeSuccess(Reply);
				break;
			case ENorvoTokenReplyKind::NotAnObject:
				Outcome = MakeFailure(TEXT("Error: Token request failed"), TEXT(""), 200);
				break;
			default:
				Outcome = MakeFailure(TEXT("Error: Could not retrieve access token"), TEXT(""), 200);
				break;
		}
	}
	PostOutcome(CallbackGate.ToSharedRef(), Ticket, Outcome);
	return Outcome.bSuccess;
}

bool UNorvoAuthSubsystem::ConvertTokenRequestCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket)
{
	FNorvoAuthOutcome Outcome;
	if (HttpCode != 200)
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Convert token request failed with http error code : %d"), HttpCode);
		Outcome = MakeFailure(TEXT("Error: Convert token request invalid"), TEXT("Error: Convert token request invalid"), HttpCode);
	}
	else
	{
		const FNorvoTokenReply Reply = ReadTokenReply(Body);
		switch (Reply.Kind)
		{
			case ENorvoTokenReplyKind::Usable:
				Outcome = MakeSuccess(Reply);
				break;
			case ENorvoTokenReplyKind::NotAnObject:
				Outcome = MakeFailure(TEXT("Error: Token request failed"), TEXT("Error: Convert token request failed"), 200);
				break;
			default:
				Outcome = MakeFailure(TEXT("Error: Could not retrieve access token"), TEXT("Error: No field with name 'access_token' or 'refresh_token'"), 200);
				break;
		}
	}
	PostOutcome(CallbackGate.ToSharedRef(), Ticket, Outcome);
	return Outcome.bSuccess;
}

bool UNorvoAuthSubsystem::VerifyAccessTokenCallBack(int HttpCode, const norvo::NorvoString& Body, const FNorvoAuthTicket& Ticket)
{
	FNorvoAuthOutcome Outcome;
	if (HttpCode == 200)
	{
		Outcome.bSuccess = true;
	}
	else
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Verify access token failed with http error: %d"), HttpCode);
		Outcome = MakeFailure(TEXT("Verify access token failed"), TEXT(""), HttpCode);
	}
	PostOutcome(CallbackGate.ToSharedRef(), Ticket, Outcome);
	return Outcome.bSuccess;
}

// Outcomes, on the game thread

void UNorvoAuthSubsystem::PostOutcome(const TSharedRef<FNorvoAuthCallbackGate, ESPMode::ThreadSafe>& Gate, const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome)
{
	AsyncTask(ENamedThreads::GameThread, [Gate, Ticket, Outcome]()
	{
		UNorvoAuthSubsystem* Subsystem = Ticket.Subsystem.Get();
		if (Subsystem && Gate->IsOpen())
		{
			Subsystem->ApplyOutcome(Ticket, Outcome);
		}
	});
}

void UNorvoAuthSubsystem::ApplyOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome)
{
	if (IsReplaced(Ticket))
	{
		UE_LOG(LogNorvoAuth, Log, TEXT("Dropped the reply to a token request that a newer request replaced"));
		return;
	}
	switch (Ticket.Kind)
	{
		case FNorvoAuthTicket::Login:
		case FNorvoAuthTicket::Refresh:
			ApplyTokenOutcome(Ticket, Outcome);
			break;
		case FNorvoAuthTicket::Convert:
		case FNorvoAuthTicket::ConvertLens:
			ApplyConvertOutcome(Ticket, Outcome);
			break;
		case FNorvoAuthTicket::Verify:
			ApplyVerifyOutcome(Ticket, Outcome);
			break;
	}
}

void UNorvoAuthSubsystem::ApplyTokenOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome)
{
	if (!Outcome.bSuccess)
	{
		OnTokenRequestFail.Broadcast(Outcome.ErrorMessage, Outcome.ErrorCode);
		return;
	}
	AccessToken = Outcome.AccessToken;
	RefreshToken = Outcome.RefreshToken;
	OnTokenRequestSuccess.Broadcast(AccessToken, RefreshToken);
	RaiseFlagFor(Ticket);
}

void UNorvoAuthSubsystem::ApplyConvertOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome)
{
	// The render manager's client listens to the native event; a lens conversion is none of its business.
	const bool bForRenderManager = Ticket.Kind == FNorvoAuthTicket::Convert;
	if (!Outcome.bSuccess)
	{
		OnTokenRequestFail.Broadcast(Outcome.ErrorMessage, Outcome.ErrorCode);
		if (bForRenderManager)
		{
			ConvertTokenEvent.Broadcast(false);
		}
		OnConvertTokenRequestFail.Broadcast(Outcome.ConvertErrorMessage, Outcome.ErrorCode);
		return;
	}
	if (bForRenderManager)
	{
		AccessToken = Outcome.AccessToken;
		RefreshToken = Outcome.RefreshToken;
		ConvertTokenEvent.Broadcast(true);
		OnConvertTokenRequestSuccess.Broadcast(AccessToken, RefreshToken);
	}
	else
	{
		LensAccessToken = Outcome.AccessToken;
		LensRefreshToken = Outcome.RefreshToken;
		OnConvertTokenRequestSuccess.Broadcast(LensAccessToken, LensRefreshToken);
	}
	RaiseFlagFor(Ticket);
}

void UNorvoAuthSubsystem::ApplyVerifyOutcome(const FNorvoAuthTicket& Ticket, const FNorvoAuthOutcome& Outcome)
{
	if (!Outcome.bSuccess)
	{
		OnAccessTokenVerifyFail.Broadcast(Outcome.ErrorMessage, Outcome.ErrorCode);
		return;
	}
	OnAccessTokenVerifySuccess.Broadcast();
	RaiseFlagFor(Ticket);
}

bool UNorvoAuthSubsystem::IsReplaced(const FNorvoAuthTicket& Ticket) const
{
	switch (Ticket.Kind)
	{
		case FNorvoAuthTicket::Verify:
			return false;
		case FNorvoAuthTicket::ConvertLens:
			return Ticket.PairRequest != LensRequests;
		default:
			return Ticket.PairRequest != PairRequests;
	}
}

void UNorvoAuthSubsystem::RaiseFlagFor(const FNorvoAuthTicket& Ticket)
{
	// A request made after this one lowered the flag for its own outcome; only that outcome may raise it.
	if (Ticket.FlagLowering == FlagLowerings)
	{
		bIsAuthenticated.Exchange(1);
	}
}
