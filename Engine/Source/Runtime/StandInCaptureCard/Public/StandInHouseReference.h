#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"

/**
 * The house reference every simulated card of the machine is fed, as one sync generator feeds the cards of a stage:
 * the clock their frames arrive on, whose time stamps each frame's timecode. While the engine's frames are paced in
 * real time it is the machine's clock, counted from a midnight, so the cards of every engine on the machine carry the
 * same timecode at the same moment; -StandInTimeOfDay presets it as a studio presets its sync generator (the engine
 * loop's time-of-day shift). Where frames are stepped (tests, frame-limited runs, render nodes) no real time
 * passes between them, and the engine clock is the only clock there is: the house reference is the engine clock then.
 * Game thread only.
 */
class STANDINCAPTURECARD_API FStandInHouseReference
{
public:
	/** Whether the house clock is the machine's: the running engine's frames are paced in real time. */
	static bool FollowsMachineClock();

	/** The house clock now, in seconds. */
	double GetSeconds();

	/**
	 * Waits in real time until the house clock reads Seconds (at most one second at a time); returns at once when the
	 * house clock is the engine clock, which only the frames move.
	 */
	void WaitUntil(double Seconds);

	/** Forgets the midnight the machine's clock is counted from: the next engine's clock may start on another day. */
	void Reset();

private:
	/** The machine's midnight the house clock counts from, found at its first reading: the engine clock's day's. */
	TOptional<FDateTime> Midnight;
};
