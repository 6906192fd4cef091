#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include <gtest/gtest.h>
#include <memory>

// Console objects live from their registration until they are unregistered without keeping their state, or until a
// new registration of the name replaces one that kept it; then they are freed, with whatever their commands hold.

namespace
{
	IConsoleCommand* RegisterHolding(const TCHAR* Name, const std::shared_ptr<int>& Held)
	{
		return IConsoleManager::Get().RegisterConsoleCommand(Name, TEXT("Holds a token"), FConsoleCommandDelegate::CreateLambda([Held]() {}));
	}
}

TEST(ConsoleObjects, AreFreedOnceUnregisteredForGoodOrReplaced)
{
	IConsoleManager& Console = IConsoleManager::Get();
	const std::shared_ptr<int> First = std::make_shared<int>(1);
	IConsoleCommand* Command = RegisterHolding(TEXT("Test.Console.Freed"), First);
	ASSERT_NE(Command, nullptr);
	EXPECT_EQ(First.use_count(), 2);
	Console.UnregisterConsoleObject(Command, false);
	EXPECT_EQ(First.use_count(), 1) << "unregistered without its state, the command is freed with what it holds";
	EXPECT_EQ(Console.FindConsoleObject(TEXT("Test.Console.Freed")), nullptr);

	const std::shared_ptr<int> Kept = std::make_shared<int>(2);
	const std::shared_ptr<int> Replacement = std::make_shared<int>(3);
	Console.UnregisterConsoleObject(RegisterHolding(TEXT("Test.Console.Kept"), Kept), true);
	EXPECT_EQ(Kept.use_count(), 2) << "a command unregistered with its state stays until replaced";
	IConsoleCommand* Second = RegisterHolding(TEXT("Test.Console.Kept"), Replacement);
	EXPECT_EQ(Kept.use_count(), 1) << "registering the name again frees the command it replaces";
	EXPECT_EQ(Console.FindConsoleObject(TEXT("Test.Console.Kept")), Second);
	Console.UnregisterConsoleObject(TEXT("Test.Console.Kept"), false);
	EXPECT_EQ(Replacement.use_count(), 1);
}
