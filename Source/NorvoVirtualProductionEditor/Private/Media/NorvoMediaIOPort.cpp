#include "Media/NorvoMediaIOPort.h"

#include "Framework/Notifications/NotificationManager.h"
#include "Widgets/Notifications/SNotificationList.h"

bool FNorvoMediaIOPort::Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera)
{
	return Initialize(InDevice, Camera, ENorvoMediaIOSignal::Default, false);
}

bool FNorvoMediaIOPort::Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera, ENorvoMediaIOSignal InSignal, bool bInTimecodeSync)
{
	Signal = InSignal;
	bTimecodeSync = bInTimecodeSync;
	return FNorvoMediaIOBase::Initialize(InDevice, Camera);
}

FString FNorvoMediaIOPort::GetSignalName() const
{
	switch (Signal)
	{
	case ENorvoMediaIOSignal::Fill:
		return TEXT("Fill");
	case ENorvoMediaIOSignal::Key:
		return TEXT("Key");
	default:
		return FString();
	}
}

FString FNorvoMediaIOPort::GetSignalPath() const
{
	const FString Name = GetSignalName();
	return Name.IsEmpty() ? Name : TEXT("/") + Name;
}

FString FNorvoMediaIOPort::DescribeConfiguration(const FMediaIOConfiguration& Configuration) const
{
	const FString DeviceName = Configuration.MediaConnection.Device.DeviceName.ToString();
	if (IsBlackmagic())
	{
		return DeviceName;
	}
	if (IsAja())
	{
		return FString::Printf(TEXT("%s (%d)"), *DeviceName, Configuration.MediaConnection.PortIdentifier);
	}
	return FString();
}

void FNorvoMediaIOPort::Notify(const FString& Text)
{
	FNotificationInfo Info(FText::FromString(Text));
	Info.ExpireDuration = 2.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
}
