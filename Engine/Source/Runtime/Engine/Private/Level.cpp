#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"

ULevel::ULevel()
{
}

AWorldSettings* ULevel::GetWorldSettings(bool bChecked) const
{
	return WorldSettings;
}

void ULevel::SetWorldSettings(AWorldSettings* NewWorldSettings)
{
	WorldSettings = NewWorldSettings;
}

bool ULevel::IsPersistentLevel() const
{
	return OwningWorld && OwningWorld->PersistentLevel == this;
}

void ULevel::CompactActors()
{
	Actors.RemoveAll([](AActor* Actor) { return Actor == nullptr || Actor->IsPendingKill(); });
}

void ULevel::PostLoad()
{
	Super::PostLoad();
	// A map file need not list its actors: every actor saved inside the level is one of them.
	ForEachObjectWithOuter(this, [this](UObject* Object)
	{
		if (AActor* Actor = Cast<AActor>(Object))
		{
			Actors.AddUnique(Actor);
		}
	}, false);
	CompactActors();
	if (!WorldSettings)
	{
		for (AActor* Actor : Actors)
		{
			if (AWorldSettings* Settings = Cast<AWorldSettings>(Actor))
			{
				WorldSettings = Settings;
				break;
			}
		}
	}
}
