/* Lives beside libCoreDllFixture; found only through a pushed library folder. */
__attribute__((visibility("default"))) int NorvoFixtureDependencyOffset(void)
{
	return 1000;
}
