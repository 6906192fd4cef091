#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "FixtureObjects.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

// What the header tool gives a module: classes, properties, functions, enums, structs and interfaces, read back
// through the object system exactly as engine code (config, JSON, Remote Control) reads them.

namespace
{
	FString ExportProperty(UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		EXPECT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		FString Text;
		if (Property)
		{
			Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, Object, PPF_None);
		}
		return Text;
	}

	bool ImportProperty(UObject* Object, const TCHAR* Name, const TCHAR* Text)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		return Property && Property->ImportText(Text, Property->ContainerPtrToValuePtr<void>(Object), PPF_None, Object) != nullptr;
	}
}

TEST(Reflection, ClassesKnowTheirNamesPackagesSupersAndFlags)
{
	UClass* Base = UFixtureBase::StaticClass();
	UClass* Derived = UFixtureDerived::StaticClass();
	EXPECT_EQ(Base->GetName(), TEXT("FixtureBase"));
	EXPECT_EQ(Base->GetPathName(), TEXT("/Script/CoreUObjectTestFixture.FixtureBase"));
	EXPECT_EQ(Base->GetOuter()->GetName(), TEXT("/Script/CoreUObjectTestFixture"));
	EXPECT_EQ(Derived->GetSuperClass(), Base);
	EXPECT_EQ(Base->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Derived->IsChildOf(Base));
	EXPECT_FALSE(Base->IsChildOf(Derived));
	EXPECT_EQ(Base->GetClass(), UClass::StaticClass());
	EXPECT_EQ(UClass::StaticClass()->GetClass(), UClass::StaticClass());
	EXPECT_EQ(Base->GetMetaData(TEXT("ToolTip")), TEXT("The base fixture: one property of every kind, and functions of every kind."));
	EXPECT_TRUE(Base->HasMetaData(TEXT("BlueprintType")));
	EXPECT_TRUE(UFixtureAbstract::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(UFixtureSettings::StaticClass()->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig | CLASS_Native));
	EXPECT_EQ(UFixtureSettings::StaticClass()->ClassConfigName, FName(TEXT("Game")));
	EXPECT_TRUE(UFixtureReceiver::StaticClass()->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));
	EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("FixtureDerived")), Derived);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTestFixture.FixtureDerived")), Derived);

	TArray<UClass*> DerivedClasses;
	GetDerivedClasses(UObject::StaticClass(), DerivedClasses);
	EXPECT_TRUE(DerivedClasses.Contains(UFixtureSettings::StaticClass()));
	EXPECT_TRUE(DerivedClasses.Contains(UFixtureLegacy::StaticClass()));
	DerivedClasses.Reset();
	GetDerivedClasses(Base, DerivedClasses, false);
	EXPECT_EQ(DerivedClasses, TArray<UClass*>{Derived});
}

TEST(Reflection, DefaultObjectsAndConstructors)
{
	const UFixtureBase* Defaults = GetDefault<UFixtureBase>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(Defaults->GetName(), TEXT("Default__FixtureBase"));
	EXPECT_EQ(Defaults->GetOuter(), UFixtureBase::StaticClass()->GetOuter());
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_TRUE(Defaults->bConstructedAsClassDefault) << "the flag is set before the constructor runs";
	EXPECT_TRUE(GetDefault<UFixtureDerived>()->bConstructedAsClassDefault);
	// Only the flag tells: an object whose name looks like a class default object's is an ordinary one.
	const UFixtureBase* NamedLikeDefaults = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("DefaultStage"));
	EXPECT_FALSE(NamedLikeDefaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_FALSE(NamedLikeDefaults->bConstructedAsClassDefault);
	EXPECT_EQ(GetMutableDefault<UFixtureBase>(), Defaults);
	EXPECT_EQ(Defaults->Count, 3);
	EXPECT_TRUE(Defaults->bPostInitPropertiesRan);

	// A class with only an FObjectInitializer constructor, one declared the legacy way, one with none.
	UFixtureDerived* Derived = NewObject<UFixtureDerived>();
	EXPECT_EQ(Derived->Count, 7);
	ASSERT_NE(Derived->Inner, nullptr);
	EXPECT_EQ(Derived->Inner->GetOuter(), Derived);
	EXPECT_TRUE(Derived->Inner->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_EQ(Derived->GetDefaultSubobjectByName(TEXT("Inner")), Derived->Inner);
	EXPECT_EQ(NewObject<UFixtureLegacy>()->Value, 42);
	// No constructor at all: new objects start from the class defaults' config values.
	EXPECT_EQ(NewObject<UFixtureSettings>()->Port, GetDefault<UFixtureSettings>()->Port);

	FLogCapture Log;
	EXPECT_EQ(NewObject<UFixtureAbstract>(), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("abstract")));
	EXPECT_EQ(NewObject<UFixtureBase>(GetTransientPackage(), UFixtureSettings::StaticClass()), nullptr);
}

