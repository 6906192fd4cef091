#include "NorvoVirtualProductionEditorModule.h"

#include "Cameras/NorvoCameraBase.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "INorvoVirtualProduction.h"
#include "LevelSequence.h"
#include "Misc/App.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoCameraInterface.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "NorvoLiveLinkComponentController.h"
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

	/** The display rate's text for its console variable, and the rate that text gives as an exact fraction. */
	struct FDisplayRate
	{
		/** "29.97fps", "25fps", or "2997/100" for a fractional rate. */
		FString Text;
		/** An NTSC rate, whose text is rounded to two decimals. */
		bool bNtsc = false;
		int64 Numerator = 0;
		int64 Denominator = 1;
	};

	FDisplayRate DisplayRateOf(const FFrameRate& Rate)
	{
		FDisplayRate Display;
		if (Rate.Denominator == 1001)
		{
			Display.Text = FString::Printf(TEXT("%.02ffps"), Rate.Numerator * 0.000999000999000999);
			Display.Numerator = (int64)FMath::RoundToDouble(FCString::Atod(*Display.Text.LeftChop(3)) * 100.0);
			Display.Denominator = 100;
			Display.bNtsc = true;
		}
		else if (Rate.Numerator % Rate.Denominator == 0)
		{
			Display.Numerator = Rate.Numerator / Rate.Denominator;
			Display.Text = FString::Printf(TEXT("%lldfps"), Display.Numerator);
		}
		else
		{
			// A fractional rate such as 2997/100 is given exactly, never rounded down to a whole number.
			Display.Numerator = Rate.Numerator;
			Display.Denominator = Rate.Denominator;
			Display.Text = FString::Printf(TEXT("%d/%d"), Rate.Numerator, Rate.Denominator);
		}
		return Display;
	}

	/** Whether TicksPerFrame ticks a frame of Display number every tick up to SecondsToNumber in an int32. */
	bool NumbersTheDay(const FDisplayRate& Display, int64 TicksPerFrame)
	{
		return SecondsToNumber * Display.Numerator * TicksPerFrame <= (int64)MAX_int32 * Display.Denominator;
	}

	/**
	 * The tick resolution's text: a thousand ticks a frame where that numbers the day, otherwise the most ticks a frame
	 * that do and give a whole number of ticks a second (29.97 takes 800: 23976 ticks a second).
	 */
	FString TickResolutionText(const FDisplayRate& Display)
	{
		if (NumbersTheDay(Display, PreferredTicksPerFrame))
		{
			if (Display.bNtsc)
			{
				// The NTSC rates' ticks as their display text reads in single precision: 23.98 gives 23980.
				const float Shown = FCString::Atof(*Display.Text.LeftChop(3));
				return FString::Printf(TEXT("%dfps"), (int32)(Shown * 1000.0f));
			}
			const int64 Ticks = Display.Numerator * PreferredTicksPerFrame;
			return Ticks % Display.Denominator == 0 ? FString::Printf(TEXT("%lldfps"), Ticks / Display.Denominator) : FString::Printf(TEXT("%lld/%lld"), Ticks, Display.Denominator);
		}
		int64 Fitting = 0;
		for (int64 TicksPerFrame = PreferredTicksPerFrame - 1; TicksPerFrame > 0; --TicksPerFrame)
		{
			if (!NumbersTheDay(Display, TicksPerFrame))
			{
				continue;
			}
			Fitting = Fitting > 0 ? Fitting : TicksPerFrame;
			if (Display.Numerator * TicksPerFrame % Display.Denominator == 0)
			{
				return FString::Printf(TEXT("%lldfps"), Display.Numerator * TicksPerFrame / Display.Denominator);
			}
		}
		// No whole number of ticks a second numbers the day (a rate whose fraction has a large denominator): the most
		// ticks a frame that do, as a fraction.
		return FString::Printf(TEXT("%lld/%lld"), Display.Numerator * FMath::Max<int64>(Fitting, 1), Display.Denominator);
	}

	void SetConsoleVariable(const TCHAR* Name, const FString& Value)
	{
		if (GEngine)
		{
			GEngine->Exec(nullptr, *FString::Printf(TEXT("%s \"%s\""), Name, *Value), *GLog);
		}
	}

	/** The name a recorded camera gives its metadata file: one word, as the file's readers split the name at "_". */
	FString CameraFileWord(const FString& SpawnableName)
	{
		return FPaths::MakeValidFileName(SpawnableName, TEXT('-')).Replace(TEXT("_"), TEXT("-"));
	}
}

void FNorvoVirtualProductionEditorModule::InitLevelSequenceFrameRate()
{
	const FFrameRate Rate = FApp::GetTimecodeFrameRate();
	if (Rate.Denominator <= 0 || Rate.Numerator <= 0)
	{
		return;
	}
	const FDisplayRate Display = DisplayRateOf(Rate);
	SetConsoleVariable(TEXT("LevelSequence.DefaultDisplayRate"), Display.Text);
	SetConsoleVariable(TEXT("LevelSequence.DefaultTickResolution"), TickResolutionText(Display));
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
	TArray<FString> FileNames;
	if (UMovieScene* MovieScene = LevelSequence->GetMovieScene())
	{
		for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
		{
			const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(Index);
			const UObject* Template = Spawnable.GetObjectTemplate();
			if (Template && Template->GetClass()->ImplementsInterface(UNorvoCameraInterface::StaticClass()))
			{
				FileNames.AddUnique(CameraFileWord(Spawnable.GetName()) + TEXT("_") + LevelSequence->GetName() + TEXT(".txt"));
			}
		}
	}
	if (FileNames.Num() == 0)
	{
		FileNames.Add(LevelSequence->GetName() + TEXT(".txt"));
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
