#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LiveLinkSourceFactory.generated.h"

class ILiveLinkSource;

/**
 * Makes the sources of one kind. A source's settings name their factory, so a preset can bring the source back: the
 * client asks the factory for a new source from the settings' connection string.
 */
UCLASS(Abstract)
class LIVELINKINTERFACE_API ULiveLinkSourceFactory : public UObject
{
	GENERATED_BODY()

public:
	enum class EMenuType
	{
		SubPanel,
		MenuEntry,
		Disabled,
	};

	virtual FText GetSourceDisplayName() const { return FText::GetEmpty(); }
	virtual FText GetSourceTooltip() const { return FText::GetEmpty(); }
	virtual EMenuType GetMenuType() const { return EMenuType::Disabled; }

	/** A new source for ConnectionString; null when the factory cannot make one from it. */
	virtual TSharedPtr<ILiveLinkSource> CreateSource(const FString& ConnectionString) const { return nullptr; }
};
