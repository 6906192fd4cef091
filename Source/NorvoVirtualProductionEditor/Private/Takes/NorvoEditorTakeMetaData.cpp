#include "NorvoVirtualProductionEditorModule.h"

#include "Cameras/NorvoCameraBase.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "INorvoVirtualProduction.h"
#include "LevelSequence.h"
#include "Misc/App.h"
#include "Misc/FrameRate.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoCameraInterface.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoLiveLinkComponentController.h"
#include "NorvoRecorder.h"
#include "NorvoFileNameText.h"
#include "Takes/NorvoTakeMetaData.h"
#include "Kismet/GameplayStatics.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TakeMetaData.h"
#include "UObject/Package.h"

// The level sequences the editor makes follow the studio's timecode rate; each saved take carries the plugin's
// metadata, in the sequence and in a text file beside it.

namespace
{
	/**
	 * A level sequence numbers its frames with int32 ticks of its tick resolution, and a take starts at the frame of its
	 * timecode: a studio on time-of-day timecode records at any hour, and a take started late in the evening runs on
	 * past midnight. So the resolution must number a whole day at the studio's rate and fifty minutes more. A thousand
	 * ticks a frame does that up to 24 frames a second only: at 25 frames a second its int32 frame numbers end at
	 * 23:51:39, at 50 at 11:55:49, at 60 at 09:56:31.
	 */
	constexpr int64 SecondsToNumber = 24 * 3600 + 50 * 60;
	constexpr int64 PreferredTicksPerFrame = 1000;

	/** A rate as an exact fraction in lowest terms, wide enough to multiply. */
	struct FExactRate
	{
		int64 Numerator = 0;
		int64 Denominator = 1;
	};

	FExactRate Reduced(int64 Numerator, int64 Denominator)
	{
		int64 A = Numerator;
		int64 B = Denominator;
		while (B != 0)
		{
			const int64 Rest = A % B;
			A = B;
			B = Rest;
		}
		return A > 0 ? FExactRate {Numerator / A, Denominator / A} : FExactRate {Numerator, Denominator};
	}

	/**
	 * The display rate's text for its console variable: "25fps", "29.97fps" for the NTSC rates, "2997/100" for another
	 * fractional rate. A level sequence reads its rate from that text, so a text that does not read back as the rate
	 * itself (a rate of 25000/1001 shows as 24.98, which reads as 2498/100) is given as the exact fraction instead.
	 */
	FString DisplayRateText(const FFrameRate& Rate)
	{
		FString Text;
		if (Rate.Denominator == 1001)
		{
			Text = FString::Printf(TEXT("%.02ffps"), Rate.Numerator * 0.000999000999000999);
		}
		else if (Rate.Numerator % Rate.Denominator == 0)
		{
			Text = FString::Printf(TEXT("%dfps"), Rate.Numerator / Rate.Denominator);
		}
		else
		{
			// A fractional rate such as 2997/100 is given exactly, never rounded down to a whole number.
			Text = FString::Printf(TEXT("%d/%d"), Rate.Numerator, Rate.Denominator);
		}
		FFrameRate ReadBack;
		const bool bReadsBack = TryParseString(ReadBack, *Text) && (int64)ReadBack.Numerator * Rate.Denominator == (int64)Rate.Numerator * ReadBack.Denominator;
		return bReadsBack ? Text : FString::Printf(TEXT("%d/%d"), Rate.Numerator, Rate.Denominator);
	}

	/** Whether TicksPerFrame ticks a frame of Rate number every tick up to SecondsToNumber in an int32. */
	bool NumbersTheDay(const FExactRate& Rate, int64 TicksPerFrame)
	{
		return SecondsToNumber * Rate.Numerator * TicksPerFrame <= (int64)MAX_int32 * Rate.Denominator;
	}

	/** Whether Rate's ticks a second at TicksPerFrame fit the int32 numbers a frame rate is written in. */
	bool FitsAFrameRate(const FExactRate& Rate, int64 TicksPerFrame)
	{
		const FExactRate Ticks = Reduced(Rate.Numerator * TicksPerFrame, Rate.Denominator);
		return Ticks.Numerator <= MAX_int32 && Ticks.Denominator <= MAX_int32;
	}

