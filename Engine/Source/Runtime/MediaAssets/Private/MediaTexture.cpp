#include "MediaTexture.h"
#include "IMediaClockSink.h"
#include "IMediaModule.h"
#include "IMediaTextureSample.h"
#include "MediaPlayer.h"
#include "MediaPlayerFacade.h"
#include "MediaSampleQueue.h"
#include "Modules/ModuleManager.h"
#include <cstring>

/** Lets the media clock reach the texture without keeping it alive. */
class FMediaTextureClockSink : public IMediaClockSink
{
public:
	explicit FMediaTextureClockSink(UMediaTexture* InOwner)
		: Owner(InOwner)
	{
	}

	void TickRender(FTimespan DeltaTime, FTimespan Timecode) override
	{
		if (UMediaTexture* Texture = Owner.Get())
		{
			Texture->TickResource(Timecode);
		}
	}

private:
	TWeakObjectPtr<UMediaTexture> Owner;
};

UMediaTexture::UMediaTexture()
	: ClearColor(0.f, 0.f, 0.f, 1.f)
{
	SRGB = 1;
}

UMediaTexture::~UMediaTexture()
{
}

void UMediaTexture::PostInitProperties()
{
	Super::PostInitProperties();
	EnsureClockSink();
}

void UMediaTexture::PostLoad()
{
	Super::PostLoad();
	CurrentPlayer = MediaPlayer;
	EnsureClockSink();
}

void UMediaTexture::BeginDestroy()
{
	if (UMediaPlayer* Player = ConnectedPlayer.Get())
	{
		if (SampleQueue.IsValid())
		{
			Player->GetPlayerFacade()->RemoveVideoSampleSink(SampleQueue.ToSharedRef());
		}
	}
	ClockSink.Reset();
	Super::BeginDestroy();
}

void UMediaTexture::EnsureClockSink()
{
	if (HasAnyFlags(RF_ClassDefaultObject) || ClockSink.IsValid())
	{
		return;
	}
	SampleQueue = MakeShareable(new FMediaTextureSampleQueue());
	ClockSink = MakeShareable(new FMediaTextureClockSink(this));
	if (IMediaModule* MediaModule = FModuleManager::LoadModulePtr<IMediaModule>(TEXT("Media")))
	{
		MediaModule->GetClock().AddSink(ClockSink.ToSharedRef());
	}
}

int32 UMediaTexture::GetWidth() const
{
	return Dimensions.X;
}

int32 UMediaTexture::GetHeight() const
{
	return Dimensions.Y;
}

float UMediaTexture::GetAspectRatio() const
{
	return Dimensions.Y > 0 ? (float)Dimensions.X / (float)Dimensions.Y : 0.f;
}

UMediaPlayer* UMediaTexture::GetMediaPlayer() const
{
	return CurrentPlayer.Get();
}

void UMediaTexture::SetMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	CurrentPlayer = NewMediaPlayer;
	EnsureClockSink();
	// Connected at once, so the frames the player hands out later this frame reach the texture.
	if (SampleQueue.IsValid() && NewMediaPlayer != ConnectedPlayer.Get())
	{
		ConnectPlayer(NewMediaPlayer);
	}
}

#if WITH_EDITOR
void UMediaTexture::SetDefaultMediaPlayer(UMediaPlayer* NewMediaPlayer)
{
	MediaPlayer = NewMediaPlayer;
	CurrentPlayer = MediaPlayer;
}
#endif

void UMediaTexture::UpdateResource()
{
	EnsureClockSink();
	if (!CurrentPlayer.IsValid() && MediaPlayer)
	{
		CurrentPlayer = MediaPlayer;
	}
}

void UMediaTexture::ConnectPlayer(UMediaPlayer* Player)
{
	if (UMediaPlayer* Previous = ConnectedPlayer.Get())
	{
		Previous->GetPlayerFacade()->RemoveVideoSampleSink(SampleQueue.ToSharedRef());
	}
	SampleQueue->RequestFlush();
	ConnectedPlayer = Player;
	if (Player)
	{
		Player->GetPlayerFacade()->AddVideoSampleSink(SampleQueue.ToSharedRef());
	}
}

void UMediaTexture::Clear()
{
	FrameTimecode.Reset();
	if (!AutoClear || Pixels.Num() == 0)
	{
		return;
	}
	// As the engine's texture resource, a texture already of the clear colour is not cleared again each frame.
	const FColor Color = ClearColor.ToFColor(SRGB != 0);
	if (ClearedTo.IsSet() && ClearedTo.GetValue() == Color)
	{
		return;
	}
	for (FColor& Pixel : Pixels)
	{
		Pixel = Color;
	}
	ClearedTo = Color;
}

void UMediaTexture::TickResource(FTimespan Timecode)
{
	if (!SampleQueue.IsValid())
	{
		return;
	}
	UMediaPlayer* Player = CurrentPlayer.Get();
	if (Player != ConnectedPlayer.Get())
	{
		ConnectPlayer(Player);
	}
	if (!Player)
	{
		Clear();
		return;
	}
	// A texture that fell behind shows the newest frame, as a live picture should.
	TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe> Sample;
	TSharedPtr<IMediaTextureSample, ESPMode::ThreadSafe> Newest;
	while (SampleQueue->Dequeue(Sample))
	{
		Newest = Sample;
	}
	if (!Newest.IsValid())
	{
		if (Player->IsClosed())
		{
			Clear();
		}
		return;
	}
	const FIntPoint Dim = Newest->GetDim();
	const uint8* Source = static_cast<const uint8*>(Newest->GetBuffer());
	const uint32 RowBytes = (uint32)Dim.X * sizeof(FColor);
	if (!Source || Dim.X <= 0 || Dim.Y <= 0 || Newest->GetFormat() != EMediaTextureSampleFormat::CharBGRA || Newest->GetStride() < RowBytes)
	{
		return;
	}
	Dimensions = Dim;
	ClearedTo.Reset();
	Pixels.SetNumUninitialized(Dim.X * Dim.Y);
	uint8* Destination = reinterpret_cast<uint8*>(Pixels.GetData());
	for (int32 Row = 0; Row < Dim.Y; ++Row)
	{
		std::memcpy(Destination + (SIZE_T)Row * RowBytes, Source + (SIZE_T)Row * Newest->GetStride(), RowBytes);
	}
	FrameTimecode = Newest->GetTimecode();
	++FramesShown;
}
