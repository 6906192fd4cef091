#pragma once

#include "CoreMinimal.h"
#include "Containers/IndirectArray.h"
#include "Engine/EngineTypes.h"
#include "EngineGlobals.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "Misc/FrameRate.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "Engine.generated.h"

class AActor;
class IEngineLoop;
class UEngineCustomTimeStep;
class UTimecodeProvider;
class UWorld;

/** How GetWorldFromContextObject answers when the object has no world. */
enum class EGetWorldErrorMode
{
	/** Null, silently. */
	ReturnNull,
	/** Null, with a warning in the log. */
	LogAndReturnNull,
	/** The engine asserts; the stand-in logs an error and returns null. */
	Assert
};

/**
 * A world the engine runs: the editor's, a play-in-editor copy, or a game's. Contexts live in the engine's list
 * (GetWorldContexts) and never move while they exist.
 */
struct ENGINE_API FWorldContext
{
	FWorldContext() = default;
	FWorldContext(const FWorldContext&) = delete;
	FWorldContext& operator=(const FWorldContext&) = delete;

	EWorldType::Type WorldType = EWorldType::None;
	/** A unique name of the context ("Context_N"). */
	FName ContextHandle;
	/** The play-in-editor instance number (0 for the first); -1 for other contexts. */
	int32 PIEInstance = -1;
	/** "UEDPIE_<Instance>_" for play-in-editor contexts. */
	FString PIEPrefix;
	bool bIsPrimaryPIEInstance = false;
	/** The URL of the map the context travels to (the map's package name). */
	FString TravelURL;
	/** The game instance playing this context (games and play-in-editor sessions); null for the editor's world. */
	class UGameInstance* OwningGameInstance = nullptr;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World);

private:
	friend class UEngine;
	UWorld* ThisCurrentWorld = nullptr;
};

/** One message shown on the screen for a while. */
struct FScreenMessageString
{
	/** -1 for messages that only add; other keys replace the message shown under the same key. */
	uint64 Key = (uint64)-1;
	FString ScreenMessage;
	FColor DisplayColor;
	float TimeToDisplay = 0.f;
	float CurrentTimeDisplayed = 0.f;
	FVector2D TextScale = FVector2D(1.f, 1.f);
};

/**
 * The engine: frame timing (fixed frame rate, custom time step), the timecode provider, console commands, on-screen
 * messages and the engine subsystems. One object of a subclass exists while the engine runs: GEngine.
 */
