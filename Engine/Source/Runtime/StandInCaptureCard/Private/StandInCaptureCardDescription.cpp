#include "StandInCaptureCardDescription.h"
#include "Dom/JsonObject.h"
#include <initializer_list>
#include "Dom/JsonValue.h"
#include "MediaIOCoreCommonDisplayMode.h"
#include "HAL/FileManager.h"
#include "Misc/CString.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

// Any vendor other than Aja yields "Blackmagic"; the text also forms default card names such as
// "AJA Card 2".
const TCHAR* LexToString(EStandInCaptureCardVendor Vendor)
{
	return Vendor == EStandInCaptureCardVendor::Aja ? TEXT("AJA") : TEXT("Blackmagic");
}

// Returns the first connector with this port, or null; the parser relies on the null to spot a
// port listed twice.
const FStandInCaptureCardConnector* FStandInCaptureCard::FindConnector(int32 Port) const
{
	return Connectors.FindByPredicate([Port](const FStandInCaptureCardConnector& Connector) { return Connector.Port == Port; });
}

// Two modes match when resolution, standard and rate agree; DeviceModeIdentifier is not compared.
const FMediaIOMode* FStandInCaptureCard::FindMode(const FMediaIOMode& Mode) const
{
	return Modes.FindByPredicate([&Mode](const FMediaIOMode& Candidate)
	{
		// Rates are compared by cross-multiplying in 64 bits, so 30000/1001 equals 60000/2002
		// (30000×2002 = 60000×1001), and the products cannot overflow as int32 products could.
		const bool bSameRate = (int64)Candidate.FrameRate.Numerator * Mode.FrameRate.Denominator == (int64)Mode.FrameRate.Numerator * Candidate.FrameRate.Denominator;
		return bSameRate && Candidate.Resolution == Mode.Resolution && Candidate.Standard == Mode.Standard;
	});
}

// Vendor and DeviceIdentifier are matched together because identifiers are counted separately per
// vendor, so both vendors can have a card 1.
const FStandInCaptureCard* FStandInCaptureCardDescription::FindCard(EStandInCaptureCardVendor Vendor, int32 DeviceIdentifier) const
{
	return Cards.FindByPredicate([Vendor, DeviceIdentifier](const FStandInCaptureCard& Card) { return Card.Vendor == Vendor && Card.DeviceIdentifier == DeviceIdentifier; });
}

namespace StandInCaptureCardDescription
{
	/** Reads one description, remembering the first error with the path of the field it concerns. */
	class FParser
	{
	public:
		// Empty until the first failure; later failures never replace it, so the reported message
		// names the earliest bad field.
		FString Error;

		// Always returns false so a reader can write return Fail(...); an empty Path gives the
		// bare reason, otherwise "Path: Reason".
		bool Fail(const FString& Path, const FString& Reason)
		{
			if (Error.IsEmpty())
			{
				Error = Path.IsEmpty() ? Reason : FString::Printf(TEXT("%s: %s"), *Path, *Reason);
			}
			return false;
		}

		/** Every field of the object must be one of Known: a misspelt key is an error, not a default. */
		bool CheckKeys(const FJsonObject& Object, const FString& Path, std::initializer_list<const TCHAR*> Known)
		{
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
			{
				bool bKnown = false;
				for (const TCHAR* Key : Known)
				{
					// Keys compare case-sensitively, so "port" is refused where "Port" is known.
					bKnown |= Field.Key.Equals(Key, ESearchCase::CaseSensitive);
				}
				if (!bKnown)
				{
					// The unknown key is cut to MaxNameLength characters in the message, so a huge
					// key cannot make a huge error text.
					return Fail(Path, FString::Printf(TEXT("unknown field \"%s\""), *Field.Key.Left(StandInCaptureCardLimits::MaxNameLength)));
				}
			}
			return true;
		}

		// A missing field is not an error: InOutValue keeps whatever the struct already held, so
		// defaults come from the types being filled.
		bool ReadBool(const FJsonObject& Object, const FString& Path, const TCHAR* Key, bool& InOutValue)
		{
			const TSharedPtr<FJsonValue> Value = Object.TryGetField(Key);
			if (!Value.IsValid())
			{
				return true;
			}
			if (Value->Type != EJson::Boolean)
			{
				return Fail(Path + TEXT(".") + Key, TEXT("must be true or false"));
			}
			InOutValue = Value->AsBool();
			return true;
		}

