int NorvoFixtureDependencyOffset(void);

__attribute__((visibility("default"))) int NorvoFixtureAdd(int A, int B)
{
	return A + B + NorvoFixtureDependencyOffset();
}