	/**
	 * Ticks a frame of Rate: a thousand where that numbers the day, otherwise the most ticks a frame that do and give a
	 * whole number of ticks a second (25 frames a second take 960: 24000 ticks a second). Without such a number (a
	 * fraction with a large denominator) the most ticks a frame that number the day.
	 */
	int64 TicksPerFrameOf(const FExactRate& Rate)
	{
		if (NumbersTheDay(Rate, PreferredTicksPerFrame) && FitsAFrameRate(Rate, PreferredTicksPerFrame))
		{
			return PreferredTicksPerFrame;
		}
		int64 Fitting = 0;
		for (int64 TicksPerFrame = PreferredTicksPerFrame - 1; TicksPerFrame > 0; --TicksPerFrame)
		{
			if (!NumbersTheDay(Rate, TicksPerFrame) || !FitsAFrameRate(Rate, TicksPerFrame))
			{
				continue;
			}
			Fitting = Fitting > 0 ? Fitting : TicksPerFrame;
			if (Rate.Numerator * TicksPerFrame % Rate.Denominator == 0)
			{
				return TicksPerFrame;
			}
		}
		// A rate too fast for even one tick a frame to number the day still gets one tick a frame.
		return FMath::Max<int64>(Fitting, 1);
	}

	/**
	 * The tick resolution's text: always a whole number of ticks a display frame, so that a take, which starts on the
	 * tick of its timecode, starts on a frame of its display rate and ends on one. An NTSC rate runs a thousandth slower
	 * than the whole rate it is named after and takes that rate's ticks a frame, so every NTSC rate ticks 24000000/1001
	 * times a second (1000 ticks a frame at 23.976, 800 at 29.97, 500 at 47.95, 400 at 59.94), as the whole rates from
	 * 25 to 60 tick 24000 times. Whole ticks a second fall on every frame of 29.97 only as a multiple of 30000, which
	 * int32 frames cannot number a day of.
	 */
	FString TickResolutionText(const FFrameRate& Rate)
	{
		const FExactRate Exact = Reduced(Rate.Numerator, Rate.Denominator);
		const bool bNtsc = Exact.Denominator == 1001 && Exact.Numerator % 1000 == 0;
		int64 TicksPerFrame = bNtsc ? TicksPerFrameOf(FExactRate {Exact.Numerator / 1000, 1}) : TicksPerFrameOf(Exact);
		if (!FitsAFrameRate(Exact, TicksPerFrame))
		{
			TicksPerFrame = TicksPerFrameOf(Exact);
		}
		const FExactRate Ticks = Reduced(Exact.Numerator * TicksPerFrame, Exact.Denominator);
		return Ticks.Denominator == 1 ? FString::Printf(TEXT("%lldfps"), Ticks.Numerator) : FString::Printf(TEXT("%lld/%lld"), Ticks.Numerator, Ticks.Denominator);
	}

	void SetConsoleVariable(const TCHAR* Name, const FString& Value)
	{
		if (GEngine)
		{
			GEngine->Exec(nullptr, *FString::Printf(TEXT("%s \"%s\""), Name, *Value), *GLog);
		}
	}

	/** At most this many bytes (UTF-8) of a camera's name go into its metadata file's name, beside the take's name. */
	constexpr int32 MaxCameraBytesInNames = 64;

	/**
	 * The name a recorded camera gives its metadata file: one word, as the file's readers split the name at "_", short
	 * enough to stand beside the take's name in a file name.
	 */
	FString CameraFileWord(const FString& SpawnableName)
	{
		const FString Word = FPaths::MakeValidFileName(SpawnableName, TEXT('-')).Replace(TEXT("_"), TEXT("-"));
		return NorvoFileNameText::CutToUtf8Bytes(NorvoFileNameText::ReplaceUnwritable(Word, TEXT('-')), MaxCameraBytesInNames);
	}

	/**
	 * The metadata file names of a take's recorded cameras, one a camera name: cameras whose words are the same only as
	 * cut get a number ("-2") after the word, so that each camera keeps a file of its own.
	 */
	TArray<FString> CameraFileNames(UMovieScene& MovieScene, const FString& TakeName)
	{
		TMap<FString, FString> WordOfCamera;
		TSet<FString> Words;
		TArray<FString> FileNames;
		for (int32 Index = 0; Index < MovieScene.GetSpawnableCount(); ++Index)
		{
			const FMovieSceneSpawnable& Spawnable = MovieScene.GetSpawnable(Index);
			const UObject* Template = Spawnable.GetObjectTemplate();
			if (!Template || !Template->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()) || WordOfCamera.Contains(Spawnable.GetName()))
			{
				continue;
			}
			const FString Word = CameraFileWord(Spawnable.GetName());
			FString Unique = Word;
			for (int32 Suffix = 2; Words.Contains(Unique); ++Suffix)
			{
				Unique = FString::Printf(TEXT("%s-%d"), *Word, Suffix);
			}
			Words.Add(Unique);
			WordOfCamera.Add(Spawnable.GetName(), Unique);
			FileNames.Add(Unique + TEXT("_") + TakeName + TEXT(".txt"));
		}
		return FileNames;
	}
}