TEST(Reflection, PropertiesDescribeMembers)
{
	UClass* Class = UFixtureBase::StaticClass();
	FIntProperty* Count = FindFProperty<FIntProperty>(Class, TEXT("Count"));
	ASSERT_NE(Count, nullptr);
	EXPECT_TRUE(Count->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_EQ(Count->GetMetaData(TEXT("Category")), TEXT("Fixture"));
	EXPECT_EQ(Count->GetMetaData(TEXT("ClampMin")), TEXT("0"));
	EXPECT_EQ(Count->GetToolTipText().ToString(), TEXT("How many there are."));
	EXPECT_EQ(Count->GetOwnerClass(), Class);

	struct FExpected
	{
		const TCHAR* Name;
		FFieldClass* FieldClass;
		const TCHAR* CppType;
	};
	const FExpected Table[] = {
		{TEXT("bEnabled"), FBoolProperty::StaticClass(), TEXT("bool")},
		{TEXT("bBitFlag"), FBoolProperty::StaticClass(), TEXT("uint8")},
		{TEXT("Title"), FStrProperty::StaticClass(), TEXT("FString")},
		{TEXT("Children"), FArrayProperty::StaticClass(), TEXT("TArray")},
		{TEXT("Holders"), FMapProperty::StaticClass(), TEXT("TMap")},
		{TEXT("Tags"), FSetProperty::StaticClass(), TEXT("TSet")},
		{TEXT("PreferredClass"), FClassProperty::StaticClass(), TEXT("TSubclassOf<UFixtureBase>")},
		{TEXT("SoftTarget"), FSoftObjectProperty::StaticClass(), TEXT("TSoftObjectPtr<UObject>")},
		{TEXT("WeakTarget"), FWeakObjectProperty::StaticClass(), TEXT("TWeakObjectPtr<UObject>")},
		{TEXT("Strong"), FObjectProperty::StaticClass(), TEXT("UObject*")},
		{TEXT("Mode"), FEnumProperty::StaticClass(), TEXT("EFixtureStageMode")},
		{TEXT("Output"), FStructProperty::StaticClass(), TEXT("FFixtureOutput")},
		{TEXT("OnSignal"), FMulticastDelegateProperty::StaticClass(), TEXT("FMulticastScriptDelegate")},
		{TEXT("Query"), FDelegateProperty::StaticClass(), TEXT("FScriptDelegate")},
		{TEXT("Ratio"), FDoubleProperty::StaticClass(), TEXT("double")},
		{TEXT("Caption"), FTextProperty::StaticClass(), TEXT("FText")},
		{TEXT("Offset"), FStructProperty::StaticClass(), TEXT("FVector")},
		{TEXT("Receiver"), FInterfaceProperty::StaticClass(), TEXT("TScriptInterface<IFixtureReceiver>")},
		{TEXT("Samples"), FIntProperty::StaticClass(), TEXT("int32")},
		{TEXT("EditorNote"), FStrProperty::StaticClass(), TEXT("FString")},
	};
	for (const FExpected& Expected : Table)
	{
		FProperty* Property = Class->FindPropertyByName(FName(Expected.Name));
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Expected.Name);
		EXPECT_TRUE(Property->IsA(Expected.FieldClass)) << TCHAR_TO_UTF8(Expected.Name);
		EXPECT_EQ(Property->GetCPPType(), Expected.CppType) << TCHAR_TO_UTF8(Expected.Name);
	}
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("Samples"))->ArrayDim, 3);
	EXPECT_EQ(CastField<FArrayProperty>(Class->FindPropertyByName(TEXT("KnownClasses")))->Inner->GetCPPType(), TEXT("TSubclassOf<UObject>"));

	// Derived classes see inherited properties, their own first.
	int32 Seen = 0;
	bool bInnerFirst = false;
	for (TFieldIterator<FProperty> It(UFixtureDerived::StaticClass()); It; ++It)
	{
		bInnerFirst |= (Seen == 0 && It->GetFName() == TEXT("Inner"));
		++Seen;
	}
	EXPECT_TRUE(bInnerFirst);
	EXPECT_EQ(Seen, Class->GetOwnProperties().Num() + 1);
}

