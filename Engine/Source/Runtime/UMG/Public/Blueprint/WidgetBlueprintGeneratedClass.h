#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "WidgetBlueprintGeneratedClass.generated.h"

class UUserWidget;
class UWidgetTree;

/** The class a widget Blueprint makes: besides the parent's, it has the widget tree each of its widgets copies. */
UCLASS()
class UMG_API UWidgetBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	GENERATED_BODY()

public:
	/** The tree each widget of this class starts from; null for a class whose Blueprint has no widgets. */
	UWidgetTree* GetWidgetTreeArchetype() const { return WidgetTree; }
	void SetWidgetTreeArchetype(UWidgetTree* InWidgetTree);

	/** Gives a new widget of this class its own copy of the tree. */
	void InitializeWidget(UUserWidget* UserWidget) const;

private:
	UPROPERTY()
	UWidgetTree* WidgetTree = nullptr;
};
