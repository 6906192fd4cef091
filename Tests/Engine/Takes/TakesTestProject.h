#pragma once

#include "CoreMinimal.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineTestHelpers.h"
#include "Misc/Paths.h"

/**
 * The take tests run on a studio project of their own (a camera, an actor and the level's script in the startup map),
 * at 25 frames a second, with the engine clock (and so the timecode) starting at 10:00:00:00.
 */
inline FEngineTestOptions TakesTestProjectOptions()
{
	FEngineTestOptions Options;
	Options.SourceProjectDir = TEXT(TAKES_TEST_PROJECT_DIR);
	Options.EngineClockStart = 10.0 * 3600.0;
	return Options;
}

class FTakesTestFixture : public FEngineTestFixture
{
protected:
	FEngineTestOptions GetEngineOptions() const override { return TakesTestProjectOptions(); }

	/** The editor has run a frame, as it has whenever an operator acts: the timecode is known. */
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		Engine().StepFrames(1);
	}

	template <typename ActorType>
	ActorType* FindActor(UWorld* World, const TCHAR* Name) const
	{
		return World ? Cast<ActorType>(StaticFindObjectFast(nullptr, World->PersistentLevel, FName(Name))) : nullptr;
	}

	/** The project's Content folder of this test's copy. */
	FString ContentDir() { return FPaths::Combine(Engine().GetProjectDir(), TEXT("Content")); }

	/** Today's take folder name, as the Take Recorder's default path names it. */
	static FString TodayFolder()
	{
		const FDateTime Now = FDateTime::Now();
		return FString::Printf(TEXT("%04d-%02d-%02d"), Now.GetYear(), Now.GetMonth(), Now.GetDay());
	}
};