TEST(Reflection, PropertyValuesReadAndWriteAsText)
{
	UFixtureBase* Object = NewObject<UFixtureBase>();
	UFixtureBase* Other = NewObject<UFixtureBase>(GetTransientPackage(), TEXT("OtherFixture"));
	Other->Title = TEXT("Other");

	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		const TCHAR* Exported;
	};
	// Each text is read into the property, and the property written back gives the engine's form of it.
	const FCase Cases[] = {
		{TEXT("Count"), TEXT("-2.5"), TEXT("-2")},
		{TEXT("Count"), TEXT("42"), TEXT("42")},
		{TEXT("Title"), TEXT("Hello, world"), TEXT("Hello, world")},
		{TEXT("bEnabled"), TEXT("false"), TEXT("False")},
		{TEXT("bBitFlag"), TEXT("True"), TEXT("True")},
		{TEXT("Ratio"), TEXT("0.5"), TEXT("0.500000")},
		{TEXT("Mode"), TEXT("ZVP_AR"), TEXT("ZVP_AR")},
		{TEXT("Mode"), TEXT("EFixtureStageMode::ZVP_VR"), TEXT("ZVP_VR")},
		{TEXT("Output"), TEXT("(Label=\"Main, left\",Resolution=(X=3840,Y=2160),Mode=ZVP_AR)"), TEXT("(Label=\"Main, left\",Resolution=(X=3840,Y=2160),Mode=ZVP_AR)")},
		{TEXT("Offset"), TEXT("(X=1,Y=2.5,Z=-3)"), TEXT("(X=1.000000,Y=2.500000,Z=-3.000000)")},
		{TEXT("Scores"), TEXT("((\"a\", 1),(\"b\", 2))"), TEXT("((\"a\", 1),(\"b\", 2))")},
		{TEXT("Tags"), TEXT("(One,Two)"), TEXT("(\"One\",\"Two\")")},
		{TEXT("Strong"), TEXT("/Engine/Transient.OtherFixture"), TEXT("/Engine/Transient.OtherFixture")},
		{TEXT("Strong"), TEXT("FixtureBase'/Engine/Transient.OtherFixture'"), TEXT("/Engine/Transient.OtherFixture")},
		{TEXT("Strong"), TEXT("None"), TEXT("None")},
		{TEXT("PreferredClass"), TEXT("/Script/CoreUObjectTestFixture.FixtureDerived"), TEXT("/Script/CoreUObjectTestFixture.FixtureDerived")},
		{TEXT("KnownClasses"), TEXT("(FixtureBase,/Script/CoreUObject.Package)"), TEXT("(/Script/CoreUObjectTestFixture.FixtureBase,/Script/CoreUObject.Package)")},
		{TEXT("SoftTarget"), TEXT("/Game/Maps/Stage.Stage"), TEXT("/Game/Maps/Stage.Stage")},
		{TEXT("Caption"), TEXT("NSLOCTEXT(\"Fixture\", \"Key\", \"Shown\")"), TEXT("Shown")},
		{TEXT("Children"), TEXT("()"), TEXT("()")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(ImportProperty(Object, Case.Property, Case.Text)) << TCHAR_TO_UTF8(Case.Property) << " from " << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(ExportProperty(Object, Case.Property), Case.Exported) << TCHAR_TO_UTF8(Case.Property);
	}
	EXPECT_EQ(Object->Output.Resolution, FIntPoint(3840, 2160));
	EXPECT_EQ(Object->Scores.FindRef(TEXT("b")), 2);
	EXPECT_EQ(Object->SoftTarget.ToSoftObjectPath().GetAssetName(), TEXT("Stage"));
	EXPECT_TRUE(Object->bBitFlag);

	// Text that does not fit leaves the value as it was and says why.
	FLogCapture Log;
	const FCase Rejected[] = {
		{TEXT("Count"), TEXT("many"), TEXT("42")},
		{TEXT("Mode"), TEXT("ZVP_XR"), TEXT("ZVP_VR")},
		{TEXT("bEnabled"), TEXT("maybe"), TEXT("False")},
		{TEXT("Output"), TEXT("(Label=\"unterminated)"), TEXT("(Label=\"Main, left\",Resolution=(X=3840,Y=2160),Mode=ZVP_AR)")},
		{TEXT("Strong"), TEXT("/Engine/Transient.Nobody"), TEXT("None")},
		{TEXT("PreferredClass"), TEXT("/Script/CoreUObject.Package"), TEXT("/Script/CoreUObjectTestFixture.FixtureDerived")},
	};
	for (const FCase& Case : Rejected)
	{
		EXPECT_FALSE(ImportProperty(Object, Case.Property, Case.Text)) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(ExportProperty(Object, Case.Property), Case.Exported) << TCHAR_TO_UTF8(Case.Text);
	}
	EXPECT_GE(Log.Count(TEXT("ImportText")), 6);

	// Struct members the struct does not have are skipped with a warning, the rest is read.
	EXPECT_TRUE(ImportProperty(Object, TEXT("Output"), TEXT("(Gone=1,Label=Kept)")));
	EXPECT_EQ(Object->Output.Label, TEXT("Kept"));
	EXPECT_TRUE(Log.Contains(TEXT("has no member Gone")));
}

