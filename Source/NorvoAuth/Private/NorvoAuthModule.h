#pragma once

#include "CoreMinimal.h"
#include "INorvoAuth.h"

DECLARE_LOG_CATEGORY_EXTERN(LogNorvoAuth, Log, All);

/** The authentication module: makes the maker's authentication library available to the process at start-up. */
class FNorvoAuth : public INorvoAuth
{
public:
	virtual void StartupModule() override;

	virtual bool IsAPILoaded() const override;

	/** File name of the maker's authentication library on this platform. */
	static FString GetApiLibraryFilename();

private:
	bool ConnectToAPI();

	/** Never freed: calls into the library are bound to it for the rest of the process. */
	void* LibHandle = nullptr;
};
