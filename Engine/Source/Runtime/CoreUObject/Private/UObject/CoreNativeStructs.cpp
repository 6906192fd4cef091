#include "UObject/GeneratedCppIncludes.h"
#include "UObject/SoftObjectPath.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Misc/Guid.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "Misc/FrameRate.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameTime.h"
#include "Misc/QualifiedFrameTime.h"
#include "Misc/Timecode.h"
#include "PropertyText.h"

// The engine's value types of Core, reflected here with their members, as the engine's NoExportTypes declares them,
// so that config files, JSON and Remote Control read and write them in the engine's text form.

namespace
{
	/** Value types whose members are not all public: the same members in the same order, to take offsets from. */
	struct FTransformLayout
	{
		FQuat Rotation;
		FVector Translation;
		FVector Scale3D;
	};
	struct FFrameTimeLayout
	{
		FFrameNumber FrameNumber;
		float SubFrame;
	};
	struct FTicksLayout
	{
		int64 Ticks;
	};
	struct FSoftObjectPathLayout
	{
		FName AssetPathName;
		FString SubPathString;
	};
	static_assert(sizeof(FTransformLayout) == sizeof(FTransform), "FTransform is rotation, translation and scale");
	static_assert(sizeof(FFrameTimeLayout) == sizeof(FFrameTime), "FFrameTime is a frame number and a sub frame");
	static_assert(sizeof(FTicksLayout) == sizeof(FDateTime) && sizeof(FTicksLayout) == sizeof(FTimespan), "FDateTime and FTimespan are ticks");
	static_assert(sizeof(FSoftObjectPathLayout) == sizeof(FSoftObjectPath), "FSoftObjectPath is an asset path and a sub path");

	/** Struct operations with a text form of the type's own (ToString and Parse). */
	template <class T, class ToTextType, class FromTextType>
	class TTextStructOps : public UScriptStruct::TCppStructOps<T>
	{
	public:
		TTextStructOps(ToTextType InToText, FromTextType InFromText)
			: ToText(InToText)
			, FromText(InFromText)
		{
		}
		bool HasIdentical() override { return true; }
		bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) override
		{
			bOutResult = *(const T*)A == *(const T*)B;
			return true;
		}
		bool HasExportTextItem() override { return true; }
		bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) override
		{
			ValueStr += ToText(*(const T*)PropertyValue);
			return true;
		}
		bool HasImportTextItem() override { return true; }
		bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) override
		{
			FString Text;
			const TCHAR* End = PropertyText::ReadString(Buffer, (PortFlags & PPF_Delimited) != 0, Text);
			T Value;
			if (End && FromText(Text, Value))
			{
				*(T*)Data = Value;
				Buffer = End;
				return true;
			}
			return false;
		}

	private:
		ToTextType ToText;
		FromTextType FromText;
	};

	template <class T, class ToTextType, class FromTextType>
	UScriptStruct::ICppStructOps* MakeTextStructOps(ToTextType ToText, FromTextType FromText)
	{
		return new TTextStructOps<T, ToTextType, FromTextType>(ToText, FromText);
	}

	template <class T>
	UScriptStruct::ICppStructOps* MakeStructOps()
	{
		return new UScriptStruct::TCppStructOps<T>();
	}
}

#define NORVO_MEMBER(Type, Member) MakeProperty<decltype(Type::Member)>(Struct, TEXT(#Member), STRUCT_OFFSET(Type, Member), (EPropertyFlags)(CPF_Edit | CPF_BlueprintVisible));

#define NORVO_IMPLEMENT_BASE_STRUCTURE(Type, Name, SuperFn, OpsFn, Members) \
	UScriptStruct* TBaseStructure<Type>::Get() \
	{ \
		static UScriptStruct* Struct = nullptr; \
		if (!Struct) \
		{ \
			static const FNativeStructParams Params = {TEXT(Name), TEXT("/Script/CoreUObject"), SuperFn, OpsFn, STRUCT_NoFlags, [](UScriptStruct* Struct) { Members }}; \
			GetStaticStructBody(Struct, Params); \
		} \
		return Struct; \
	} \
	static FRegisterCompiledInInfo Z_CompiledIn_##Type(TEXT("/Script/CoreUObject"), &TBaseStructure<Type>::Get);

NORVO_IMPLEMENT_BASE_STRUCTURE(FVector, "Vector", nullptr, &MakeStructOps<FVector>,
	NORVO_MEMBER(FVector, X) NORVO_MEMBER(FVector, Y) NORVO_MEMBER(FVector, Z))
NORVO_IMPLEMENT_BASE_STRUCTURE(FVector2D, "Vector2D", nullptr, &MakeStructOps<FVector2D>,
	NORVO_MEMBER(FVector2D, X) NORVO_MEMBER(FVector2D, Y))
NORVO_IMPLEMENT_BASE_STRUCTURE(FRotator, "Rotator", nullptr, &MakeStructOps<FRotator>,
	NORVO_MEMBER(FRotator, Pitch) NORVO_MEMBER(FRotator, Yaw) NORVO_MEMBER(FRotator, Roll))