TEST(Reflection, EnumsKnowNamesValuesAndDisplayNames)
{
	UEnum* Enum = StaticEnum<EFixtureStageMode>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetName(), TEXT("EFixtureStageMode"));
	EXPECT_EQ(Enum->CppType, TEXT("EFixtureStageMode"));
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	EXPECT_EQ(Enum->NumEnums(), 4) << "three entries and the generated _MAX";
	EXPECT_EQ(Enum->GetNameByIndex(1), FName(TEXT("EFixtureStageMode::ZVP_AR")));
	EXPECT_EQ(Enum->GetNameStringByValue((int64)EFixtureStageMode::ZVP_AR), TEXT("ZVP_AR"));
	EXPECT_EQ(Enum->GetNameStringByIndex(3), TEXT("EFixtureStageMode_MAX"));
	EXPECT_EQ(Enum->GetValueByIndex(3), 6);
	EXPECT_EQ(Enum->GetMaxEnumValue(), 6);
	EXPECT_EQ(Enum->GetValueByName(TEXT("ZVP_VR")), 5);
	EXPECT_EQ(Enum->GetValueByName(TEXT("EFixtureStageMode::ZVP_VR")), 5);
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("zvp_ar")), 1);
	EXPECT_EQ(Enum->GetValueByName(TEXT("ZVP_XR")), INDEX_NONE);
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(1).ToString(), TEXT("Augmented Reality"));
	EXPECT_EQ(Enum->GetDisplayNameTextByIndex(0).ToString(), TEXT("No Stage"));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(5).ToString(), TEXT("ZVP_VR"));
	EXPECT_TRUE(Enum->HasMetaData(TEXT("Hidden"), 2));
	EXPECT_EQ(Enum->GetMetaData(TEXT("ToolTip"), 1), TEXT("Camera feed with rendered overlays."));
	EXPECT_TRUE(Enum->HasMetaData(TEXT("BlueprintType")));
	EXPECT_EQ(UEnum::GetValueAsString(EFixtureStageMode::ZVP_AR), TEXT("EFixtureStageMode::ZVP_AR"));
	EXPECT_EQ(UEnum::GetDisplayValueAsText(EFixtureStageMode::ZVP_None).ToString(), TEXT("No Stage"));
	EXPECT_EQ(FindObject<UEnum>(ANY_PACKAGE, TEXT("EFixtureStageMode")), Enum);

	// A plain enum: entries are named without the enum's name, and StaticEnum finds it by its C++ type.
	UEnum* Plain = StaticEnum<EFixturePlainEnum>();
	ASSERT_NE(Plain, nullptr);
	EXPECT_EQ(Plain->GetCppForm(), UEnum::ECppForm::Regular);
	EXPECT_EQ(Plain->GetNameByValue(10), FName(TEXT("FPE_Second")));
	EXPECT_EQ(Plain->GetValueByName(TEXT("FPE_Second")), 10);
	EXPECT_EQ(Plain->NumEnums(), 3);
	EXPECT_EQ(Plain->GetNameStringByIndex(2), TEXT("EFixturePlainEnum_MAX"));
}

