#include "Features/IModularFeatures.h"
#include "Containers/Map.h"
#include <mutex>

namespace
{
	/** Implementations per feature name, in registration order. Modules register from any thread. */
	class FModularFeatures : public IModularFeatures
	{
	public:
		int32 GetModularFeatureImplementationCount(const FName Type) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			const TArray<IModularFeature*>* Found = Features.Find(Type);
			return Found ? Found->Num() : 0;
		}

		IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			const TArray<IModularFeature*>* Found = Features.Find(Type);
			return Found && Found->IsValidIndex(Index) ? (*Found)[Index] : nullptr;
		}

		void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			if (!ModularFeature)
			{
				return;
			}
			{
				std::lock_guard<std::recursive_mutex> Lock(Mutex);
				Features.FindOrAdd(Type).AddUnique(ModularFeature);
			}
			RegisteredEvent.Broadcast(Type, ModularFeature);
		}

		void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			bool bRemoved = false;
			{
				std::lock_guard<std::recursive_mutex> Lock(Mutex);
				if (TArray<IModularFeature*>* Found = Features.Find(Type))
				{
					bRemoved = Found->Remove(ModularFeature) > 0;
				}
			}
			if (bRemoved)
			{
				UnregisteredEvent.Broadcast(Type, ModularFeature);
			}
		}

		FOnModularFeatureRegistered& OnModularFeatureRegistered() override { return RegisteredEvent; }
		FOnModularFeatureUnregistered& OnModularFeatureUnregistered() override { return UnregisteredEvent; }

	private:
		std::recursive_mutex Mutex;
		TMap<FName, TArray<IModularFeature*>> Features;
		FOnModularFeatureRegistered RegisteredEvent;
		FOnModularFeatureUnregistered UnregisteredEvent;
	};
}

IModularFeatures& IModularFeatures::Get()
{
	static FModularFeatures* Singleton = new FModularFeatures();
	return *Singleton;
}
