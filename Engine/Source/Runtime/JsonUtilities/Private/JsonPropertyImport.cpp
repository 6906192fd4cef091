#include "JsonPropertyConversionPrivate.h"
#include "Internationalization/Text.h"
#include "Misc/OutputDevice.h"
#include <cfloat>
#include <cmath>
#include <new>

// JSON to property values: the reading half of the conversions under FJsonObjectConverter, lenient as the engine's
// converter or strict (each value of the kind its type calls for) as the Remote Control server reads parameters.

namespace
{
	using namespace StandInJsonConversion;

	/**
	 * Half a step past the largest float (2^128 - 2^103): a double below it in size rounds to a finite float, to the
	 * nearest as the engine's platforms round; one of this size or more rounds to infinity (at this size exactly, the
	 * tie goes to the even neighbour, which is infinity).
	 */
	constexpr double MaxDoubleRoundingToFloat = 0x1.ffffffp127;

	/** A value of a property's type in memory of its own, for map keys and set elements being read. */
	class FScopedValue
	{
	public:
		explicit FScopedValue(const FProperty* InProperty)
			: Property(InProperty)
			, Alignment((size_t)FMath::Max<int32>(InProperty->GetMinAlignment(), (int32)alignof(std::max_align_t)))
		{
			Data = ::operator new((size_t)FMath::Max(InProperty->GetSize(), 1), std::align_val_t(Alignment));
			Property->InitializeValue(Data);
		}
		~FScopedValue()
		{
			Property->DestroyValue(Data);
			::operator delete(Data, std::align_val_t(Alignment));
		}
		FScopedValue(const FScopedValue&) = delete;
		FScopedValue& operator=(const FScopedValue&) = delete;

		void* Get() const { return Data; }

	private:
		const FProperty* Property;
		size_t Alignment;
		void* Data = nullptr;
	};

