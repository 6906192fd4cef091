#include "AssetRegistry/PackageTextFormat.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Misc/StandInWholeFiles.h"

namespace
{
	/**
	 * How deep object blocks may nest. Real packages go a handful of levels (world, level, actor, component); the
	 * limit keeps the reader, the loaders that walk the objects and the freeing of them off the end of the stack
	 * whatever a file holds.
	 */
	constexpr int32 MaxObjectDepth = 128;
	/** Text in double quotes with backslash escapes, so a name or value may hold quotes and line breaks. */
	FString Quote(const FString& Value)
	{
		static const TArray<TCHAR> Escaped = {TEXT('"'), TEXT('\\'), TEXT('\n'), TEXT('\r'), TEXT('\t')};
		return TEXT("\"") + Value.ReplaceCharWithEscapedChar(&Escaped) + TEXT("\"");
	}

	/** Reads the quoted text starting at Index (on the opening quote); Index ends after the closing one. */
	bool ReadQuoted(const FString& Text, int32& Index, FString& OutValue)
	{
		int32 Read = 0;
		if (Index < 0 || Index >= Text.Len() || !FParse::QuotedString(*Text + Index, OutValue, &Read))
		{
			return false;
		}
		Index += Read;
		return true;
	}

	/** Reads "Key=Value" pairs separated by blanks; values may be in double quotes. */
	bool ParseAttributes(const FString& Text, TMap<FString, FString>& OutAttributes)
	{
		int32 Index = 0;
		const int32 Length = Text.Len();
		while (Index < Length)
		{
			while (Index < Length && FChar::IsWhitespace(Text[Index]))
			{
				++Index;
			}
			if (Index >= Length)
			{
				break;
			}
			const int32 KeyStart = Index;
			while (Index < Length && Text[Index] != TEXT('=') && !FChar::IsWhitespace(Text[Index]))
			{
				++Index;
			}
			if (Index >= Length || Text[Index] != TEXT('='))
			{
				return false;
			}
			const FString Key = Text.Mid(KeyStart, Index - KeyStart);
			++Index;
			FString Value;
			if (Index < Length && Text[Index] == TEXT('"'))
			{
				if (!ReadQuoted(Text, Index, Value))
				{
					return false;
				}
			}
			else
			{
				while (Index < Length && !FChar::IsWhitespace(Text[Index]))
				{
					Value.AppendChar(Text[Index++]);
				}
			}
			if (Key.IsEmpty())
			{
				return false;
			}
			OutAttributes.Add(Key, Value);
		}
		return true;
	}

	bool StartsWithWord(const FString& Line, const TCHAR* Words)
	{
		const FString Prefix(Words);
		return Line.StartsWith(Prefix) && (Line.Len() == Prefix.Len() || FChar::IsWhitespace(Line[Prefix.Len()]));
	}

	bool IsIdentifier(const FString& Text)
	{
		if (Text.IsEmpty() || !(FChar::IsAlpha(Text[0]) || Text[0] == TEXT('_')))
		{
			return false;
		}
		for (int32 Index = 1; Index < Text.Len(); ++Index)
		{
			if (!(FChar::IsAlnum(Text[Index]) || Text[Index] == TEXT('_')))
			{
				return false;
			}
		}
		return true;
	}

	/** A property name, or an element of a fixed-size property: "Translation(0)". */
	bool IsPropertyKey(const FString& Text)
	{
		int32 Open = INDEX_NONE;
		if (!Text.EndsWith(TEXT(")")) || !Text.FindChar(TEXT('('), Open))
		{
			return IsIdentifier(Text);
		}
		const FString Index = Text.Mid(Open + 1, Text.Len() - Open - 2);
		return IsIdentifier(Text.Left(Open)) && !Index.IsEmpty() && Index.IsNumeric() && !Index.Contains(TEXT("-")) && !Index.Contains(TEXT("."));
	}

	bool NeedsQuotes(const FString& Value)
	{
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			if (FChar::IsWhitespace(Value[Index]) || Value[Index] == TEXT('"') || Value[Index] == TEXT('\\'))
			{
				return true;
			}
		}
		return Value.IsEmpty();
	}

	void WriteObject(const FPackageTextObject& Object, int32 Depth, FString& Out)
	{
		const FString Indent = FString::ChrN(Depth, TEXT('\t'));
		// Both attributes are read back the same way, so both are quoted when a blank would otherwise end them.
		const FString ClassPath = NeedsQuotes(Object.ClassPath) ? Quote(Object.ClassPath) : Object.ClassPath;
		const FString Name = NeedsQuotes(Object.Name) ? Quote(Object.Name) : Object.Name;
		Out += FString::Printf(TEXT("%sBegin Object Class=%s Name=%s\n"), *Indent, *ClassPath, *Name);
		if (Object.AssetRegistryTags.Num() > 0)
		{
			Out += FString::Printf(TEXT("%s\tBegin AssetRegistryTags\n"), *Indent);
			for (const TPair<FString, FString>& Tag : Object.AssetRegistryTags)
			{
				Out += FString::Printf(TEXT("%s\t\t%s=%s\n"), *Indent, *Tag.Key, *Quote(Tag.Value));
			}
			Out += FString::Printf(TEXT("%s\tEnd AssetRegistryTags\n"), *Indent);
		}
		for (const TPair<FString, FString>& Property : Object.Properties)
		{
			Out += FString::Printf(TEXT("%s\t%s=%s\n"), *Indent, *Property.Key, *Property.Value);
		}
		for (const FPackageTextObject& Child : Object.Children)
		{
			WriteObject(Child, Depth + 1, Out);
		}
		Out += Indent + TEXT("End Object\n");
	}
}