NORVO_IMPLEMENT_BASE_STRUCTURE(FQuat, "Quat", nullptr, &MakeStructOps<FQuat>,
	NORVO_MEMBER(FQuat, X) NORVO_MEMBER(FQuat, Y) NORVO_MEMBER(FQuat, Z) NORVO_MEMBER(FQuat, W))
NORVO_IMPLEMENT_BASE_STRUCTURE(FTransform, "Transform", nullptr, &MakeStructOps<FTransform>,
	NORVO_MEMBER(FTransformLayout, Rotation) NORVO_MEMBER(FTransformLayout, Translation) NORVO_MEMBER(FTransformLayout, Scale3D))
NORVO_IMPLEMENT_BASE_STRUCTURE(FLinearColor, "LinearColor", nullptr, &MakeStructOps<FLinearColor>,
	NORVO_MEMBER(FLinearColor, R) NORVO_MEMBER(FLinearColor, G) NORVO_MEMBER(FLinearColor, B) NORVO_MEMBER(FLinearColor, A))
NORVO_IMPLEMENT_BASE_STRUCTURE(FColor, "Color", nullptr, &MakeStructOps<FColor>,
	NORVO_MEMBER(FColor, B) NORVO_MEMBER(FColor, G) NORVO_MEMBER(FColor, R) NORVO_MEMBER(FColor, A))
NORVO_IMPLEMENT_BASE_STRUCTURE(FIntPoint, "IntPoint", nullptr, &MakeStructOps<FIntPoint>,
	NORVO_MEMBER(FIntPoint, X) NORVO_MEMBER(FIntPoint, Y))
NORVO_IMPLEMENT_BASE_STRUCTURE(FIntVector, "IntVector", nullptr, &MakeStructOps<FIntVector>,
	NORVO_MEMBER(FIntVector, X) NORVO_MEMBER(FIntVector, Y) NORVO_MEMBER(FIntVector, Z))
NORVO_IMPLEMENT_BASE_STRUCTURE(FGuid, "Guid", nullptr, []() { return MakeTextStructOps<FGuid>([](const FGuid& Value) { return Value.ToString(); }, [](const FString& Text, FGuid& Out) { return FGuid::Parse(Text, Out); }); },
	NORVO_MEMBER(FGuid, A) NORVO_MEMBER(FGuid, B) NORVO_MEMBER(FGuid, C) NORVO_MEMBER(FGuid, D))
NORVO_IMPLEMENT_BASE_STRUCTURE(FDateTime, "DateTime", nullptr, []() { return MakeTextStructOps<FDateTime>([](const FDateTime& Value) { return Value.ToString(); }, [](const FString& Text, FDateTime& Out) { return FDateTime::Parse(Text, Out) || FDateTime::ParseIso8601(*Text, Out); }); },
	NORVO_MEMBER(FTicksLayout, Ticks))
NORVO_IMPLEMENT_BASE_STRUCTURE(FTimespan, "Timespan", nullptr, []() { return MakeTextStructOps<FTimespan>([](const FTimespan& Value) { return Value.ToString(); }, [](const FString& Text, FTimespan& Out) { return FTimespan::Parse(Text, Out); }); },
	NORVO_MEMBER(FTicksLayout, Ticks))
NORVO_IMPLEMENT_BASE_STRUCTURE(FFrameRate, "FrameRate", nullptr, &MakeStructOps<FFrameRate>,
	NORVO_MEMBER(FFrameRate, Numerator) NORVO_MEMBER(FFrameRate, Denominator))
NORVO_IMPLEMENT_BASE_STRUCTURE(FFrameNumber, "FrameNumber", nullptr, &MakeStructOps<FFrameNumber>,
	NORVO_MEMBER(FFrameNumber, Value))
NORVO_IMPLEMENT_BASE_STRUCTURE(FFrameTime, "FrameTime", nullptr, &MakeStructOps<FFrameTime>,
	NORVO_MEMBER(FFrameTimeLayout, FrameNumber) NORVO_MEMBER(FFrameTimeLayout, SubFrame))
NORVO_IMPLEMENT_BASE_STRUCTURE(FQualifiedFrameTime, "QualifiedFrameTime", nullptr, &MakeStructOps<FQualifiedFrameTime>,
	NORVO_MEMBER(FQualifiedFrameTime, Time) NORVO_MEMBER(FQualifiedFrameTime, Rate))
NORVO_IMPLEMENT_BASE_STRUCTURE(FTimecode, "Timecode", nullptr, &MakeStructOps<FTimecode>,
	NORVO_MEMBER(FTimecode, Hours) NORVO_MEMBER(FTimecode, Minutes) NORVO_MEMBER(FTimecode, Seconds) NORVO_MEMBER(FTimecode, Frames) NORVO_MEMBER(FTimecode, bDropFrameFormat))
NORVO_IMPLEMENT_BASE_STRUCTURE(FSoftObjectPath, "SoftObjectPath", nullptr, &MakeStructOps<FSoftObjectPath>,
	NORVO_MEMBER(FSoftObjectPathLayout, AssetPathName) NORVO_MEMBER(FSoftObjectPathLayout, SubPathString))
NORVO_IMPLEMENT_BASE_STRUCTURE(FSoftClassPath, "SoftClassPath", &TBaseStructure<FSoftObjectPath>::Get, &MakeStructOps<FSoftClassPath>, )
