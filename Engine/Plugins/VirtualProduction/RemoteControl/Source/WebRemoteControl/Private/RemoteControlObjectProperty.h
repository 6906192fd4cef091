#pragma once

#include "CoreMinimal.h"
#include "IRemoteControlModule.h"
#include "RemoteControlObjectCall.h"

/**
 * The body of PUT /remote/object/property: {"objectPath": ..., "propertyName": ..., "access": "READ_ACCESS"}. Reads one
 * property of an object, or every property open to remote callers when no name is given. This engine's server reads
 * properties only: a write access is refused.
 */
struct FRemoteControlObjectProperty
{
	FString ObjectPath;
	/** Empty for the whole object. */
	FString PropertyName;
	ERCAccess Access = ERCAccess::NO_ACCESS;

	/** Reads the body; false with the reply to send (400) when it is no property access this server serves. Any thread. */
	static bool Parse(const FString& Body, FRemoteControlObjectProperty& OutRequest, FRemoteControlReply& OutError);

	/** Answers {"<property>": value, ...}; 404 for an unknown object or property, 403 for one closed to remote callers. Game thread only. */
	FRemoteControlReply Run() const;
};
