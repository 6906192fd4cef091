#pragma once

#include <string>

/** A fresh folder under the system's temporary folder, removed with everything in it when the object goes. */
class FTestTempDirectory
{
public:
	FTestTempDirectory();
	~FTestTempDirectory();
	FTestTempDirectory(const FTestTempDirectory&) = delete;
	FTestTempDirectory& operator=(const FTestTempDirectory&) = delete;

	const std::string& Path() const { return Root; }
	/** Root joined with a relative path. */
	std::string operator/(const std::string& Relative) const { return Root + "/" + Relative; }

private:
	std::string Root;
};