		bool ReadInteger(const TSharedPtr<FJsonValue>& Value, const FString& Path, int32 Min, int32 Max, int32& OutValue)
		{
			// A missing field arrives as an invalid pointer and fails here with the same message
			// as a wrong type.
			if (!Value.IsValid() || Value->Type != EJson::Number)
			{
				return Fail(Path, TEXT("must be a whole number"));
			}
			const double Number = Value->AsNumber();
			// The range test is negated as a whole so a value failing either bound is refused; the
			// floor test refuses fractions, e.g. Width 1920 passes but 1920.5 fails.
			if (!(Number >= (double)Min && Number <= (double)Max) || Number != FMath::FloorToDouble(Number))
			{
				return Fail(Path, FString::Printf(TEXT("must be a whole number from %d to %d"), Min, Max));
			}
			// The cast is exact because the value is whole and lies within [Min, Max].
			OutValue = (int32)Number;
			return true;
		}

		bool ReadName(const TSharedPtr<FJsonValue>& Value, const FString& Path, FString& OutName)
		{
			if (!Value.IsValid() || Value->Type != EJson::String)
			{
				return Fail(Path, TEXT("must be a text"));
			}
			const FString Text = Value->AsString();
			// Length is counted in TCHARs.
			if (Text.IsEmpty() || Text.Len() > StandInCaptureCardLimits::MaxNameLength)
			{
				return Fail(Path, FString::Printf(TEXT("must have 1 to %d characters"), StandInCaptureCardLimits::MaxNameLength));
			}
			for (int32 CharIndex = 0; CharIndex < Text.Len(); ++CharIndex)
			{
				const TCHAR Character = Text[CharIndex];
				// Refuses characters below 0x20, such as tab and newline, and DEL (0x7F).
				if (Character < 0x20 || Character == 0x7F)
				{
					return Fail(Path, TEXT("must not hold control characters"));
				}
			}
			OutName = Text;
			return true;
		}

		/** One to seven decimal digits and nothing else: no sign, no exponent, no overflow. */
		static bool IsDigits(const FString& Text)
		{
			// Seven digits hold at most 9999999, far under the int32 limit, so the Atoi calls in
			// ReadFrameRate cannot overflow.
			if (Text.IsEmpty() || Text.Len() > 7)
			{
				return false;
			}
			for (int32 CharIndex = 0; CharIndex < Text.Len(); ++CharIndex)
			{
				const TCHAR Character = Text[CharIndex];
				if (Character < TEXT('0') || Character > TEXT('9'))
				{
					return false;
				}
			}
			return true;
		}

		bool ReadFrameRate(const TSharedPtr<FJsonValue>& Value, const FString& Path, FFrameRate& OutRate)
		{
			int32 Numerator = 0;
			int32 Denominator = 1;
			// A plain number is a rate over 1, from 1 to 1000; e.g. 25 becomes 25/1.
			if (Value.IsValid() && Value->Type == EJson::Number)
			{
				if (!ReadInteger(Value, Path, 1, 1000, Numerator))
				{
					return false;
				}
			}
			else if (Value.IsValid() && Value->Type == EJson::String)
			{
				FString Left;
				FString Right;
				const FString Text = Value->AsString();
				// Split cuts at the first slash, so "1/2/3" leaves "2/3" on the right, which
				// IsDigits refuses; a sign, space or decimal point fails the same way.
				if (!Text.Split(TEXT("/"), &Left, &Right) || !IsDigits(Left) || !IsDigits(Right))
				{
					return Fail(Path, TEXT("must be a whole number or a fraction such as \"30000/1001\""));
				}
				Numerator = FCString::Atoi(*Left);
				Denominator = FCString::Atoi(*Right);
				// Digits alone still allow zero and very high rates: "0/1" and "1/0" fail,
				// "30000/1001" (about 29.97) passes, "2000000/1" fails.
				if (Numerator <= 0 || Denominator <= 0 || (double)Numerator / (double)Denominator > 1000.0)
				{
					return Fail(Path, TEXT("must be above 0 and at most 1000 frames per second"));
				}
			}
			else
			{
				return Fail(Path, TEXT("must be a whole number or a fraction such as \"30000/1001\""));
			}
			OutRate = FFrameRate((uint32)Numerator, (uint32)Denominator);
			return true;
		}