FString FPackageTextObject::GetClassName() const
{
	int32 Dot = INDEX_NONE;
	return ClassPath.FindLastChar(TEXT('.'), Dot) ? ClassPath.Mid(Dot + 1) : ClassPath;
}

const FString* FPackageTextObject::FindProperty(const FString& PropertyName) const
{
	for (const TPair<FString, FString>& Property : Properties)
	{
		if (Property.Key.Equals(PropertyName, ESearchCase::IgnoreCase))
		{
			return &Property.Value;
		}
	}
	return nullptr;
}

namespace
{
	/** Reads the package's lines top-down: each object block reads its own lines and the blocks nested in it. */
	class FPackageTextParser
	{
	public:
		explicit FPackageTextParser(const FString& Text)
		{
			Text.ParseIntoArrayLines(Lines, false);
		}

		bool Parse(TArray<FPackageTextObject>& OutObjects, FString& OutError)
		{
			FString Line;
			if (!NextLine(Line))
			{
				return Fail(OutError, TEXT("no \"Begin Package\""));
			}
			if (!StartsWithWord(Line, TEXT("Begin Package")))
			{
				return Fail(OutError, TEXT("a package starts with \"Begin Package Version=1\""));
			}
			TMap<FString, FString> Attributes;
			if (!ParseAttributes(Line.Mid(13), Attributes))
			{
				return Fail(OutError, TEXT("unreadable package attributes"));
			}
			const FString* VersionText = Attributes.Find(TEXT("Version"));
			if (!VersionText || !VersionText->IsNumeric() || FCString::Atoi(**VersionText) != FPackageTextFormat::Version)
			{
				return Fail(OutError, FString::Printf(TEXT("unsupported package version '%s' (this engine reads version %d)"), VersionText ? **VersionText : TEXT(""), FPackageTextFormat::Version));
			}
			while (NextLine(Line))
			{
				if (Line == TEXT("End Package"))
				{
					if (NextLine(Line))
					{
						return Fail(OutError, TEXT("text after \"End Package\""));
					}
					return true;
				}
				if (!StartsWithWord(Line, TEXT("Begin Object")))
				{
					return Fail(OutError, FString::Printf(TEXT("unexpected text '%s' outside an object"), *Line));
				}
				if (!ParseObject(Line, OutObjects.AddDefaulted_GetRef(), 1, OutError))
				{
					return false;
				}
			}
			OutError = TEXT("the package is not closed with \"End Package\"");
			return false;
		}

	private:
		bool NextLine(FString& OutLine)
		{
			while (NextIndex < Lines.Num())
			{
				LineNumber = ++NextIndex;
				OutLine = Lines[NextIndex - 1].TrimStartAndEnd();
				if (!OutLine.IsEmpty() && !OutLine.StartsWith(TEXT(";")) && !OutLine.StartsWith(TEXT("//")))
				{
					return true;
				}
			}
			return false;
		}

		bool Fail(FString& OutError, const FString& Reason) const
		{
			OutError = FString::Printf(TEXT("line %d: %s"), LineNumber, *Reason);
			return false;
		}

