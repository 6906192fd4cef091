#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

/** What a name in a folder is, seen without following a link. */
enum class ENorvoFolderEntry : uint8
{
	None,
	File,
	Folder,
	Link,
	Other,
};

/** How putting a file in place went. */
enum class ENorvoPutInPlace : uint8
{
	Done,
	/** Something already has the name, and it was not to be replaced. */
	NameTaken,
	Failed,
};

/**
 * A folder that a write for a caller goes through. Where the platform lets a folder be held open, everything done in
 * it is done in the very folder that was opened, whatever is renamed or linked in its place meanwhile, so a folder that
 * was checked is the folder written; names are single parts, never paths.
 */
class FNorvoWriteFolder
{
public:
	virtual ~FNorvoWriteFolder() = default;

	/** The folder's path, for messages and the names of temporary files. */
	virtual const FString& GetPath() const = 0;

	/** The folder Name in this one, opened without following a link; null otherwise, with OutEntry saying what is there. */
	virtual TUniquePtr<FNorvoWriteFolder> OpenFolder(const FString& Name, ENorvoFolderEntry& OutEntry) = 0;

	/** Makes the folder Name; false when something has that name already or it cannot be made. */
	virtual bool MakeFolder(const FString& Name) = 0;

	/** Removes the folder Name when it is an empty folder (never what a link leads to). */
	virtual void RemoveEmptyFolder(const FString& Name) = 0;

	virtual ENorvoFolderEntry GetEntry(const FString& Name) = 0;

	/**
	 * Creates the new file Name holding Bytes; never through a link, never over anything of that name. A file that did
	 * not get every byte is removed again. OutbNameTaken tells a name in use from other failures.
	 */
	virtual bool WriteNewFile(const FString& Name, const TArray<uint8>& Bytes, bool& OutbNameTaken) = 0;

	/** Removes the file Name (a link of that name itself, never what it leads to). */
	virtual void RemoveFile(const FString& Name) = 0;

	/** Renames the file From to To in this folder; what has the name To is replaced only when bReplaceExisting. */
	virtual ENorvoPutInPlace PutInPlace(const FString& From, const FString& To, bool bReplaceExisting) = 0;
};

namespace NorvoWriteFolder
{
	/**
	 * Opens the folder at FullPath as the file layer reaches it (links on the way followed), held open where the
	 * platform can; null when it is no folder or cannot be opened.
	 */
	NORVOVIRTUALPRODUCTION_API TUniquePtr<FNorvoWriteFolder> Open(const FString& FullPath);

	/**
	 * The same folder reached by path through the engine's file layer, each step checked for a link just before it is
	 * taken: what a platform without handle-relative calls here does. Every platform builds it, so it is tested here.
	 */
	NORVOVIRTUALPRODUCTION_API TUniquePtr<FNorvoWriteFolder> OpenByPath(const FString& FullPath);

	/**
	 * Whether the entry at Path is a link, seen without following it, asked of the system itself (the engine's file
	 * layer cannot tell one): on Windows any reparse point (a symbolic link or a junction).
	 */
	bool IsLinkByPath(const FString& Path);
}
