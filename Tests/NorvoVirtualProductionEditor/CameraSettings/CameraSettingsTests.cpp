#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "EngineTestHelpers.h"
#include "LogCapture.h"
#include "CameraSettings/NorvoCameraSettings.h"
#include "CameraSettings/NorvoCameraSettingsInterface.h"
#include "NorvoTestProject.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
	TArray<FString> GCameraEventsHeard;

	template <typename ValueType>
	void Hear(UObject* Context, void* Parms, const TCHAR* Event, const FString& Text)
	{
		GCameraEventsHeard.Add(FString::Printf(TEXT("%s %s"), Event, *Text));
	}

	void HeardRecording(UObject* Context, void* Parms) { Hear<bool>(Context, Parms, TEXT("IsRecording"), *static_cast<bool*>(Parms) ? TEXT("true") : TEXT("false")); }
	void HeardAperture(UObject* Context, void* Parms) { Hear<int32>(Context, Parms, TEXT("Aperture"), FString::FromInt(*static_cast<int32*>(Parms))); }
	void HeardCameraId(UObject* Context, void* Parms) { Hear<int32>(Context, Parms, TEXT("CameraId"), FString::FromInt(*static_cast<int32*>(Parms))); }
	void HeardProjectRate(UObject* Context, void* Parms)
	{
		const FNorvoCameraSettingsProjectFrameRate& Rate = *static_cast<FNorvoCameraSettingsProjectFrameRate*>(Parms);
		Hear<int32>(Context, Parms, TEXT("ProjectRate"), FString::Printf(TEXT("%.2f %s"), Rate.FrameRate, Rate.IsProgressive ? TEXT("p") : TEXT("i")));
	}
	void HeardMediaStatus(UObject* Context, void* Parms)
	{
		const FNorvoCameraSettingsMediaStatus& Status = *static_cast<FNorvoCameraSettingsMediaStatus*>(Parms);
		Hear<int32>(Context, Parms, TEXT("MediaStatus"), FString::Printf(TEXT("%d %s %d %d %d"), (int32)Status.MediumType, *Status.ModelName, Status.WriteProtection ? 1 : 0, Status.FreeCapacityPercent, Status.ClipCount));
	}

	/** A listener as a Blueprint implementing the camera settings interface and some of its events makes it. */
	UClass* MakeCameraListenerClass()
	{
		UBlueprint* Blueprint = NewObject<UBlueprint>(GetTransientPackage(), TEXT("BP_CameraListener"));
		Blueprint->ParentClass = UObject::StaticClass();
		UBlueprintGeneratedClass* Class = UBlueprintGeneratedClass::CreateFromBlueprint(Blueprint, UObject::StaticClass());
		FImplementedInterface Interface;
		Interface.Class = UNorvoCameraSettingsInterface::StaticClass();
		Interface.bImplementedByK2 = true;
		Class->AddInterface(Interface);
		const EFunctionFlags Event = (EFunctionFlags)(FUNC_Event | FUNC_BlueprintEvent);
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("IsRecordingChanged"), Event, &HeardRecording, (int32)sizeof(bool), (int32)alignof(bool)});
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("LensApertureChanged"), Event, &HeardAperture, (int32)sizeof(int32), (int32)alignof(int32)});
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("CameraIdChanged"), Event, &HeardCameraId, (int32)sizeof(int32), (int32)alignof(int32)});
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("ProjectFrameRateChanged"), Event, &HeardProjectRate, (int32)sizeof(FNorvoCameraSettingsProjectFrameRate), (int32)alignof(FNorvoCameraSettingsProjectFrameRate)});
		AddNativeFunction(Class, FNativeFunctionParams{TEXT("MediaStatusChanged"), Event, &HeardMediaStatus, (int32)sizeof(FNorvoCameraSettingsMediaStatus), (int32)alignof(FNorvoCameraSettingsMediaStatus)});
		return Class;
	}

	class CameraSettings : public FNorvoEngineTest
	{
	protected:
		void SetUp() override
		{
			FNorvoEngineTest::SetUp();
			GCameraEventsHeard.Reset();
		}

		/** Reports the properties from a thread of its own, as the maker's library does, then runs the game thread's share. */
		void Report(const UNorvoCameraSettings::FPropertyHandler& Handler, const TArray<TPair<const char*, const char*>>& Properties)
		{
			std::thread Library([&]()
			{
				for (const TPair<const char*, const char*>& Property : Properties)
				{
					Handler(Property.Key, Property.Value);
				}
			});
			Library.join();
			Engine.PumpGameThread();
		}

		FLogCapture Log;
	};
}