TEST(Reflection, StructsHaveMembersSupersAndValueOperations)
{
	UScriptStruct* Output = FFixtureOutput::StaticStruct();
	UScriptStruct* Weighted = FFixtureWeightedOutput::StaticStruct();
	EXPECT_EQ(Output->GetName(), TEXT("FixtureOutput"));
	EXPECT_EQ(Weighted->GetSuperStruct(), Output);
	EXPECT_EQ(Output->GetStructureSize(), (int32)sizeof(FFixtureOutput));
	EXPECT_EQ(TBaseStructure<FFixtureOutput>::Get(), Output);
	EXPECT_EQ(StaticStruct<FIntPoint>()->GetName(), TEXT("IntPoint"));
	EXPECT_NE(Weighted->FindPropertyByName(TEXT("Label")), nullptr);

	FFixtureWeightedOutput Value;
	Value.Label = TEXT("Wall");
	Value.Weight = 2.f;
	FString Text;
	Weighted->ExportText(Text, &Value, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, TEXT("(Weight=2.000000,Label=\"Wall\",Resolution=(X=1920,Y=1080),Mode=ZVP_None)"));
	const FFixtureWeightedOutput Defaults;
	Text.Empty();
	Weighted->ExportText(Text, &Value, &Defaults, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, TEXT("(Weight=2.000000,Label=\"Wall\")"));

	FFixtureWeightedOutput Copy;
	Weighted->CopyScriptStruct(&Copy, &Value);
	EXPECT_TRUE(Weighted->CompareScriptStruct(&Copy, &Value, 0));
	EXPECT_EQ(Copy.Label, TEXT("Wall"));
	Copy.Weight = 3.f;
	EXPECT_FALSE(Weighted->CompareScriptStruct(&Copy, &Value, 0));

	// Engine value types read and write their members the engine's way.
	FFrameRate Rate;
	EXPECT_NE(TBaseStructure<FFrameRate>::Get()->ImportText(TEXT("(Numerator=30000,Denominator=1001)"), &Rate, nullptr, PPF_None, nullptr, TEXT("Rate")), nullptr);
	EXPECT_EQ(Rate, FFrameRate(30000, 1001));
	FGuid Guid(1, 2, 3, 4);
	Text.Empty();
	TBaseStructure<FGuid>::Get()->ExportText(Text, &Guid, nullptr, nullptr, PPF_None, nullptr);
	FGuid ReadBack;
	EXPECT_NE(TBaseStructure<FGuid>::Get()->ImportText(*Text, &ReadBack, nullptr, PPF_None, nullptr, TEXT("Guid")), nullptr);
	EXPECT_EQ(ReadBack, Guid);
	FTransform Transform(FQuat(0.f, 0.f, 0.f, 1.f), FVector(1.f, 2.f, 3.f), FVector(2.f, 2.f, 2.f));
	Text.Empty();
	TBaseStructure<FTransform>::Get()->ExportText(Text, &Transform, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, TEXT("(Rotation=(X=0.000000,Y=0.000000,Z=0.000000,W=1.000000),Translation=(X=1.000000,Y=2.000000,Z=3.000000),Scale3D=(X=2.000000,Y=2.000000,Z=2.000000))"));
	FTransform TransformBack;
	EXPECT_NE(TBaseStructure<FTransform>::Get()->ImportText(*Text, &TransformBack, nullptr, PPF_None, nullptr, TEXT("Transform")), nullptr);
	EXPECT_EQ(TransformBack.GetTranslation(), FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(TransformBack.GetScale3D(), FVector(2.f, 2.f, 2.f));
}

TEST(Reflection, FunctionsAreCalledByNameWithTextParameters)
{
	UFixtureDerived* Object = NewObject<UFixtureDerived>();
	UFunction* Add = Object->FindFunction(TEXT("Add"));
	ASSERT_NE(Add, nullptr);
	EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Native | FUNC_Const | FUNC_HasDefaults));
	EXPECT_EQ(Add->NumParms, 3);
	EXPECT_EQ(Add->GetMetaData(TEXT("CPP_Default_B")), TEXT("10"));
	EXPECT_EQ(Add->GetMetaData(TEXT("ToolTip")), TEXT("Adds two numbers."));
	ASSERT_NE(Add->GetReturnProperty(), nullptr);
	EXPECT_EQ(Add->GetOwnerClass(), UFixtureBase::StaticClass());
	EXPECT_EQ(Add->GetPathName(), TEXT("/Script/CoreUObjectTestFixture.FixtureBase:Add"));

	struct FCall
	{
		const TCHAR* Function;
		TMap<FString, FString> Parameters;
		const TCHAR* ReturnValue;
	};
	const FCall Calls[] = {
		{TEXT("Add"), {{TEXT("A"), TEXT("2")}, {TEXT("B"), TEXT("3")}}, TEXT("5")},
		{TEXT("Add"), {{TEXT("A"), TEXT("2")}}, TEXT("12")},
		{TEXT("Greet"), {{TEXT("Name"), TEXT("Ada")}}, TEXT("Welcome Ada")},
		{TEXT("Compute"), {{TEXT("Value"), TEXT("9")}}, TEXT("0")},
		{TEXT("Answer"), {{TEXT("Question"), TEXT("Why")}}, TEXT("5")},
	};
	for (const FCall& Call : Calls)
	{
		FString ReturnValue;
		FString Error;
		EXPECT_TRUE(CallFunctionWithTextParameters(Object, Object->FindFunction(Call.Function), Call.Parameters, &ReturnValue, nullptr, &Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(ReturnValue, Call.ReturnValue) << TCHAR_TO_UTF8(Call.Function);
	}

	// Out parameters come back, and a reference parameter keeps its value going in.
	TMap<FString, FString> OutParams;
	EXPECT_TRUE(CallFunctionWithTextParameters(Object, Object->FindFunction(TEXT("Split")), {{TEXT("Text"), TEXT("a,b,c")}, {TEXT("Counter"), TEXT("4")}}, nullptr, &OutParams));
	EXPECT_EQ(OutParams.FindRef(TEXT("OutParts")), TEXT("(\"a\",\"b\",\"c\")"));
	EXPECT_EQ(OutParams.FindRef(TEXT("Counter")), TEXT("5"));

	// Static library functions run without an object.
	UFunction* Join = UFixtureLibrary::StaticClass()->FindFunctionByName(TEXT("JoinWords"));
	ASSERT_NE(Join, nullptr);
	EXPECT_TRUE(Join->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintPure));
	EXPECT_EQ(Join->GetMetaData(TEXT("WorldContext")), TEXT("WorldContextObject"));
	FString Joined;
	EXPECT_TRUE(CallFunctionWithTextParameters(nullptr, Join, {{TEXT("Words"), TEXT("(\"x\",\"y\")")}}, &Joined));
	EXPECT_EQ(Joined, TEXT("x, y"));
	FString Next;
	EXPECT_TRUE(CallFunctionWithTextParameters(nullptr, UFixtureLibrary::StaticClass()->FindFunctionByName(TEXT("NextMode")), {{TEXT("Mode"), TEXT("ZVP_None")}}, &Next));
	EXPECT_EQ(Next, TEXT("ZVP_AR"));
	FString Scaled;
	EXPECT_TRUE(CallFunctionWithTextParameters(nullptr, UFixtureLibrary::StaticClass()->FindFunctionByName(TEXT("Scale")), {}, &Scaled));
	EXPECT_EQ(Scaled, TEXT("(X=2.000000,Y=4.000000,Z=6.000000)")) << "defaults written as C++ constructor calls are read";

	// Wrong names and unreadable values are refused before anything runs.
	FString Error;
	EXPECT_FALSE(CallFunctionWithTextParameters(Object, Add, {{TEXT("C"), TEXT("1")}}, nullptr, nullptr, &Error));
	EXPECT_TRUE(Error.Contains(TEXT("no parameter C")));
	EXPECT_FALSE(CallFunctionWithTextParameters(Object, Add, {{TEXT("A"), TEXT("two")}}, nullptr, nullptr, &Error));
	EXPECT_TRUE(Error.Contains(TEXT("'two' cannot be read")));

	// The frame can be built by hand too, as the engine's callers do.
	FStructOnScope Frame(Add);
	FIntProperty* A = CastField<FIntProperty>(Add->FindPropertyByName(TEXT("A")));
	A->SetPropertyValue_InContainer(Frame.GetStructMemory(), 20);
	CastField<FIntProperty>(Add->FindPropertyByName(TEXT("B")))->SetPropertyValue_InContainer(Frame.GetStructMemory(), 22);
	Object->ProcessEvent(Add, Frame.GetStructMemory());
	EXPECT_EQ(*Add->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Frame.GetStructMemory()), 42);

	// Native events called from C++ go through ProcessEvent to the most derived implementation.
	EXPECT_EQ(Object->Greet(TEXT("Bo")), TEXT("Welcome Bo"));
	EXPECT_EQ(NewObject<UFixtureBase>()->Greet(TEXT("Bo")), TEXT("Hello Bo"));
	EXPECT_EQ(Object->Compute(3), 0);
}

