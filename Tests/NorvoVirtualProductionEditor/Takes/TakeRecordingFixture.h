#pragma once

// An editor on the example project, ready to record takes through the plugin's recorder: the fixture of the take tests.

#include "CoreMinimal.h"
#include "../ThirdParty/Norvo/NorvoTestSupport.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Cameras/NorvoCameraAR.h"
#include "Editor.h"
#include "Channels/MovieSceneFloatChannel.h"
#include "EngineTestHelpers.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "NorvoFunctionLibrary.h"
#include "NorvoHeadlessFunctionLibrary.h"
#include "NorvoMultiCameraManager.h"
#include "NorvoRecorder.h"
#include "Takes/NorvoTakeMetaData.h"
#include "NorvoTestProject.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"
#include "NorvoVirtualProductionEditorModule.h"
#include "NorvoVirtualProductionSettings.h"
#include "Recorder/TakeRecorder.h"
#include "Recorder/TakeRecorderBlueprintLibrary.h"
#include "Recorder/TakeRecorderPanel.h"
#include "ScopedFileSizeLimit.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "TakeMetaData.h"
#include "TakeRecorderActorSource.h"
#include "TakeRecorderSources.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace NorvoTakeRecordingTest
{
	/** A disk recorder that accepts every command and keeps what it was told, answering on a thread of its own. */
	class FAcceptingDiskRecorder
	{
	public:
		FAcceptingDiskRecorder()
		{
			Address = NorvoTest::BindOnRandomLoopbackAddress([this](const std::string& Candidate) { return Peer.Listen(Candidate, norvo::Video::RecorderManager::RecorderPort); });
		}

		~FAcceptingDiskRecorder()
		{
			bStop = true;
			if (Answering.joinable())
			{
				Answering.join();
			}
		}

		/** Waits for the library's connection, then answers every command until the recorder goes. */
		bool AcceptAndAnswer()
		{
			if (!Peer.Accept(3000))
			{
				return false;
			}
			Answering = std::thread([this]()
			{
				while (!bStop)
				{
					const std::string Line = Peer.ReadLine(50);
					if (Line == "<closed>")
					{
						return;
					}
					if (Line != "<timed out>")
					{
						{
							std::lock_guard<std::mutex> Lock(Mutex);
							Commands.push_back(Line);
						}
						Peer.SendLine(bRefuse ? "105 disk full" : "200 ok");
					}
				}
			});
			return true;
		}

		std::vector<std::string> GetCommands()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Commands;
		}

		std::string Address;
		/** Refuse every command from now on, as a recorder with a full disk does. */
		std::atomic<bool> bRefuse{false};

	private:
		NorvoTest::FLinePeer Peer;
		std::thread Answering;
		std::atomic<bool> bStop{false};
		std::mutex Mutex;
		std::vector<std::string> Commands;
	};

	inline std::string RecordingIni(const std::string& RecorderAddress)
	{
		return std::string(GNorvoQuietMultiEngine) + "bHasRecorder=True\n+RecorderIps=" + RecorderAddress + "\nTakeTimecodeOffset=0\n";
	}

	inline FString Today()
	{
		return UNorvoRecorder::SafeDate();
	}

	inline FString ReadText(const FString& File)
	{
		FString Text;
		return FFileHelper::LoadFileToString(Text, *File) ? Text : FString(TEXT("<missing>"));
	}

	/** An editor on the example project with one disk recorder and an AR camera on its stage, ready to record. */
	class FTakeRecordingFixture : public ::testing::Test
	{
	protected:
		FAcceptingDiskRecorder DiskRecorder;
		FNorvoTestProject Project{RecordingIni(DiskRecorder.Address)};
		FLogCapture Log;
		FScopedTestEngine Engine{Project.MakeOptions()};
		ANorvoCameraAR* Camera = nullptr;

		void SetUp() override
		{
			ASSERT_FALSE(DiskRecorder.Address.empty());
			ASSERT_TRUE(Engine.IsRunning());
			Engine.StepFrames(1);
			ASSERT_TRUE(DiskRecorder.AcceptAndAnswer());
			Camera = Engine.GetEditorWorld()->SpawnActor<ANorvoCameraAR>(FVector::ZeroVector, FRotator::ZeroRotator);
			ASSERT_NE(Camera, nullptr);
			Camera->SetActorLabel(TEXT("Cam A"));
			UNorvoMultiCameraManager::Get()->ReloadCameras();
			Editor().ResetTakeRecorder();
		}

		void TearDown() override
		{
			// The maker's library stays loaded in this process, with the recorder the engine connected: the next
			// test's engine starts without it, as a new process would.
			norvo::Video::RecorderManager::instance()->disconnectAll();
		}

		static FNorvoVirtualProductionEditorModule& Editor()
		{
			return FModuleManager::GetModuleChecked<FNorvoVirtualProductionEditorModule>("NorvoVirtualProductionEditor");
		}

		FString ContentDir() const { return FPaths::Combine(Engine.GetProjectDir(), TEXT("Content")); }

		/** Starts a take and steps until the Take Recorder records. */
		bool StartTake()
		{
			return UNorvoFunctionLibrary::StartNorvoRecorder() && Engine.StepFramesUntil([]() { UTakeRecorder* Recorder = UTakeRecorder::GetActiveRecorder(); return Recorder && Recorder->GetState() == ETakeRecorderState::Started; }, 10);
		}
	};

	inline FMovieSceneFloatChannel* LocationX(UMovieScene* MovieScene, const FGuid& Binding)
	{
		UMovieScene3DTransformTrack* Track = MovieScene->FindTrack<UMovieScene3DTransformTrack>(Binding);
		UMovieScene3DTransformSection* Section = Track && Track->GetAllSections().Num() == 1 ? Cast<UMovieScene3DTransformSection>(Track->GetAllSections()[0]) : nullptr;
		return Section ? Section->GetChannelProxy().GetChannel<FMovieSceneFloatChannel>(0) : nullptr;
	}
}
