#include "UObject/ConstructorHelpers.h"
#include "UObject/Class.h"
#include "UObjectInternal.h"

FString ConstructorHelpers::StripObjectClass(const FString& PathName, bool bAssumeClass)
{
	FString Result = PathName.TrimStartAndEnd();
	int32 Quote = INDEX_NONE;
	if (Result.FindChar(TEXT('\''), Quote) && Quote > 0 && Result.EndsWith(TEXT("'")))
	{
		Result = Result.Mid(Quote + 1, Result.Len() - Quote - 2);
	}
	// "/Game/BP_Foo" names a Blueprint class as "/Game/BP_Foo.BP_Foo_C".
	if (bAssumeClass && Result.StartsWith(TEXT("/")) && !Result.StartsWith(TEXT("/Script/")) && !Result.Contains(TEXT(".")))
	{
		int32 Slash = INDEX_NONE;
		Result.FindLastChar(TEXT('/'), Slash);
		Result += TEXT(".") + Result.Mid(Slash + 1) + TEXT("_C");
	}
	return Result;
}

void ConstructorHelpers::FailedToFind(const TCHAR* ObjectToFind)
{
	const UClass* Constructing = UObjectInternal::IsConstructingObject() ? FObjectInitializer::Get().GetClass() : nullptr;
	UE_LOG(LogUObjectGlobals, Error, TEXT("CDO Constructor (%s): Failed to find %s"), Constructing ? *Constructing->GetName() : TEXT("Unknown"), ObjectToFind);
}
