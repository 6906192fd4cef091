#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "RemoteControlSettings.generated.h"

/** The Remote Control web server's project settings ("Web Remote Control"), kept in the project's DefaultRemoteControl.ini. */
UCLASS(config = RemoteControl)
class WEBREMOTECONTROL_API URemoteControlSettings : public UObject
{
	GENERATED_BODY()

public:
	/** Whether the web server starts with the editor; in a game only -RCWebControlEnable starts it. */
	UPROPERTY(config, EditAnywhere, Category = "Remote Control Web Server")
	bool bAutoStartWebServer = true;

	/** The port the web server listens on. */
	UPROPERTY(config, EditAnywhere, Category = "Remote Control Web Server", meta = (DisplayName = "Remote Control HTTP Server Port"))
	uint32 RemoteControlHttpServerPort = 30010;

	/**
	 * Browser origins ("http://host:port") whose web pages may call the web server, separated by commas; "*" lets every
	 * page do so. Empty: no web page may, only programs (which send no Origin).
	 */
	UPROPERTY(config, EditAnywhere, Category = "Remote Control Web Server")
	FString AllowedOrigin;
};
