#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** A reply of the server: a status code and a JSON body. */
struct FRemoteControlReply
{
	int32 Code = 200;
	FString Body;

	/** {"errorMessage": Message} with the code. */
	static FRemoteControlReply Error(int32 InCode, const FString& Message);
	/** The JSON object, pretty-printed, with 200. */
	static FRemoteControlReply Ok(const TSharedRef<FJsonObject>& Object);
};

/** The body of PUT /remote/object/call. */
struct FRemoteControlObjectCall
{
	FString ObjectPath;
	FString FunctionName;
	/** Null when the call has no "parameters". */
	TSharedPtr<FJsonObject> Parameters;
	bool bGenerateTransaction = false;

	/** Reads the body; false with the reply to send (400) when it is no call. Any thread. */
	static bool Parse(const FString& Body, FRemoteControlObjectCall& OutCall, FRemoteControlReply& OutError);

	/**
	 * Finds the object and function, fills the parameter frame from "parameters" (each value of its parameter's own
	 * JSON kind), calls it, and answers with "ReturnValue" and the out parameters by name. Game thread only.
	 */
	FRemoteControlReply Run() const;
};
