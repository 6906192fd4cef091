#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandInCaptureCardDescription.h"
#include "StandInCaptureCardPattern.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>

namespace
{
	TArray<uint8> Bytes(const FString& Text)
	{
		FTCHARToUTF8 Utf8(*Text);
		TArray<uint8> Result;
		Result.Append((const uint8*)Utf8.Get(), Utf8.Length());
		return Result;
	}

	FString CardJson(const FString& CardBody)
	{
		return FString::Printf(TEXT("{\"Cards\": [%s]}"), *CardBody);
	}

	/** A valid card with one field set to a value, to see each field's checks alone. */
	FString CardWith(const FString& Fields)
	{
		return CardJson(FString::Printf(TEXT("{\"Vendor\": \"Blackmagic\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [\"1080p25\"]%s%s}"), Fields.IsEmpty() ? TEXT("") : TEXT(", "), *Fields));
	}

	FString DescriptionFile(const FString& Name)
	{
		return FPaths::Combine(TEXT(CAPTURE_CARD_DESCRIPTIONS_DIR), Name + TEXT(".json"));
	}

	bool SupportsMode(const FStandInCaptureCard& Card, const TCHAR* ModeName)
	{
		return Card.Modes.ContainsByPredicate([ModeName](const FMediaIOMode& Mode) { return Mode.GetModeName().ToString() == ModeName; });
	}
}

