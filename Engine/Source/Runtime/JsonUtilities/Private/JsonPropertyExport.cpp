#include "JsonPropertyConversionPrivate.h"

// Property values to JSON: the writing half of the conversions under FJsonObjectConverter.

namespace
{
	using namespace StandInJsonConversion;

	FString MemberName(const FProperty* Property, ENameStyle NameStyle)
	{
		return NameStyle == ENameStyle::Standardized ? FJsonObjectConverter::StandardizeCase(Property->GetAuthoredName()) : Property->GetAuthoredName();
	}

	TSharedPtr<FJsonValue> EnumValueToJson(const UEnum* Enum, int64 Value)
	{
		const FString Name = Enum ? Enum->GetNameStringByValue(Value) : FString();
		if (Name.IsEmpty())
		{
			return MakeShared<FJsonValueNumber>((double)Value);
		}
		return MakeShared<FJsonValueString>(Name);
	}

	TSharedPtr<FJsonValue> ScalarToJsonValue(FProperty* Property, const void* Value, const FExportOptions& Options)
	{
		if (FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
		{
			return EnumValueToJson(EnumProperty->GetEnum(), EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value));
		}
		if (FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
		{
			return MakeShared<FJsonValueBoolean>(BoolProperty->GetPropertyValue(Value));
		}
		if (FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
		{
			if (UEnum* Enum = NumericProperty->GetIntPropertyEnum())
			{
				return EnumValueToJson(Enum, NumericProperty->GetSignedIntPropertyValue(Value));
			}
			if (NumericProperty->IsFloatingPoint())
			{
				return MakeShared<FJsonValueNumber>(NumericProperty->GetFloatingPointPropertyValue(Value));
			}
			if (IsUnsignedNumeric(NumericProperty))
			{
				return MakeShared<FJsonValueNumber>((double)NumericProperty->GetUnsignedIntPropertyValue(Value));
			}
			return MakeShared<FJsonValueNumber>((double)NumericProperty->GetSignedIntPropertyValue(Value));
		}
		if (FStrProperty* StrProperty = CastField<FStrProperty>(Property))
		{
			return MakeShared<FJsonValueString>(StrProperty->GetPropertyValue(Value));
		}
		if (FNameProperty* NameProperty = CastField<FNameProperty>(Property))
		{
			return MakeShared<FJsonValueString>(NameProperty->GetPropertyValue(Value).ToString());
		}
		if (FTextProperty* TextProperty = CastField<FTextProperty>(Property))
		{
			return MakeShared<FJsonValueString>(TextProperty->GetPropertyValue(Value).ToString());
		}
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			FScriptArrayHelper Helper(ArrayProperty, Value);
			FExportOptions InnerOptions = Options;
			InnerOptions.CheckFlags &= ~CPF_ParmFlags;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				TSharedPtr<FJsonValue> Element = PropertyToJsonValue(ArrayProperty->Inner, Helper.GetRawPtr(Index), InnerOptions, ArrayProperty);
				if (Element.IsValid())
				{
					Elements.Add(Element);
				}
			}
			return MakeShared<FJsonValueArray>(Elements);
		}
		if (FSetProperty* SetProperty = CastField<FSetProperty>(Property))
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			FScriptSetHelper Helper(SetProperty, Value);
			FExportOptions InnerOptions = Options;
			InnerOptions.CheckFlags &= ~CPF_ParmFlags;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				TSharedPtr<FJsonValue> Element = PropertyToJsonValue(SetProperty->ElementProp, Helper.GetElementPtr(Index), InnerOptions, SetProperty);
				if (Element.IsValid())
				{
					Elements.Add(Element);
				}
			}
			return MakeShared<FJsonValueArray>(Elements);
		}
		if (FMapProperty* MapProperty = CastField<FMapProperty>(Property))
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			FScriptMapHelper Helper(MapProperty, Value);
			FExportOptions InnerOptions = Options;
			InnerOptions.CheckFlags &= ~CPF_ParmFlags;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FString KeyText;
				const TSharedPtr<FJsonValue> KeyValue = PropertyToJsonValue(MapProperty->KeyProp, Helper.GetKeyPtr(Index), InnerOptions, MapProperty);
				if (!KeyValue.IsValid() || !KeyValue->TryGetString(KeyText))
				{
					KeyText.Reset();
					MapProperty->KeyProp->ExportTextItem(KeyText, Helper.GetKeyPtr(Index), nullptr, nullptr, PPF_None);
				}
				const TSharedPtr<FJsonValue> Element = PropertyToJsonValue(MapProperty->ValueProp, Helper.GetValuePtr(Index), InnerOptions, MapProperty);
				if (Element.IsValid())
				{
					Object->SetField(KeyText, Element);
				}
			}
			return MakeShared<FJsonValueObject>(Object);
		}
		if (FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			TMap<FString, TSharedPtr<FJsonValue>> Attributes;
			FExportOptions InnerOptions = Options;
			InnerOptions.CheckFlags &= ~CPF_ParmFlags;
			if (!StructToJsonAttributes(StructProperty->Struct, Value, Attributes, InnerOptions))
			{
				return TSharedPtr<FJsonValue>();
			}
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->Values = MoveTemp(Attributes);
			return MakeShared<FJsonValueObject>(Object);
		}
		// Objects, classes, soft references, delegates and the rest go as their text form (an object's path, "None").
		FString Text;
		Property->ExportTextItem(Text, Value, nullptr, nullptr, PPF_None);
		return MakeShared<FJsonValueString>(Text);
	}
}

namespace StandInJsonConversion
{
	TSharedPtr<FJsonValue> PropertyToJsonValue(FProperty* Property, const void* Value, const FExportOptions& Options, FProperty* OuterProperty)
	{
		if (Options.ExportCb && Options.ExportCb->IsBound())
		{
			TSharedPtr<FJsonValue> Custom = Options.ExportCb->Execute(Property, Value);
			if (Custom.IsValid())
			{
				return Custom;
			}
		}
		if (Property->ArrayDim == 1)
		{
			return ScalarToJsonValue(Property, Value, Options);
		}
		TArray<TSharedPtr<FJsonValue>> Elements;
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			TSharedPtr<FJsonValue> Element = ScalarToJsonValue(Property, (const uint8*)Value + Index * Property->ElementSize, Options);
			if (Element.IsValid())
			{
				Elements.Add(Element);
			}
		}
		return MakeShared<FJsonValueArray>(Elements);
	}

	bool StructToJsonAttributes(const UStruct* StructDefinition, const void* Struct, TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes, const FExportOptions& Options)
	{
		if (StructDefinition == nullptr || Struct == nullptr)
		{
			return false;
		}
		for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
		{
			FProperty* Property = *It;
			if ((Options.CheckFlags != 0 && !Property->HasAnyPropertyFlags(Options.CheckFlags)) || Property->HasAnyPropertyFlags(Options.SkipFlags))
			{
				continue;
			}
			const void* Value = Property->ContainerPtrToValuePtr<void>(Struct);
			TSharedPtr<FJsonValue> JsonValue = PropertyToJsonValue(Property, Value, Options);
			if (!JsonValue.IsValid())
			{
				UE_LOG(LogJson, Error, TEXT("UStructToJsonObject - Unhandled property type '%s': %s"), *Property->GetClass()->GetName(), *Property->GetPathName());
				return false;
			}
			OutJsonAttributes.Add(MemberName(Property, Options.NameStyle), JsonValue);
		}
		return true;
	}
}
