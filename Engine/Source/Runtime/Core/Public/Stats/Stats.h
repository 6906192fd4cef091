#pragma once

#include "CoreTypes.h"

// The engine's statistics and profiler markers. Nothing here collects statistics: each macro keeps the engine's
// spelling so code that marks its work compiles, and costs nothing.

/** Identifies a statistic; always the "none" statistic here. */
struct TStatId
{
	constexpr TStatId() = default;
	constexpr bool IsValidStat() const { return false; }
	constexpr bool operator==(TStatId) const { return true; }
	constexpr bool operator!=(TStatId) const { return false; }
};

#define STATS 0

#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define DECLARE_STATS_GROUP_VERBOSE(GroupDesc, GroupId, GroupCat)
#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define DECLARE_CYCLE_STAT_EXTERN(CounterName, StatId, GroupId, APIX)
#define DECLARE_DWORD_COUNTER_STAT(CounterName, StatId, GroupId)
#define DECLARE_DWORD_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API)
#define DECLARE_DWORD_ACCUMULATOR_STAT(CounterName, StatId, GroupId)
#define DECLARE_FLOAT_COUNTER_STAT(CounterName, StatId, GroupId)
#define DECLARE_MEMORY_STAT(CounterName, StatId, GroupId)
#define DEFINE_STAT(Stat)
#define GET_STATID(Stat) (TStatId())
#define QUICK_USE_CYCLE_STAT(StatId, GroupId) (TStatId())
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId();
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define CONDITIONAL_SCOPE_CYCLE_COUNTER(Stat, bCondition)
#define SCOPE_SECONDS_ACCUMULATOR(Stat)
#define SET_DWORD_STAT(Stat, Amount)
#define SET_FLOAT_STAT(Stat, Amount)
#define INC_DWORD_STAT(Stat)
#define INC_DWORD_STAT_BY(Stat, Amount)
#define DEC_DWORD_STAT(Stat)
#define DEC_DWORD_STAT_BY(Stat, Amount)
#define INC_MEMORY_STAT_BY(Stat, Amount)
#define DEC_MEMORY_STAT_BY(Stat, Amount)
#define CSV_SCOPED_TIMING_STAT(Category, StatName)
#define CSV_SCOPED_TIMING_STAT_EXCLUSIVE(StatName)
#define TRACE_CPUPROFILER_EVENT_SCOPE(Name)
#define TRACE_CPUPROFILER_EVENT_SCOPE_STR(NameStr)
#define TRACE_CPUPROFILER_EVENT_SCOPE_TEXT(Name)
#define TRACE_BOOKMARK(Format, ...)
