#pragma once

#include "CoreMinimal.h"
#include "Media/NorvoMediaObject.h"
#include "MediaIOCoreDefinitions.h"
#include "NorvoVideoTypes.h"

class IMediaIOCoreDeviceProvider;

/**
 * The editor's view of the capture card: the MediaIOCore provider of the installed maker (Blackmagic first, then
 * AJA), whether the card offers the project's video format, and the card's input and output configurations in that
 * format, from which the bundle's new assets take theirs.
 */
class NORVOVIRTUALPRODUCTIONEDITOR_API FNorvoMediaDevice : public FNorvoMediaObject
{
public:
	/** Finds the provider, checks the mode and builds both configuration lists; the result is what IsValid answers. */
	bool Initialize(const FMediaIOMode& InMode);
	bool IsValid() const override { return bIsValid; }

	/**
	 * The project's format changed: checks the card against it and, when it is offered, rebuilds the lists. The
	 * validity follows the mode now checked, so that a card that does not offer the new format is no longer valid (and
	 * becomes valid again when it does).
	 */
	bool ChangeMode(const FMediaIOMode& InMode);

	/** Key takes the second input configuration, Fill and Default the first; a default configuration when missing. */
	FMediaIOConfiguration GetInputConfiguration(ENorvoMediaIOSignal Signal) const;
	/** Fill takes the second-to-last output configuration, Key and Default the last. */
	FMediaIOOutputConfiguration GetOutputConfiguration(ENorvoMediaIOSignal Signal) const;

	const FMediaIOMode& GetMode() const { return Mode; }
	const TArray<FMediaIOConfiguration>& GetInputConfigurations() const { return InputConfigurations; }
	const TArray<FMediaIOOutputConfiguration>& GetOutputConfigurations() const { return OutputConfigurations; }

	/** Same frame rate (as shown: 25000/1000 is 25/1), resolution and standard; the device's own mode id is ignored. */
	bool MatchesMode(const FMediaIOMode& Candidate) const;

private:
	IMediaIOCoreDeviceProvider* FindProvider(FName Name);
	bool SupportsMode() const;
	bool RefreshConfigurations();
	bool MatchesConnection(const FMediaIOConfiguration& Configuration) const;

	FMediaIOMode Mode;
	IMediaIOCoreDeviceProvider* Provider = nullptr;
	TArray<FMediaIOConfiguration> InputConfigurations;
	TArray<FMediaIOOutputConfiguration> OutputConfigurations;
	bool bIsValid = false;
};
