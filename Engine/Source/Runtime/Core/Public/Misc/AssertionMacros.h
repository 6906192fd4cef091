#pragma once

#include "HAL/Platform.h"

// Checks stop the process with a message; ensures log once per call site and let the caller go on.
struct CORE_API FDebug
{
	[[noreturn]] static void AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format = TEXT(""), ...);
	static void EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format = TEXT(""), ...);
	/** How many ensures have failed in this process; tests read it to see that a fault was reported. */
	STANDIN_TEST_HOOK static int32 GetEnsureFailureCount();
};

#define check(expr) \
	do \
	{ \
		if (UNLIKELY(!(expr))) \
		{ \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__); \
		} \
	} while (0)

#define checkf(expr, format, ...) \
	do \
	{ \
		if (UNLIKELY(!(expr))) \
		{ \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__); \
		} \
	} while (0)

#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format, ##__VA_ARGS__)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define unimplemented() FDebug::AssertFailed("Unimplemented function called", __FILE__, __LINE__)
#define checkSlow(expr) ((void)0)
#define checkfSlow(expr, format, ...) ((void)0)
#define checkCode(Code) \
	do \
	{ \
		Code; \
	} while (0)

#define UE_ENSURE_IMPL(bAlways, expr, format, ...) \
	(LIKELY(!!(expr)) || ([&]() -> bool { \
		static bool bExecuted = false; \
		if ((bAlways) || !bExecuted) \
		{ \
			bExecuted = true; \
			FDebug::EnsureFailed(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__); \
		} \
		return false; \
	}()))

#define ensure(expr) UE_ENSURE_IMPL(false, expr, TEXT(""))
#define ensureMsgf(expr, format, ...) UE_ENSURE_IMPL(false, expr, format, ##__VA_ARGS__)
#define ensureAlways(expr) UE_ENSURE_IMPL(true, expr, TEXT(""))
#define ensureAlwaysMsgf(expr, format, ...) UE_ENSURE_IMPL(true, expr, format, ##__VA_ARGS__)

namespace UE4Asserts_Private
{
	template <typename T>
	char GetMemberNameCheckedJunk(const T&);
	template <typename T>
	char GetMemberNameCheckedJunk(const volatile T&);
	template <typename R, typename... Args>
	char GetMemberNameCheckedJunk(R (*)(Args...));
}

/** The name of a member as an FName, checked at compile time to exist. */
#define GET_MEMBER_NAME_CHECKED(ClassName, MemberName) \
	((void)sizeof(UE4Asserts_Private::GetMemberNameCheckedJunk(((ClassName*)0)->MemberName)), FName(TEXT(#MemberName)))
#define GET_MEMBER_NAME_STRING_CHECKED(ClassName, MemberName) \
	((void)sizeof(UE4Asserts_Private::GetMemberNameCheckedJunk(((ClassName*)0)->MemberName)), TEXT(#MemberName))
#define GET_FUNCTION_NAME_CHECKED(ClassName, FunctionName) \
	((void)sizeof(&ClassName::FunctionName), FName(TEXT(#FunctionName)))
