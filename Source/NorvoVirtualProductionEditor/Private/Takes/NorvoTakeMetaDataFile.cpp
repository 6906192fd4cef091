#include "Takes/NorvoTakeMetaData.h"

#include "Dom/JsonObject.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "NorvoCallerFiles.h"
#include "NorvoCallerPaths.h"
#include "NorvoRemoteInput.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoWholeFile.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TakeMetaData.h"

// The take metadata text file: one labelled line an item, Windows line ends. Its file name carries the subtake's
// camera and start timecode (<camera>_<slate>_<take>_<hh-mm-ss-ff>.<extension>, with "_<n>" after the timecode when a
// take of that name was saved already), which are read back out of it.

namespace
{
	const TCHAR* const LineEnd = TEXT("\r\n");

	bool IsDigits(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!FChar::IsDigit(Text[Index]))
			{
				return false;
			}
		}
		return !Text.IsEmpty();
	}

	/** Whether Text is a timecode as take names carry it: four fields of digits joined by "-". */
	bool IsTimecodeField(const FString& Text)
	{
		TArray<FString> Fields;
		Text.ParseIntoArray(Fields, TEXT("-"), false);
		return Fields.Num() == 4 && Fields.FindByPredicate([](const FString& Field) { return !IsDigits(Field); }) == nullptr;
	}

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
		// A take saved under a taken name carries "_<n>" after its timecode: the number is no part of the timecode.
		FString Named;
		FString Suffix;
		if (BaseName.Split(TEXT("_"), &Named, &Suffix, ESearchCase::IgnoreCase, ESearchDir::FromEnd) && IsDigits(Suffix) && IsTimecodeField(AfterLast(Named, TEXT("_"))))
		{
			BaseName = Named;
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

	bool IsLineBreak(TCHAR Char)
	{
		return Char == TEXT('\r') || Char == TEXT('\n') || Char == TEXT('\v') || Char == TEXT('\f') || Char == 0x85 || Char == 0x2028 || Char == 0x2029;
	}

	/** Appends Line as one line of the file: a value's line break (any caller's text) becomes a blank, never a new line. */
	void AppendLine(FString& Text, const FString& Line)
	{
		for (int32 Index = 0; Index < Line.Len(); ++Index)
		{
			Text.AppendChar(IsLineBreak(Line[Index]) ? TEXT(' ') : Line[Index]);
		}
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

	/**
	 * Reads the caller's path once, as the engine reads it: a full path anywhere the user may write, or a relative one
	 * (a bare file name too) taken from the engine's base folder, as the engine takes every relative path.
	 */
	bool ResolveMetadataFilePath(const FString& InFilename, FString& OutPath, FString& OutRefusal)
	{
		if (!NorvoCallerPaths::Resolve(InFilename, FPlatformProcess::BaseDir(), NorvoCallerPaths::EPathUse::FileAnywhere, OutPath, OutRefusal))
		{
			return false;
		}
		// Only a text file of its own: never a config file, a package or another file the engine reads; and one with a
		// name, which a mere ".txt" (a hidden file, for most readers of a path, without an extension) is not.
		if (!FPaths::GetExtension(OutPath, true).Equals(TEXT(".txt"), ESearchCase::IgnoreCase) || FPaths::GetBaseFilename(OutPath).IsEmpty())
		{
			OutRefusal = TEXT("a take metadata file is a text file (.txt) with a name");
			return false;
		}
		return NorvoCallerPaths::MayMakeFoldersFor(OutPath, OutRefusal);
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
	// The path is read once: the file looked for, checked and written is the one the engine's file layer takes it for.
	FString Target;
	FString Refusal;
	const bool bWritable = ResolveMetadataFilePath(InFilename, Target, Refusal);
	// An existing file is never overwritten; neither that nor a missing record is worth a word.
	if ((bWritable && FPaths::FileExists(Target)) || !InNorvoMetadata || !InMetadata)
	{
		return false;
	}
	if (!bWritable)
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("The take metadata is not written to %s: %s."), *NorvoRemoteInput::ForLog(InFilename, 256), *Refusal);
		return false;
	}
	// Whole or not at all: a reader of the take never finds half its metadata, and a failed write leaves no folder.
	// The folders it makes are walked as they are made, so none swapped for a link takes the file elsewhere, and the
	// file takes its name only where nothing (a file, a link) has it.
	const FString Folder = NorvoWholeFile::FindMissingFolders(Target).Existing;
	FString Reason;
	switch (NorvoCallerFiles::SaveString(BuildMetadataText(*InNorvoMetadata, *InMetadata, InFilename), Folder, Target, false, Reason))
	{
	case NorvoCallerFiles::EWriteResult::Written:
		return true;
	case NorvoCallerFiles::EWriteResult::NameTaken:
		return false;
	case NorvoCallerFiles::EWriteResult::Refused:
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("The take metadata is not written to %s: %s."), *NorvoRemoteInput::ForLog(InFilename, 256), *Reason);
		return false;
	default:
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Could not save file to %s. Check this location exists."), *NorvoRemoteInput::ForLog(InFilename, 1024));
		return false;
	}
}
