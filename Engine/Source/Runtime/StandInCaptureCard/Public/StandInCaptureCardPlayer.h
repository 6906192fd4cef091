#pragma once

#include "CoreMinimal.h"
#include "IMediaPlayerFactory.h"
#include "MediaIOCorePlayerBase.h"
#include "StandInCaptureCardDescription.h"

class FStandInCaptureCardInput;
class FStandInCaptureCardBufferPool;

/**
 * A card maker's player over a simulated input: opening takes the input's connector (the open fails at once when
 * the card, the port or the mode does not allow it), the card reports it ready a frame later (MediaOpened, or
 * MediaOpenFailed), and from then on every frame of the card's clock becomes a video sample carrying its timecode.
 */
class STANDINCAPTURECARD_API FStandInCaptureCardPlayer : public FMediaIOCorePlayerBase
{
public:
	FStandInCaptureCardPlayer(IMediaEventSink& InEventSink, EStandInCaptureCardVendor InVendor, FName InPlayerName, FName InProtocol);
	~FStandInCaptureCardPlayer() override;

	void Close() override;
	FName GetPlayerName() const override { return PlayerName; }
	bool Open(const FString& Url, const IMediaOptions* Options) override;
	void TickFetch(FTimespan DeltaTime, FTimespan Timecode) override;

	/** Reads "<protocol>://device<N>/<link><port>" into a connection; false when the URL is not of that shape. */
	static bool ParseUrl(const FString& Url, FName ExpectedProtocol, FMediaIOConnection& OutConnection);

private:
	void OnInputReady(bool bSucceeded);

	EStandInCaptureCardVendor Vendor;
	FName PlayerName;
	FName Protocol;
	TSharedPtr<FStandInCaptureCardInput> Input;
	/** The picture buffers of samples the textures are done with, reused for the next frames. */
	TSharedRef<FStandInCaptureCardBufferPool, ESPMode::ThreadSafe> BufferPool;
	/** The last frame handed out; INDEX_NONE until the first fetch, which starts at the frame arriving then. */
	int64 LastFrameNumber = INDEX_NONE;
};

/** Makes the players of one card maker's plug-in, for the URLs of its protocol. */
class STANDINCAPTURECARD_API FStandInCaptureCardPlayerFactory : public IMediaPlayerFactory
{
public:
	FStandInCaptureCardPlayerFactory(EStandInCaptureCardVendor InVendor, FName InPlayerName, FName InProtocol, const FText& InDisplayName);

	bool CanPlayUrl(const FString& Url, const IMediaOptions* Options, TArray<FText>* OutWarnings, TArray<FText>* OutErrors) const override;
	TSharedPtr<IMediaPlayer, ESPMode::ThreadSafe> CreatePlayer(IMediaEventSink& EventSink) override;
	FText GetDisplayName() const override { return DisplayName; }
	FName GetPlayerName() const override { return PlayerName; }
	const TArray<FString>& GetSupportedUriSchemes() const override { return Schemes; }

private:
	EStandInCaptureCardVendor Vendor;
	FName PlayerName;
	FName Protocol;
	FText DisplayName;
	TArray<FString> Schemes;
};