		bool ReadStandard(const TSharedPtr<FJsonValue>& Value, const FString& Path, EMediaIOStandardType& OutStandard)
		{
			// A missing or non-text value becomes empty text, which matches none of the three
			// names and so fails.
			const FString Text = Value.IsValid() && Value->Type == EJson::String ? Value->AsString() : FString();
			if (Text.Equals(TEXT("Progressive")))
			{
				OutStandard = EMediaIOStandardType::Progressive;
			}
			else if (Text.Equals(TEXT("Interlaced")))
			{
				OutStandard = EMediaIOStandardType::Interlaced;
			}
			else if (Text.Equals(TEXT("ProgressiveSegmentedFrame")))
			{
				OutStandard = EMediaIOStandardType::ProgressiveSegmentedFrame;
			}
			else
			{
				return Fail(Path, TEXT("must be \"Progressive\", \"Interlaced\" or \"ProgressiveSegmentedFrame\""));
			}
			return true;
		}

		/** A mode's device identifier: its place in the common list, so a mode has the same one on every card. */
		static int32 ModeIdentifier(const FMediaIOMode& Mode, int32 IndexOnCard)
		{
			// The pointer difference below is the found mode's index in this list.
			const TArray<FMediaIOCommonDisplayModeInfo>& Common = FMediaIOCommonDisplayModes::GetAllModes();
			if (const FMediaIOCommonDisplayModeInfo* Found = FMediaIOCommonDisplayModes::Find(Mode.Resolution.X, Mode.Resolution.Y, Mode.FrameRate, Mode.Standard))
			{
				// Adding 1 makes common identifiers start at 1; the first common mode gets 1.
				return (int32)(Found - Common.GetData()) + 1;
			}
			// A mode outside the common list gets 1000 plus its place on the card; the third
			// listed mode (index 2) gets 1002.
			return 1000 + IndexOnCard;
		}

		bool ReadMode(const TSharedPtr<FJsonValue>& Value, const FString& Path, int32 IndexOnCard, FMediaIOMode& OutMode)
		{
			FMediaIOMode Mode;
			if (Value.IsValid() && Value->Type == EJson::String)
			{
				const FString Name = Value->AsString();
				// The name must equal a common mode's name, e.g. "1080p25"; its size, rate and
				// standard are then copied from that entry.
				const FMediaIOCommonDisplayModeInfo* Found = FMediaIOCommonDisplayModes::GetAllModes().FindByPredicate([&Name](const FMediaIOCommonDisplayModeInfo& Info) { return Info.Name.ToString().Equals(Name); });
				if (!Found)
				{
					return Fail(Path, FString::Printf(TEXT("\"%s\" is not a common mode name such as \"1080p25\" (give Width, Height, FrameRate and Standard instead)"), *Name.Left(StandInCaptureCardLimits::MaxNameLength)));
				}
				Mode.Resolution = FIntPoint(Found->Width, Found->Height);
				Mode.FrameRate = Found->FrameRate;
				Mode.Standard = Found->Standard;
			}
			else if (Value.IsValid() && Value->Type == EJson::Object && Value->AsObject().IsValid())
			{
				const FJsonObject& Object = *Value->AsObject();
				// The checks run in order and stop at the first failure; a missing Width, Height,
				// FrameRate or Standard fails inside its reader, so all four are required.
				if (!CheckKeys(Object, Path, {TEXT("Width"), TEXT("Height"), TEXT("FrameRate"), TEXT("Standard")})
					|| !ReadInteger(Object.TryGetField(TEXT("Width")), Path + TEXT(".Width"), 16, 8192, Mode.Resolution.X)
					|| !ReadInteger(Object.TryGetField(TEXT("Height")), Path + TEXT(".Height"), 16, 8192, Mode.Resolution.Y)
					|| !ReadFrameRate(Object.TryGetField(TEXT("FrameRate")), Path + TEXT(".FrameRate"), Mode.FrameRate)
					|| !ReadStandard(Object.TryGetField(TEXT("Standard")), Path + TEXT(".Standard"), Mode.Standard))
				{
					return false;
				}
			}
			else
			{
				return Fail(Path, TEXT("must be a mode name or an object with Width, Height, FrameRate and Standard"));
			}
			// Set only once size, rate and standard are known, because ModeIdentifier searches the
			// common list by them.
			Mode.DeviceModeIdentifier = ModeIdentifier(Mode, IndexOnCard);
			OutMode = Mode;
			return true;
		}

