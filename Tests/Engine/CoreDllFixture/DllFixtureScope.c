/* One function, which the tests look for in the process's global scope once FPlatformProcess::GetDllHandle has opened
 * the library: built as a module (it exports InitializeModule), as a module that asks for global symbols, and plain. */
#define NORVO_FIXTURE_EXPORT __attribute__((visibility("default")))

NORVO_FIXTURE_EXPORT int NORVO_FIXTURE_FUNCTION(void)
{
	return 7;
}

#if NORVO_FIXTURE_MODULE
NORVO_FIXTURE_EXPORT void* InitializeModule(void)
{
	return 0;
}
#endif

#if NORVO_FIXTURE_GLOBAL_SYMBOLS
NORVO_FIXTURE_EXPORT const char* ue4_module_options = "some_other_option,Linux_Global_Symbols";
#endif
