#include "CoreMinimal.h"

extern "C" __attribute__((visibility("default"))) int32 NotAModuleValue()
{
	return 1;
}