		bool ParseObject(const FString& BeginLine, FPackageTextObject& Object, int32 Depth, FString& OutError)
		{
			if (Depth > MaxObjectDepth)
			{
				return Fail(OutError, FString::Printf(TEXT("objects nest deeper than %d levels"), MaxObjectDepth));
			}
			TMap<FString, FString> Attributes;
			if (!ParseAttributes(BeginLine.Mid(12), Attributes))
			{
				return Fail(OutError, TEXT("unreadable object attributes"));
			}
			const FString* ClassPath = Attributes.Find(TEXT("Class"));
			const FString* Name = Attributes.Find(TEXT("Name"));
			if (!ClassPath || ClassPath->IsEmpty() || !Name || Name->IsEmpty())
			{
				return Fail(OutError, TEXT("an object needs Class= and Name="));
			}
			Object.ClassPath = *ClassPath;
			Object.Name = *Name;
			Object.Line = LineNumber;
			FString Line;
			while (NextLine(Line))
			{
				if (Line == TEXT("End Object"))
				{
					return true;
				}
				if (Line == TEXT("End Package"))
				{
					break;
				}
				if (StartsWithWord(Line, TEXT("Begin Object")))
				{
					if (!ParseObject(Line, Object.Children.AddDefaulted_GetRef(), Depth + 1, OutError))
					{
						return false;
					}
					continue;
				}
				if (Line == TEXT("Begin AssetRegistryTags"))
				{
					if (!ParseTags(Object, OutError))
					{
						return false;
					}
					continue;
				}
				int32 Equals = INDEX_NONE;
				if (!Line.FindChar(TEXT('='), Equals))
				{
					return Fail(OutError, FString::Printf(TEXT("unexpected text '%s'"), *Line));
				}
				const FString Key = Line.Left(Equals).TrimStartAndEnd();
				if (!IsPropertyKey(Key))
				{
					return Fail(OutError, FString::Printf(TEXT("'%s' is not a property name"), *Key));
				}
				Object.Properties.Emplace(Key, Line.Mid(Equals + 1).TrimStartAndEnd());
			}
			return Fail(OutError, FString::Printf(TEXT("object '%s' (line %d) is not closed with \"End Object\""), *Object.Name, Object.Line));
		}

		/** The lines of a tags block up to its "End AssetRegistryTags": each a name, "=" and a quoted value. */
		bool ParseTags(FPackageTextObject& Object, FString& OutError)
		{
			const int32 BlockLine = LineNumber;
			FString Line;
			while (NextLine(Line))
			{
				if (Line == TEXT("End AssetRegistryTags"))
				{
					return true;
				}
				if (Line == TEXT("End Object") || Line == TEXT("End Package") || StartsWithWord(Line, TEXT("Begin Object")))
				{
					break;
				}
				int32 Equals = INDEX_NONE;
				if (!Line.FindChar(TEXT('='), Equals) || Equals == 0)
				{
					return Fail(OutError, FString::Printf(TEXT("'%s' is not a tag (Name=\"Value\")"), *Line));
				}
				const FString Name = Line.Left(Equals).TrimStartAndEnd();
				const FString ValueText = Line.Mid(Equals + 1).TrimStartAndEnd();
				FString Value;
				int32 Index = 0;
				if (Name.IsEmpty() || Name.Contains(TEXT(" ")) || ValueText.IsEmpty() || ValueText[0] != TEXT('"') || !ReadQuoted(ValueText, Index, Value) || Index != ValueText.Len())
				{
					return Fail(OutError, FString::Printf(TEXT("'%s' is not a tag (Name=\"Value\")"), *Line));
				}
				Object.AssetRegistryTags.Emplace(Name, Value);
			}
			return Fail(OutError, FString::Printf(TEXT("the tags of '%s' (line %d) are not closed with \"End AssetRegistryTags\""), *Object.Name, BlockLine));
		}

		TArray<FString> Lines;
		int32 NextIndex = 0;
		int32 LineNumber = 0;
	};
}

bool FPackageTextFormat::Parse(const FString& Text, TArray<FPackageTextObject>& OutObjects, FString& OutError)
{
	OutObjects.Reset();
	FPackageTextParser Parser(Text);
	if (!Parser.Parse(OutObjects, OutError))
	{
		OutObjects.Reset();
		return false;
	}
	return true;
}

bool FPackageTextFormat::ParseFile(const FString& Filename, TArray<FPackageTextObject>& OutObjects, FString& OutError)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Filename))
	{
		OutError = FString::Printf(TEXT("cannot read %s"), *Filename);
		return false;
	}
	if (!Parse(Text, OutObjects, OutError))
	{
		OutError = FString::Printf(TEXT("%s: %s"), *Filename, *OutError);
		return false;
	}
	return true;
}

FString FPackageTextFormat::Write(const TArray<FPackageTextObject>& Objects)
{
	FString Out = FString::Printf(TEXT("Begin Package Version=%d\n"), Version);
	for (const FPackageTextObject& Object : Objects)
	{
		WriteObject(Object, 1, Out);
	}
	Out += TEXT("End Package\n");
	return Out;
}

bool FPackageTextFormat::WriteFile(const FString& Filename, const TArray<FPackageTextObject>& Objects, FString& OutError)
{
	const FString Folder = FPaths::GetPath(Filename);
	if (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true))
	{
		OutError = FString::Printf(TEXT("cannot make the folder %s"), *Folder);
		return false;
	}
	const FString Text = Write(Objects);
	return StandInWholeFiles::Save(Filename, [&Text](const FString& TempFilename)
	{
		return FFileHelper::SaveStringToFile(Text, *TempFilename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}, OutError);
}
