#include "AssetEditorViewportLayout.h"
#include "EditorViewportTabContent.h"
#include "Framework/Docking/LayoutService.h"
#include "Misc/ConfigCacheIni.h"
#include "Widgets/Layout/SBox.h"

namespace StandInViewportLayout
{
	const TCHAR* const DefaultViewportType = TEXT("Default");

	FString TypeKey(FName ConfigKey)
	{
		return ConfigKey.ToString() + TEXT(".TypeWithinLayout");
	}
}

FAssetEditorViewportLayout::~FAssetEditorViewportLayout()
{
	for (const TPair<FName, TSharedPtr<IEditorViewportLayoutEntity>>& Pane : Viewports)
	{
		if (Pane.Value.IsValid())
		{
			Pane.Value->OnLayoutDestroyed();
		}
	}
}

TSharedRef<SWidget> FAssetEditorViewportLayout::BuildViewportLayout(TSharedPtr<SDockTab> InParentDockTab, TSharedPtr<FEditorViewportTabContent> InParentTab, const FString& LayoutString)
{
	ParentTabContent = InParentTab;
	const FName PaneKey(*FString::Printf(TEXT("%s.%s.Viewport0"), *GetLayoutTypeName().ToString(), *LayoutString));
	FString ViewportType = StandInViewportLayout::DefaultViewportType;
	if (GConfig)
	{
		GConfig->GetString(*FLayoutSaveRestore::GetAdditionalLayoutConfigIni(), *StandInViewportLayout::TypeKey(PaneKey), ViewportType, GEditorLayoutIni);
	}
	TSharedRef<IEditorViewportLayoutEntity> Pane = MakePane(PaneKey, FName(*ViewportType));
	PaneBox = SNew(SBox)[Pane->AsWidget()];
	return PaneBox.ToSharedRef();
}

FName FAssetEditorViewportLayout::GetViewportTypeWithinLayout(FName ConfigKey) const
{
	return ViewportTypes.FindRef(ConfigKey);
}

void FAssetEditorViewportLayout::SetViewportTypeWithinLayout(FName ConfigKey, FName ViewportType)
{
	TSharedPtr<IEditorViewportLayoutEntity> Previous = Viewports.FindRef(ConfigKey);
	if (!Previous.IsValid())
	{
		return;
	}
	TSharedRef<IEditorViewportLayoutEntity> Pane = MakePane(ConfigKey, ViewportType);
	if (PaneBox.IsValid())
	{
		PaneBox->SetContent(Pane->AsWidget());
	}
	if (GConfig)
	{
		GConfig->SetString(*FLayoutSaveRestore::GetAdditionalLayoutConfigIni(), *StandInViewportLayout::TypeKey(ConfigKey), *ViewportType.ToString(), GEditorLayoutIni);
	}
	Previous->OnLayoutDestroyed();
}

TSharedRef<IEditorViewportLayoutEntity> FAssetEditorViewportLayout::MakePane(FName ConfigKey, FName ViewportType)
{
	FAssetEditorViewportConstructionArgs Args;
	Args.ParentLayout = AsShared();
	Args.ConfigKey = ConfigKey;
	Args.ViewportType = LVT_Perspective;
	Args.bRealtime = true;
	TSharedRef<IEditorViewportLayoutEntity> Pane = FactoryViewport(ViewportType, Args);
	Viewports.Add(ConfigKey, Pane);
	ViewportTypes.Add(ConfigKey, Pane->GetType());
	return Pane;
}
