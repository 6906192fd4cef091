#include "CoreMinimal.h"
#include "Formats/PngImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"

/** Makes the wrappers of the formats this build encodes. */
class FImageWrapperModule : public IImageWrapperModule
{
public:
	TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) override
	{
		if (InFormat == EImageFormat::PNG)
		{
			return MakeShared<FPngImageWrapper>();
		}
		return nullptr;
	}
};

IMPLEMENT_MODULE(FImageWrapperModule, ImageWrapper);
