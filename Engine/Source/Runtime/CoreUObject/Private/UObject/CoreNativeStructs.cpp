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

#define STANDIN_MEMBER(Type, Member) MakeProperty<decltype(Type::Member)>(Struct, TEXT(#Member), STRUCT_OFFSET(Type, Member), (EPropertyFlags)(CPF_Edit | CPF_BlueprintVisible));

#define STANDIN_IMPLEMENT_BASE_STRUCTURE(Type, Name, SuperFn, OpsFn, Members) \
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

STANDIN_IMPLEMENT_BASE_STRUCTURE(FVector, "Vector", nullptr, &MakeStructOps<FVector>,
	STANDIN_MEMBER(FVector, X) STANDIN_MEMBER(FVector, Y) STANDIN_MEMBER(FVector, Z))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FVector2D, "Vector2D", nullptr, &MakeStructOps<FVector2D>,
	STANDIN_MEMBER(FVector2D, X) STANDIN_MEMBER(FVector2D, Y))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FRotator, "Rotator", nullptr, &MakeStructOps<FRotator>,
	STANDIN_MEMBER(FRotator, Pitch) STANDIN_MEMBER(FRotator, Yaw) STANDIN_MEMBER(FRotator, Roll))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FQuat, "Quat", nullptr, &MakeStructOps<FQuat>,
	STANDIN_MEMBER(FQuat, X) STANDIN_MEMBER(FQuat, Y) STANDIN_MEMBER(FQuat, Z) STANDIN_MEMBER(FQuat, W))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FTransform, "Transform", nullptr, &MakeStructOps<FTransform>,
	STANDIN_MEMBER(FTransformLayout, Rotation) STANDIN_MEMBER(FTransformLayout, Translation) STANDIN_MEMBER(FTransformLayout, Scale3D))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FLinearColor, "LinearColor", nullptr, &MakeStructOps<FLinearColor>,
	STANDIN_MEMBER(FLinearColor, R) STANDIN_MEMBER(FLinearColor, G) STANDIN_MEMBER(FLinearColor, B) STANDIN_MEMBER(FLinearColor, A))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FColor, "Color", nullptr, &MakeStructOps<FColor>,
	STANDIN_MEMBER(FColor, B) STANDIN_MEMBER(FColor, G) STANDIN_MEMBER(FColor, R) STANDIN_MEMBER(FColor, A))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FIntPoint, "IntPoint", nullptr, &MakeStructOps<FIntPoint>,
	STANDIN_MEMBER(FIntPoint, X) STANDIN_MEMBER(FIntPoint, Y))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FIntVector, "IntVector", nullptr, &MakeStructOps<FIntVector>,
	STANDIN_MEMBER(FIntVector, X) STANDIN_MEMBER(FIntVector, Y) STANDIN_MEMBER(FIntVector, Z))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FGuid, "Guid", nullptr, []() { return MakeTextStructOps<FGuid>([](const FGuid& Value) { return Value.ToString(); }, [](const FString& Text, FGuid& Out) { return FGuid::Parse(Text, Out); }); },
	STANDIN_MEMBER(FGuid, A) STANDIN_MEMBER(FGuid, B) STANDIN_MEMBER(FGuid, C) STANDIN_MEMBER(FGuid, D))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FDateTime, "DateTime", nullptr, []() { return MakeTextStructOps<FDateTime>([](const FDateTime& Value) { return Value.ToString(); }, [](const FString& Text, FDateTime& Out) { return FDateTime::Parse(Text, Out) || FDateTime::ParseIso8601(*Text, Out); }); },
	STANDIN_MEMBER(FTicksLayout, Ticks))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FTimespan, "Timespan", nullptr, []() { return MakeTextStructOps<FTimespan>([](const FTimespan& Value) { return Value.ToString(); }, [](const FString& Text, FTimespan& Out) { return FTimespan::Parse(Text, Out); }); },
	STANDIN_MEMBER(FTicksLayout, Ticks))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FFrameRate, "FrameRate", nullptr, &MakeStructOps<FFrameRate>,
	STANDIN_MEMBER(FFrameRate, Numerator) STANDIN_MEMBER(FFrameRate, Denominator))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FFrameNumber, "FrameNumber", nullptr, &MakeStructOps<FFrameNumber>,
	STANDIN_MEMBER(FFrameNumber, Value))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FFrameTime, "FrameTime", nullptr, &MakeStructOps<FFrameTime>,
	STANDIN_MEMBER(FFrameTimeLayout, FrameNumber) STANDIN_MEMBER(FFrameTimeLayout, SubFrame))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FQualifiedFrameTime, "QualifiedFrameTime", nullptr, &MakeStructOps<FQualifiedFrameTime>,
	STANDIN_MEMBER(FQualifiedFrameTime, Time) STANDIN_MEMBER(FQualifiedFrameTime, Rate))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FTimecode, "Timecode", nullptr, &MakeStructOps<FTimecode>,
	STANDIN_MEMBER(FTimecode, Hours) STANDIN_MEMBER(FTimecode, Minutes) STANDIN_MEMBER(FTimecode, Seconds) STANDIN_MEMBER(FTimecode, Frames) STANDIN_MEMBER(FTimecode, bDropFrameFormat))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FSoftObjectPath, "SoftObjectPath", nullptr, &MakeStructOps<FSoftObjectPath>,
	STANDIN_MEMBER(FSoftObjectPathLayout, AssetPathName) STANDIN_MEMBER(FSoftObjectPathLayout, SubPathString))
STANDIN_IMPLEMENT_BASE_STRUCTURE(FSoftClassPath, "SoftClassPath", &TBaseStructure<FSoftObjectPath>::Get, &MakeStructOps<FSoftClassPath>, )