		bool ReadConnector(const TSharedPtr<FJsonValue>& Value, const FString& Path, FStandInCaptureCardConnector& OutConnector)
		{
			if (!Value.IsValid() || Value->Type != EJson::Object || !Value->AsObject().IsValid())
			{
				return Fail(Path, TEXT("must be an object with a Port"));
			}
			const FJsonObject& Object = *Value->AsObject();
			FStandInCaptureCardConnector Connector;
			if (!CheckKeys(Object, Path, {TEXT("Port"), TEXT("Input"), TEXT("Output"), TEXT("Signal"), TEXT("FailsToInitialize")}))
			{
				return false;
			}
			// Presence is checked on its own so the message says "is missing" rather than "must be
			// a whole number".
			if (!Object.HasField(TEXT("Port")))
			{
				return Fail(Path + TEXT(".Port"), TEXT("is missing"));
			}
			// Port must lie in 1..MaxPort; the four flags are optional and keep the connector's
			// defaults when absent.
			if (!ReadInteger(Object.TryGetField(TEXT("Port")), Path + TEXT(".Port"), 1, StandInCaptureCardLimits::MaxPort, Connector.Port)
				|| !ReadBool(Object, Path, TEXT("Input"), Connector.bInput)
				|| !ReadBool(Object, Path, TEXT("Output"), Connector.bOutput)
				|| !ReadBool(Object, Path, TEXT("Signal"), Connector.bSignal)
				|| !ReadBool(Object, Path, TEXT("FailsToInitialize"), Connector.bFailsToInitialize))
			{
				return false;
			}
			// Tested after the flags are read, so it sees the defaults merged with the given
			// values.
			if (!Connector.bInput && !Connector.bOutput)
			{
				return Fail(Path, TEXT("a connector must be an input, an output or both"));
			}
			OutConnector = Connector;
			return true;
		}

		bool ReadGenlock(const TSharedPtr<FJsonValue>& Value, const FString& Path, FStandInCaptureCardGenlockDescription& OutGenlock)
		{
			if (!Value.IsValid() || Value->Type != EJson::Object || !Value->AsObject().IsValid())
			{
				return Fail(Path, TEXT("must be an object"));
			}
			const FJsonObject& Object = *Value->AsObject();
			FStandInCaptureCardGenlockDescription Genlock;
			if (!CheckKeys(Object, Path, {TEXT("ReferenceSignal"), TEXT("LockFrames"), TEXT("Fails")})
				|| !ReadBool(Object, Path, TEXT("ReferenceSignal"), Genlock.bReferenceSignal)
				|| !ReadBool(Object, Path, TEXT("Fails"), Genlock.bFails))
			{
				return false;
			}
			// LockFrames is optional: when absent the struct's default stays, when present it must
			// be 0..MaxLockFrames.
			if (Object.HasField(TEXT("LockFrames")) && !ReadInteger(Object.TryGetField(TEXT("LockFrames")), Path + TEXT(".LockFrames"), 0, StandInCaptureCardLimits::MaxLockFrames, Genlock.LockFrames))
			{
				return false;
			}
			OutGenlock = Genlock;
			return true;
		}

