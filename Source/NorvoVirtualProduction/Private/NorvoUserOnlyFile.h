#pragma once

#include "CoreMinimal.h"

/**
 * Files that hold a secret of the user's (the render-manager token) are kept from the other users of the machine. The
 * engine has no call for a file's permissions, so this asks the platform: on Linux and Mac the owner alone may read
 * and write the file (mode 0600); on Windows the file gets an access list of its own that grants its owner (and the
 * system) access and inherits nothing from its folder, which in a shared project is often open to every user.
 */
namespace NorvoUserOnlyFile
{
	/**
	 * Makes Filename readable and writable by its owner alone, creating it empty first when it does not exist, so that
	 * a secret written into it afterwards is never readable by anyone else. False when the platform refused.
	 */
	bool Restrict(const FString& Filename);
}
