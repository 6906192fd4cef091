#include "Curl/CurlHttp.h"

FString CurlHttp::FindURLParameter(const FString& URL, const FString& ParameterName)
{
	FString Path;
	FString Query;
	if (!URL.Split(TEXT("?"), &Path, &Query))
	{
		return FString();
	}
	int32 Fragment = INDEX_NONE;
	if (Query.FindChar(TEXT('#'), Fragment))
	{
		Query = Query.Left(Fragment);
	}
	TArray<FString> Pairs;
	Query.ParseIntoArray(Pairs, TEXT("&"), true);
	for (const FString& Pair : Pairs)
	{
		FString Key;
		FString Value;
		if (!Pair.Split(TEXT("="), &Key, &Value))
		{
			Key = Pair;
		}
		if (Key == ParameterName)
		{
			return Value;
		}
	}
	return FString();
}

FString FCurlHttpResponse::GetURLParameter(const FString& ParameterName) const
{
	return CurlHttp::FindURLParameter(URL, ParameterName);
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			return Header.Value;
		}
	}
	return FString();
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
	TArray<FString> Result;
	for (const TPair<FString, FString>& Header : Headers)
	{
		Result.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Result;
}

FString FCurlHttpResponse::GetContentAsString() const
{
	FUTF8ToTCHAR Converted((const ANSICHAR*)Content.GetData(), Content.Num());
	return FString(Converted.Length(), Converted.Get());
}
