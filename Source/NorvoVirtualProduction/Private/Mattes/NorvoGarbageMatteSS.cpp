#include "Mattes/NorvoGarbageMatteSS.h"

#include "Components/StaticMeshComponent.h"
#include "Materials/MaterialInterface.h"
#include "UObject/ConstructorHelpers.h"

ANorvoGarbageMatteSS::ANorvoGarbageMatteSS()
{
	static ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> SingleSidedMaterial(TEXT("/NorvoTessaly/Chromakey/GarbageMatteSingleSided_Mat"));
	GarbageMatteMaterial = SingleSidedMaterial.Get();
	if (GarbagePlane)
	{
		GarbagePlane->SetMaterial(0, GarbageMatteMaterial);
	}
}