TEST(Reflection, InterfacesAreFoundCastAndExecuted)
{
	UFixtureDerived* Implementer = NewObject<UFixtureDerived>();
	UFixtureBase* Other = NewObject<UFixtureBase>();
	UClass* Interface = UFixtureReceiver::StaticClass();

	EXPECT_TRUE(Implementer->GetClass()->ImplementsInterface(Interface));
	EXPECT_TRUE(Implementer->Implements<UFixtureReceiver>());
	EXPECT_FALSE(Other->Implements<UFixtureReceiver>());
	EXPECT_EQ(Implementer->GetClass()->Interfaces.Num(), 1);

	IFixtureReceiver* Receiver = Cast<IFixtureReceiver>(Implementer);
	ASSERT_NE(Receiver, nullptr);
	EXPECT_EQ(Receiver, static_cast<IFixtureReceiver*>(Implementer));
	EXPECT_EQ(Receiver->_getUObject(), Implementer);
	EXPECT_EQ(Cast<UFixtureDerived>(Receiver), Implementer);
	EXPECT_EQ(Cast<IFixtureReceiver>(Other), nullptr);
	EXPECT_EQ(Cast<IFixtureReceiver>((UObject*)nullptr), nullptr);

	EXPECT_EQ(IFixtureReceiver::Execute_Answer(Implementer, TEXT("Four"), 1), 5);
	EXPECT_EQ(IFixtureReceiver::Execute_Answer(Other, TEXT("Four"), 1), 0);
	EXPECT_EQ(IFixtureReceiver::Execute_Describe(Implementer), FString());
	EXPECT_NE(Implementer->FindFunction(TEXT("Answer")), nullptr);
	EXPECT_EQ(Other->FindFunction(TEXT("Answer")), nullptr);

	// Interface-typed properties hold the object and its interface.
	Other->Receiver = Implementer;
	EXPECT_EQ(Other->Receiver.GetObject(), Implementer);
	EXPECT_EQ(Other->Receiver.GetInterface(), Receiver);
	EXPECT_EQ(ExportProperty(Other, TEXT("Receiver")), Implementer->GetPathName());
}

