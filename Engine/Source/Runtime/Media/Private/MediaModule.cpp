/*
 * Runs the media module: it keeps the registered player factories and a clock whose sinks are
 * ticked in stages around each engine frame. TickPreEngine, TickPostEngine and TickPostRender pass
 * the input, fetch, then render and output stages to each live sink. Every stage gets the app's
 * current time as timecode and its delta time. Sinks are held by weak pointers, so the clock does
 * not keep one alive, and shutting down drops both factories and sinks.
 */
#include "IMediaClockSink.h"
#include "IMediaModule.h"
#include "IMediaPlayerFactory.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogMedia, Log, All);

namespace MediaModule
{
	/** Ticks its sinks in the order they joined; a sink whose last reference went is dropped on the way. */
	class FMediaClock : public IMediaClock
	{
	public:
		void AddSink(const TSharedRef<IMediaClockSink, ESPMode::ThreadSafe>& Sink) override
		{
			for (const TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>& Existing : Sinks)
			{
				// Comparing pinned pointers keeps a sink from being added twice; an expired entry
				// pins to null and never matches.
				if (Existing.Pin() == Sink)
				{
					return;
				}
			}
			Sinks.Add(Sink);
		}

		void RemoveSink(const TSharedRef<IMediaClockSink, ESPMode::ThreadSafe>& Sink) override
		{
			// Expired entries are swept out together with the sink being removed.
			Sinks.RemoveAll([&Sink](const TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>& Existing) { return !Existing.IsValid() || Existing.Pin() == Sink; });
		}

		FTimespan GetTimecode() override
		{
			return CurrentTimecode;
		}

		/** One stage for every sink; a copy of the list, so a sink may join or leave while the clock ticks. */
		void Tick(void (IMediaClockSink::*Stage)(FTimespan, FTimespan))
		{
			CurrentTimecode = FTimespan::FromSeconds(FApp::GetCurrentTime());
			const FTimespan DeltaTime = FTimespan::FromSeconds(FApp::GetDeltaTime());
			const TArray<TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>> Snapshot = Sinks;
			for (const TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>& Weak : Snapshot)
			{
				// Pinning keeps the sink alive for the stage; a sink that expired since the copy
				// was taken is skipped.
				if (TSharedPtr<IMediaClockSink, ESPMode::ThreadSafe> Sink = Weak.Pin())
				{
					((*Sink).*Stage)(DeltaTime, CurrentTimecode);
				}
			}
			// Sinks that expired, including during this pass, are removed afterwards.
			Sinks.RemoveAll([](const TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>& Existing) { return !Existing.IsValid(); });
		}

		void Reset()
		{
			Sinks.Empty();
		}

	private:
		TArray<TWeakPtr<IMediaClockSink, ESPMode::ThreadSafe>> Sinks;
		FTimespan CurrentTimecode;
	};
}

class FMediaModule : public IMediaModule
{
public:
	IMediaClock& GetClock() override
	{
		return Clock;
	}

	const TArray<IMediaPlayerFactory*>& GetPlayerFactories() const override
	{
		return PlayerFactories;
	}

	IMediaPlayerFactory* GetPlayerFactory(const FName& FactoryName) const override
	{
		for (IMediaPlayerFactory* Factory : PlayerFactories)
		{
			// The first factory with that player name is returned; null when none matches.
			if (Factory->GetPlayerName() == FactoryName)
			{
				return Factory;
			}
		}
		return nullptr;
	}

	void RegisterPlayerFactory(IMediaPlayerFactory& Factory) override
	{
		// A factory registered twice is held only once.
		PlayerFactories.AddUnique(&Factory);
	}

	void UnregisterPlayerFactory(IMediaPlayerFactory& Factory) override
	{
		PlayerFactories.Remove(&Factory);
	}

	void TickPreEngine() override
	{
		Clock.Tick(&IMediaClockSink::TickInput);
	}

	void TickPostEngine() override
	{
		Clock.Tick(&IMediaClockSink::TickFetch);
	}

	void TickPostRender() override
	{
		Clock.Tick(&IMediaClockSink::TickRender);
		// Render runs before output within the same post-render call.
		Clock.Tick(&IMediaClockSink::TickOutput);
	}

	void ShutdownModule() override
	{
		UE_CLOG(PlayerFactories.Num() > 0, LogMedia, Log, TEXT("%d media player factories were still registered at shut-down."), PlayerFactories.Num());
		PlayerFactories.Empty();
		Clock.Reset();
	}

private:
	MediaModule::FMediaClock Clock;
	TArray<IMediaPlayerFactory*> PlayerFactories;
};

IMPLEMENT_MODULE(FMediaModule, Media);
