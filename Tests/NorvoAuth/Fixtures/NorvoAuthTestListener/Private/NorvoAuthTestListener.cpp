#include "NorvoAuthTestListener.h"

#include "NorvoAuthSubsystem.h"

FString FNorvoAuthHeardEvent::Describe() const
{
	if (Name.EndsWith(TEXT("Fail")))
	{
		return FString::Printf(TEXT("%s(%s,%d)"), *Name, *First, Code);
	}
	if (Name == TEXT("Native") || Name == TEXT("VerifySuccess"))
	{
		return FString::Printf(TEXT("%s(%s)"), *Name, *First);
	}
	return FString::Printf(TEXT("%s(%s,%s)"), *Name, *First, *Second);
}

void UNorvoAuthTestListener::Listen(UNorvoAuthSubsystem* InSubsystem)
{
	Subsystem = InSubsystem;
	Subsystem->OnTokenRequestSuccess.AddDynamic(this, &UNorvoAuthTestListener::HandleTokenSuccess);
	Subsystem->OnTokenRequestFail.AddDynamic(this, &UNorvoAuthTestListener::HandleTokenFail);
	Subsystem->OnAccessTokenVerifySuccess.AddDynamic(this, &UNorvoAuthTestListener::HandleVerifySuccess);
	Subsystem->OnAccessTokenVerifyFail.AddDynamic(this, &UNorvoAuthTestListener::HandleVerifyFail);
	Subsystem->OnConvertTokenRequestSuccess.AddDynamic(this, &UNorvoAuthTestListener::HandleConvertSuccess);
	Subsystem->OnConvertTokenRequestFail.AddDynamic(this, &UNorvoAuthTestListener::HandleConvertFail);
	Subsystem->OnConvertTokenEvent().AddUObject(this, &UNorvoAuthTestListener::HandleNativeConvert);
}

TArray<FString> UNorvoAuthTestListener::Describe() const
{
	TArray<FString> Lines;
	for (const FNorvoAuthHeardEvent& Event : Heard)
	{
		Lines.Add(Event.Describe());
	}
	return Lines;
}

void UNorvoAuthTestListener::Add(const TCHAR* Name, const FString& First, const FString& Second, int32 Code)
{
	FNorvoAuthHeardEvent Event;
	Event.Name = Name;
	Event.First = First;
	Event.Second = Second;
	Event.Code = Code;
	Event.bAuthenticatedDuring = Subsystem && Subsystem->IsAuthenticated();
	Heard.Add(Event);
}

void UNorvoAuthTestListener::HandleTokenSuccess(FString AccessToken, FString RefreshToken)
{
	Add(TEXT("TokenSuccess"), AccessToken, RefreshToken, 0);
}

void UNorvoAuthTestListener::HandleTokenFail(FString ErrorMessage, int32 ErrorCode)
{
	Add(TEXT("TokenFail"), ErrorMessage, FString(), ErrorCode);
}

void UNorvoAuthTestListener::HandleVerifySuccess()
{
	Add(TEXT("VerifySuccess"), FString(), FString(), 0);
}

void UNorvoAuthTestListener::HandleVerifyFail(FString ErrorMessage, int32 ErrorCode)
{
	Add(TEXT("VerifyFail"), ErrorMessage, FString(), ErrorCode);
}

void UNorvoAuthTestListener::HandleConvertSuccess(FString AccessToken, FString RefreshToken)
{
	Add(TEXT("ConvertSuccess"), AccessToken, RefreshToken, 0);
}

void UNorvoAuthTestListener::HandleConvertFail(FString ErrorMessage, int32 ErrorCode)
{
	Add(TEXT("ConvertFail"), ErrorMessage, FString(), ErrorCode);
}

void UNorvoAuthTestListener::HandleNativeConvert(bool bSuccess)
{
	Add(TEXT("Native"), bSuccess ? TEXT("true") : TEXT("false"), FString(), 0);
}