UCLASS(Abstract, config = Engine, defaultconfig, transient)
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	UEngine();

	/** Run frames at FixedFrameRate, whatever the real time between them. */
	UPROPERTY(config, EditAnywhere, Category = "Framerate")
	bool bUseFixedFrameRate = false;

	UPROPERTY(config, EditAnywhere, Category = "Framerate")
	float FixedFrameRate = 30.f;

	/** Smooth the frame rate between frames (not used while the frame rate is fixed). */
	UPROPERTY(config, EditAnywhere, Category = "Framerate")
	bool bSmoothFrameRate = false;

	/** The frame rate of the timecode the engine makes when no timecode provider is configured. */
	UPROPERTY(config, EditAnywhere, Category = "Timecode")
	FFrameRate DefaultTimecodeFrameRate;

	/** The class of the timecode provider made when the engine starts, if any. */
	UPROPERTY(config, EditAnywhere, Category = "Timecode")
	FSoftClassPath TimecodeProviderClassName;

	/** The class of the provider used when none is set: by default the system-time provider. */
	UPROPERTY(config, EditAnywhere, Category = "Timecode")
	FSoftClassPath DefaultTimecodeProviderClassName;

	/** The class of the custom time step made when the engine starts, if any. */
	UPROPERTY(config, EditAnywhere, Category = "Framerate")
	FSoftClassPath CustomTimeStepClassName;

	/** Messages under a key, shown until their time runs out. */
	TMap<int32, FScreenMessageString> ScreenMessages;
	/** Keyless messages, newest first unless added otherwise. */
	TArray<FScreenMessageString> PriorityScreenMessages;

	/** Sets the engine up: configuration, subsystems, the default timecode provider. */
	virtual void Init(IEngineLoop* InEngineLoop);
	/** Makes the configured timecode provider and custom time step; called once the last modules loaded. */
	virtual void Start();
	/** Stops providers and deinitialises the engine subsystems before modules shut down. */
	virtual void PreExit();
	/**
	 * One frame: playing worlds tick (actors, clocks), then tickable objects, then on-screen message times. In the
	 * editor, game tickables tick while a play-in-editor world plays (GetTickableWorld).
	 */
	virtual void Tick(float DeltaSeconds, bool bIdleMode);

	/** Runs a console command; every command is recorded (GetExecutedCommands) whether or not anything knows it. */
	virtual bool Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar = *GLog);
	/**
	 * "ke <Object|*> <Function> [args]" (also "KismetEvent"): calls a function of the object named (a short name such
	 * as "Default__MyLibrary", or a path), or of every object of InWorld for "*", with the arguments as text, Blueprint
	 * functions included.
	 */
	bool HandleKismetEventCommand(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);
	/** "ce <Event> [args]": calls the event on the level script actor of each of InWorld's levels. */
	bool HandleCeCommand(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);

	/** The frame rate limit: the fixed frame rate when it is used, otherwise none (0). */
	virtual float GetMaxTickRate(float DeltaTime, bool bAllowFrameRateSmoothing = true) const;

	/** The custom provider when one is set, otherwise the default one. */
	UTimecodeProvider* GetTimecodeProvider() const;
	UTimecodeProvider* GetDefaultTimecodeProvider() const { return DefaultTimecodeProvider; }
	/** Shuts the previous provider down and initialises the new one (null returns to the default); false when it did not initialise. */
	bool SetTimecodeProvider(UTimecodeProvider* InTimecodeProvider);
	/** Publishes the provider's frame time as FApp's timecode; called once a frame. */
	virtual void UpdateTimecode();

	UEngineCustomTimeStep* GetCustomTimeStep() const { return CustomTimeStep; }
	bool SetCustomTimeStep(UEngineCustomTimeStep* InCustomTimeStep);

	/** In the editor: an actor was added to a level (spawned or placed). */
	DECLARE_EVENT_OneParam(UEngine, FLevelActorAddedEvent, AActor*);
	FLevelActorAddedEvent& OnLevelActorAdded() { return LevelActorAddedEvent; }
	void BroadcastLevelActorAdded(AActor* InActor) { LevelActorAddedEvent.Broadcast(InActor); }

	/** In the editor: an actor is about to leave its level. */
	DECLARE_EVENT_OneParam(UEngine, FLevelActorDeletedEvent, AActor*);
	FLevelActorDeletedEvent& OnLevelActorDeleted() { return LevelActorDeletedEvent; }
	void BroadcastLevelActorDeleted(AActor* InActor) { LevelActorDeletedEvent.Broadcast(InActor); }

	FSimpleMulticastDelegate& OnTimecodeProviderChanged() { return TimecodeProviderChangedEvent; }
	FSimpleMulticastDelegate& OnCustomTimeStepChanged() { return CustomTimeStepChangedEvent; }

	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.f, 1.f));
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.f, 1.f));
	bool OnScreenDebugMessageExists(uint64 Key);
	void ClearOnScreenDebugMessages();
	void RemoveOnScreenDebugMessage(uint64 Key);

	template <typename TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return EngineSubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	UEngineSubsystem* GetEngineSubsystemBase(TSubclassOf<UEngineSubsystem> SubsystemClass) const
	{
		return EngineSubsystemCollection.GetSubsystem<UEngineSubsystem>(SubsystemClass);
	}

	template <typename TSubsystemClass>
	const TArray<TSubsystemClass*>& GetEngineSubsystemArray() const
	{
		return EngineSubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	// Worlds

	/** Every world context, in the order they were made. */
	const TIndirectArray<FWorldContext>& GetWorldContexts() const { return WorldList; }
	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	/** Removes the context of InWorld (the world itself is not destroyed). */
	void DestroyWorldContext(UWorld* InWorld);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld);
	const FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld) const;
	/** The context of InWorld; the engine asserts when there is none, the stand-in logs an error and returns a shared empty context. */
	FWorldContext& GetWorldContextFromWorldChecked(const UWorld* InWorld);
	FWorldContext* GetWorldContextFromHandle(const FName WorldContextHandle);
	FWorldContext* GetWorldContextFromPIEInstance(const int32 PIEInstance);
	/** The world of a context object (the object's GetWorld), answering per ErrorMode when it has none. */
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	UWorld* GetWorldFromContextObjectChecked(const UObject* Object) const { return GetWorldFromContextObject(Object, EGetWorldErrorMode::Assert); }
	/** A world was created or destroyed (CreateWorld and DestroyWorld with bInformEngineOfWorld). */
	virtual void WorldAdded(UWorld* World) {}
	virtual void WorldDestroyed(UWorld* InWorld) {}
	/** The game or play-in-editor world whose game tickables tick this frame; null when none plays. */
	STANDIN_TEST_HOOK virtual UWorld* GetTickableWorld() const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// What the engine did, for tests and the host's log.

	/** Every command given to Exec, in order. */
	STANDIN_TEST_HOOK TArray<FString> GetExecutedCommands() const;
	STANDIN_TEST_HOOK void ClearExecutedCommands();
	/** Every on-screen message added, in order, including those already gone from the screen. */
	STANDIN_TEST_HOOK const TArray<FScreenMessageString>& GetOnScreenDebugMessageHistory() const { return OnScreenDebugMessageHistory; }

protected:
	UPROPERTY(transient)
	UTimecodeProvider* CustomTimecodeProvider = nullptr;

	UPROPERTY(transient)
	UTimecodeProvider* DefaultTimecodeProvider = nullptr;

	UPROPERTY(transient)
	UEngineCustomTimeStep* CustomTimeStep = nullptr;

private:
	void AddScreenMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D& TextScale);
	void TickScreenMessages(float DeltaSeconds);

	TIndirectArray<FWorldContext> WorldList;
	int32 NextWorldContextHandle = 0;
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	FLevelActorAddedEvent LevelActorAddedEvent;
	FLevelActorDeletedEvent LevelActorDeletedEvent;
	FSimpleMulticastDelegate TimecodeProviderChangedEvent;
	FSimpleMulticastDelegate CustomTimeStepChangedEvent;
	TArray<FString> ExecutedCommands;
	TArray<FScreenMessageString> OnScreenDebugMessageHistory;
	mutable FCriticalSection ExecutedCommandsLock;
	bool bIsInitialized = false;
};
