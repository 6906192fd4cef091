#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "Misc/OutputDevice.h"
#include "PropertyText.h"

// Calling reflected functions with parameters given as text: Remote Control, console commands and tests.

namespace
{
	/** Keeps the reasons ImportText gives, for the caller's error message. */
	class FImportErrors : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			if (!Text.IsEmpty())
			{
				Text += TEXT("; ");
			}
			Text += V;
		}
		FString Text;
	};

	/** The text a parameter starts with when the caller gave none: the declared default, or the type's default. */
	const FString* FindDefaultValue(const UFunction* Function, const FProperty* Parameter)
	{
		return Function->FindMetaData(*(FString(TEXT("CPP_Default_")) + Parameter->GetName()));
	}

	/**
	 * A struct's default written as C++ ("FVector(1.f, 2.f, 3.f)") or as the engine's metadata writes it
	 * ("1.000000,2.000000,3.000000"): the numbers in member order, as "(X=1,Y=2,Z=3)".
	 */
	FString StructDefaultAsText(const FStructProperty* Property, const FString& Default)
	{
		FString Arguments = Default;
		int32 Open = INDEX_NONE;
		if (Arguments.FindChar(TEXT('('), Open) && Arguments.EndsWith(TEXT(")")))
		{
			Arguments = Arguments.Mid(Open + 1, Arguments.Len() - Open - 2);
		}
		TArray<FString> Values;
		Arguments.ParseIntoArray(Values, TEXT(","));
		FString Text = TEXT("(");
		int32 Index = 0;
		for (TFieldIterator<FProperty> It(Property->Struct); It && Index < Values.Num(); ++It, ++Index)
		{
			FString Value = Values[Index].TrimStartAndEnd();
			Value.RemoveFromEnd(TEXT("f"));
			Text += (Index ? TEXT(",") : TEXT("")) + It->GetName() + TEXT("=") + Value;
		}
		return Index == Values.Num() ? Text + TEXT(")") : FString();
	}
}

