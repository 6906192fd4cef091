#include "LevelViewportTabContent.h"
#include "LevelEditor.h"
#include "LevelViewportLayout.h"
#include "Modules/ModuleManager.h"
#include "SLevelViewport.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelViewportTabContent, Log, All);

namespace
{
	/** A pane of the default type: a level viewport the tab content's factory made. */
	class FLevelViewportLayoutEntity : public ILevelViewportLayoutEntity
	{
	public:
		explicit FLevelViewportLayoutEntity(const TSharedRef<SLevelViewport>& InViewport)
			: Viewport(InViewport)
		{
		}

		TSharedRef<SWidget> AsWidget() const override { return Viewport; }
		void SetKeyboardFocus() override {}
		void OnLayoutDestroyed() override {}
		void SaveConfig(const FString& ConfigSection) override { Viewport->SaveConfig(ConfigSection); }
		FName GetType() const override { return TEXT("Default"); }
		void TakeHighResScreenShot() const override {}
		TSharedPtr<SLevelViewport> AsLevelViewport() const override { return Viewport; }
		FLevelEditorViewportClient& GetLevelViewportClient() const override { return Viewport->GetLevelViewportClient(); }
		bool IsPlayInEditorViewportActive() const override { return Viewport->IsPlayInEditorViewportActive(); }
		void RegisterGameViewportIfPIE() override { Viewport->RegisterGameViewportIfPIE(); }

	private:
		TSharedRef<SLevelViewport> Viewport;
	};

	/** One pane, of the type its configuration names. */
	class FLevelViewportLayoutOnePane : public FAssetEditorViewportLayout
	{
	public:
		FName GetLayoutTypeName() const override { return TEXT("OnePane"); }

	protected:
		TSharedRef<IEditorViewportLayoutEntity> FactoryViewport(FName InTypeName, const FAssetEditorViewportConstructionArgs& ConstructionArgs) override
		{
			TSharedPtr<ILevelViewportLayoutEntity> Custom;
			if (InTypeName != TEXT("Default"))
			{
				FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).IterateViewportTypes([&](FName TypeName, const FViewportTypeDefinition& Definition)
				{
					if (TypeName == InTypeName && !Custom.IsValid() && Definition.FactoryFunction)
					{
						Custom = Definition.FactoryFunction(ConstructionArgs);
					}
				});
				if (!Custom.IsValid())
				{
					UE_LOG(LogLevelViewportTabContent, Log, TEXT("No viewport type %s is registered: pane %s shows a level viewport."), *InTypeName.ToString(), *ConstructionArgs.ConfigKey.ToString());
				}
			}
			if (Custom.IsValid())
			{
				return Custom.ToSharedRef();
			}
			const TSharedPtr<FEditorViewportTabContent> TabContent = GetParentTabContent().Pin();
			check(TabContent.IsValid());
			return MakeShared<FLevelViewportLayoutEntity>(StaticCastSharedRef<SLevelViewport>(TabContent->MakeDefaultViewport(ConstructionArgs)));
		}
	};
}

FLevelViewportTabContent::~FLevelViewportTabContent()
{
}

void FLevelViewportTabContent::Initialize(AssetEditorViewportFactoryFunction Func, TSharedPtr<SDockTab> InParentTab, const FString& InLayoutString)
{
	FEditorViewportTabContent::Initialize(Func, InParentTab, InLayoutString);
}

TSharedPtr<FAssetEditorViewportLayout> FLevelViewportTabContent::FactoryViewportLayout(bool bIsSwitchingLayouts)
{
	return MakeShared<FLevelViewportLayoutOnePane>();
}