		bool ReadCard(const TSharedPtr<FJsonValue>& Value, const FString& Path, FStandInCaptureCard& OutCard)
		{
			if (!Value.IsValid() || Value->Type != EJson::Object || !Value->AsObject().IsValid())
			{
				return Fail(Path, TEXT("must be an object"));
			}
			const FJsonObject& Object = *Value->AsObject();
			if (!CheckKeys(Object, Path, {TEXT("Vendor"), TEXT("Name"), TEXT("Connectors"), TEXT("Modes"), TEXT("QuadLink"), TEXT("Genlock")}))
			{
				return false;
			}
			// Built locally and moved out only at the end, so OutCard stays untouched on any
			// failure.
			FStandInCaptureCard Card;
			const TSharedPtr<FJsonValue> Vendor = Object.TryGetField(TEXT("Vendor"));
			const FString VendorText = Vendor.IsValid() && Vendor->Type == EJson::String ? Vendor->AsString() : FString();
			// Vendor is required: a missing or non-text value becomes empty text and fails. The
			// match ignores case, so "aja" is accepted.
			if (VendorText.Equals(TEXT("AJA"), ESearchCase::IgnoreCase))
			{
				Card.Vendor = EStandInCaptureCardVendor::Aja;
			}
			else if (VendorText.Equals(TEXT("Blackmagic"), ESearchCase::IgnoreCase))
			{
				Card.Vendor = EStandInCaptureCardVendor::Blackmagic;
			}
			else
			{
				return Fail(Path + TEXT(".Vendor"), TEXT("must be \"AJA\" or \"Blackmagic\""));
			}
			// Name is optional; an empty one is filled in by ReadDescription with a numbered
			// default.
			if (Object.HasField(TEXT("Name")) && !ReadName(Object.TryGetField(TEXT("Name")), Path + TEXT(".Name"), Card.Name))
			{
				return false;
			}

			const TSharedPtr<FJsonValue> Connectors = Object.TryGetField(TEXT("Connectors"));
			// No more than MaxPort connectors can be valid, since ports run 1..MaxPort and none
			// may repeat.
			if (!Connectors.IsValid() || Connectors->Type != EJson::Array || Connectors->AsArray().Num() == 0 || Connectors->AsArray().Num() > StandInCaptureCardLimits::MaxPort)
			{
				return Fail(Path + TEXT(".Connectors"), FString::Printf(TEXT("must list 1 to %d connectors"), StandInCaptureCardLimits::MaxPort));
			}
			for (int32 Index = 0; Index < Connectors->AsArray().Num(); ++Index)
			{
				FStandInCaptureCardConnector Connector;
				const FString ConnectorPath = FString::Printf(TEXT("%s.Connectors[%d]"), *Path, Index);
				if (!ReadConnector(Connectors->AsArray()[Index], ConnectorPath, Connector))
				{
					return false;
				}
				// Only connectors already added are searched, so the second occurrence of a port
				// is the one reported.
				if (Card.FindConnector(Connector.Port))
				{
					return Fail(ConnectorPath + TEXT(".Port"), FString::Printf(TEXT("port %d is listed twice"), Connector.Port));
				}
				Card.Connectors.Add(Connector);
			}

			const TSharedPtr<FJsonValue> Modes = Object.TryGetField(TEXT("Modes"));
			if (!Modes.IsValid() || Modes->Type != EJson::Array || Modes->AsArray().Num() == 0 || Modes->AsArray().Num() > StandInCaptureCardLimits::MaxModes)
			{
				return Fail(Path + TEXT(".Modes"), FString::Printf(TEXT("must list 1 to %d modes"), StandInCaptureCardLimits::MaxModes));
			}
			for (int32 Index = 0; Index < Modes->AsArray().Num(); ++Index)
			{
				FMediaIOMode Mode;
				const FString ModePath = FString::Printf(TEXT("%s.Modes[%d]"), *Path, Index);
				// The index feeds ModeIdentifier for modes outside the common list.
				if (!ReadMode(Modes->AsArray()[Index], ModePath, Index, Mode))
				{
					return false;
				}
				// FindMode compares rates by value, so "30000/1001" and "60000/2002" at the same
				// size and standard count as one mode listed twice.
				if (Card.FindMode(Mode))
				{
					return Fail(ModePath, FString::Printf(TEXT("the mode %s is listed twice"), *Mode.GetModeName().ToString()));
				}
				Card.Modes.Add(Mode);
			}

			if (!ReadBool(Object, Path, TEXT("QuadLink"), Card.bQuadLink))
			{
				return false;
			}
			if (Object.HasField(TEXT("Genlock")) && !ReadGenlock(Object.TryGetField(TEXT("Genlock")), Path + TEXT(".Genlock"), Card.Genlock))
			{
				return false;
			}
			OutCard = MoveTemp(Card);
			return true;
		}

		bool ReadDescription(const FJsonObject& Root, FStandInCaptureCardDescription& OutDescription)
		{
			if (!CheckKeys(Root, FString(), {TEXT("Cards")}))
			{
				return false;
			}
			const TSharedPtr<FJsonValue> Cards = Root.TryGetField(TEXT("Cards"));
			if (!Cards.IsValid() || Cards->Type != EJson::Array)
			{
				return Fail(TEXT("Cards"), TEXT("must be a list of cards (empty for none)"));
			}
			if (Cards->AsArray().Num() > StandInCaptureCardLimits::MaxCards)
			{
				return Fail(TEXT("Cards"), FString::Printf(TEXT("at most %d cards"), StandInCaptureCardLimits::MaxCards));
			}
			FStandInCaptureCardDescription Description;
			// One counter for each vendor, indexed by the vendor's enum value, each starting at 1.
			int32 NextIdentifier[2] = {1, 1};
			for (int32 Index = 0; Index < Cards->AsArray().Num(); ++Index)
			{
				FStandInCaptureCard Card;
				if (!ReadCard(Cards->AsArray()[Index], FString::Printf(TEXT("Cards[%d]"), Index), Card))
				{
					return false;
				}
				// Identifiers follow list order within a vendor: cards listed AJA, Blackmagic, AJA
				// get 1, 1 and 2.
				Card.DeviceIdentifier = NextIdentifier[(int32)Card.Vendor]++;
				if (Card.Name.IsEmpty())
				{
					// E.g. the second AJA card without a Name becomes "AJA Card 2".
					Card.Name = FString::Printf(TEXT("%s Card %d"), LexToString(Card.Vendor), Card.DeviceIdentifier);
				}
				Description.Cards.Add(MoveTemp(Card));
			}
			// Only Cards is assigned, so other fields of OutDescription such as SourceName keep
			// their values; on any earlier failure nothing is assigned.
			OutDescription.Cards = MoveTemp(Description.Cards);
			return true;
		}
	};
}

