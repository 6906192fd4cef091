#include "CoreMinimal.h"
#include "UObject/PropertyTypeTraits.h"
#include <gtest/gtest.h>

// Generated code may see a referenced class only declared (it lives in a module whose headers it does not
// include). This file never includes the fixture's headers, so its classes are incomplete types here.
class UFixtureSettings;
class IFixtureReceiver;

TEST(LazyTypes, ReferencesToClassesSeenIncompleteAreFoundByNameLater)
{
	EXPECT_EQ(StandInPropertyTraits::CppTypeName<UFixtureSettings>(), TEXT("UFixtureSettings"));
	EXPECT_FALSE(StandInPropertyTraits::TIsComplete<UFixtureSettings>::value);

	FObjectProperty* Object = (FObjectProperty*)CreatePropertyForType<UFixtureSettings*>(nullptr, TEXT("Settings"), 0, CPF_None);
	FClassProperty* Class = (FClassProperty*)CreatePropertyForType<TSubclassOf<UFixtureSettings>>(nullptr, TEXT("SettingsClass"), 0, CPF_None);
	FInterfaceProperty* Interface = (FInterfaceProperty*)CreatePropertyForType<TScriptInterface<IFixtureReceiver>>(nullptr, TEXT("Receiver"), 0, CPF_None);
	EXPECT_EQ(Object->PropertyClass, nullptr);
	EXPECT_EQ(Object->GetCPPType(), TEXT("UFixtureSettings*")) << "the name is known before the class is";

	// The classes exist once their module is loaded (the fixture is linked in); the names lead to them.
	Object->ResolveLazyTypes();
	Class->ResolveLazyTypes();
	Interface->ResolveLazyTypes();
	ASSERT_NE(Object->PropertyClass, nullptr);
	EXPECT_EQ(Object->PropertyClass->GetName(), TEXT("FixtureSettings"));
	ASSERT_NE(Class->MetaClass, nullptr);
	EXPECT_EQ(Class->MetaClass->GetName(), TEXT("FixtureSettings"));
	ASSERT_NE(Interface->InterfaceClass, nullptr);
	EXPECT_EQ(Interface->InterfaceClass->GetName(), TEXT("FixtureReceiver"));
	delete Object;
	delete Class;
	delete Interface;
}

TEST(LazyTypes, TheTypeIsReadFromTheSignatureOfEitherCompiler)
{
	// The fuzz targets build with clang, whose signature text once gave no name: every lazily typed object parameter
	// then took an object of any class.
	const char* const Signatures[] = {
		"const char* StandInPropertyTraits::SignatureNaming() [with T = UFixtureSettings]",
		"const char *StandInPropertyTraits::SignatureNaming() [T = UFixtureSettings]",
		"const char* StandInPropertyTraits::SignatureNaming() [with T = UFixtureSettings; <template-parameter-1-2> = void]",
	};
	for (const char* Signature : Signatures)
	{
		EXPECT_EQ(ExtractCppTypeNameFromSignature(Signature), TEXT("UFixtureSettings")) << Signature;
	}
}