TEST(CaptureCardDescription, RefusesEveryMalformedDescriptionNamingTheField)
{
	struct FCase
	{
		FString Json;
		const TCHAR* ExpectedError;
	};
	FString Deep;
	for (int32 Level = 0; Level < 5000; ++Level)
	{
		Deep += TEXT("[");
	}
	const FCase Cases[] = {
		{TEXT("not json"), TEXT("not a JSON object")},
		{TEXT("[1, 2]"), TEXT("not a JSON object")},
		{TEXT("{\"Cards\": [] "), TEXT("not a JSON object")},
		{TEXT("{}"), TEXT("Cards: must be a list")},
		{TEXT("{\"Cards\": {}}"), TEXT("Cards: must be a list")},
		{TEXT("{\"Cards\": [], \"Extra\": 1}"), TEXT("unknown field \"Extra\"")},
		{CardJson(TEXT("42")), TEXT("Cards[0]: must be an object")},
		{CardJson(TEXT("{\"Vendor\": \"Other\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [\"1080p25\"]}")), TEXT("Cards[0].Vendor: must be \"AJA\" or \"Blackmagic\"")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Modes\": [\"1080p25\"]}")), TEXT("Cards[0].Connectors: must list 1 to 16 connectors")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [], \"Modes\": [\"1080p25\"]}")), TEXT("Cards[0].Connectors: must list 1 to 16")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 0}], \"Modes\": [\"1080p25\"]}")), TEXT("Cards[0].Connectors[0].Port: must be a whole number from 1 to 16")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1.5}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[0].Port: must be a whole number from 1 to 16")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": \"1\"}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[0].Port: must be a whole number")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1e300}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[0].Port: must be a whole number from 1 to 16")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Input\": true}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[0].Port: is missing")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 2}, {\"Port\": 2}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[1].Port: port 2 is listed twice")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1, \"Input\": false, \"Output\": false}], \"Modes\": [\"1080p25\"]}")), TEXT("an input, an output or both")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1, \"Prot\": 2}], \"Modes\": [\"1080p25\"]}")), TEXT("Cards[0].Connectors[0]: unknown field \"Prot\"")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1, \"Signal\": \"yes\"}], \"Modes\": [\"1080p25\"]}")), TEXT("Connectors[0].Signal: must be true or false")},
		{CardWith(TEXT("\"Modes\": []")), TEXT("Cards[0]")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": []}")), TEXT("Cards[0].Modes: must list 1 to 32 modes")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [\"1080p26\"]}")), TEXT("Cards[0].Modes[0]: \"1080p26\" is not a common mode name")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [7]}")), TEXT("Modes[0]: must be a mode name or an object")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [{\"Width\": 1920, \"Height\": 1080, \"FrameRate\": \"0/1\", \"Standard\": \"Progressive\"}]}")), TEXT("Modes[0].FrameRate: must be above 0")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [{\"Width\": 1920, \"Height\": 1080, \"FrameRate\": \"1e3/1\", \"Standard\": \"Progressive\"}]}")), TEXT("Modes[0].FrameRate: must be a whole number or a fraction")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [{\"Width\": 1920, \"Height\": 1080, \"FrameRate\": \"99999999/1\", \"Standard\": \"Progressive\"}]}")), TEXT("Modes[0].FrameRate: must be a whole number or a fraction")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [{\"Width\": 99999, \"Height\": 1080, \"FrameRate\": 25, \"Standard\": \"Progressive\"}]}")), TEXT("Modes[0].Width: must be a whole number from 16 to 8192")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [{\"Width\": 1920, \"Height\": 1080, \"FrameRate\": 25, \"Standard\": \"Weird\"}]}")), TEXT("Modes[0].Standard: must be")},
		{CardJson(TEXT("{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [\"1080p25\", {\"Width\": 1920, \"Height\": 1080, \"FrameRate\": \"50/2\", \"Standard\": \"Progressive\"}]}")), TEXT("Modes[1]: the mode 1080p25 is listed twice")},
		{CardWith(TEXT("\"Genlock\": {\"LockFrames\": -1}")), TEXT("Cards[0].Genlock.LockFrames: must be a whole number from 0 to 10000")},
		{CardWith(TEXT("\"Genlock\": true")), TEXT("Cards[0].Genlock: must be an object")},
		{CardWith(TEXT("\"Name\": \"Bad\\u0001Name\"")), TEXT("Cards[0].Name: must not hold control characters")},
		{CardWith(FString::Printf(TEXT("\"Name\": \"%s\""), *FString::ChrN(65, TEXT('x')))), TEXT("Cards[0].Name: must have 1 to 64 characters")},
		{CardWith(TEXT("\"QuadLink\": 1")), TEXT("Cards[0].QuadLink: must be true or false")},
		{FString::Printf(TEXT("{\"Cards\": %s}"), *Deep), TEXT("not a JSON object")},
	};
	for (const FCase& Case : Cases)
	{
		FStandInCaptureCardDescription Description;
		Description.Cards.AddDefaulted();
		FString Error;
		EXPECT_FALSE(ParseStandInCaptureCardDescription(Bytes(Case.Json), Description, Error)) << TCHAR_TO_UTF8(*Case.Json.Left(200));
		EXPECT_TRUE(Error.Contains(Case.ExpectedError)) << "error: " << TCHAR_TO_UTF8(*Error) << "\nexpected: " << TCHAR_TO_UTF8(Case.ExpectedError);
		EXPECT_EQ(Description.Cards.Num(), 1) << "a refused description leaves the previous one";
	}

	// More cards than allowed, bytes that are not text, and more bytes than are read.
	FString Many;
	for (int32 Index = 0; Index < 9; ++Index)
	{
		Many += FString::Printf(TEXT("%s{\"Vendor\": \"AJA\", \"Connectors\": [{\"Port\": 1}], \"Modes\": [\"1080p25\"]}"), Index ? TEXT(",") : TEXT(""));
	}
	FStandInCaptureCardDescription Description;
	FString Error;
	EXPECT_FALSE(ParseStandInCaptureCardDescription(Bytes(CardJson(Many)), Description, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Cards: at most 8 cards"))) << TCHAR_TO_UTF8(*Error);
	TArray<uint8> WithNul = Bytes(TEXT("{\"Cards\": []}"));
	WithNul.Insert(0, 3);
	EXPECT_FALSE(ParseStandInCaptureCardDescription(WithNul, Description, Error));
	EXPECT_TRUE(Error.Contains(TEXT("NUL"))) << TCHAR_TO_UTF8(*Error);
	TArray<uint8> Huge = Bytes(TEXT("{\"Cards\": []}"));
	Huge.AddZeroed(StandInCaptureCardLimits::MaxFileBytes);
	EXPECT_FALSE(ParseStandInCaptureCardDescription(Huge, Description, Error));
	EXPECT_TRUE(Error.Contains(TEXT("at most 65536 are read"))) << TCHAR_TO_UTF8(*Error);
	EXPECT_FALSE(ParseStandInCaptureCardDescription(TArray<uint8>(), Description, Error));
	EXPECT_TRUE(Error.Contains(TEXT("empty")));
}

TEST(CaptureCardDescription, ReadsCardsWithTheirDefaultsIdentifiersAndModes)
{
	const FString Json = TEXT(R"({"Cards": [
		{"Vendor": "aja", "Connectors": [{"Port": 3, "Input": false}, {"Port": 1, "Signal": false, "FailsToInitialize": true}],
		 "Modes": ["1080p25", {"Width": 2048, "Height": 1080, "FrameRate": "30000/1001", "Standard": "Progressive"}]},
		{"Vendor": "Blackmagic", "Name": "Left", "Connectors": [{"Port": 16}], "Modes": ["1080i50", "1080p25"], "QuadLink": true,
		 "Genlock": {"ReferenceSignal": false, "LockFrames": 0, "Fails": true}},
		{"Vendor": "AJA", "Connectors": [{"Port": 2}], "Modes": [{"Width": 1920, "Height": 1080, "FrameRate": 25, "Standard": "Progressive"}]}
	]})");
	FStandInCaptureCardDescription Description;
	FString Error;
	ASSERT_TRUE(ParseStandInCaptureCardDescription(Bytes(Json), Description, Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_EQ(Description.Cards.Num(), 3);

	// Each maker numbers its own cards from 1, in the order of the file; unnamed cards get a name of their maker.
	const FStandInCaptureCard& FirstAja = Description.Cards[0];
	EXPECT_EQ(FirstAja.Vendor, EStandInCaptureCardVendor::Aja);
	EXPECT_EQ(FirstAja.DeviceIdentifier, 1);
	EXPECT_EQ(FirstAja.Name, TEXT("AJA Card 1"));
	EXPECT_EQ(Description.Cards[1].DeviceIdentifier, 1);
	EXPECT_EQ(Description.Cards[1].Name, TEXT("Left"));
	EXPECT_EQ(Description.Cards[2].DeviceIdentifier, 2);
	EXPECT_EQ(Description.FindCard(EStandInCaptureCardVendor::Aja, 2), &Description.Cards[2]);
	EXPECT_EQ(Description.FindCard(EStandInCaptureCardVendor::Blackmagic, 2), nullptr);

	// Connector defaults and flags.
	const FStandInCaptureCardConnector* Output = FirstAja.FindConnector(3);
	ASSERT_NE(Output, nullptr);
	EXPECT_FALSE(Output->bInput);
	EXPECT_TRUE(Output->bOutput);
	EXPECT_TRUE(Output->bSignal);
	const FStandInCaptureCardConnector* Failing = FirstAja.FindConnector(1);
	ASSERT_NE(Failing, nullptr);
	EXPECT_FALSE(Failing->bSignal);
	EXPECT_TRUE(Failing->bFailsToInitialize);
	EXPECT_EQ(FirstAja.FindConnector(2), nullptr);
	EXPECT_TRUE(FirstAja.Genlock.bReferenceSignal);
	EXPECT_EQ(FirstAja.Genlock.LockFrames, 2);
	EXPECT_FALSE(FirstAja.Genlock.bFails);
	EXPECT_FALSE(FirstAja.bQuadLink);
	const FStandInCaptureCard& Blackmagic = Description.Cards[1];
	EXPECT_TRUE(Blackmagic.bQuadLink);
	EXPECT_FALSE(Blackmagic.Genlock.bReferenceSignal);
	EXPECT_EQ(Blackmagic.Genlock.LockFrames, 0);
	EXPECT_TRUE(Blackmagic.Genlock.bFails);

	// Modes: a common mode has the same identifier on every card, by name or by figures; others get their own.
	ASSERT_EQ(FirstAja.Modes.Num(), 2);
	EXPECT_EQ(FirstAja.Modes[0].GetModeName().ToString(), TEXT("1080p25"));
	EXPECT_EQ(FirstAja.Modes[0].Resolution, FIntPoint(1920, 1080));
	EXPECT_EQ(FirstAja.Modes[1].FrameRate, FFrameRate(30000, 1001));
	EXPECT_EQ(FirstAja.Modes[1].DeviceModeIdentifier, 1001);
	EXPECT_EQ(Description.Cards[2].Modes[0].DeviceModeIdentifier, FirstAja.Modes[0].DeviceModeIdentifier);
	EXPECT_EQ(Blackmagic.Modes[1].DeviceModeIdentifier, FirstAja.Modes[0].DeviceModeIdentifier);
	EXPECT_NE(Blackmagic.Modes[0].DeviceModeIdentifier, FirstAja.Modes[0].DeviceModeIdentifier);
	EXPECT_EQ(Blackmagic.Modes[0].Standard, EMediaIOStandardType::Interlaced);
	for (const FStandInCaptureCard& Card : Description.Cards)
	{
		for (const FMediaIOMode& Mode : Card.Modes)
		{
			EXPECT_TRUE(Mode.IsValid());
		}
	}
	// A card finds its mode by value: 25000/1000 is 25/1.
	FMediaIOMode Wanted = FirstAja.Modes[0];
	Wanted.FrameRate = FFrameRate(25000, 1000);
	Wanted.DeviceModeIdentifier = 0;
	EXPECT_EQ(FirstAja.FindMode(Wanted), &FirstAja.Modes[0]);
	Wanted.Standard = EMediaIOStandardType::Interlaced;
	EXPECT_EQ(FirstAja.FindMode(Wanted), nullptr);
}

TEST(CaptureCardDescription, ShippedDescriptionsDescribeTheirCards)
{
	struct FCase
	{
		const TCHAR* Name;
		int32 AjaCards;
		int32 BlackmagicCards;
		bool bFirstCardOffers1080p25;
	};
	const FCase Cases[] = {
		{TEXT("Default"), 0, 1, true},
		{TEXT("NoCard"), 0, 0, false},
		{TEXT("WrongFormat"), 0, 1, false},
		{TEXT("TwoBlackmagicCards"), 0, 2, true},
		{TEXT("TwoAjaCards"), 2, 0, true},
		{TEXT("AjaCard"), 1, 0, true},
		{TEXT("BothVendors"), 1, 1, true},
		{TEXT("OneOutput"), 0, 1, true},
		{TEXT("GenlockFails"), 0, 1, true},
		{TEXT("NoSignal"), 1, 0, true},
	};
	for (const FCase& Case : Cases)
	{
		FStandInCaptureCardDescription Description;
		FString Error;
		ASSERT_TRUE(LoadStandInCaptureCardDescription(DescriptionFile(Case.Name), Description, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(Description.SourceName, DescriptionFile(Case.Name));
		int32 Counts[2] = {0, 0};
		for (const FStandInCaptureCard& Card : Description.Cards)
		{
			++Counts[(int32)Card.Vendor];
		}
		EXPECT_EQ(Counts[(int32)EStandInCaptureCardVendor::Aja], Case.AjaCards) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Counts[(int32)EStandInCaptureCardVendor::Blackmagic], Case.BlackmagicCards) << TCHAR_TO_UTF8(Case.Name);
		if (Description.Cards.Num() > 0)
		{
			EXPECT_EQ(SupportsMode(Description.Cards[0], TEXT("1080p25")), Case.bFirstCardOffers1080p25) << TCHAR_TO_UTF8(Case.Name);
		}
	}
	FStandInCaptureCardDescription Default;
	FString Error;
	ASSERT_TRUE(LoadStandInCaptureCardDescription(DescriptionFile(TEXT("Default")), Default, Error));
	EXPECT_EQ(Default.Cards[0].Connectors.Num(), 4);
	EXPECT_EQ(Default.Cards[0].Genlock.LockFrames, 3);
}

TEST(CaptureCardDescription, DamagedDescriptionsAreRefusedWithAReasonAndNeverCrash)
{
	// Every shipped description, cut short at many places and with bytes changed, is read safely: it parses, or it
	// is refused with a reason.
	TArray<FString> Files;
	IFileManager::Get().FindFiles(Files, *FPaths::Combine(TEXT(CAPTURE_CARD_DESCRIPTIONS_DIR), TEXT("*.json")), true, false);
	ASSERT_GE(Files.Num(), 10);
	int32 Refused = 0;
	for (const FString& File : Files)
	{
		TArray<uint8> Original;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Original, *FPaths::Combine(TEXT(CAPTURE_CARD_DESCRIPTIONS_DIR), File)));
		const uint8 Replacements[] = {'{', '}', '[', ']', '"', ',', ':', '9', '-', 0xFF};
		for (int32 Cut = 0; Cut < Original.Num(); Cut += 5)
		{
			TArray<uint8> Damaged(Original.GetData(), Cut);
			const int32 Position = (Cut * 7) % Original.Num();
			TArray<uint8> Changed = Original;
			Changed[Position] = Replacements[Cut % UE_ARRAY_COUNT(Replacements)];
			for (const TArray<uint8>* Input : {&Damaged, &Changed})
			{
				FStandInCaptureCardDescription Description;
				FString Error;
				if (!ParseStandInCaptureCardDescription(*Input, Description, Error))
				{
					EXPECT_FALSE(Error.IsEmpty());
					++Refused;
				}
			}
		}
	}
	EXPECT_GT(Refused, 100);
}