bool CallFunctionWithTextParameters(UObject* Object, UFunction* Function, const TMap<FString, FString>& Parameters, FString* OutReturnValue, TMap<FString, FString>* OutParams, FString* OutError)
{
	auto Fail = [OutError](const FString& Message) {
		if (OutError)
		{
			*OutError = Message;
		}
		return false;
	};
	if (Function == nullptr)
	{
		return Fail(TEXT("No function"));
	}
	if (Object == nullptr && !Function->HasAnyFunctionFlags(FUNC_Static))
	{
		return Fail(FString::Printf(TEXT("Function %s needs an object"), *Function->GetName()));
	}
	if (Object == nullptr)
	{
		Object = Function->GetOwnerClass() ? Function->GetOwnerClass()->GetDefaultObject() : nullptr;
		if (Object == nullptr)
		{
			return Fail(FString::Printf(TEXT("No class default object to call %s on"), *Function->GetName()));
		}
	}
	for (const TPair<FString, FString>& Pair : Parameters)
	{
		FProperty* Parameter = Function->FindPropertyByName(FName(*Pair.Key, FNAME_Find));
		if (Parameter == nullptr || !Parameter->HasAnyPropertyFlags(CPF_Parm) || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Fail(FString::Printf(TEXT("Function %s has no parameter %s"), *Function->GetName(), *Pair.Key));
		}
	}

	FStructOnScope Frame(Function);
	uint8* Parms = Frame.GetStructMemory();
	for (FProperty* Parameter : Function->GetOwnProperties())
	{
		if (!Parameter->HasAnyPropertyFlags(CPF_Parm) || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		const FString* Given = nullptr;
		for (const TPair<FString, FString>& Pair : Parameters)
		{
			if (Pair.Key.Equals(Parameter->GetName(), ESearchCase::IgnoreCase))
			{
				Given = &Pair.Value;
			}
		}
		const FString* Text = Given ? Given : FindDefaultValue(Function, Parameter);
		if (Text == nullptr)
		{
			continue;
		}
		FImportErrors Errors;
		void* Value = Parameter->ContainerPtrToValuePtr<void>(Parms);
		if (Parameter->ImportText(**Text, Value, PPF_None, Object, &Errors))
		{
			continue;
		}
		if (Given)
		{
			return Fail(FString::Printf(TEXT("Parameter %s of %s: '%s' cannot be read (%s)"), *Parameter->GetName(), *Function->GetName(), **Text, *Errors.Text));
		}
		// A declared default the text form cannot express (FVector::ZeroVector, a C++ constructor call).
		const FStructProperty* StructProperty = CastField<FStructProperty>(Parameter);
		const FString AsText = StructProperty ? StructDefaultAsText(StructProperty, *Text) : FString();
		if (AsText.IsEmpty() || !Parameter->ImportText(*AsText, Value, PPF_None, Object, &Errors))
		{
			UE_LOG(LogObj, Warning, TEXT("Parameter %s of %s: the default '%s' cannot be read; the type's default is used"), *Parameter->GetName(), *Function->GetName(), **Text);
		}
	}

	Object->ProcessEvent(Function, Parms);

	for (FProperty* Parameter : Function->GetOwnProperties())
	{
		if (Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			if (OutReturnValue)
			{
				OutReturnValue->Empty();
				Parameter->ExportTextItem(*OutReturnValue, Parameter->ContainerPtrToValuePtr<void>(Parms), nullptr, Object, PPF_None);
			}
		}
		else if (Parameter->HasAnyPropertyFlags(CPF_OutParm) && OutParams)
		{
			FString Value;
			Parameter->ExportTextItem(Value, Parameter->ContainerPtrToValuePtr<void>(Parms), nullptr, Object, PPF_None);
			OutParams->Add(Parameter->GetName(), Value);
		}
	}
	return true;
}

bool UObject::CallFunctionByNameWithArguments(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor, bool bForceCallWithNonExec)
{
	FString FunctionName;
	const TCHAR* Cursor = PropertyText::ReadIdentifier(Cmd, FunctionName);
	if (FunctionName.IsEmpty())
	{
		return false;
	}
	UFunction* Function = FindFunction(FName(*FunctionName, FNAME_Find));
	if (Function == nullptr)
	{
		return false;
	}
	if (!bForceCallWithNonExec && !Function->HasAnyFunctionFlags(FUNC_Exec))
	{
		return false;
	}
	// Arguments are separated by spaces; a quoted argument may hold spaces.
	TMap<FString, FString> Arguments;
	for (FProperty* Parameter : Function->GetOwnProperties())
	{
		if (!Parameter->HasAnyPropertyFlags(CPF_Parm) || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		Cursor = PropertyText::SkipWhitespace(Cursor);
		if (*Cursor == 0)
		{
			break;
		}
		FString Argument;
		if (*Cursor == TEXT('"'))
		{
			Cursor = PropertyText::ReadQuoted(Cursor, Argument);
			if (!Cursor)
			{
				Ar.Logf(TEXT("Unterminated quoted argument for %s"), *FunctionName);
				return true;
			}
		}
		else
		{
			const TCHAR* Start = Cursor;
			int32 Depth = 0;
			while (*Cursor && (Depth > 0 || !FChar::IsWhitespace(*Cursor)))
			{
				Depth += (*Cursor == TEXT('(')) ? 1 : (*Cursor == TEXT(')')) ? -1 : 0;
				++Cursor;
			}
			Argument = FString((int32)(Cursor - Start), Start);
		}
		Arguments.Add(Parameter->GetName(), Argument);
	}
	FString Error;
	if (!CallFunctionWithTextParameters(this, Function, Arguments, nullptr, nullptr, &Error))
	{
		Ar.Logf(TEXT("%s"), *Error);
	}
	return true;
}
