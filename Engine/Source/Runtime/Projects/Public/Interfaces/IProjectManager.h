#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

struct FProjectDescriptor;

/** The running project's descriptor. */
class PROJECTS_API IProjectManager
{
public:
	static IProjectManager& Get();

	virtual ~IProjectManager() {}

	/** Reads the .uproject; false (with an error in the log) when it cannot be read. */
	virtual bool LoadProjectFile(const FString& ProjectFile) = 0;
	/** The project read last, or null before any. */
	virtual const FProjectDescriptor* GetCurrentProject() const = 0;
	/** Loads the project's own modules of that phase. */
	virtual bool LoadModulesForProject(const ELoadingPhase::Type LoadingPhase) = 0;
	/** Forgets the project (a test that starts the engine again reads another). */
	STANDIN_TEST_HOOK virtual void ClearCurrentProject() = 0;
};