void FNorvoVirtualProductionEditorModule::InitLevelSequenceFrameRate()
{
	const FFrameRate Rate = FApp::GetTimecodeFrameRate();
	if (Rate.Denominator <= 0 || Rate.Numerator <= 0)
	{
		return;
	}
	SetConsoleVariable(TEXT("LevelSequence.DefaultDisplayRate"), DisplayRateText(Rate));
	SetConsoleVariable(TEXT("LevelSequence.DefaultTickResolution"), TickResolutionText(Rate));
}

void FNorvoVirtualProductionEditorModule::AddTakeMetaData(UObject* Sequence, const TArray<FString>& ExtraData)
{
	ULevelSequence* LevelSequence = Cast<ULevelSequence>(Sequence);
	if (!LevelSequence)
	{
		return;
	}
	UNorvoTakeMetaData* MetaData = NewObject<UNorvoTakeMetaData>(GetTransientPackage());
	if (UMovieScene* MovieScene = LevelSequence->GetMovieScene())
	{
		for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
		{
			const ANorvoCameraBase* Camera = Cast<ANorvoCameraBase>(MovieScene->GetSpawnable(Index).GetObjectTemplate());
			const UNorvoLiveLinkComponentController* Controller = Camera ? Camera->FindComponentByClass<UNorvoLiveLinkComponentController>() : nullptr;
			if (!Controller)
			{
				continue;
			}
			// With several tracked cameras the last one's subject and device stay.
			const FName SubjectName = Controller->SubjectRepresentation.Subject.Name;
			const FString Subject = SubjectName.IsNone() ? FString() : SubjectName.ToString();
			MetaData->SetSubjectName(Subject);
			MetaData->SetKynmarDetails(INorvoVirtualProduction::Get().GetKynmarBySubjectName(Subject));
		}
		if (GEditor)
		{
			MetaData->UnrealMapName = GEditor->PlayWorld ? UGameplayStatics::GetCurrentLevelName(GEditor->PlayWorld, true) : FString();
			MetaData->UnrealProjectName = FPaths::GetProjectFilePath();
		}
		MetaData->SetRecorderDetails();
	}
	if (UNorvoCameraSettings* Settings = CameraSettings.Get())
	{
		const TSharedRef<FJsonObject> CameraData = MakeShared<FJsonObject>(*Settings->GetCameraData());
		FString Json;
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Json);
		FJsonSerializer::Serialize(CameraData, Writer);
		MetaData->SetCameraData(Json);
	}
	MetaData->SetExtraData(ExtraData);

	LevelSequence->RemoveMetaData<UNorvoTakeMetaData>();
	LevelSequence->CopyMetaData(MetaData);
}

bool FNorvoVirtualProductionEditorModule::WriteTakeMetaDataFile(UObject* Sequence)
{
	ULevelSequence* LevelSequence = Cast<ULevelSequence>(Sequence);
	UNorvoTakeMetaData* NorvoMetaData = LevelSequence ? LevelSequence->FindMetaData<UNorvoTakeMetaData>() : nullptr;
	UTakeMetaData* TakeMetaData = LevelSequence ? LevelSequence->FindMetaData<UTakeMetaData>() : nullptr;
	FString PackageFile;
	if (!NorvoMetaData || !TakeMetaData || !FPackageName::TryConvertLongPackageNameToFilename(LevelSequence->GetOutermost()->GetName(), PackageFile))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not write the take metadata file of %s: it is not a saved take with its metadata"), *GetPathNameSafe(Sequence));
		return false;
	}

	// One file per recorded camera, named after it, beside the take's package file (by its full path, as the writer
	// takes it).
	const FString Folder = FPaths::ConvertRelativePathToFull(FPaths::GetPath(PackageFile));
	UMovieScene* MovieScene = LevelSequence->GetMovieScene();
	const FString TakeFilesName = UNorvoRecorder::GetTakeFilesName(LevelSequence->GetName());
	TArray<FString> FileNames = MovieScene ? CameraFileNames(*MovieScene, TakeFilesName) : TArray<FString>();
	if (FileNames.Num() == 0)
	{
		FileNames.Add(TakeFilesName + TEXT(".txt"));
	}
	bool bWritten = false;
	for (const FString& FileName : FileNames)
	{
		const FString File = FPaths::Combine(Folder, FileName);
		if (UNorvoTakeMetaData::WriteMetadataToFile(NorvoMetaData, TakeMetaData, File))
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Log, TEXT("Take metadata written to %s"), *File);
			bWritten = true;
		}
		else
		{
			UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not write the take metadata file %s (it may exist already)"), *File);
		}
	}
	return bWritten;
}
