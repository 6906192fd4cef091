#pragma once

#include "CoreMinimal.h"

/** Root of the media device, the bundle and its elements: which card maker's provider they work with. */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaObject
{
public:
	virtual ~FNorvoMediaObject() = default;
	virtual bool IsValid() const = 0;

	FName GetProviderName() const { return ProviderName; }
	bool IsAja() const;
	bool IsBlackmagic() const;

protected:
	/** The MediaIOCore provider in use; None until the device found one. */
	FName ProviderName;
};
