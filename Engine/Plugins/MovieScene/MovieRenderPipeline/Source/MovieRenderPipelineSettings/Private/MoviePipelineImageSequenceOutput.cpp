/*
 * Turns each merged frame into one image file. The folder and file name come from the master
 * configuration's output setting, or that class's defaults when there is none, with format tags
 * resolved by the pipeline for this frame. The pixels are encoded by the image-wrapper module in
 * the subclass's format and written to disk. The file is then added to the pipeline's output
 * metadata. Any failure logs a reason and returns false.
 */
#include "MoviePipelineImageSequenceOutput.h"

#include "HAL/FileManager.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "MoviePipeline.h"
#include "MoviePipelineMasterConfig.h"
#include "MoviePipelineOutputSetting.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieRenderPipelineIO, Log, All);

bool UMoviePipelineImageSequenceOutputBase::OnReceiveImageDataImpl(FMoviePipelineMergerOutputFrame* InMergedOutputFrame)
{
	UMoviePipeline* Pipeline = GetPipeline();
	// Without a pipeline there is nothing to resolve the format tags or to record the metadata
	// into.
	if (!Pipeline || !InMergedOutputFrame)
	{
		return false;
	}
	const UMoviePipelineMasterConfig* Config = Pipeline->GetPipelineMasterConfig();
	const UMoviePipelineOutputSetting* OutputSetting = Config ? Config->FindSetting<UMoviePipelineOutputSetting>() : nullptr;
	if (!OutputSetting)
	{
		OutputSetting = GetDefault<UMoviePipelineOutputSetting>();
	}

	TMap<FString, FString> Overrides;
	// {ext} is set to this output's extension, so FileNameFormat plus ".{ext}" ends in ".png" for
	// the PNG subclass.
	Overrides.Add(TEXT("ext"), OutputExtension);
	FMoviePipelineFormatArgs FormatArgs;
	FString Directory;
	Pipeline->ResolveFilenameFormatArguments(OutputSetting->OutputDirectory.Path, Overrides, Directory, FormatArgs, &InMergedOutputFrame->FrameOutputState);
	FString FileName;
	Pipeline->ResolveFilenameFormatArguments(OutputSetting->FileNameFormat + TEXT(".{ext}"), Overrides, FileName, FormatArgs, &InMergedOutputFrame->FrameOutputState);
	const FString FilePath = FPaths::ConvertRelativePathToFull(FPaths::Combine(Directory, FileName));

	// With overwriting off, an existing file fails the frame instead of being replaced, and this
	// check comes before any encoding work.
	if (!OutputSetting->bOverrideExistingOutput && FPaths::FileExists(FilePath))
	{
		UE_LOG(LogMovieRenderPipelineIO, Error, TEXT("%s exists and the output setting keeps existing files."), *FilePath);
		return false;
	}
	IImageWrapperModule& ImageWrapperModule = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> ImageWrapper = ImageWrapperModule.CreateImageWrapper(OutputFormat);
	const FIntPoint Size = InMergedOutputFrame->Resolution;
	// The byte count is widened to int64 before it is multiplied. SetRaw reads the buffer as 8-bit
	// BGRA at Resolution, so Pixels should hold X*Y colors. For example, 1920x1080 is 2,073,600
	// FColors of 4 bytes each.
	if (!ImageWrapper.IsValid() || !ImageWrapper->SetRaw(InMergedOutputFrame->Pixels.GetData(), (int64)InMergedOutputFrame->Pixels.Num() * sizeof(FColor), Size.X, Size.Y, ERGBFormat::BGRA, 8))
	{
		UE_LOG(LogMovieRenderPipelineIO, Error, TEXT("Frame %d could not be encoded as %s."), InMergedOutputFrame->FrameOutputState.SourceFrameNumber, *OutputExtension);
		return false;
	}
	const TArray64<uint8> Compressed = ImageWrapper->GetCompressed();
	// The folder tree is created as needed, since a resolved tag such as {sequence_name} may name
	// a folder that does not exist yet.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(FilePath), true);
	// An empty encoded result is treated as a failed write.
	if (Compressed.Num() == 0 || !FFileHelper::SaveArrayToFile(Compressed, *FilePath))
	{
		UE_LOG(LogMovieRenderPipelineIO, Error, TEXT("Could not write %s."), *FilePath);
		return false;
	}
	// The metadata names the file relative to the output folder, as the folder's text holds it resolved.
	FString RelativeName = FilePath;
	const FString FullDirectory = FPaths::ConvertRelativePathToFull(Directory);
	// A trailing slash is added so the folder is treated as a directory. For example, folder
	// C:/Out and file C:/Out/A/f.png give A/f.png. If the relative path cannot be made, the
	// resolved file name is used.
	if (!FPaths::MakePathRelativeTo(RelativeName, *(FullDirectory.EndsWith(TEXT("/")) ? FullDirectory : FullDirectory + TEXT("/"))))
	{
		RelativeName = FileName;
	}
	// The clip's name is the resolved file name without its extension.
	Pipeline->AddFrameToOutputMetadata(FPaths::GetBaseFilename(FileName), RelativeName, InMergedOutputFrame->FrameOutputState, OutputExtension, true);
	return true;
}
