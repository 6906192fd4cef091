#include "NorvoCallerFiles.h"

#include "Misc/Paths.h"
#include "NorvoCallerPaths.h"
#include "NorvoFileNameText.h"
#include "NorvoRemoteInput.h"
#include "NorvoWriteFolder.h"

namespace
{
	/** How often a temporary name is drawn again when another writer holds it. */
	const int32 TempNameAttempts = 8;

	FString Shown(const FString& Path)
	{
		return NorvoRemoteInput::ForLog(Path, 256);
	}

	/** A folder the write made, to be removed again when the write fails: its parent holds it by name. */
	struct FMadeFolder
	{
		FNorvoWriteFolder* Parent;
		FString Name;
	};

	/** The folders a write opened below its start, held open until it ends, and those it made. */
	struct FWalk
	{
		TArray<TUniquePtr<FNorvoWriteFolder>> Opened;
		TArray<FMadeFolder> Made;

		/** Undoes what the write made, innermost first: only empty folders go, never what a link leads to. */
		void RemoveMade()
		{
			for (int32 Index = Made.Num() - 1; Index >= 0; --Index)
			{
				Made[Index].Parent->RemoveEmptyFolder(Made[Index].Name);
			}
			Made.Reset();
		}
	};

	/**
	 * Walks from Base down the folders Names, making those that are missing; the last folder reached, or null with the
	 * reason. A link anywhere on the way is refused, also one put in place of a folder just made.
	 */
	FNorvoWriteFolder* WalkDown(FNorvoWriteFolder& Base, const TArray<FString>& Names, FWalk& Walk, NorvoCallerFiles::EWriteResult& OutResult, FString& OutReason)
	{
		FNorvoWriteFolder* Current = &Base;
		bool bMissingChecked = false;
		// Below a folder the walk made, nothing is there yet: each folder is made straight away, and only what stands
		// in its way when it cannot be made is looked at.
		bool bInAFolderMade = false;
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			const FString& Name = Names[Index];
			ENorvoFolderEntry Entry = ENorvoFolderEntry::None;
			TUniquePtr<FNorvoWriteFolder> Child = bInAFolderMade ? nullptr : Current->OpenFolder(Name, Entry);
			if (!Child && Entry == ENorvoFolderEntry::None)
			{
				// Every folder from the first missing one down is made: none may take a name the engine writes a file
				// under. They are all looked at once, before the first is made.
				for (int32 Missing = Index; Missing < Names.Num() && !bMissingChecked; ++Missing)
				{
					if (!NorvoCallerPaths::MayMakeFolder(Names[Missing], OutReason))
					{
						OutResult = NorvoCallerFiles::EWriteResult::Refused;
						return nullptr;
					}
				}
				bMissingChecked = true;
				bInAFolderMade = Current->MakeFolder(Name);
				if (bInAFolderMade)
				{
					Walk.Made.Add({Current, Name});
				}
				Child = Current->OpenFolder(Name, Entry);
			}
			if (!Child)
			{
				const FString Path = Current->GetPath() / Name;
				OutResult = Entry == ENorvoFolderEntry::Link ? NorvoCallerFiles::EWriteResult::Refused : NorvoCallerFiles::EWriteResult::Failed;
				OutReason = Entry == ENorvoFolderEntry::Link ? FString::Printf(TEXT("%s is a link, which may lead out of %s"), *Shown(Path), *Shown(Base.GetPath()))
					: FString::Printf(TEXT("%s is no folder, or cannot be made"), *Shown(Path));
				return nullptr;
			}
			Current = Child.Get();
			Walk.Opened.Add(MoveTemp(Child));
		}
		return Current;
	}

	/**
	 * The engine's own temporary name for the file Name in Folder, so that what a kill leaves is known for what it is at
	 * the next start. The temporary name is longer than Name: where it would be longer than the system takes a name,
	 * it carries only as much of Name as fits.
	 */
	FString MakeTempName(const FNorvoWriteFolder& Folder, const FString& Name)
	{
		const NorvoCallerPaths::EPathRules Rules = NorvoCallerPaths::HostRules;
		const int32 MaxUnits = NorvoCallerPaths::GetHostLimits().MaxNameUnits;
		FString TempName = FPaths::GetCleanFilename(FPaths::CreateTempFilename(*Folder.GetPath(), *(Name + TEXT(".")), TEXT(".tmp")));
		const int32 Excess = NorvoCallerPaths::CountUnits(TempName, Rules) - MaxUnits;
		if (Excess <= 0)
		{
			return TempName;
		}
		// Each character left out takes one unit or more with it; half a surrogate pair is never kept.
		int32 Kept = FMath::Max(0, Name.Len() - Excess);
		if (Kept > 0 && NorvoFileNameText::IsHighSurrogate(Name[Kept - 1]))
		{
			--Kept;
		}
		return FPaths::GetCleanFilename(FPaths::CreateTempFilename(*Folder.GetPath(), *(Name.Left(Kept) + TEXT(".")), TEXT(".tmp")));
	}

	/** Writes Bytes under a temporary name in Folder, then gives the file its name; nothing stays under the temporary name. */
	NorvoCallerFiles::EWriteResult PutFile(FNorvoWriteFolder& Folder, const FString& Name, const TArray<uint8>& Bytes, bool bReplaceExisting, FString& OutReason)
	{
		FString TempName;
		bool bCreated = false;
		for (int32 Attempt = 0; Attempt < TempNameAttempts && !bCreated; ++Attempt)
		{
			TempName = MakeTempName(Folder, Name);
			bool bNameTaken = false;
			bCreated = Folder.WriteNewFile(TempName, Bytes, bNameTaken);
			if (!bCreated && !bNameTaken)
			{
				break;
			}
		}
		if (!bCreated)
		{
			OutReason = FString::Printf(TEXT("%s could not be written"), *Shown(Folder.GetPath() / Name));
			return NorvoCallerFiles::EWriteResult::Failed;
		}
		const ENorvoPutInPlace Put = Folder.PutInPlace(TempName, Name, bReplaceExisting);
		if (Put == ENorvoPutInPlace::Done)
		{
			return NorvoCallerFiles::EWriteResult::Written;
		}
		Folder.RemoveFile(TempName);
		OutReason = FString::Printf(TEXT("%s could not take its place"), *Shown(Folder.GetPath() / Name));
		return Put == ENorvoPutInPlace::NameTaken ? NorvoCallerFiles::EWriteResult::NameTaken : NorvoCallerFiles::EWriteResult::Failed;
	}
}

