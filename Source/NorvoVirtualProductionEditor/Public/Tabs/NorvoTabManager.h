#pragma once

#include "CoreMinimal.h"
#include "EditorUtilityWidget.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "NorvoTabManager.generated.h"

/** Blueprint access to the plugin's panel tabs: objects subscribe here to hear when a panel tab closes. */
UCLASS(BlueprintType, ClassGroup = "Norvo")
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoTabManager : public UObject
{
	GENERATED_BODY()

public:
	/** Subscribes Delegate, which must implement NorvoTabManagerInterface; false when it is null, does not, or already is subscribed. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool TabManagerSubscribeEvents(UObject* Delegate);

	/** False when Delegate was not subscribed. */
	UFUNCTION(BlueprintCallable, Category = "Norvo")
	static bool TabManagerUnsubscribeEvents(UObject* Delegate);
};

UINTERFACE(BlueprintType, Blueprintable)
class NORVOVIRTUALPRODUCTIONEDITOR_API UNorvoTabManagerInterface : public UInterface
{
	GENERATED_BODY()
};

/** What a subscriber of UNorvoTabManager hears about the plugin's panel tabs. */
class NORVOVIRTUALPRODUCTIONEDITOR_API INorvoTabManagerInterface
{
	GENERATED_BODY()

public:
	/** A panel tab closed; TabName is its tab id, such as NorvoTakeLog. */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnTabClosed(FName TabName);

	/** A panel tab was spawned with its widget. */
	UFUNCTION(BlueprintImplementableEvent, BlueprintCallable, Category = "Norvo")
	void OnTabSpawned(FName TabName, UEditorUtilityWidget* Widget);
};
