#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FixtureObjects.h"
#include <gtest/gtest.h>

TEST(ObjectLifetime, Placeholder)
{
	UFixtureBase* Object = NewObject<UFixtureBase>();
	EXPECT_NE(Object, nullptr);
}
