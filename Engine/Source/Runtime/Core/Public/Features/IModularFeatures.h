#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Features/IModularFeature.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"

/**
 * Registry of features that modules offer to each other by name (for example a live-link source type), so a
 * module can find implementations without linking to the module that provides them.
 */
class CORE_API IModularFeatures
{
public:
	static IModularFeatures& Get();

	virtual ~IModularFeatures()
	{
	}

	virtual int32 GetModularFeatureImplementationCount(const FName Type) = 0;
	virtual IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) = 0;
	virtual void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;
	virtual void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;

	bool IsModularFeatureAvailable(const FName Type)
	{
		return GetModularFeatureImplementationCount(Type) > 0;
	}

	/** The first implementation of the feature; check IsModularFeatureAvailable first. */
	template <typename TModularFeature>
	TModularFeature& GetModularFeature(const FName Type)
	{
		IModularFeature* Feature = GetModularFeatureImplementation(Type, 0);
		checkf(Feature, TEXT("No implementation of modular feature '%s' is registered."), *Type.ToString());
		return static_cast<TModularFeature&>(*Feature);
	}

	template <typename TModularFeature>
	TArray<TModularFeature*> GetModularFeatureImplementations(const FName Type)
	{
		TArray<TModularFeature*> Implementations;
		const int32 Count = GetModularFeatureImplementationCount(Type);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Implementations.Add(static_cast<TModularFeature*>(GetModularFeatureImplementation(Type, Index)));
		}
		return Implementations;
	}

	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureRegistered, const FName&, IModularFeature*);
	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureUnregistered, const FName&, IModularFeature*);

	virtual FOnModularFeatureRegistered& OnModularFeatureRegistered() = 0;
	virtual FOnModularFeatureUnregistered& OnModularFeatureUnregistered() = 0;
};
