/*
 * Editor subsystem that answers media I/O questions per signal. IsMediaDeviceValid reports the
 * bMediaDeviceCreated flag. Every other query returns one fixed value whatever signal it is
 * passed: "Invalid" for the format strings, a default-built FFrameRate, the progressive standard,
 * false for playing, capturing and having input, and null for the media source and texture.
 */
#include "NorvoMediaEditorSubsystem.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"

UNorvoMediaEditorSubsystem* UNorvoMediaEditorSubsystem::Get()
{
	// Null when there is no editor engine, so callers must check the result.
	return GEditor ? GEditor->GetEditorSubsystem<UNorvoMediaEditorSubsystem>() : nullptr;
}

bool UNorvoMediaEditorSubsystem::IsMediaDeviceValid() const
{
	// Only reads the flag; none of the methods here sets it.
	return bMediaDeviceCreated;
}

FString UNorvoMediaEditorSubsystem::GetInputFormatString(ENorvoMediaIOSignal Signal) const
{
	return TEXT("Invalid");
}

FString UNorvoMediaEditorSubsystem::GetOutputFormatString(ENorvoMediaIOSignal Signal) const
{
	return TEXT("Invalid");
}

FFrameRate UNorvoMediaEditorSubsystem::GetInputFrameRate(ENorvoMediaIOSignal Signal) const
{
	return FFrameRate();
}

FFrameRate UNorvoMediaEditorSubsystem::GetOutputFrameRate(ENorvoMediaIOSignal Signal) const
{
	return FFrameRate();
}

EMediaIOStandardType UNorvoMediaEditorSubsystem::GetInputStandard(ENorvoMediaIOSignal Signal) const
{
	return EMediaIOStandardType::Progressive;
}

EMediaIOStandardType UNorvoMediaEditorSubsystem::GetOutputStandard(ENorvoMediaIOSignal Signal) const
{
	return EMediaIOStandardType::Progressive;
}

bool UNorvoMediaEditorSubsystem::IsPlaying(ENorvoMediaIOSignal Signal) const
{
	return false;
}

bool UNorvoMediaEditorSubsystem::IsCapturing(ENorvoMediaIOSignal Signal) const
{
	return false;
}

bool UNorvoMediaEditorSubsystem::GetHasInput(ENorvoMediaIOSignal Signal) const
{
	return false;
}

UMediaSource* UNorvoMediaEditorSubsystem::GetMediaSource(ENorvoMediaIOSignal Signal) const
{
	return nullptr;
}

UMediaTexture* UNorvoMediaEditorSubsystem::GetMediaTexture(ENorvoMediaIOSignal Signal) const
{
	return nullptr;
}
