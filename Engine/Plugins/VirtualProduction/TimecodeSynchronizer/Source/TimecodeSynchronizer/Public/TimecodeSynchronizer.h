#pragma once

#include "CoreMinimal.h"
#include "Engine/TimecodeProvider.h"
#include "Misc/FrameTime.h"
#include "Misc/QualifiedFrameTime.h"
#include "Tickable.h"
#include "TimeSynchronizationSource.h"
#include "TimecodeSynchronizer.generated.h"

class UEngine;

/** How the synchronized frame is chosen among the frames every source holds. */
UENUM()
enum class ETimecodeSynchronizationSyncMode
{
	/** The master source's newest frame plus FrameOffset. */
	UserDefinedOffset,
	/** The newest frame every source holds. */
	Auto,
	/** The oldest frame every source holds. */
	AutoOldest,
};

/** Where the engine's timecode comes from while synchronized. */
UENUM()
enum class ETimecodeSynchronizationTimecodeType
{
	DefaultProvider,
	TimecodeProvider,
	/** The master input source's samples. */
	InputSource,
};

UENUM()
enum class ETimecodeSynchronizationEvent
{
	SynchronizationStarted,
	SynchronizationFailed,
	SynchronizationSucceeded,
	SynchronizationStopped,
};

/** The frames a source holds. */
USTRUCT()
struct TIMECODESYNCHRONIZER_API FTimecodeSourceState
{
	GENERATED_BODY()

	FFrameTime NewestAvailableSample;
	FFrameTime OldestAvailableSample;
};

/** One input source while synchronization runs, with its state read once a frame. */
USTRUCT()
struct TIMECODESYNCHRONIZER_API FTimecodeSynchronizerActiveTimecodedInputSource
{
	GENERATED_BODY()

public:
	FTimecodeSynchronizerActiveTimecodedInputSource() = default;
	explicit FTimecodeSynchronizerActiveTimecodedInputSource(UTimeSynchronizationSource* Source);

	/** Reads the source's readiness and frames; returns whether it is ready. */
	bool UpdateSourceState(const FFrameRate& SynchronizerFrameRate);

	bool IsReady() const { return bIsReady; }
	bool CanBeSynchronized() const { return bCanBeSynchronized; }
	const FFrameRate& GetFrameRate() const { return FrameRate; }
	const UTimeSynchronizationSource* GetInputSource() const { return InputSource; }
	/** The frames the source holds, at its own rate. */
	const FTimecodeSourceState& GetInputSourceState() const { return InputSourceState; }
	/** The same frames at the synchronizer's rate. */
	const FTimecodeSourceState& GetSynchronizerRelativeState() const { return SynchronizerRelativeState; }
	FString GetDisplayName() const;

private:
	UPROPERTY()
	UTimeSynchronizationSource* InputSource = nullptr;

	FTimecodeSourceState InputSourceState;
	FTimecodeSourceState SynchronizerRelativeState;
	FFrameRate FrameRate;
	bool bIsReady = false;
	bool bCanBeSynchronized = false;
};

/**
 * Lines the engine's timecode up with its input sources: StartSynchronization opens the sources, waits until every
 * source used for synchronization is ready and holds a common frame, then becomes the engine's timecode provider.
 * Progress is told through OnSynchronizationEvent.
 */
UCLASS()
class TIMECODESYNCHRONIZER_API UTimecodeSynchronizer : public UTimecodeProvider, public FTickableGameObject
{
	GENERATED_BODY()

public:
	DECLARE_EVENT_OneParam(UTimecodeSynchronizer, FOnTimecodeSynchronizationEvent, ETimecodeSynchronizationEvent);

	/** Whether a custom time step paces the engine while synchronized; otherwise FixedFrameRate does. */
	UPROPERTY(EditAnywhere, Category = "Genlock")
	bool bUseCustomTimeStep = false;

	/** The rate of the synchronizer's frames when no custom time step is used. */
	UPROPERTY(EditAnywhere, Category = "Genlock")
	FFrameRate FixedFrameRate = FFrameRate(30, 1);

	UPROPERTY(EditAnywhere, Category = "Timecode Provider")
	ETimecodeSynchronizationTimecodeType TimecodeProviderType = ETimecodeSynchronizationTimecodeType::DefaultProvider;

