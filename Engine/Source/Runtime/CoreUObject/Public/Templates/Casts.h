#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include <type_traits>

/**
 * True for an interface's native class (the I-class), which names its U-class as UClassType. Classes implementing
 * an interface inherit that name but are UObjects, so they are not interfaces.
 */
template <class T, class = void>
struct TIsIInterface : std::false_type
{
};
template <class T>
struct TIsIInterface<T, std::void_t<typename T::UClassType>> : std::bool_constant<!std::is_base_of<UObject, T>::value>
{
};

namespace CastDetail
{
	template <class From, class To>
	using TCopyConst = std::conditional_t<std::is_const<From>::value, const To, To>;

	template <class From>
	UObject* ToUObject(From* Src)
	{
		typedef std::remove_cv_t<From> FMutable;
		if constexpr (TIsIInterface<FMutable>::value)
		{
			return const_cast<FMutable*>(Src)->_getUObject();
		}
		else
		{
			return (UObject*)const_cast<FMutable*>(Src);
		}
	}
}

/**
 * The object as a To, or null when it is not one. To may be a UObject class or an interface's I-class (found through
 * the object's class's interface table); From may be an I-class too.
 */
template <class To, class From>
CastDetail::TCopyConst<From, To>* Cast(From* Src)
{
	if (Src == nullptr)
	{
		return nullptr;
	}
	UObject* Object = CastDetail::ToUObject(Src);
	if (Object == nullptr)
	{
		return nullptr;
	}
	if constexpr (TIsIInterface<To>::value)
	{
		return (To*)Object->GetInterfaceAddress(To::UClassType::StaticClass());
	}
	else
	{
		return Object->IsA(To::StaticClass()) ? (To*)Object : nullptr;
	}
}

template <class To, class From>
CastDetail::TCopyConst<From, To>* ExactCast(From* Src)
{
	UObject* Object = Src ? CastDetail::ToUObject(Src) : nullptr;
	return Object && Object->GetClass() == To::StaticClass() ? (To*)Object : nullptr;
}

namespace ECastCheckedType
{
	enum Type
	{
		NullAllowed,
		NullChecked
	};
}

COREUOBJECT_API void CastCheckedFailed(const UObject* Object, const UClass* ToClass);

/** Cast that stops the process when the object is not a To (or is null, unless NullAllowed). */
template <class To, class From>
CastDetail::TCopyConst<From, To>* CastChecked(From* Src, ECastCheckedType::Type CheckType = ECastCheckedType::NullChecked)
{
	if (Src == nullptr)
	{
		if (CheckType == ECastCheckedType::NullChecked)
		{
			CastCheckedFailed(nullptr, nullptr);
		}
		return nullptr;
	}
	auto* Result = Cast<To>(Src);
	if (Result == nullptr)
	{
		if constexpr (TIsIInterface<To>::value)
		{
			CastCheckedFailed(CastDetail::ToUObject(Src), To::UClassType::StaticClass());
		}
		else
		{
			CastCheckedFailed(CastDetail::ToUObject(Src), To::StaticClass());
		}
	}
	return Result;
}

template <class To, class From>
CastDetail::TCopyConst<From, To>* Cast(const TWeakObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}
