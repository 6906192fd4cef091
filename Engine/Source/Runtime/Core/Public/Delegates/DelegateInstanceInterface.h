#pragma once

#include "Delegates/IDelegateInstance.h"

template <typename FuncType>
class IBaseDelegateInstance;

/** A binding that can be called with a given signature. */
template <typename RetValType, typename... ParamTypes>
class IBaseDelegateInstance<RetValType(ParamTypes...)> : public IDelegateInstance
{
public:
	/** A separate binding to the same target with the same handle; copies of a delegate stay independent. */
	virtual IBaseDelegateInstance* Clone() const = 0;

	/** Calls the target; the caller made sure IsSafeToExecute() holds. */
	virtual RetValType Execute(ParamTypes... Params) const = 0;

	/**
	 * Calls the target if its object still lives, keeping a shared object alive during the call.
	 * A return value is discarded; only delegates without one expose this.
	 */
	virtual bool ExecuteIfSafe(ParamTypes... Params) const = 0;
};
