#pragma once

#include "CoreMinimal.h"
#include "MediaIOCoreDefinitions.h"

/** The card makers whose engine plug-ins the simulated cards stand behind. */
enum class EStandInCaptureCardVendor : uint8
{
	Aja,
	Blackmagic,
};

STANDINCAPTURECARD_API const TCHAR* LexToString(EStandInCaptureCardVendor Vendor);

/** One connector of a simulated card. */
struct FStandInCaptureCardConnector
{
	/** Its number on the card, from 1. */
	int32 Port = 1;
	bool bInput = true;
	bool bOutput = true;
	/** An input receives a picture (else it opens and stays black, and a genlock following it fails). */
	bool bSignal = true;
	/** Opening succeeds but the device reports failure when it is ready (MediaOpenFailed, capture Error). */
	bool bFailsToInitialize = false;
};

/** The card's reference input and how its genlock behaves. */
struct FStandInCaptureCardGenlockDescription
{
	/** A reference signal arrives at the reference input. */
	bool bReferenceSignal = true;
	/** Frames a genlock spends synchronizing before it locks. */
	int32 LockFrames = 2;
	/** The genlock never locks: it reports an error once LockFrames passed. */
	bool bFails = false;
};

/** One simulated card. */
struct STANDINCAPTURECARD_API FStandInCaptureCard
{
	EStandInCaptureCardVendor Vendor = EStandInCaptureCardVendor::Blackmagic;
	FString Name;
	/** The device's identifier with its provider: its place among the cards of its maker, from 1. */
	int32 DeviceIdentifier = 1;
	TArray<FStandInCaptureCardConnector> Connectors;
	/** The video modes the card offers, inputs and outputs alike; each with its device mode identifier. */
	TArray<FMediaIOMode> Modes;
	/** Ports 1 to 4 (and 5 to 8) also work as one quad-link connection for 2160-line modes. */
	bool bQuadLink = false;
	FStandInCaptureCardGenlockDescription Genlock;

	const FStandInCaptureCardConnector* FindConnector(int32 Port) const;
	/** The card's mode of this resolution, rate (by value) and scan; null when it has none. */
	const FMediaIOMode* FindMode(const FMediaIOMode& Mode) const;
};

/** The cards a description file installs. */
struct STANDINCAPTURECARD_API FStandInCaptureCardDescription
{
	/** Where it was read from, for messages; empty for a description made in code. */
	FString SourceName;
	TArray<FStandInCaptureCard> Cards;

	/** The card of this maker and device identifier, or null. */
	const FStandInCaptureCard* FindCard(EStandInCaptureCardVendor Vendor, int32 DeviceIdentifier) const;
};

/**
 * Parses a description (JSON text, UTF-8). The description is outside input: every field is checked, unknown fields
 * are refused, sizes are bounded, and a failure leaves OutDescription untouched with the reason in OutError (which
 * names the field, for example "Cards[0].Connectors[1].Port: 0 is not a port number from 1 to 16").
 *
 *   { "Cards": [ { "Vendor": "Blackmagic" | "AJA", "Name": "...",
 *                  "Connectors": [ { "Port": 1, "Input": true, "Output": true, "Signal": true, "FailsToInitialize": false } ],
 *                  "Modes": [ "1080p25", { "Width": 1920, "Height": 1080, "FrameRate": "25/1", "Standard": "Progressive" } ],
 *                  "QuadLink": false,
 *                  "Genlock": { "ReferenceSignal": true, "LockFrames": 2, "Fails": false } } ] }
 */
STANDINCAPTURECARD_API bool ParseStandInCaptureCardDescription(const TArray<uint8>& Bytes, FStandInCaptureCardDescription& OutDescription, FString& OutError);

/** Reads and parses a description file; errors name the file. */
STANDINCAPTURECARD_API bool LoadStandInCaptureCardDescription(const FString& Filename, FStandInCaptureCardDescription& OutDescription, FString& OutError);

/** Bounds of a description. */
namespace StandInCaptureCardLimits
{
	constexpr int32 MaxFileBytes = 64 * 1024;
	constexpr int32 MaxCards = 8;
	constexpr int32 MaxPort = 16;
	constexpr int32 MaxModes = 32;
	constexpr int32 MaxNameLength = 64;
	constexpr int32 MaxLockFrames = 10000;
}