	/** The input source whose samples give the timecode when TimecodeProviderType is InputSource. */
	UPROPERTY(EditAnywhere, Category = "Timecode Provider")
	int32 MasterSynchronizationSourceIndex = INDEX_NONE;

	/** Whether synchronization fails when the sources hold no common frame after PreRollingTimeout seconds. */
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	bool bUsePreRollingTimeout = false;

	UPROPERTY(EditAnywhere, Category = "Synchronization")
	float PreRollingTimeout = 30.f;

	UPROPERTY(EditAnywhere, Category = "Synchronization")
	ETimecodeSynchronizationSyncMode SyncMode = ETimecodeSynchronizationSyncMode::Auto;

	/** Frames added to the chosen frame in UserDefinedOffset mode. */
	UPROPERTY(EditAnywhere, Category = "Synchronization")
	int32 FrameOffset = 0;

	/** The sources to line up. */
	UPROPERTY(EditAnywhere, Instanced, Category = "Input")
	TArray<UTimeSynchronizationSource*> TimeSynchronizationInputSources;

	UTimecodeSynchronizer();
	virtual ~UTimecodeSynchronizer();

	/** Opens the sources and starts waiting for them; false when no source can be synchronized. */
	bool StartSynchronization();
	/** Closes the sources and gives the engine its previous timecode provider back. */
	void StopSynchronization();

	bool IsSynchronizing() const;
	bool IsSynchronized() const;
	bool HasFailed() const;

	/** The rate of the synchronizer's frames. */
	FFrameRate GetFrameRate() const;

	const TArray<FTimecodeSynchronizerActiveTimecodedInputSource>& GetSynchronizedSources() const { return SynchronizedSources; }
	const TArray<FTimecodeSynchronizerActiveTimecodedInputSource>& GetNonSynchronizedSources() const { return NonSynchronizedSources; }
	/** The index in GetSynchronizedSources of the source that gives the timecode; INDEX_NONE when none does. */
	int32 GetActiveMasterSynchronizationTimecodedSourceIndex() const { return ActiveMasterSynchronizationTimecodedSourceIndex; }

	FOnTimecodeSynchronizationEvent& OnSynchronizationEvent() { return SynchronizationEvent; }

	// UTimecodeProvider
	virtual FQualifiedFrameTime GetQualifiedFrameTime() const override;
	virtual ETimecodeProviderSynchronizationState GetSynchronizationState() const override;
	virtual bool Initialize(UEngine* InEngine) override;
	virtual void Shutdown(UEngine* InEngine) override;

	// FTickableGameObject
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override;
	virtual bool IsTickableInEditor() const override { return true; }
	virtual bool IsTickableWhenPaused() const override { return true; }
	virtual ETickableTickType GetTickableTickType() const override { return ETickableTickType::Conditional; }
	virtual TStatId GetStatId() const override { return TStatId(); }

private:
	enum class ESynchronizationState
	{
		None,
		Error,
		PreRolling_WaitReadiness,
		PreRolling_Synchronizing,
		Synchronized,
	};

	void SwitchState(ESynchronizationState NewState);
	/** Reads every active source; false when a source used for synchronization is not ready. */
	bool UpdateSourceStates();
	/** The common frame of the sources used for synchronization, at the synchronizer's rate; false when there is none. */
	bool FindCommonFrame(FFrameTime& OutFrame) const;
	void CloseSources();
	void Fail(const FString& Reason);

	UPROPERTY(Transient)
	TArray<FTimecodeSynchronizerActiveTimecodedInputSource> SynchronizedSources;

	UPROPERTY(Transient)
	TArray<FTimecodeSynchronizerActiveTimecodedInputSource> NonSynchronizedSources;

	/** The engine's timecode provider before this one took over; null when it was the engine's default. */
	UPROPERTY(Transient)
	UTimecodeProvider* PreviousTimecodeProvider = nullptr;

	ESynchronizationState State = ESynchronizationState::None;
	FOnTimecodeSynchronizationEvent SynchronizationEvent;
	int32 ActiveMasterSynchronizationTimecodedSourceIndex = INDEX_NONE;
	/** The synchronized frame of this engine frame, at the synchronizer's rate. */
	FFrameTime CurrentSynchronizedFrame;
	double PreRollingStartTime = 0.0;
	bool bRegisteredAsTimecodeProvider = false;
};
