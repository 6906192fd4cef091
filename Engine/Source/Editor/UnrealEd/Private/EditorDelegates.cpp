#include "Editor.h"

FEditorDelegates::FOnPIEEvent FEditorDelegates::PreBeginPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::BeginPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::PostPIEStarted;
FEditorDelegates::FOnPIEEvent FEditorDelegates::PrePIEEnded;
FEditorDelegates::FOnPIEEvent FEditorDelegates::EndPIE;
FEditorDelegates::FOnPIEEvent FEditorDelegates::ShutdownPIE;
FEditorDelegates::FOnMapChanged FEditorDelegates::MapChange;
FEditorDelegates::FOnMapOpened FEditorDelegates::OnMapOpened;
FEditorDelegates::FOnPreSaveWorld FEditorDelegates::PreSaveWorld;
FEditorDelegates::FOnPostSaveWorld FEditorDelegates::PostSaveWorld;
FEditorDelegates::FOnEditorInitialized FEditorDelegates::OnEditorInitialized;
