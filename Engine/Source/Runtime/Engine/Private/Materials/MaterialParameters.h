#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"

/** Lookups of a parameter by its info in the parameter lists of materials and instances. */
namespace StandInMaterialParameters
{
	template <class TParameterValue>
	const TParameterValue* Find(const TArray<TParameterValue>& Values, const FMaterialParameterInfo& Info)
	{
		for (const TParameterValue& Value : Values)
		{
			if (Value.ParameterInfo.Name == Info.Name && Value.ParameterInfo.Association == Info.Association && Value.ParameterInfo.Index == Info.Index)
			{
				return &Value;
			}
		}
		return nullptr;
	}

	/** The entry of the name, added when missing; no allocation once the entry exists. */
	template <class TParameterValue>
	TParameterValue& FindOrAdd(TArray<TParameterValue>& Values, FName Name)
	{
		const FMaterialParameterInfo Info(Name);
		if (const TParameterValue* Existing = Find(Values, Info))
		{
			return const_cast<TParameterValue&>(*Existing);
		}
		TParameterValue& Added = Values.AddDefaulted_GetRef();
		Added.ParameterInfo = Info;
		return Added;
	}
}