TEST_F(CameraSettings, EachKnownPropertyReachesEveryListenerAsItsTypedEventOnTheGameThread)
{
	UNorvoCameraSettings* Settings = NewObject<UNorvoCameraSettings>(GetTransientPackage());
	const UNorvoCameraSettings::FPropertyHandler Handler = Settings->Init(FString(), TEXT("Model"), TEXT("1.0"));

	// Nobody listens: the property is dropped, the camera data included.
	Report(Handler, {{"isRecording", "TRUE"}});
	EXPECT_FALSE(Settings->GetCameraData()->HasField(TEXT("isRecording")));

	UObject* First = NewObject<UObject>(GetTransientPackage(), MakeCameraListenerClass(), TEXT("First"));
	UObject* Second = NewObject<UObject>(GetTransientPackage(), First->GetClass(), TEXT("Second"));
	ASSERT_TRUE(Settings->AddDelegate(First));
	EXPECT_FALSE(Settings->AddDelegate(First)) << "once";
	EXPECT_FALSE(Settings->AddDelegate(NewObject<UObject>(GetTransientPackage()))) << "not a listener";
	ASSERT_TRUE(Settings->AddDelegate(Second));

	Report(Handler, {
		{"isRecording", "TRUE"},
		{"isRecording", "1"},
		{"lensIris", "-2"},
		{"CAMERAID", " 7x"},
		{"projectRate", "23.98p"},
		{"projectRate", "50i"},
		{"projectRate", ""},
		{"mediaStatus", "{\"mediumType\": 3, \"modelName\": \"X\", \"writeProtection\": 1, \"freeCapacity\": 42}"},
		{"mediaStatus", "not json"},
		{"whiteBalanceMode", "auto"},
	});
	const TArray<FString> Expected = {
		TEXT("IsRecording true"), TEXT("IsRecording true"),
		TEXT("IsRecording false"), TEXT("IsRecording false"),
		TEXT("Aperture -2"), TEXT("Aperture -2"),
		TEXT("CameraId 7"), TEXT("CameraId 7"),
		TEXT("ProjectRate 23.98 p"), TEXT("ProjectRate 23.98 p"),
		TEXT("ProjectRate 50.00 i"), TEXT("ProjectRate 50.00 i"),
		TEXT("ProjectRate 0.00 i"), TEXT("ProjectRate 0.00 i"),
		TEXT("MediaStatus 3 X 1 42 0"), TEXT("MediaStatus 3 X 1 42 0"),
		TEXT("MediaStatus 0  0 0 0"), TEXT("MediaStatus 0  0 0 0"),
	};
	EXPECT_EQ(GCameraEventsHeard, Expected);
	EXPECT_TRUE(Log.Contains(TEXT("Could not parse Media Status"), TEXT("LogNorvoVirtualProductionEditor"), ELogVerbosity::Error));

	// The latest value of every key, a key without an event too; a medium that is no JSON reads as null.
	EXPECT_EQ(Settings->GetCameraData()->GetStringField(TEXT("whiteBalanceMode")), TEXT("auto"));
	EXPECT_EQ(Settings->GetCameraData()->GetStringField(TEXT("isRecording")), TEXT("1"));
	const TSharedPtr<FJsonValue> Medium = Settings->GetCameraData()->TryGetField(TEXT("mediaStatus"));
	ASSERT_TRUE(Medium.IsValid());
	EXPECT_TRUE(Medium->IsNull());

	EXPECT_TRUE(Settings->RemoveDelegate(First));
	EXPECT_FALSE(Settings->RemoveDelegate(First));
	GCameraEventsHeard.Reset();
	Report(Handler, {{"lensIris", "1000"}});
	EXPECT_EQ(GCameraEventsHeard, TArray<FString>({TEXT("Aperture 1000")}));
}

TEST_F(CameraSettings, AMediumNumberNoWholeNumberHoldsReadsAsAbsent)
{
	UNorvoCameraSettings* Settings = NewObject<UNorvoCameraSettings>(GetTransientPackage());
	const UNorvoCameraSettings::FPropertyHandler Handler = Settings->Init(FString(), TEXT("Model"), TEXT("1.0"));
	ASSERT_TRUE(Settings->AddDelegate(NewObject<UObject>(GetTransientPackage(), MakeCameraListenerClass(), TEXT("Listener"))));

	// The camera's numbers were cast as they came: 1e300 is undefined as an int32 (and read as its lowest value here).
	Report(Handler, {{"mediaStatus", "{\"mediumType\": 3, \"freeCapacity\": 1e300, \"clipCount\": -1e300, \"writeProtection\": 2147483648}"},
		{"mediaStatus", "{\"freeCapacity\": 2147483647, \"clipCount\": -2147483648}"}});
	EXPECT_EQ(GCameraEventsHeard, TArray<FString>({TEXT("MediaStatus 3  0 0 0"), TEXT("MediaStatus 0  0 2147483647 -2147483648")}));
}