	/** Collects what ImportText says is wrong with a text. */
	class FImportErrorText : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override { Text += V; }
		FString Text;
	};

	const TCHAR* JsonKindName(const TSharedPtr<FJsonValue>& Value)
	{
		switch (Value.IsValid() ? Value->Type : EJson::None)
		{
			case EJson::Null: return TEXT("null");
			case EJson::String: return TEXT("a string");
			case EJson::Number: return TEXT("a number");
			case EJson::Boolean: return TEXT("a boolean");
			case EJson::Array: return TEXT("an array");
			case EJson::Object: return TEXT("an object");
			default: return TEXT("nothing");
		}
	}

	bool Fail(FString& OutError, const FProperty* Property, const FString& Why)
	{
		OutError = FString::Printf(TEXT("%s: %s"), *Property->GetName(), *Why);
		return false;
	}

	/**
	 * Whether a path ("/Game/Maps/Stage.Stage:Actor") has a part longer than a name may be: it names no object, and
	 * looking it up would make that name. A package's name is one name, its folders and their "/" included.
	 */
	bool HasOverlongName(const FString& Path)
	{
		int32 PartLength = 0;
		for (int32 Index = 0; Index < Path.Len(); ++Index)
		{
			const TCHAR Char = Path[Index];
			PartLength = (Char == TEXT('.') || Char == TEXT(':')) ? 0 : PartLength + 1;
			if (PartLength >= NAME_SIZE)
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * Whether a soft reference's text names an asset path longer than a name may be: a soft reference keeps its
	 * package and asset ("/Game/Maps/Stage.Stage", the part before a ':' or a second '.') as one name. The text up to
	 * its first ':' holds that part, whatever wraps it.
	 */
	bool HasOverlongAssetPath(const FString& Path)
	{
		int32 Colon = INDEX_NONE;
		return (Path.FindChar(TEXT(':'), Colon) ? Colon : Path.Len()) >= NAME_SIZE;
	}

	bool ImportFromText(const FString& Text, FProperty* Property, void* OutValue, FString& OutError)
	{
		// Reading a name, an object's path or a soft reference makes names of it: one the engine cannot hold stops it.
		if (Property->IsA<FNameProperty>() && Text.Len() >= NAME_SIZE)
		{
			return Fail(OutError, Property, FString::Printf(TEXT("a name has at most %d characters, got %d"), NAME_SIZE - 1, Text.Len()));
		}
		if (Property->IsA<FObjectPropertyBase>() && (HasOverlongName(Text) || (Property->IsA<FSoftObjectProperty>() && HasOverlongAssetPath(Text))))
		{
			return Fail(OutError, Property, FString::Printf(TEXT("no object is named so: each name of a path (a soft reference's package and asset together) has at most %d characters"), NAME_SIZE - 1));
		}
		FImportErrorText Errors;
		if (Property->ImportText(*Text, OutValue, PPF_None, nullptr, &Errors) == nullptr)
		{
			return Fail(OutError, Property, FString::Printf(TEXT("'%s' cannot be read (%s)"), *Text, *Errors.Text));
		}
		return true;
	}

	bool JsonToInteger(const TSharedPtr<FJsonValue>& JsonValue, FNumericProperty* Property, void* OutValue, const FImportOptions& Options, FString& OutError)
	{
		if (JsonValue->Type == EJson::String && !Options.bStrict)
		{
			Property->SetIntPropertyValue(OutValue, (int64)FCString::Atoi64(*JsonValue->AsString()));
			return true;
		}
		double Number = 0.0;
		if (JsonValue->Type != EJson::Number && (Options.bStrict || !JsonValue->TryGetNumber(Number)))
		{
			return Fail(OutError, Property, FString::Printf(TEXT("expected a number, got %s"), JsonKindName(JsonValue)));
		}
		JsonValue->TryGetNumber(Number);
		if (Options.bStrict)
		{
			const bool bWhole = std::isfinite(Number) && std::floor(Number) == Number;
			const bool bInRange = bWhole && Number >= -9223372036854775808.0 && Number < 18446744073709551616.0
				&& (IsUnsignedNumeric(Property) ? Number >= 0.0 && (Number >= 9223372036854775808.0 || Property->CanHoldValue((int64)Number)) : Number < 9223372036854775808.0 && Property->CanHoldValue((int64)Number));
			if (!bInRange)
			{
				return Fail(OutError, Property, FString::Printf(TEXT("%s does not fit a %s"), *FString::SanitizeFloat(Number), *Property->GetCPPType()));
			}
		}
		// Outside input: a number no 64-bit integer holds is held at the nearest end instead of being cast, which would
		// be undefined (and NaN becomes 0).
		if (!(Number == Number))
		{
			Number = 0.0;
		}
		if (IsUnsignedNumeric(Property) && Number >= 9223372036854775808.0)
		{
			Property->SetIntPropertyValue(OutValue, Number >= 18446744073709551616.0 ? MAX_uint64 : (uint64)Number);
		}
		else if (Number >= 9223372036854775808.0)
		{
			Property->SetIntPropertyValue(OutValue, MAX_int64);
		}
		else if (Number < -9223372036854775808.0)
		{
			Property->SetIntPropertyValue(OutValue, MIN_int64);
		}
		else
		{
			Property->SetIntPropertyValue(OutValue, (int64)Number);
		}
		return true;
	}

	bool JsonToEnumValue(const TSharedPtr<FJsonValue>& JsonValue, const UEnum* Enum, FNumericProperty* Underlying, FProperty* Property, void* OutValue, const FImportOptions& Options, FString& OutError)
	{
		if (JsonValue->Type == EJson::String)
		{
			const FString Name = JsonValue->AsString();
			const int64 Value = Enum->GetValueByNameString(Name);
			if (Value == INDEX_NONE)
			{
				return Fail(OutError, Property, FString::Printf(TEXT("'%s' is no value of %s"), *Name, *Enum->GetName()));
			}
			Underlying->SetIntPropertyValue(OutValue, Value);
			return true;
		}
		if (!JsonToInteger(JsonValue, Underlying, OutValue, Options, OutError))
		{
			return false;
		}
		// A caller's number must be one of the enum's values, as a name must: code switching over the enum (and the
		// enum's own type, when it has no fixed size) holds no other.
		const int64 Value = Underlying->GetSignedIntPropertyValue(OutValue);
		if (Options.bStrict && !Enum->IsValidEnumValue(Value))
		{
			return Fail(OutError, Property, FString::Printf(TEXT("%lld is no value of %s"), (long long)Value, *Enum->GetName()));
		}
		return true;
	}

	bool JsonToScalar(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, const FImportOptions& Options, FString& OutError)
	{
		const bool bStrict = Options.bStrict;
		if (FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
		{
			return JsonToEnumValue(JsonValue, EnumProperty->GetEnum(), EnumProperty->GetUnderlyingProperty(), Property, OutValue, Options, OutError);
		}
		if (FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
		{
			bool bValue = false;
			if (JsonValue->Type != EJson::Boolean && (bStrict || !JsonValue->TryGetBool(bValue)))
			{
				return Fail(OutError, Property, FString::Printf(TEXT("expected a boolean, got %s"), JsonKindName(JsonValue)));
			}
			JsonValue->TryGetBool(bValue);
			BoolProperty->SetPropertyValue(OutValue, bValue);
			return true;
		}
		if (FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
		{
			if (UEnum* Enum = NumericProperty->GetIntPropertyEnum())
			{
				return JsonToEnumValue(JsonValue, Enum, NumericProperty, Property, OutValue, Options, OutError);
			}
			if (NumericProperty->IsFloatingPoint())
			{
				double Number = 0.0;
				if (JsonValue->Type != EJson::Number && (bStrict || !JsonValue->TryGetNumber(Number)))
				{
					return Fail(OutError, Property, FString::Printf(TEXT("expected a number, got %s"), JsonKindName(JsonValue)));
				}
				JsonValue->TryGetNumber(Number);
				// The reader read the number's text as a double; a float takes the float nearest to it, so every number
				// that rounds to a finite float fits, the usual text of the largest (3.4028235e38, a little past it)
				// too. Past half a step beyond the largest float a number rounds to infinity: a strict reader refuses
				// it, as a whole number past its integer type; a lenient one takes the infinity it becomes.
				const bool bFits = std::isfinite(Number) && (!NumericProperty->IsA<FFloatProperty>() || std::fabs(Number) < MaxDoubleRoundingToFloat);
				if (bStrict && !bFits)
				{
					return Fail(OutError, Property, FString::Printf(TEXT("%s does not fit a %s"), *FString::SanitizeFloat(Number), *Property->GetCPPType()));
				}
				if (!bFits && std::isfinite(Number))
				{
					Number = Number > 0.0 ? HUGE_VAL : -HUGE_VAL;
				}
				NumericProperty->SetFloatingPointPropertyValue(OutValue, Number);
				return true;
			}
			return JsonToInteger(JsonValue, NumericProperty, OutValue, Options, OutError);
		}
		const bool bStringLike = Property->IsA<FStrProperty>() || Property->IsA<FNameProperty>() || Property->IsA<FTextProperty>();
		if (bStringLike)
		{
			FString Text;
			if (JsonValue->Type != EJson::String && (bStrict || !JsonValue->TryGetString(Text)))
			{
				const TSharedPtr<FJsonObject>* Object = nullptr;
				FText CultureText;
				if (!bStrict && Property->IsA<FTextProperty>() && JsonValue->TryGetObject(Object) && FJsonObjectConverter::GetTextFromObject(Object->ToSharedRef(), CultureText))
				{
					CastField<FTextProperty>(Property)->SetPropertyValue(OutValue, CultureText);
					return true;
				}
				return Fail(OutError, Property, FString::Printf(TEXT("expected a string, got %s"), JsonKindName(JsonValue)));
			}
			JsonValue->TryGetString(Text);
			if (FStrProperty* StrProperty = CastField<FStrProperty>(Property))
			{
				StrProperty->SetPropertyValue(OutValue, Text);
			}
			else if (FNameProperty* NameProperty = CastField<FNameProperty>(Property))
			{
				if (Text.Len() >= NAME_SIZE)
				{
					return Fail(OutError, Property, FString::Printf(TEXT("a name has at most %d characters, got %d"), NAME_SIZE - 1, Text.Len()));
				}
				NameProperty->SetPropertyValue(OutValue, FName(*Text));
			}
			else
			{
				CastField<FTextProperty>(Property)->SetPropertyValue(OutValue, FText::FromString(Text));
			}
			return true;
		}
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
			if (!JsonValue->TryGetArray(Elements))
			{
				return Fail(OutError, Property, FString::Printf(TEXT("expected an array, got %s"), JsonKindName(JsonValue)));
			}
			FScriptArrayHelper Helper(ArrayProperty, OutValue);
			Helper.Resize(Elements->Num());
			for (int32 Index = 0; Index < Elements->Num(); ++Index)
			{
				FString ElementError;
				if (!JsonValueToProperty((*Elements)[Index], ArrayProperty->Inner, Helper.GetRawPtr(Index), Options, ElementError))
				{
					return Fail(OutError, Property, FString::Printf(TEXT("element %d: %s"), Index, *ElementError));
				}
			}
			return true;
		}
		if (FSetProperty* SetProperty = CastField<FSetProperty>(Property))
		{
			const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
			if (!JsonValue->TryGetArray(Elements))
			{
				return Fail(OutError, Property, FString::Printf(TEXT("expected an array, got %s"), JsonKindName(JsonValue)));
			}
			FScriptSetHelper Helper(SetProperty, OutValue);
			Helper.EmptyElements();
			for (int32 Index = 0; Index < Elements->Num(); ++Index)
			{
				FScopedValue Element(SetProperty->ElementProp);
				FString ElementError;
				if (!JsonValueToProperty((*Elements)[Index], SetProperty->ElementProp, Element.Get(), Options, ElementError))
				{
					return Fail(OutError, Property, FString::Printf(TEXT("element %d: %s"), Index, *ElementError));
				}
				Helper.AddElement(Element.Get());
			}
			return true;
		}
		if (FMapProperty* MapProperty = CastField<FMapProperty>(Property))
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (!JsonValue->TryGetObject(Object) || !Object->IsValid())
			{
				return Fail(OutError, Property, FString::Printf(TEXT("expected an object, got %s"), JsonKindName(JsonValue)));
			}
			FScriptMapHelper Helper(MapProperty, OutValue);
			Helper.EmptyValues();
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : (*Object)->Values)
			{
				FScopedValue Key(MapProperty->KeyProp);
				FString KeyError;
				// A key is always JSON text: it is read in its type's text form, whatever the strictness.
				if (!ImportFromText(Member.Key, MapProperty->KeyProp, Key.Get(), KeyError))
				{
					return Fail(OutError, Property, FString::Printf(TEXT("key '%s': %s"), *Member.Key, *KeyError));
				}
				FScopedValue Element(MapProperty->ValueProp);
				FString ElementError;
				if (!JsonValueToProperty(Member.Value, MapProperty->ValueProp, Element.Get(), Options, ElementError))
				{
					return Fail(OutError, Property, FString::Printf(TEXT("value of '%s': %s"), *Member.Key, *ElementError));
				}
				Helper.AddPair(Key.Get(), Element.Get());
			}
			return true;
		}
		if (FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (JsonValue->TryGetObject(Object) && Object->IsValid())
			{
				FImportOptions InnerOptions = Options;
				InnerOptions.CheckFlags &= ~CPF_ParmFlags;
				FString MemberError;
				if (!JsonAttributesToStruct((*Object)->Values, StructProperty->Struct, OutValue, InnerOptions, MemberError))
				{
					return Fail(OutError, Property, MemberError);
				}
				return true;
			}
			if (!bStrict && JsonValue->Type == EJson::String)
			{
				return ImportFromText(JsonValue->AsString(), Property, OutValue, OutError);
			}
			return Fail(OutError, Property, FString::Printf(TEXT("expected an object, got %s"), JsonKindName(JsonValue)));
		}
		if (FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
		{
			if (JsonValue->Type == EJson::Null)
			{
				ObjectProperty->SetObjectPropertyValue(OutValue, nullptr);
				return true;
			}
		}
		// The rest is read from its text form: an object's path, a class, a soft reference.
		if (JsonValue->Type != EJson::String)
		{
			return Fail(OutError, Property, FString::Printf(TEXT("expected a string, got %s"), JsonKindName(JsonValue)));
		}
		return ImportFromText(JsonValue->AsString(), Property, OutValue, OutError);
	}
}

namespace StandInJsonConversion
{
	bool JsonValueToProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, const FImportOptions& Options, FString& OutError)
	{
		if (!JsonValue.IsValid())
		{
			return Fail(OutError, Property, TEXT("no value"));
		}
		if (Property->ArrayDim == 1)
		{
			return JsonToScalar(JsonValue, Property, OutValue, Options, OutError);
		}
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!JsonValue->TryGetArray(Elements))
		{
			return Fail(OutError, Property, FString::Printf(TEXT("expected an array of %d, got %s"), Property->ArrayDim, JsonKindName(JsonValue)));
		}
		if (Elements->Num() > Property->ArrayDim)
		{
			return Fail(OutError, Property, FString::Printf(TEXT("%d elements do not fit %d"), Elements->Num(), Property->ArrayDim));
		}
		for (int32 Index = 0; Index < Elements->Num(); ++Index)
		{
			if (!JsonToScalar((*Elements)[Index], Property, (uint8*)OutValue + Index * Property->ElementSize, Options, OutError))
			{
				return false;
			}
		}
		return true;
	}

	bool JsonAttributesToStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes, const UStruct* StructDefinition, void* OutStruct, const FImportOptions& Options, FString& OutError)
	{
		if (StructDefinition == nullptr || OutStruct == nullptr)
		{
			OutError = TEXT("no struct");
			return false;
		}
		for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
		{
			FProperty* Property = *It;
			if ((Options.CheckFlags != 0 && !Property->HasAnyPropertyFlags(Options.CheckFlags)) || Property->HasAnyPropertyFlags(Options.SkipFlags))
			{
				continue;
			}
			// Members are optional: a missing one leaves its property as it was.
			const TSharedPtr<FJsonValue>* JsonValue = JsonAttributes.Find(Property->GetName());
			if (JsonValue == nullptr)
			{
				continue;
			}
			if (!JsonValueToProperty(*JsonValue, Property, Property->ContainerPtrToValuePtr<void>(OutStruct), Options, OutError))
			{
				return false;
			}
		}
		return true;
	}
}