TArray<uint8> NorvoCallerFiles::EncodeAsFileHelper(const FString& Text)
{
	bool bPureAnsi = true;
	for (int32 Index = 0; Index < Text.Len() && bPureAnsi; ++Index)
	{
		bPureAnsi = (uint32)Text[Index] <= 0x7F;
	}
	TArray<uint8> Bytes;
	if (bPureAnsi)
	{
		Bytes.Reserve(Text.Len());
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			Bytes.Add((uint8)Text[Index]);
		}
		return Bytes;
	}
	Bytes.Reserve(2 + Text.Len() * 2);
	Bytes.Add(0xFF);
	Bytes.Add(0xFE);
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const uint16 Unit = (uint16)Text[Index];
		Bytes.Add((uint8)(Unit & 0xFF));
		Bytes.Add((uint8)(Unit >> 8));
	}
	return Bytes;
}

NorvoCallerFiles::EWriteResult NorvoCallerFiles::SaveStringIn(FNorvoWriteFolder& Base, const FString& Text, const FString& Filename, bool bReplaceExisting, FString& OutReason)
{
	FString Prefix = Base.GetPath();
	if (!Prefix.EndsWith(TEXT("/")))
	{
		Prefix += TEXT("/");
	}
	if (Filename.Len() <= Prefix.Len() || !Filename.StartsWith(Prefix, ESearchCase::CaseSensitive))
	{
		OutReason = FString::Printf(TEXT("it does not lie below %s"), *Shown(Base.GetPath()));
		return EWriteResult::Refused;
	}
	TArray<FString> Names;
	Filename.RightChop(Prefix.Len()).ParseIntoArray(Names, TEXT("/"), false);
	for (const FString& Part : Names)
	{
		// Each part is one step down: "." and ".." would lead elsewhere than the walk looked.
		if (Part.IsEmpty() || Part == TEXT(".") || Part == TEXT(".."))
		{
			OutReason = FString::Printf(TEXT("%s is no path of names below %s"), *Shown(Filename), *Shown(Base.GetPath()));
			return EWriteResult::Refused;
		}
	}
	const FString Name = Names.Pop();

	FWalk Walk;
	EWriteResult Result = EWriteResult::Failed;
	FNorvoWriteFolder* Folder = WalkDown(Base, Names, Walk, Result, OutReason);
	if (Folder)
	{
		const ENorvoFolderEntry Entry = Folder->GetEntry(Name);
		if (Entry != ENorvoFolderEntry::None && !bReplaceExisting)
		{
			Result = EWriteResult::NameTaken;
			OutReason = FString::Printf(TEXT("%s exists"), *Shown(Filename));
		}
		else if (Entry == ENorvoFolderEntry::Link)
		{
			// Replacing the link would not follow it, but the caller named what the link leads to.
			Result = EWriteResult::Refused;
			OutReason = FString::Printf(TEXT("%s is a link, which may lead out of %s"), *Shown(Filename), *Shown(Base.GetPath()));
		}
		else
		{
			Result = PutFile(*Folder, Name, EncodeAsFileHelper(Text), bReplaceExisting, OutReason);
		}
	}
	if (Result != EWriteResult::Written)
	{
		Walk.RemoveMade();
	}
	return Result;
}

NorvoCallerFiles::EWriteResult NorvoCallerFiles::SaveString(const FString& Text, const FString& Folder, const FString& Filename, bool bReplaceExisting, FString& OutReason)
{
	TUniquePtr<FNorvoWriteFolder> Base = NorvoWriteFolder::Open(Folder);
	if (!Base)
	{
		OutReason = FString::Printf(TEXT("the folder %s cannot be opened"), *Shown(Folder));
		return EWriteResult::Failed;
	}
	return SaveStringIn(*Base, Text, Filename, bReplaceExisting, OutReason);
}
