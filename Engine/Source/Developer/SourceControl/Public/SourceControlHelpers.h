#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "SourceControlHelpers.generated.h"

/** A snapshot of what source control knows of one file. */
USTRUCT(BlueprintType)
struct SOURCECONTROL_API FSourceControlState
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	FString Filename;
	/** The provider answered for the file; everything else is meaningful only then. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsValid = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsUnknown = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanCheckIn = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanCheckOut = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsCheckedOut = false;
	/** The workspace holds the depot's latest revision. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsCurrent = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsSourceControlled = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsAdded = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsDeleted = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsIgnored = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanEdit = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanDelete = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsModified = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanAdd = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsConflicted = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bCanRevert = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	bool bIsCheckedOutOther = false;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Source Control")
	FString CheckedOutOther;
};

/**
 * Source control for scripts: each call runs synchronously on the provider in use. A file may be named by its path
 * (absolute, or relative to the process's folder) or by a long package name ("/Game/Maps/Stage").
 */
UCLASS()
class SOURCECONTROL_API USourceControlHelpers : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static FString CurrentProvider();
	/** A provider is chosen and enabled. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static bool IsEnabled();
	/** The provider in use is connected. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static bool IsAvailable();
	/** The error of the last call that failed (empty after a call that succeeded). */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static FText LastErrorMsg();

	/** The file's state, read from the provider now; bIsValid false when it could not be had. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static FSourceControlState QueryFileState(const FString& InFile, bool bSilent = false);
	/** Checks the file out; true when it is checked out afterwards (also when it was already). */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static bool CheckOutFile(const FString& InFile, bool bSilent = false);
	/** Checks the file out, or marks it for add when the depot does not have it; true when one of them holds afterwards. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static bool CheckOutOrAddFile(const FString& InFile, bool bSilent = false);
	/** Marks the file for add; true when it is added (or in the depot) afterwards. */
	UFUNCTION(BlueprintCallable, Category = "Editor Scripting | Editor Source Control Helpers")
	static bool MarkFileForAdd(const FString& InFile, bool bSilent = false);
};

/** The engine's source-control helpers that are not for scripts. */
namespace SourceControlHelpers
{
	/** The file holding the source-control settings (the provider's choice and each provider's section). */
	SOURCECONTROL_API const FString& GetSettingsIni();
	/** A file named by path or by long package name, as an absolute path; empty when the name is neither. */
	SOURCECONTROL_API FString PackageFilename(const FString& InPackageName);
	/** The file names, made absolute. */
	SOURCECONTROL_API TArray<FString> AbsoluteFilenames(const TArray<FString>& InFileNames);
}
