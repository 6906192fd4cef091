#include "Modules/ModuleManager.h"
#include "StandInEngineLoop.h"
#include "TickableEditorObject.h"

/** The editor module: while it runs, editor-only tickable objects tick with every editor frame. */
class FUnrealEdModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		EditorTickHandle = FStandInEngineLoop::OnEditorTick().AddStatic(&FTickableEditorObject::TickObjects);
	}

	virtual void ShutdownModule() override
	{
		FStandInEngineLoop::OnEditorTick().Remove(EditorTickHandle);
	}

private:
	FDelegateHandle EditorTickHandle;
};

IMPLEMENT_MODULE(FUnrealEdModule, UnrealEd);
