__attribute__((visibility("default"))) int NorvoFixtureProvidedLater(void)
{
	return 21;
}
