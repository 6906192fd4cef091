#include "Editor.h"
#include "Engine/GameInstance.h"
#include "GameFramework/GameModeBase.h"
#include "Misc/PackageName.h"
#include "UnrealEdLog.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY(LogPlayLevel);

namespace
{
	constexpr int32 PrimaryPIEInstance = 0;

	FString GetPIEPrefix(int32 Instance)
	{
		return FString::Printf(TEXT("UEDPIE_%d_"), Instance);
	}
}

void UEditorEngine::RequestPlaySession(const FRequestPlaySessionParams& InParams)
{
	PlaySessionRequest = InParams;
	UE_LOG(LogPlayLevel, Log, TEXT("Play in editor requested; it starts with the next editor frame."));
}

void UEditorEngine::CancelRequestPlaySession()
{
	PlaySessionRequest.Reset();
}

void UEditorEngine::StartQueuedPlaySessionRequest()
{
	if (!PlaySessionRequest.IsSet())
	{
		return;
	}
	FRequestPlaySessionParams Params = PlaySessionRequest.GetValue();
	PlaySessionRequest.Reset();
	if (PlayWorld || IsPlaySessionInProgress())
	{
		UE_LOG(LogPlayLevel, Warning, TEXT("A play session runs already; the request to start another is dropped."));
		return;
	}
	StartPlayInEditorSession(Params);
}

void UEditorEngine::StartPlayInEditorSession(FRequestPlaySessionParams& InRequestParams)
{
	UWorld* EditorWorld = GetEditorWorldContext().World();
	if (!EditorWorld)
	{
		UE_LOG(LogPlayLevel, Error, TEXT("Play in editor cannot start: the editor has no world."));
		return;
	}
	if (PlayWorld)
	{
		UE_LOG(LogPlayLevel, Warning, TEXT("Play in editor runs already."));
		return;
	}
	const bool bSimulating = InRequestParams.WorldType == EPlaySessionWorldType::SimulateInEditor;
	bIsSimulatingInEditor = bSimulating;
	PlayInEditorSessionInfo = InRequestParams;
	++NumPlaySessionsStarted;
	FEditorDelegates::PreBeginPIE.Broadcast(bSimulating);
	FEditorDelegates::BeginPIE.Broadcast(bSimulating);

	// The play world is a copy of the editor's map, in a package of its own as the engine names it.
	const FString EditorPackageName = EditorWorld->GetOutermost()->GetName();
	const FString PIEPackageName = FPackageName::GetLongPackagePath(EditorPackageName) + TEXT("/") + GetPIEPrefix(PrimaryPIEInstance) + FPackageName::GetShortName(EditorPackageName);
	if (UPackage* Stale = FindPackage(nullptr, *PIEPackageName))
	{
		// A package of an earlier session that was not collected yet gives its name up.
		Stale->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(*(PIEPackageName + TEXT("_Old")))).ToString(), nullptr, REN_DontCreateRedirectors);
		Stale->MarkPendingKill();
	}
	UPackage* PIEPackage = CreatePackage(*PIEPackageName);
	PIEPackage->SetPackageFlags(PKG_PlayInEditor);
	UWorld* NewPlayWorld = Cast<UWorld>(StaticDuplicateObject(EditorWorld, PIEPackage, EditorWorld->GetFName()));
	if (!NewPlayWorld)
	{
		UE_LOG(LogPlayLevel, Error, TEXT("Play in editor cannot start: the editor world %s could not be copied."), *EditorWorld->GetPathName());
		PlayInEditorSessionInfo.Reset();
		bIsSimulatingInEditor = false;
		return;
	}
	NewPlayWorld->ClearFlags(RF_Standalone);
	ForEachObjectWithOuter(NewPlayWorld, [](UObject* Object) { Object->ClearFlags(RF_Standalone); }, true);
	NewPlayWorld->WorldType = EWorldType::PIE;

	FWorldContext& Context = CreateNewWorldContext(EWorldType::PIE);
	Context.PIEInstance = PrimaryPIEInstance;
	Context.PIEPrefix = GetPIEPrefix(PrimaryPIEInstance);
	Context.bIsPrimaryPIEInstance = true;
	Context.TravelURL = PIEPackageName;
	Context.SetCurrentWorld(NewPlayWorld);
	// Each session plays with a game instance of its own, which goes with the session.
	UGameInstance* GameInstance = NewObject<UGameInstance>(this);
	GameInstance->StandInSetWorldContext(&Context);
	Context.OwningGameInstance = GameInstance;
	NewPlayWorld->SetGameInstance(GameInstance);
	PlayWorld = NewPlayWorld;
	NewPlayWorld->InitWorld();
	WorldAdded(NewPlayWorld);
	NewPlayWorld->SetGameMode(InRequestParams.GameModeOverride);
	// A simulating session runs the world without a player.
	AGameModeBase* GameMode = NewPlayWorld->GetAuthGameMode();
	if (GameMode && !bSimulating)
	{
		GameMode->SpawnPlayerController(ROLE_SimulatedProxy, FString());
	}
	NewPlayWorld->BeginPlay();
	UE_LOG(LogPlayLevel, Display, TEXT("Play in editor started: %s (%s)."), *NewPlayWorld->GetMapName(), bSimulating ? TEXT("simulating") : TEXT("playing"));
	FEditorDelegates::PostPIEStarted.Broadcast(bSimulating);
}

void UEditorEngine::RequestEndPlayMap()
{
	if (PlayWorld)
	{
		bRequestEndPlayMapQueued = true;
		UE_LOG(LogPlayLevel, Log, TEXT("End of play in editor requested; it ends with the next editor frame."));
	}
}

void UEditorEngine::EndPlayMap()
{
	bRequestEndPlayMapQueued = false;
	if (!PlayWorld)
	{
		return;
	}
	const bool bSimulating = bIsSimulatingInEditor;
	FEditorDelegates::PrePIEEnded.Broadcast(bSimulating);
	UWorld* EndingWorld = PlayWorld;
	EndingWorld->CleanupWorld(true, true);
	FEditorDelegates::EndPIE.Broadcast(bSimulating);

	EndingWorld->DestroyWorld(true);
	if (UGameInstance* GameInstance = EndingWorld->GetGameInstance())
	{
		GameInstance->StandInSetWorldContext(nullptr);
		GameInstance->MarkPendingKill();
		EndingWorld->SetGameInstance(nullptr);
	}
	DestroyWorldContext(EndingWorld);
	EndingWorld->GetOutermost()->MarkPendingKill();
	PlayWorld = nullptr;
	PlayInEditorSessionInfo.Reset();
	bIsSimulatingInEditor = false;
	UE_LOG(LogPlayLevel, Display, TEXT("Play in editor ended."));
	FEditorDelegates::ShutdownPIE.Broadcast(bSimulating);
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
}
