#include "EditorViewportTabContent.h"
#include "SEditorViewport.h"
#include "Widgets/Docking/SDockTab.h"

FEditorViewportTabContent::~FEditorViewportTabContent()
{
	ActiveViewportLayout.Reset();
}

void FEditorViewportTabContent::Initialize(AssetEditorViewportFactoryFunction Func, TSharedPtr<SDockTab> InParentTab, const FString& InLayoutString)
{
	ViewportCreationFactory = Func;
	ParentTab = InParentTab;
	LayoutString = InLayoutString;
	ActiveViewportLayout = FactoryViewportLayout(false);
	if (ActiveViewportLayout.IsValid() && InParentTab.IsValid())
	{
		InParentTab->SetContent(ActiveViewportLayout->BuildViewportLayout(InParentTab, AsShared(), LayoutString));
	}
}

const TMap<FName, TSharedPtr<IEditorViewportLayoutEntity>>* FEditorViewportTabContent::GetViewports() const
{
	return ActiveViewportLayout.IsValid() ? &ActiveViewportLayout->GetViewports() : nullptr;
}

TSharedRef<SEditorViewport> FEditorViewportTabContent::MakeDefaultViewport(const FAssetEditorViewportConstructionArgs& Args) const
{
	check(ViewportCreationFactory);
	return ViewportCreationFactory(Args);
}