bool ParseStandInCaptureCardDescription(const TArray<uint8>& Bytes, FStandInCaptureCardDescription& OutDescription, FString& OutError)
{
	if (Bytes.Num() == 0)
	{
		OutError = TEXT("the description is empty");
		return false;
	}
	// Refused before conversion, so an oversized buffer is never turned into text.
	if (Bytes.Num() > StandInCaptureCardLimits::MaxFileBytes)
	{
		OutError = FString::Printf(TEXT("the description has %d bytes; at most %d are read"), Bytes.Num(), StandInCaptureCardLimits::MaxFileBytes);
		return false;
	}
	// A zero byte is refused outright; UTF-16 text of ASCII characters holds zero bytes and is
	// refused here too.
	if (Bytes.Contains((uint8)0))
	{
		OutError = TEXT("the description is not text (it holds a NUL byte)");
		return false;
	}
	FString Text;
	// BufferToString decodes the raw bytes into the text the JSON reader takes.
	FFileHelper::BufferToString(Text, Bytes.GetData(), Bytes.Num());
	TSharedPtr<FJsonObject> Root;
	TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
	// Both a parse failure and a root that yields no object are reported; the reader's message is
	// appended only when it has one.
	if (!FJsonSerializer::Deserialize(Reader, Root) || !Root.IsValid())
	{
		const FString Reason = Reader->GetErrorMessage();
		OutError = FString::Printf(TEXT("the description is not a JSON object%s%s"), Reason.IsEmpty() ? TEXT("") : TEXT(": "), *Reason);
		return false;
	}
	// A fresh parser per call, so Error starts empty.
	StandInCaptureCardDescription::FParser Parser;
	FStandInCaptureCardDescription Parsed;
	if (!Parser.ReadDescription(*Root, Parsed))
	{
		OutError = Parser.Error;
		return false;
	}
	// Parsed is new, so the caller's SourceName is copied in to survive the replacement below.
	Parsed.SourceName = OutDescription.SourceName;
	OutDescription = MoveTemp(Parsed);
	return true;
}

bool LoadStandInCaptureCardDescription(const FString& Filename, FStandInCaptureCardDescription& OutDescription, FString& OutError)
{
	// The size is asked first, so a huge file is refused without being read.
	const int64 Size = IFileManager::Get().FileSize(*Filename);
	// A negative size means the file manager found no file.
	if (Size < 0)
	{
		OutError = FString::Printf(TEXT("Capture card description '%s': there is no such file"), *Filename);
		return false;
	}
	if (Size > StandInCaptureCardLimits::MaxFileBytes)
	{
		OutError = FString::Printf(TEXT("Capture card description '%s': the file has %lld bytes; at most %d are read"), *Filename, (long long)Size, StandInCaptureCardLimits::MaxFileBytes);
		return false;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename))
	{
		OutError = FString::Printf(TEXT("Capture card description '%s': the file cannot be read"), *Filename);
		return false;
	}
	FString Reason;
	FStandInCaptureCardDescription Parsed;
	// Parse checks the size again, on the bytes actually read.
	if (!ParseStandInCaptureCardDescription(Bytes, Parsed, Reason))
	{
		// Errors from this function start with the file name; Parse's own messages do not.
		OutError = FString::Printf(TEXT("Capture card description '%s': %s"), *Filename, *Reason);
		return false;
	}
	// Set after parsing, replacing the SourceName that Parse carried over from the blank Parsed.
	Parsed.SourceName = Filename;
	OutDescription = MoveTemp(Parsed);
	return true;
}