TEST(Reflection, ObjectsHaveNamesPathsAndAreFound)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Fixtures"));
	UFixtureBase* First = NewObject<UFixtureBase>(Package);
	UFixtureBase* Second = NewObject<UFixtureBase>(Package);
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("FixtureBase_")));
	EXPECT_NE(First->GetFName(), Second->GetFName());
	UFixtureBase* Named = NewObject<UFixtureBase>(Package, TEXT("Named"));
	UFixtureBase* Sub = NewObject<UFixtureBase>(Named, TEXT("Sub"));
	UFixtureBase* SubSub = NewObject<UFixtureBase>(Sub, TEXT("SubSub"));
	EXPECT_EQ(Named->GetPathName(), TEXT("/Game/Fixtures.Named"));
	EXPECT_EQ(Sub->GetPathName(), TEXT("/Game/Fixtures.Named:Sub"));
	EXPECT_EQ(SubSub->GetPathName(), TEXT("/Game/Fixtures.Named:Sub.SubSub"));
	EXPECT_EQ(Sub->GetFullName(), TEXT("FixtureBase /Game/Fixtures.Named:Sub"));
	EXPECT_EQ(SubSub->GetOutermost(), Package);
	EXPECT_EQ(SubSub->GetTypedOuter<UPackage>(), Package);
	EXPECT_TRUE(SubSub->IsIn(Named));
	EXPECT_EQ(NewObject<UFixtureBase>()->GetOuter(), GetTransientPackage());
	EXPECT_EQ(GetTransientPackage()->GetName(), TEXT("/Engine/Transient"));

	EXPECT_EQ(FindObject<UFixtureBase>(Package, TEXT("Named")), Named);
	EXPECT_EQ(FindObject<UFixtureBase>(nullptr, TEXT("/Game/Fixtures.Named:Sub.SubSub")), SubSub);
	EXPECT_EQ(FindObject<UFixtureBase>(Named, TEXT("Sub.SubSub")), SubSub);
	EXPECT_EQ(FindObject<UFixtureBase>(ANY_PACKAGE, TEXT("Named")), Named);
	EXPECT_EQ(FindObject<UFixtureDerived>(Package, TEXT("Named")), nullptr);
	EXPECT_EQ(StaticFindObject(UFixtureBase::StaticClass(), Package, TEXT("Named"), true), Named);
	EXPECT_EQ(LoadObject<UFixtureBase>(nullptr, TEXT("/Game/Fixtures.Named")), Named);

	// Loading what is not in memory asks the package loader; without one it says so.
	FLogCapture Log;
	EXPECT_EQ(LoadObject<UFixtureBase>(nullptr, TEXT("/Game/Missing.Missing")), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Failed to find object")));
	SetPackageLoader([](UClass* Class, const FString& Path, uint32 LoadFlags) -> UObject* {
		return Path == TEXT("/Game/Loaded.Loaded") ? NewObject<UFixtureBase>(CreatePackage(TEXT("/Game/Loaded")), TEXT("Loaded")) : nullptr;
	});
	UFixtureBase* Loaded = LoadObject<UFixtureBase>(nullptr, TEXT("/Game/Loaded.Loaded"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetPathName(), TEXT("/Game/Loaded.Loaded"));
	EXPECT_EQ(TSoftObjectPtr<UFixtureBase>(FSoftObjectPath(TEXT("/Game/Loaded.Loaded"))).Get(), Loaded);
	SetPackageLoader(nullptr);

	// Names are unique per outer; a new object of the same class replaces one that has the name.
	EXPECT_TRUE(Named->Rename(TEXT("Renamed")));
	EXPECT_EQ(Named->GetPathName(), TEXT("/Game/Fixtures.Renamed"));
	EXPECT_FALSE(Second->Rename(TEXT("Renamed")));
	EXPECT_EQ(NewObject<UFixtureSettings>(Package, TEXT("Renamed")), nullptr);

	int32 Found = 0;
	for (TObjectIterator<UFixtureBase> It; It; ++It)
	{
		Found += It->GetOutermost() == Package;
	}
	EXPECT_EQ(Found, 5);
	TArray<UObject*> Inside;
	GetObjectsWithOuter(Named, Inside);
	EXPECT_EQ(Inside.Num(), 2);
}

TEST(Reflection, ObjectsWithAnOuterAreFoundInsideItAsTheyMoveInTheirOrderOfMaking)
{
	UPackage* Package = CreatePackage(TEXT("/Game/OuterFixtures"));
	UFixtureBase* Outer = NewObject<UFixtureBase>(Package, TEXT("Outer"));
	UFixtureBase* Other = NewObject<UFixtureBase>(Package, TEXT("Other"));
	UFixtureBase* First = NewObject<UFixtureBase>(Outer, TEXT("First"));
	UFixtureBase* Moved = NewObject<UFixtureBase>(Other, TEXT("Moved"));
	UFixtureBase* Nested = NewObject<UFixtureBase>(Moved, TEXT("Nested"));
	UFixtureBase* Last = NewObject<UFixtureBase>(Outer, TEXT("Last"));
	const auto Inside = [](const UObject* Of, bool bNested)
	{
		TArray<UObject*> Found;
		GetObjectsWithOuter(Of, Found, bNested);
		return Found;
	};
	EXPECT_EQ(Inside(Outer, true), TArray<UObject*>({First, Last}));
	EXPECT_EQ(Inside(Other, true), TArray<UObject*>({Moved, Nested}));

	// Moved in, with what it holds; found in the order the objects were made, wherever they lived before.
	ASSERT_TRUE(Moved->Rename(nullptr, Outer));
	EXPECT_EQ(Inside(Outer, true), TArray<UObject*>({First, Moved, Nested, Last}));
	EXPECT_EQ(Inside(Outer, false), TArray<UObject*>({First, Moved, Last}));
	EXPECT_EQ(Inside(Other, true), TArray<UObject*>());
	ASSERT_TRUE(First->Rename(TEXT("Renamed")));
	EXPECT_EQ(Inside(Outer, false), TArray<UObject*>({First, Moved, Last}));

	// An object that goes is found nowhere.
	const TArray<UObject*> Kept = {Package, Outer, Other, First, Moved, Nested};
	for (UObject* Object : Kept)
	{
		Object->AddToRoot();
	}
	Last->MarkPendingKill();
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(Inside(Outer, true), TArray<UObject*>({First, Moved, Nested}));
	for (UObject* Object : Kept)
	{
		Object->RemoveFromRoot();
	}
}

TEST(Reflection, DuplicateCopiesPropertiesAndSubobjects)
{
	UFixtureDerived* Source = NewObject<UFixtureDerived>();
	Source->Title = TEXT("Original");
	Source->Inner->Count = 99;
	Source->Strong = Source->Inner;
	Source->Children.Add(Source);

	UFixtureDerived* Copy = DuplicateObject(Source, GetTransientPackage());
	ASSERT_NE(Copy, nullptr);
	EXPECT_NE(Copy, Source);
	EXPECT_EQ(Copy->Title, TEXT("Original"));
	ASSERT_NE(Copy->Inner, nullptr);
	EXPECT_NE(Copy->Inner, Source->Inner);
	EXPECT_EQ(Copy->Inner->GetOuter(), Copy);
	EXPECT_EQ(Copy->Inner->Count, 99);
	EXPECT_EQ(Copy->Strong, Copy->Inner) << "references into the copied object point at the copies";
	EXPECT_TRUE(Copy->Children.IsEmpty()) << "transient properties are not copied";
}
