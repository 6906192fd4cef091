/*
 * Feeds arbitrary bytes to the capture-card description parser and checks what it gives back. A
 * refused description must state a reason and hold no cards. An accepted one stays within the card
 * limit, and each card has a non-empty bounded name, connectors and modes, in-range unique ports,
 * and valid unique modes with positive frame rates.
 */
#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "StandInCaptureCardDescription.h"

// A capture-card description's bytes, as the stand-in's card simulator reads a -CaptureCards file.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TArray<uint8> Bytes;
	Bytes.Append(Data, (int32)Size);
	FStandInCaptureCardDescription Description;
	FString Error;
	if (!ParseStandInCaptureCardDescription(Bytes, Description, Error))
	{
		NorvoFuzz::Check(!Error.IsEmpty(), TEXT("a description that does not read must say why"));
		// Even a parse that fails part way through must not leave the cards it read before
		// failing.
		NorvoFuzz::Check(Description.Cards.Num() == 0, TEXT("a refused description must leave nothing behind"));
		return 0;
	}
	NorvoFuzz::Check(Description.Cards.Num() <= StandInCaptureCardLimits::MaxCards, TEXT("no more cards than allowed"));
	for (const FStandInCaptureCard& Card : Description.Cards)
	{
		NorvoFuzz::Check(Card.Connectors.Num() > 0 && Card.Modes.Num() > 0, TEXT("a card has connectors and modes"));
		NorvoFuzz::Check(!Card.Name.IsEmpty() && Card.Name.Len() <= StandInCaptureCardLimits::MaxNameLength, TEXT("a card has a bounded name"));
		for (const FStandInCaptureCardConnector& Connector : Card.Connectors)
		{
			NorvoFuzz::Check(Connector.Port >= 1 && Connector.Port <= StandInCaptureCardLimits::MaxPort, TEXT("ports are in range"));
			// Finding the connector by its port must return this very connector, so a second
			// connector with the same port fails.
			NorvoFuzz::Check(Card.FindConnector(Connector.Port) == &Connector, TEXT("ports are unique"));
		}
		for (const FMediaIOMode& Mode : Card.Modes)
		{
			NorvoFuzz::Check(Mode.IsValid() && Mode.FrameRate.Numerator > 0 && Mode.FrameRate.Denominator > 0, TEXT("modes are usable"));
			// As with ports, finding the mode must return this very entry, so a repeated mode
			// fails.
			NorvoFuzz::Check(Card.FindMode(Mode) == &Mode, TEXT("modes are unique"));
		}
	}
	return 0;
}
