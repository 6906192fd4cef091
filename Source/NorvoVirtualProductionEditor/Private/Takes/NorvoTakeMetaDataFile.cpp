#include "Takes/NorvoTakeMetaData.h"

#include "Dom/JsonObject.h"
#include "Misc/Paths.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoWholeFile.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TakeMetaData.h"

// The take metadata text file: one labelled line an item, Windows line ends. Its file name carries the subtake's
// camera and start timecode (<camera>_<slate>_<take>_<hh-mm-ss-ff>.<extension>), which are read back out of it.

namespace
{
	const TCHAR* const LineEnd = TEXT("\r\n");

	/** The text after the last Separator; empty when there is none. */
	FString AfterLast(const FString& Text, const TCHAR* Separator)
	{
		FString Left;
		FString Right;
		return Text.Split(Separator, &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd) ? Right : FString();
	}

	struct FFileNameFields
	{
		FString Camera;
		FString Timecode;
	};

	FFileNameFields ReadFileNameFields(const FString& Path)
	{
		FString FileName = AfterLast(Path, TEXT("\\"));
		if (FileName.IsEmpty())
		{
			FileName = AfterLast(Path, TEXT("/"));
		}
		FString BaseName;
		FString Extension;
		if (!FileName.Split(TEXT("."), &BaseName, &Extension))
		{
			BaseName.Reset();
		}
		FFileNameFields Fields;
		FString Prefix;
		if (BaseName.Split(TEXT("_"), &Prefix, &Fields.Timecode, ESearchCase::IgnoreCase, ESearchDir::FromEnd))
		{
			FString CameraAndSlate;
			FString Take;
			if (Prefix.Split(TEXT("_"), &CameraAndSlate, &Take, ESearchCase::IgnoreCase, ESearchDir::FromEnd))
			{
				FString Slate;
				if (!CameraAndSlate.Split(TEXT("_"), &Fields.Camera, &Slate))
				{
					Fields.Camera.Reset();
				}
			}
		}
		return Fields;
	}

	void AppendLine(FString& Text, const FString& Line)
	{
		Text += Line;
		Text += LineEnd;
	}

	void AppendCameraData(FString& Text, const FString& CameraData)
	{
		AppendLine(Text, TEXT("Camera Data:"));
		// The camera data is any caller's text (SetCameraData): nested too deep, the engine's reader would never return.
		TSharedPtr<FJsonObject> Object;
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(CameraData);
		if (!NorvoRemoteInput::IsJsonWithinDepth(CameraData) || !FJsonSerializer::Deserialize(Reader, Object) || !Object.IsValid())
		{
			return;
		}
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object->Values)
		{
			const TSharedPtr<FJsonObject>* Inner = nullptr;
			if (Field.Value.IsValid() && Field.Value->TryGetObject(Inner) && Inner && Inner->IsValid())
			{
				AppendLine(Text, FString::Printf(TEXT("    %s:"), *Field.Key));
				for (const TPair<FString, TSharedPtr<FJsonValue>>& InnerField : (*Inner)->Values)
				{
					AppendLine(Text, FString::Printf(TEXT("        %s: %s"), *InnerField.Key, InnerField.Value.IsValid() ? *InnerField.Value->AsString() : TEXT("")));
				}
			}
			else
			{
				AppendLine(Text, FString::Printf(TEXT("    %s: %s"), *Field.Key, Field.Value.IsValid() ? *Field.Value->AsString() : TEXT("")));
			}
		}
	}

	void AppendExtraData(FString& Text, const FString& ExtraDataCSV, const FString& Camera)
	{
		TArray<FString> Pieces;
		ExtraDataCSV.ParseIntoArray(Pieces, TEXT(","), true);
		for (const FString& Piece : Pieces)
		{
			FString PieceCamera;
			FString Data;
			if (!Piece.Split(TEXT("|"), &PieceCamera, &Data))
			{
				PieceCamera.Reset();
				Data.Reset();
			}
			const bool bThisCamera = PieceCamera.IsEmpty() || PieceCamera.Equals(Camera, ESearchCase::IgnoreCase);
			AppendLine(Text, bThisCamera ? Data : PieceCamera + TEXT(": ") + Data);
		}
	}
}

FString UNorvoTakeMetaData::BuildMetadataText(const UNorvoTakeMetaData& InNorvoMetadata, const UTakeMetaData& InMetadata, const FString& InFilename)
{
	const FFileNameFields Fields = ReadFileNameFields(InFilename);
	FString Text;
	AppendLine(Text, TEXT("Metadata Filename: ") + InFilename);
	AppendLine(Text, TEXT("Unreal Project: ") + InNorvoMetadata.UnrealProjectName);
	AppendLine(Text, TEXT("Unreal Map: ") + InNorvoMetadata.UnrealMapName);
	AppendLine(Text, TEXT("Timestamp: ") + InMetadata.GetTimestamp().ToString());
	AppendLine(Text, TEXT("Start Timecode: ") + Fields.Timecode.Replace(TEXT("-"), TEXT(":")));
	AppendLine(Text, TEXT("Frame Rate: ") + InMetadata.GetFrameRate().ToPrettyText().ToString());
	AppendLine(Text, TEXT("Slate: ") + InMetadata.GetSlate());
	AppendLine(Text, TEXT("Take: ") + FString::FromInt(InMetadata.GetTakeNumber()));
	AppendLine(Text, TEXT("Description: ") + InMetadata.GetDescription());
	AppendLine(Text, TEXT("LiveLink Subject Name: ") + InNorvoMetadata.SubjectName);
	AppendLine(Text, TEXT("Kynmar Hardware ID: ") + InNorvoMetadata.HardwareId);
	AppendLine(Text, TEXT("Kynmar Lens Filename: ") + InNorvoMetadata.LensFilename);
	AppendLine(Text, TEXT("Kynmar Timecode Offset: ") + InNorvoMetadata.TCOffset);
	AppendLine(Text, TEXT("Translation Offset cm: V(") + InNorvoMetadata.TranslationOffset + TEXT(")"));
	AppendLine(Text, TEXT("Rotation Offset: R(") + InNorvoMetadata.RotationOffset + TEXT(")"));
	for (int32 Index = 0; Index < InNorvoMetadata.RecorderFilenames.Num(); ++Index)
	{
		AppendLine(Text, FString::Printf(TEXT("Recorder %d Filename: %s"), Index + 1, *InNorvoMetadata.RecorderFilenames[Index]));
	}
	if (!InNorvoMetadata.CameraData.IsEmpty())
	{
		AppendCameraData(Text, InNorvoMetadata.CameraData);
	}
	if (!InNorvoMetadata.ExtraDataCSV.IsEmpty())
	{
		AppendExtraData(Text, InNorvoMetadata.ExtraDataCSV, Fields.Camera);
	}
	return Text;
}

bool UNorvoTakeMetaData::WriteMetadataToFile(UNorvoTakeMetaData* InNorvoMetadata, UTakeMetaData* InMetadata, FString InFilename)
{
	// An existing file is never overwritten.
	if (FPaths::FileExists(InFilename) || !InNorvoMetadata || !InMetadata)
	{
		return false;
	}
	// Whole or not at all: a reader of the take never finds half its metadata.
	if (!NorvoWholeFile::SaveString(BuildMetadataText(*InNorvoMetadata, *InMetadata, InFilename), InFilename, false))
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not save file to %s. Check this location exists."), *InFilename);
		return false;
	}
	return true;
}
