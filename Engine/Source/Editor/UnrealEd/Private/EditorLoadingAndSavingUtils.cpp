#include "FileHelpers.h"
#include "StandInPackages.h"
#include "UnrealEdLog.h"
#include "UObject/Package.h"

bool UEditorLoadingAndSavingUtils::SavePackages(const TArray<UPackage*>& PackagesToSave, bool bOnlyDirty)
{
	bool bAllSaved = true;
	for (UPackage* Package : PackagesToSave)
	{
		if (!Package || (bOnlyDirty && !Package->IsDirty()))
		{
			continue;
		}
		FString Error;
		if (!FStandInPackages::SavePackage(Package, FString(), &Error))
		{
			UE_LOG(LogEditor, Warning, TEXT("Package %s was not saved: %s"), *Package->GetName(), *Error);
			bAllSaved = false;
		}
	}
	return bAllSaved;
}
