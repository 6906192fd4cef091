/*
 * Startup loads the library from the plugin's ThirdParty folder and checks that each required
 * export is present. The handle is kept only after both succeed, so IsAPILoaded reports true only
 * for a fully checked library.
 */
#include "NorvoAuthModule.h"

#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "NorvoAuthApiExports.h"

DEFINE_LOG_CATEGORY(LogNorvoAuth);

IMPLEMENT_MODULE(FNorvoAuth, NorvoAuth)

FString FNorvoAuth::GetApiLibraryFilename()
{
	return FNorvoMakerLibraryExports::GetLibraryFilename(TEXT("NorvoAuthAPI"));
}

void FNorvoAuth::StartupModule()
{
	// The result is not used here; IsAPILoaded tells afterwards whether connecting succeeded.
	ConnectToAPI();
}

bool FNorvoAuth::IsAPILoaded() const
{
	return LibHandle != nullptr;
}

bool FNorvoAuth::ConnectToAPI()
{
	// A second connect on the same module instance trips this check.
	checkf(LibHandle == nullptr, TEXT("LibHandle == nullptr"));

	const FString LibraryFilename = GetApiLibraryFilename();
	TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("NorvoTessaly"));
	// The plugin must be installed; without it the check stops the process.
	check(Plugin.IsValid());
	const FString LibraryFolder = FPaths::Combine(Plugin->GetBaseDir(), TEXT("/ThirdParty/Norvo"));

	// Never popped: the library's own dependencies resolve from the same folder for the rest of the process.
	FPlatformProcess::PushDllDirectory(*LibraryFolder);

	const FString LibraryPath = FPaths::Combine(LibraryFolder, LibraryFilename);
	// On each early return LibHandle stays null.
	if (!FPaths::FileExists(LibraryPath))
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Failed to find the binary folder for the dll. Plug-in will not be functional"));
		return false;
	}

	void* Handle = FPlatformProcess::GetDllHandle(*LibraryPath);
	if (Handle == nullptr)
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Failed to load required library %s. Plug-in will not be functional"), *LibraryFilename);
		return false;
	}

	// A library of another version may lack a function this module calls: calling it would end the process.
	FString LackingLibrary;
	FString MissingExport;
	// FindMissing returns true when an export is absent and fills in the library and the name it
	// lacks; the check runs before any library function is called.
	if (FNorvoMakerLibraryExports::FindMissing(NorvoAuthApiExports::GetRequiredExports(), LibraryFolder, LackingLibrary, MissingExport))
	{
		UE_LOG(LogNorvoAuth, Error, TEXT("Library %s does not export %s"), *LackingLibrary, *MissingExport);
		UE_LOG(LogNorvoAuth, Error, TEXT("Failed to load required library %s. Plug-in will not be functional"), *LibraryFilename);
		return false;
	}

	// The handle is stored only here, after every export has been found.
	LibHandle = Handle;
	return true;
}
