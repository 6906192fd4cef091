#include "Editor/EditorEngine.h"
#include "Editor.h"
#include "FileHelpers.h"
#include "LevelEditorNotify.h"
#include "LevelEditorViewport.h"
#include "Misc/PackageName.h"
#include "UnrealEdLog.h"
#include "UObject/Package.h"

UEditorEngine* GEditor = nullptr;

UEditorEngine::UEditorEngine()
{
}

UEditorEngine::~UEditorEngine()
{
}

void UEditorEngine::Init(IEngineLoop* InEngineLoop)
{
	Super::Init(InEngineLoop);
	GEditor = this;
	// The editor always has a map open: a blank one until the startup map opens.
	FWorldContext& Context = CreateNewWorldContext(EWorldType::Editor);
	Context.SetCurrentWorld(UWorld::CreateWorld(EWorldType::Editor, true));
	// The level editor's main viewport, looking at the map from where the editor's default camera stands.
	MainViewportClient = MakeShared<FLevelEditorViewportClient>(LVT_Perspective);
	MainViewportClient->SetViewLocation(FVector(0.f, 0.f, 300.f));
	GCurrentLevelEditingViewportClient = MainViewportClient.Get();
	EditorSubsystemCollection.Initialize(this);
	UE_LOG(LogEditor, Log, TEXT("Editor engine initialised."));
}

void UEditorEngine::Start()
{
	Super::Start();
	FEditorFileUtils::LoadDefaultMapAtStartup();
	FEditorDelegates::OnEditorInitialized.Broadcast(0.0);
}

void UEditorEngine::PreExit()
{
	CancelRequestPlaySession();
	if (PlayWorld)
	{
		EndPlayMap();
	}
	EditorSubsystemCollection.Deinitialize();
	MainViewportClient.Reset();
	DestroyEditorWorldQuietly();
	Super::PreExit();
}

void UEditorEngine::BeginDestroy()
{
	if (GEditor == this)
	{
		GEditor = nullptr;
	}
	Super::BeginDestroy();
}

void UEditorEngine::Tick(float DeltaSeconds, bool bIdleMode)
{
	if (bRequestEndPlayMapQueued)
	{
		EndPlayMap();
	}
	if (PlaySessionRequest.IsSet())
	{
		StartQueuedPlaySessionRequest();
	}
	Super::Tick(DeltaSeconds, bIdleMode);
}

void UEditorEngine::AddLevelViewportClients(FLevelEditorViewportClient* ViewportClient)
{
	if (ViewportClient)
	{
		LevelViewportClients.AddUnique(ViewportClient);
		LevelViewportClientListChangedEvent.Broadcast();
	}
}

void UEditorEngine::RemoveLevelViewportClients(FLevelEditorViewportClient* ViewportClient)
{
	const bool bRemoved = LevelViewportClients.Remove(ViewportClient) > 0;
	if (GCurrentLevelEditingViewportClient == ViewportClient)
	{
		GCurrentLevelEditingViewportClient = LevelViewportClients.Num() ? LevelViewportClients[0] : nullptr;
	}
	if (bRemoved)
	{
		LevelViewportClientListChangedEvent.Broadcast();
	}
}

FWorldContext& UEditorEngine::GetEditorWorldContext(bool bEnsureIsGWorld)
{
	for (const FWorldContext& Context : GetWorldContexts())
	{
		if (Context.WorldType == EWorldType::Editor)
		{
			return const_cast<FWorldContext&>(Context);
		}
	}
	// The editor context exists from Init to exit; asked for outside that, an empty editor context is made.
	UE_LOG(LogEditor, Warning, TEXT("The editor has no editor world context; making an empty one."));
	return CreateNewWorldContext(EWorldType::Editor);
}

FWorldContext* UEditorEngine::GetPIEWorldContext(int32 WorldPIEInstance)
{
	return GetWorldContextFromPIEInstance(WorldPIEInstance);
}

void UEditorEngine::EditorDestroyWorld(FWorldContext& Context, const FText& CleanseText, UWorld* NewWorld)
{
	UWorld* World = Context.World();
	if (!World)
	{
		return;
	}
	NotifyLevelEditorMapChanged(World, EMapChangeType::TearDownWorld);
	FEditorDelegates::MapChange.Broadcast(MapChangeEventFlags::WorldTornDown);
	World->DestroyWorld(true, NewWorld);
	Context.SetCurrentWorld(nullptr);
}

void UEditorEngine::DestroyEditorWorldQuietly()
{
	for (const FWorldContext& Context : GetWorldContexts())
	{
		if (Context.WorldType == EWorldType::Editor && Context.World())
		{
			UWorld* World = Context.World();
			const_cast<FWorldContext&>(Context).SetCurrentWorld(nullptr);
			World->DestroyWorld(true);
		}
	}
}

void UEditorEngine::SetEditorWorld(UWorld* World)
{
	FWorldContext& Context = GetEditorWorldContext();
	Context.SetCurrentWorld(World);
	Context.TravelURL = World ? World->GetOutermost()->GetName() : FString();
	if (World)
	{
		WorldAdded(World);
	}
}

UWorld* UEditorEngine::NewMap()
{
	if (PlayWorld || IsPlaySessionRequestQueued())
	{
		UE_LOG(LogEditor, Warning, TEXT("A new map cannot be made while a play session runs."));
		return nullptr;
	}
	EditorDestroyWorld(GetEditorWorldContext(), FText::FromString(TEXT("Making a new map")));
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, false);
	SetEditorWorld(World);
	FEditorDelegates::MapChange.Broadcast(MapChangeEventFlags::NewMap);
	NotifyLevelEditorMapChanged(World, EMapChangeType::NewMap);
	UE_LOG(LogEditor, Display, TEXT("New map %s."), *World->GetMapName());
	return World;
}
