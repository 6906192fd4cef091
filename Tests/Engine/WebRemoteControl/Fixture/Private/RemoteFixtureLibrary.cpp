#include "RemoteFixtureLibrary.h"
#include "HAL/PlatformTLS.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, RemoteControlTestFixture);

ERemoteFixtureMode URemoteFixtureLibrary::LastMode = ERemoteFixtureMode::Idle;
uint32 URemoteFixtureLibrary::LastCallThreadId = 0;
int32 URemoteFixtureLibrary::HiddenCalls = 0;

int32 URemoteFixtureLibrary::Add(int32 A, int32 B)
{
	LastCallThreadId = FPlatformTLS::GetCurrentThreadId();
	// Remote callers pick the operands: the sum saturates rather than overflow.
	return (int32)FMath::Clamp<int64>((int64)A + (int64)B, MIN_int32, MAX_int32);
}

FRemoteFixtureStatus URemoteFixtureLibrary::GetStatus(const FString& Ip)
{
	FRemoteFixtureStatus Status;
	Status.Ip = Ip;
	Status.Statuses.Add(TEXT("engine"), 1);
	Status.Statuses.Add(TEXT("tracking"), 0);
	return Status;
}

bool URemoteFixtureLibrary::SetMode(ERemoteFixtureMode Mode)
{
	LastMode = Mode;
	return true;
}

void URemoteFixtureLibrary::Split(const FString& Text, TArray<FString>& OutParts, int32& Count)
{
	Text.ParseIntoArray(OutParts, TEXT(","), true);
	Count = OutParts.Num();
}

FString URemoteFixtureLibrary::Describe(float Ratio, bool bFlag, const TArray<int32>& Numbers, uint8 Small, const FString& Label)
{
	return FString::Printf(TEXT("%.2f %s %d %u %s"), Ratio, bFlag ? TEXT("yes") : TEXT("no"), Numbers.Num(), (uint32)Small, *Label);
}

void URemoteFixtureLibrary::Hidden()
{
	++HiddenCalls;
}

void URemoteFixtureTarget::SetValue(int32 NewValue)
{
	Value = NewValue;
}

void URemoteFixtureTarget::Remember(UObject* Other)
{
	Remembered = Other;
}

void URemoteFixtureTarget::RememberSoftly(TSoftObjectPtr<UObject> Other)
{
	SoftlyRemembered = Other;
}

void URemoteFixtureTarget::RememberNames(const TMap<FName, int32>& Names)
{
	RememberedNames = Names;
}
