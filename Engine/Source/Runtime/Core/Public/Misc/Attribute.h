#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/UnrealTemplate.h"

/**
 * A value that is either given once or asked for each time it is read (a getter delegate). Widgets take their labels
 * and icons as attributes so that callers can pass a constant or a binding alike.
 */
template <typename ObjectType>
class TAttribute
{
public:
	typedef TDelegate<ObjectType()> FGetter;

	TAttribute()
		: Value()
		, bIsSet(false)
	{
	}

	template <typename OtherType>
	TAttribute(const OtherType& InInitialValue)
		: Value(static_cast<ObjectType>(InInitialValue))
		, bIsSet(true)
	{
	}

	TAttribute(ObjectType&& InInitialValue)
		: Value(MoveTemp(InInitialValue))
		, bIsSet(true)
	{
	}

	static TAttribute Create(const FGetter& InGetter)
	{
		TAttribute Attribute;
		Attribute.Getter = InGetter;
		Attribute.bIsSet = true;
		return Attribute;
	}

	template <typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& InFunctor)
	{
		return Create(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	void Set(const ObjectType& InNewValue)
	{
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }

	/** The current value: the getter's answer when bound, the stored value otherwise. */
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}

	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	bool IdenticalTo(const TAttribute& Other) const { return !IsBound() && !Other.IsBound() && bIsSet == Other.bIsSet && Value == Other.Value; }

private:
	mutable ObjectType Value;
	FGetter Getter;
	bool bIsSet;
};
