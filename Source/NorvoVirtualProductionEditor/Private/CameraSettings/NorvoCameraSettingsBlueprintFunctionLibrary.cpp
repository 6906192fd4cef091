#include "CameraSettings/NorvoCameraSettingsBlueprintFunctionLibrary.h"

namespace
{
	/** Cut toward zero; values a camera cannot mean (not finite, beyond 32 bits) are held in range, never undefined. */
	int32 TruncateInRange(float Value)
	{
		if (!FMath::IsFinite(Value))
		{
			return 0;
		}
		const double Clamped = FMath::Clamp(static_cast<double>(Value), static_cast<double>(MIN_int32), static_cast<double>(MAX_int32));
		return static_cast<int32>(Clamped);
	}
}

FString UNorvoCameraSettingsBlueprintFunctionLibrary::CameraIdString(int32 CameraId, bool AsLetter)
{
	// Cameras report their id as a byte: larger values wrap as that byte does (in unsigned arithmetic, so that the
	// largest id a caller gives wraps too rather than overflow).
	const uint32 Id = static_cast<uint32>(CameraId);
	const int8 Code = static_cast<int8>(static_cast<uint8>(AsLetter ? Id + 65u : Id));
	return FString::Printf(TEXT("%c"), Code);
}

FText UNorvoCameraSettingsBlueprintFunctionLibrary::CCText(int32 ColorTemperature)
{
	// Plain digits: a grouping separator would make "5600" read as "5,600" on the panel.
	return FText::FromString(FString::Printf(TEXT("%d"), ColorTemperature));
}

FText UNorvoCameraSettingsBlueprintFunctionLibrary::TintText(float Tint, bool hasDecimalPoint)
{
	if (hasDecimalPoint)
	{
		return FText::FromString(FString::Printf(TEXT("%+.01f"), Tint));
	}
	return FText::FromString(FString::Printf(TEXT("%02d"), TruncateInRange(Tint)));
}

FText UNorvoCameraSettingsBlueprintFunctionLibrary::ToText(const FNorvoCameraSettingsProjectFrameRate& ProjectFrameRate)
{
	const int32 WholeFrames = TruncateInRange(ProjectFrameRate.FrameRate);
	return FText::FromString(FString::Printf(TEXT("@%d%s"), WholeFrames, ProjectFrameRate.IsProgressive ? TEXT("p") : TEXT("i")));
}
