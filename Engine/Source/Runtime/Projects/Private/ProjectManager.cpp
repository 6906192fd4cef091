#include "Interfaces/IProjectManager.h"
#include "Misc/Paths.h"
#include "ProjectDescriptor.h"
#include "ProjectsLog.h"

namespace
{
	class FProjectManager final : public IProjectManager
	{
	public:
		bool LoadProjectFile(const FString& ProjectFile) override
		{
			TSharedPtr<FProjectDescriptor> Descriptor = MakeShared<FProjectDescriptor>();
			FText FailReason;
			if (!Descriptor->Load(ProjectFile, FailReason))
			{
				UE_LOG(LogProjectManager, Error, TEXT("Unable to read project %s"), *FailReason.ToString());
				return false;
			}
			CurrentProject = Descriptor;
			// The project's own modules are built into its Binaries/Linux folder.
			FModuleManager::Get().AddBinariesDirectory(*FPaths::Combine(FPaths::GetPath(FPaths::ConvertRelativePathToFull(ProjectFile)), TEXT("Binaries/Linux")), true);
			return true;
		}

		const FProjectDescriptor* GetCurrentProject() const override { return CurrentProject.Get(); }

		bool LoadModulesForProject(const ELoadingPhase::Type LoadingPhase) override
		{
			if (!CurrentProject.IsValid())
			{
				return true;
			}
			TMap<FName, EModuleLoadResult> ModuleLoadErrors;
			FModuleDescriptor::LoadModulesForPhase(LoadingPhase, CurrentProject->Modules, ModuleLoadErrors);
			for (const auto& Error : ModuleLoadErrors)
			{
				UE_LOG(LogProjectManager, Error, TEXT("The project's module '%s' could not be loaded."), *Error.Key.ToString());
			}
			return ModuleLoadErrors.Num() == 0;
		}

		void ClearCurrentProject() override { CurrentProject.Reset(); }

	private:
		TSharedPtr<FProjectDescriptor> CurrentProject;
	};
}

IProjectManager& IProjectManager::Get()
{
	static FProjectManager* Singleton = new FProjectManager();
	return *Singleton;
}
