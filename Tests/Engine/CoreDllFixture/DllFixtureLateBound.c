/* Defined by libCoreDllFixtureProvider, which is loaded after this library: the call binds on first use. */
int NorvoFixtureProvidedLater(void);

__attribute__((visibility("default"))) int NorvoFixtureCallLateBound(void)
{
	return NorvoFixtureProvidedLater() * 2;
}
