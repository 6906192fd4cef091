#pragma once

/** Base of every modular feature: an interface that a module offers to others under a feature name. */
class IModularFeature
{
public:
	virtual ~IModularFeature()
	{
	}
};
