#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"

class ILiveLinkClient;
class ULiveLinkSourceSettings;
struct FPropertyChangedEvent;

/** A producer of subjects (a device, a network stream...), added to the client with ILiveLinkClient::AddSource. */
class LIVELINKINTERFACE_API ILiveLinkSource
{
public:
	virtual ~ILiveLinkSource()
	{
	}

	/** The client and the identity it gave this source; the source pushes its subjects' data through it. */
	virtual void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) = 0;

	/** The settings object the client created from GetSettingsClass. */
	virtual void InitializeSettings(ULiveLinkSourceSettings* Settings)
	{
	}

	virtual void Update()
	{
	}

	virtual bool CanBeDisplayedInUI() const
	{
		return true;
	}

	virtual bool IsSourceStillValid() const = 0;

	/** True when the source has stopped and may be deleted. */
	virtual bool RequestSourceShutdown() = 0;

	virtual FText GetSourceType() const = 0;
	virtual FText GetSourceMachineName() const = 0;
	virtual FText GetSourceStatus() const = 0;

	/** The class of the source's settings object; null for ULiveLinkSourceSettings. */
	virtual TSubclassOf<ULiveLinkSourceSettings> GetSettingsClass() const;

	virtual void OnSettingsChanged(ULiveLinkSourceSettings* Settings, const FPropertyChangedEvent& PropertyChangedEvent)
	{
	}
};
