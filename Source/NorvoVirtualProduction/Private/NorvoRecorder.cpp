#include "NorvoRecorder.h"

#include "INorvoVirtualProduction.h"
#include "Misc/DateTime.h"
#include "NorvoRecorderConnection.h"
#include "NorvoVirtualProductionSettings.h"
#include "UObject/Package.h"

#include "NorvoVirtualProductionAPI/RecorderManager.h"

namespace
{
	UNorvoRecorder* GNorvoRecorder = nullptr;

	bool IsNtscDropRate(const FFrameRate& InRate)
	{
		const double Rate = InRate.AsDecimal();
		return FMath::Abs(Rate - 30000.0 / 1001.0) < 1e-8 || FMath::Abs(Rate - 60000.0 / 1001.0) < 1e-8;
	}
}

UNorvoRecorder::UNorvoRecorder()
{
	SetTakesDirectory();
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	ConnectRecordersFromSettings();
}

UNorvoRecorder* UNorvoRecorder::Get()
{
	if (!GNorvoRecorder)
	{
		GNorvoRecorder = NewObject<UNorvoRecorder>(GetTransientPackage());
		GNorvoRecorder->AddToRoot();
	}
	return GNorvoRecorder;
}

void UNorvoRecorder::ConnectRecordersFromSettings()
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!Settings || !Settings->bHasRecorder)
	{
		return;
	}
	if (Settings->RecorderIps.Num() == 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Please add recorder(s) IP addresse(s) in NorvoVirtualProductionSettings the click on Connect Recorders"));
		return;
	}
	if (norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager)
	{
		// The library may answer on a thread of its own: the callback only writes to the log.
		NorvoRecorderConnection::ConnectAll(*RecorderManager, Settings->RecorderIps, [this](bool bSuccess, const char* Message) { RecorderConnectCallback(bSuccess, Message); });
	}
}

void UNorvoRecorder::RecorderConnectCallback(bool bSuccess, const char* Message)
{
	const FString Text = UTF8_TO_TCHAR(Message ? Message : "");
	if (bSuccess)
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Recorder connected (%s)"), *Text);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to connect to recorder: %s"), *Text);
	}
}

void UNorvoRecorder::RecordAllCallback(bool bSuccess, const char* Message)
{
	if (!bSuccess)
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to record all : %s"), UTF8_TO_TCHAR(Message ? Message : ""));
	}
}

void UNorvoRecorder::SetTakeTimecode(FTimecode TakeTimecode)
{
	const UNorvoVirtualProductionSettings* Settings = GetDefault<UNorvoVirtualProductionSettings>();
	if (!IsRecording || !Settings)
	{
		return;
	}

	const FFrameRate Rate = Settings->FrameRate;
	const int32 Offset = Settings->TakeTimecodeOffset;
	const FFrameNumber Frame = TakeTimecode.ToFrameNumber(Rate) + Offset;
	const bool bDropFrame = IsNtscDropRate(Rate) && FTimecode::UseDropFormatTimecodeByDefaultWhenSupported();
	LastTimecode = FTimecode::FromFrameNumber(Frame, Rate, bDropFrame).ToString();

	if (Offset < 0)
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Stored start timecode with offset %s - %d = %s)"), *TakeTimecode.ToString(), FMath::Abs(Offset), *LastTimecode);
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Stored start timecode with offset %s + %d = %s)"), *TakeTimecode.ToString(), Offset, *LastTimecode);
	}

	if (!Settings->bHasRecorder)
	{
		return;
	}
	const FString ClipName = NextFilename + TEXT("_") + SafeTimecodeString(LastTimecode);
	UE_LOG(LogNorvoVirtualProduction, Log, TEXT("Start recording %s"), *ClipName);

	norvo::Video::RecorderManager* RecorderManager = INorvoVirtualProduction::Get().ApiRecorderManager;
	const bool bAccepted = RecorderManager && RecorderManager->recordAll(TCHAR_TO_ANSI(*ClipName), [this](bool bSuccess, const char* Message) { RecordAllCallback(bSuccess, Message); });
	if (bAccepted)
	{
		LastFilename = ClipName;
	}
	else
	{
		UE_LOG(LogNorvoVirtualProduction, Error, TEXT("Failed to start recording %s"), *LastTimecode);
	}
}

void UNorvoRecorder::AddTakeMetaData(const FString& CameraName, const FString& Data)
{
	if (!IsRecording)
	{
		UE_LOG(LogNorvoVirtualProduction, Warning, TEXT("Not recording so can't add %s to the take metadata for %s"), *Data, *CameraName);
		return;
	}
	ExtraTakeMetaData.Add(CameraName + TEXT("|") + Data);
}

FString UNorvoRecorder::SafeDate()
{
	// The engine's default date text is year.month.day-hours.minutes.seconds.
	FString DatePart = FDateTime::Now().ToString();
	int32 DashIndex = INDEX_NONE;
	if (DatePart.FindChar(TEXT('-'), DashIndex))
	{
		DatePart.LeftInline(DashIndex);
	}
	TArray<FString> Parts;
	DatePart.ParseIntoArray(Parts, TEXT("."), true);
	if (Parts.Num() > 2)
	{
		return Parts[0] + TEXT("-") + Parts[1] + TEXT("-") + Parts[2];
	}
	return FString();
}

FString UNorvoRecorder::SafeTimecodeString(const FString& Timecode)
{
	return Timecode.Replace(TEXT(":"), TEXT("-")).Replace(TEXT(";"), TEXT("-"));
}

void UNorvoRecorder::SetTakesDirectory()
{
	TakesDirectory = FString(TEXT("/Game/Cinematics/Takes/")) + SafeDate();
}
