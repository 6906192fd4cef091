#include "AsyncActions/NorvoAsyncAddKynmar.h"

#include "Async/Async.h"
#include "INorvoVirtualProduction.h"
#include "NorvoKynmar.h"
#include "UObject/Package.h"

UNorvoAsyncAddKynmar* UNorvoAsyncAddKynmar::AsyncAddKynmar(UObject* WorldContextObject, FString IpAddress)
{
	UNorvoAsyncAddKynmar* Action = NewObject<UNorvoAsyncAddKynmar>(GetTransientPackage());
	Action->WorldContextObject = WorldContextObject;
	Action->IpAddress = IpAddress;
	return Action;
}

void UNorvoAsyncAddKynmar::Activate()
{
	Super::Activate();

	TWeakObjectPtr<UNorvoAsyncAddKynmar> WeakThis(this);
	const FString Address = IpAddress;
	// The runtime's registry is safe to add to from a worker; everything else waits for the game thread.
	AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [WeakThis, Address]()
	{
		UNorvoKynmar* Kynmar = nullptr;
		FString Error;
		const bool bSuccess = INorvoVirtualProduction::Get().AddKynmar(Kynmar, Address, Error);
		// The registry holds the new wrapper, but it may be removed before the game thread gets to it.
		TWeakObjectPtr<UNorvoKynmar> WeakKynmar(Kynmar);
		AsyncTask(ENamedThreads::GameThread, [WeakThis, WeakKynmar, bSuccess, Error]()
		{
			if (UNorvoAsyncAddKynmar* Action = WeakThis.Get())
			{
				Action->FinishAdding(WeakKynmar.Get(), bSuccess, Error);
			}
		});
	});
}

void UNorvoAsyncAddKynmar::FinishAdding(UNorvoKynmar* Kynmar, bool bSuccess, const FString& Error)
{
	if (WorldContextObject.IsValid())
	{
		Completed.Broadcast(Kynmar, bSuccess, Error);
	}
	SetReadyToDestroy();
}
