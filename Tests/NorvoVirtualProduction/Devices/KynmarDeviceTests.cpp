#include "CoreMinimal.h"
#include "EngineTestHelpers.h"
#include "INorvoVirtualProduction.h"
#include "NorvoKynmar.h"
#include "NorvoTestProject.h"
#include "NorvoTestSupport.h"
#include "NorvoKynmarSimulator/KynmarSimulator.h"
#include <gtest/gtest.h>

namespace
{
	/** One simulated Kynmar on a loopback address of its own, added to the editor as an operator adds it. */
	class KynmarDevice : public FNorvoEngineTest
	{
	protected:
		norvo::sim::KynmarSimulator Simulator;
		UNorvoKynmar* Kynmar = nullptr;

		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(FNorvoEngineTest::SetUp());
			const std::string Address = NorvoTest::BindOnRandomLoopbackAddress([this](const std::string& Candidate) { return Simulator.start(Candidate); });
			ASSERT_FALSE(Address.empty());
			FString Error;
			ASSERT_TRUE(INorvoVirtualProduction::Get().AddKynmar(Kynmar, UTF8_TO_TCHAR(Address.c_str()), Error)) << TCHAR_TO_UTF8(*Error);
		}

		/**
		 * Changes the device and waits until the maker's library, which reads the device on a thread of its own, has
		 * read the change: the library takes every field of one reading at once, so a new timecode offset read means
		 * the other fields of that reading are read too.
		 */
		void ChangeDevice(const TFunction<void(norvo::sim::KynmarState&)>& Change)
		{
			const int32 Marker = ++Changes;
			Simulator.modifyState([&](norvo::sim::KynmarState& State)
			{
				Change(State);
				State.tcOffset = Marker;
			});
			ASSERT_TRUE(NorvoTest::WaitUntil([this, Marker]() { return Kynmar->GetTcOffset() == Marker; }, 10000));
		}

		int32 Changes = 0;
	};
}

TEST_F(KynmarDevice, EachStatusShowsItsColourAndName)
{
	struct FCase
	{
		int DeviceStatus;
		ENorvoTrackingStatus Status;
		FLinearColor Colour;
		const TCHAR* Text;
	};
	const FCase Cases[] = {
		{2, ENorvoTrackingStatus::OpticalGood, FLinearColor::Green, TEXT("OpticalGood")},
		{13, ENorvoTrackingStatus::OpticalGoodLocked, FLinearColor::Green, TEXT("OpticalGoodLocked")},
		{1, ENorvoTrackingStatus::Initialising, FLinearColor::Yellow, TEXT("Initialising")},
		{3, ENorvoTrackingStatus::OpticalPoor, FLinearColor::Yellow, TEXT("OpticalPoor")},
		{4, ENorvoTrackingStatus::Inertial, FLinearColor::Yellow, TEXT("Inertial")},
		{5, ENorvoTrackingStatus::Recovering, FLinearColor::Yellow, TEXT("Recovering")},
		{12, ENorvoTrackingStatus::Simulated, FLinearColor::Blue, TEXT("Simulated")},
		{6, ENorvoTrackingStatus::Lost, FLinearColor::Red, TEXT("Lost")},
		{15, ENorvoTrackingStatus::Overheated, FLinearColor::Red, TEXT("Overheated")},
		// Values past the device's range read as not initialised.
		{20, ENorvoTrackingStatus::NotInitialised, FLinearColor::Red, TEXT("NotInitialised")},
		{-4, ENorvoTrackingStatus::NotInitialised, FLinearColor::Red, TEXT("NotInitialised")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.DeviceStatus);
		ASSERT_NO_FATAL_FAILURE(ChangeDevice([&Case](norvo::sim::KynmarState& State) { State.status = Case.DeviceStatus; }));
		EXPECT_EQ(Kynmar->GetStatus(), Case.Status);
		EXPECT_EQ(Kynmar->GetStatusColour(), Case.Colour);
		EXPECT_EQ(Kynmar->GetStatusString(), Case.Text);
	}

	// A wrapper without its device shows the first value, in red.
	UNorvoKynmar* NoDevice = NewObject<UNorvoKynmar>(GetTransientPackage());
	EXPECT_EQ(NoDevice->GetStatusColour(), FLinearColor::Red);
	EXPECT_EQ(NoDevice->GetStatusString(), TEXT("NotInitialised"));
}

TEST_F(KynmarDevice, ThreeRefreshesInARowWithoutCompletedUpdatesMarkTheDeviceForRemoval)
{
	struct FStep
	{
		const char* What;
		bool bRestServer;
		bool bUpdatesCompleted;
		int ExpectedUpdateRequests;
		bool bCanBeDestroyed;
	};
	const FStep Steps[] = {
		{"a device without its REST server is left alone", false, false, 0, false},
		{"nor is its silence counted", false, false, 0, false},
		{"nor is its silence counted", false, false, 0, false},
		{"first miss: asked to update", true, false, 1, false},
		{"second miss: asked to update", true, false, 2, false},
		{"third miss: marked, not asked", true, false, 2, true},
		{"completed updates reset the count, the mark stays", true, true, 3, true},
		{"the count starts again: first miss", true, false, 4, true},
		{"second miss", true, false, 5, true},
		{"third miss", true, false, 5, true},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		ASSERT_NO_FATAL_FAILURE(ChangeDevice([&Step](norvo::sim::KynmarState& State)
		{
			State.restServerEnabled = Step.bRestServer;
			State.updatesCompleted = Step.bUpdatesCompleted;
		}));
		Kynmar->Refresh();
		// The library sends requests in order and waits for a setting's answer: once it is answered, the device has
		// seen any update Refresh asked for.
		Kynmar->SetTcUdpChannel(Changes);
		EXPECT_EQ(Simulator.getState().updateRequests, Step.ExpectedUpdateRequests);
		EXPECT_EQ(Kynmar->CanBeDestroyed, Step.bCanBeDestroyed);
	}

	UNorvoKynmar* NoDevice = NewObject<UNorvoKynmar>(GetTransientPackage());
	NoDevice->Refresh();
	EXPECT_TRUE(NoDevice->CanBeDestroyed) << "a wrapper without its device is marked at once";
}

TEST_F(KynmarDevice, TheLensListIsSplitAtCommasWithoutEmptyEntries)
{
	struct FCase
	{
		std::vector<std::string> DeviceFiles;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{{"a", "", "b"}, {TEXT("a"), TEXT("b")}},
		{{"Zoom 18-55.lens"}, {TEXT("Zoom 18-55.lens")}},
		{{"", "Prime 35.lens", ""}, {TEXT("Prime 35.lens")}},
		{{}, {}},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_NO_FATAL_FAILURE(ChangeDevice([&Case](norvo::sim::KynmarState& State) { State.lensFiles = Case.DeviceFiles; }));
		EXPECT_EQ(Kynmar->GetAvailableLensFilenames(), Case.Expected) << Case.DeviceFiles.size() << " files";
	}
}