TEST(CaptureCardDescription, FileErrorsNameTheFile)
{
	FTestTempDirectory Temp;
	const FString Missing = UTF8_TO_TCHAR((Temp / "Missing.json").c_str());
	FStandInCaptureCardDescription Description;
	FString Error;
	EXPECT_FALSE(LoadStandInCaptureCardDescription(Missing, Description, Error));
	EXPECT_EQ(Error, FString::Printf(TEXT("Capture card description '%s': there is no such file"), *Missing));

	const FString Broken = UTF8_TO_TCHAR((Temp / "Broken.json").c_str());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"Cards\": [{\"Vendor\": \"AJA\"}]}"), *Broken));
	EXPECT_FALSE(LoadStandInCaptureCardDescription(Broken, Description, Error));
	EXPECT_TRUE(Error.StartsWith(FString::Printf(TEXT("Capture card description '%s': Cards[0].Connectors"), *Broken))) << TCHAR_TO_UTF8(*Error);

	const FString Huge = UTF8_TO_TCHAR((Temp / "Huge.json").c_str());
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString::ChrN(StandInCaptureCardLimits::MaxFileBytes + 1, TEXT(' ')), *Huge));
	EXPECT_FALSE(LoadStandInCaptureCardDescription(Huge, Description, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Huge.json': the file has 65537 bytes"))) << TCHAR_TO_UTF8(*Error);
	EXPECT_TRUE(Description.Cards.Num() == 0 && Description.SourceName.IsEmpty()) << "nothing of a refused file is kept";
}

TEST(CaptureCardPattern, CarriesTheFramesTimecodeAtEverySize)
{
	struct FCase
	{
		FIntPoint Size;
		FTimecode Timecode;
	};
	const FCase Cases[] = {
		{FIntPoint(1920, 1080), FTimecode(1, 0, 0, 0, false)},
		{FIntPoint(1920, 1080), FTimecode(23, 59, 59, 24, false)},
		{FIntPoint(3840, 2160), FTimecode(12, 34, 56, 59, false)},
		{FIntPoint(1280, 720), FTimecode(0, 1, 0, 2, true)},
		{FIntPoint(32, 16), FTimecode(5, 6, 7, 8, false)},
	};
	for (const FCase& Case : Cases)
	{
		TArray<uint8> Pixels;
		FStandInCaptureCardPattern::Generate(Case.Size, Case.Timecode, 2, Pixels);
		ASSERT_EQ(Pixels.Num(), Case.Size.X * Case.Size.Y * 4);
		FTimecode Decoded;
		ASSERT_TRUE(FStandInCaptureCardPattern::Decode(reinterpret_cast<const FColor*>(Pixels.GetData()), Case.Size, Decoded)) << Case.Size.X;
		EXPECT_EQ(Decoded, Case.Timecode) << TCHAR_TO_UTF8(*Decoded.ToString());
		// Below the code the picture shows the port's bars.
		const FColor* Texels = reinterpret_cast<const FColor*>(Pixels.GetData());
		const int32 Y = Case.Size.Y - 1;
		EXPECT_EQ(Texels[Y * Case.Size.X + Case.Size.X - 1], FStandInCaptureCardPattern::BarColor(Case.Size.X - 1, Case.Size.X, 2));
	}
	// A picture too narrow for the code, or one without it, reads as no timecode.
	TArray<uint8> Narrow;
	FStandInCaptureCardPattern::Generate(FIntPoint(16, 16), FTimecode(1, 2, 3, 4, false), 1, Narrow);
	FTimecode Decoded;
	EXPECT_FALSE(FStandInCaptureCardPattern::Decode(reinterpret_cast<const FColor*>(Narrow.GetData()), FIntPoint(16, 16), Decoded));
	TArray<FColor> Grey;
	Grey.Init(FColor(128, 128, 128), 64 * 64);
	EXPECT_FALSE(FStandInCaptureCardPattern::Decode(Grey.GetData(), FIntPoint(64, 64), Decoded));
	TArray<FColor> Black;
	Black.Init(FColor(0, 0, 0), 64 * 64);
	EXPECT_FALSE(FStandInCaptureCardPattern::Decode(Black.GetData(), FIntPoint(64, 64), Decoded)) << "no start mark";
}
