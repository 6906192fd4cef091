#include "RemoteControlObjectCall.h"
#include "IRemoteControlModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StandInJsonPropertyConversion.h"
#include "WebRemoteControlLog.h"

namespace
{
	/** The member when it is there and of the kind; null when absent. False when it is there but of another kind. */
	bool FindMember(const FJsonObject& Object, const TCHAR* Name, EJson Kind, TSharedPtr<FJsonValue>& OutValue)
	{
		OutValue = Object.TryGetField(Name);
		if (OutValue.IsValid() && OutValue->Type == EJson::Null)
		{
			OutValue.Reset();
		}
		return !OutValue.IsValid() || OutValue->Type == Kind;
	}

	/** The parameter of Function named Name (ignoring case) that a caller may give: not the return value. */
	FProperty* FindInputParameter(UFunction* Function, const FString& Name)
	{
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm) && It->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** What the caller gets back: the return value and the parameters the function writes (not const references). */
	bool IsOutput(const FProperty* Property)
	{
		return Property->HasAnyPropertyFlags(CPF_ReturnParm) || (Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ConstParm));
	}
}

FRemoteControlReply FRemoteControlReply::Error(int32 InCode, const FString& Message)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("errorMessage"), Message);
	FRemoteControlReply Reply = Ok(Object);
	Reply.Code = InCode;
	return Reply;
}

FRemoteControlReply FRemoteControlReply::Ok(const TSharedRef<FJsonObject>& Object)
{
	FRemoteControlReply Reply;
	TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Reply.Body);
	FJsonSerializer::Serialize(Object, Writer);
	return Reply;
}

bool FRemoteControlObjectCall::Parse(const FString& Body, FRemoteControlObjectCall& OutCall, FRemoteControlReply& OutError)
{
	TSharedPtr<FJsonValue> Root;
	TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Body);
	if (!FJsonSerializer::Deserialize(Reader, Root) || !Root.IsValid())
	{
		OutError = FRemoteControlReply::Error(400, FString::Printf(TEXT("The request body is not valid JSON: %s"), *Reader->GetErrorMessage()));
		return false;
	}
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Root->TryGetObject(Object) || !Object->IsValid())
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request body is not a JSON object."));
		return false;
	}
	TSharedPtr<FJsonValue> ObjectPath;
	TSharedPtr<FJsonValue> FunctionName;
	TSharedPtr<FJsonValue> Parameters;
	TSharedPtr<FJsonValue> GenerateTransaction;
	if (!FindMember(**Object, TEXT("objectPath"), EJson::String, ObjectPath) || !ObjectPath.IsValid())
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request needs \"objectPath\" as a string."));
		return false;
	}
	if (!FindMember(**Object, TEXT("functionName"), EJson::String, FunctionName) || !FunctionName.IsValid())
	{
		OutError = FRemoteControlReply::Error(400, TEXT("The request needs \"functionName\" as a string."));
		return false;
	}
	if (!FindMember(**Object, TEXT("parameters"), EJson::Object, Parameters))
	{
		OutError = FRemoteControlReply::Error(400, TEXT("\"parameters\" must be an object of parameter names and values."));
		return false;
	}
	if (!FindMember(**Object, TEXT("generateTransaction"), EJson::Boolean, GenerateTransaction))
	{
		OutError = FRemoteControlReply::Error(400, TEXT("\"generateTransaction\" must be true or false."));
		return false;
	}
	OutCall.ObjectPath = ObjectPath->AsString();
	OutCall.FunctionName = FunctionName->AsString();
	OutCall.Parameters = Parameters.IsValid() ? Parameters->AsObject() : TSharedPtr<FJsonObject>();
	OutCall.bGenerateTransaction = GenerateTransaction.IsValid() && GenerateTransaction->AsBool();
	return true;
}

FRemoteControlReply FRemoteControlObjectCall::Run() const
{
	FRCCall Call;
	FString ErrorText;
	if (!IRemoteControlModule::Get().ResolveCall(ObjectPath, FunctionName, Call.CallRef, &ErrorText))
	{
		return FRemoteControlReply::Error(404, ErrorText);
	}
	UFunction* Function = Call.CallRef.Function.Get();
	Call.ParamStruct = FStructOnScope(Function);
	Call.bGenerateTransaction = bGenerateTransaction;

	StandInJsonConversion::FImportOptions ImportOptions;
	ImportOptions.bStrict = true;
	if (Parameters.IsValid())
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Parameters->Values)
		{
			// A misspelt parameter would otherwise run the call with a default in its place.
			FProperty* Parameter = FindInputParameter(Function, Member.Key);
			if (Parameter == nullptr)
			{
				return FRemoteControlReply::Error(400, FString::Printf(TEXT("Function: %s has no parameter %s."), *FunctionName, *Member.Key));
			}
			FString ParameterError;
			void* Value = Parameter->ContainerPtrToValuePtr<void>(Call.ParamStruct.GetStructMemory());
			if (!StandInJsonConversion::JsonValueToProperty(Member.Value, Parameter, Value, ImportOptions, ParameterError))
			{
				return FRemoteControlReply::Error(400, FString::Printf(TEXT("Parameter %s of %s cannot be read: %s"), *Parameter->GetName(), *FunctionName, *ParameterError));
			}
		}
	}

	if (!IRemoteControlModule::Get().InvokeCall(Call))
	{
		return FRemoteControlReply::Error(500, FString::Printf(TEXT("Function: %s could not be called on object: %s"), *FunctionName, *ObjectPath));
	}

	TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
	StandInJsonConversion::FExportOptions ExportOptions;
	ExportOptions.NameStyle = StandInJsonConversion::ENameStyle::Authored;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (!IsOutput(*It))
		{
			continue;
		}
		TSharedPtr<FJsonValue> Value = StandInJsonConversion::PropertyToJsonValue(*It, It->ContainerPtrToValuePtr<void>(Call.ParamStruct.GetStructMemory()), ExportOptions);
		if (Value.IsValid())
		{
			Result->SetField(It->GetName(), Value);
		}
	}
	return FRemoteControlReply::Ok(Result);
}
