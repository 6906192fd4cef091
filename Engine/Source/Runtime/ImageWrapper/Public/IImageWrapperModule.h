#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "Modules/ModuleInterface.h"

/** The module that makes image wrappers ("ImageWrapper"). */
class IImageWrapperModule : public IModuleInterface
{
public:
	/** A wrapper for the format; null for a format this build cannot encode. */
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) = 0;
};
