/*
 * Parses the input as package text and walks every object tree, checking property lookup. It then
 * writes the objects with FPackageTextFormat::Write and parses that text again. SameObjects
 * compares the two trees recursively: class path and name first, then properties by position, then
 * children. It reports the first difference it meets.
 */
#include "AssetRegistry/PackageTextFormat.h"
#include "CoreMinimal.h"
#include "FuzzSupport.h"

// A package file as the loader and the asset registry read it. A package that reads must also survive being saved:
// what the writer makes of it reads back as the same objects, or a saved map could not be opened again.

namespace
{
	bool SameObjects(const TArray<FPackageTextObject>& A, const TArray<FPackageTextObject>& B, FString& OutDifference)
	{
		// Objects are matched by index, so both their count and their order must survive writing.
		if (A.Num() != B.Num())
		{
			OutDifference = FString::Printf(TEXT("%d objects against %d"), A.Num(), B.Num());
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			const FPackageTextObject& Left = A[Index];
			const FPackageTextObject& Right = B[Index];
			if (Left.ClassPath != Right.ClassPath || Left.Name != Right.Name)
			{
				OutDifference = FString::Printf(TEXT("object '%s' of '%s' came back as '%s' of '%s'"), *Left.Name, *Left.ClassPath, *Right.Name, *Right.ClassPath);
				return false;
			}
			if (Left.Properties.Num() != Right.Properties.Num())
			{
				OutDifference = FString::Printf(TEXT("object '%s' has %d properties against %d"), *Left.Name, Left.Properties.Num(), Right.Properties.Num());
				return false;
			}
			for (int32 Property = 0; Property < Left.Properties.Num(); ++Property)
			{
				// Properties are compared by position, not by lookup, so their order must survive
				// too.
				if (Left.Properties[Property].Key != Right.Properties[Property].Key || Left.Properties[Property].Value != Right.Properties[Property].Value)
				{
					OutDifference = FString::Printf(TEXT("property '%s' of '%s' changed"), *Left.Properties[Property].Key, *Left.Name);
					return false;
				}
			}
			if (!SameObjects(Left.Children, Right.Children, OutDifference))
			{
				return false;
			}
		}
		return true;
	}

	void ReadEveryObject(const TArray<FPackageTextObject>& Objects)
	{
		for (const FPackageTextObject& Object : Objects)
		{
			// The class name is read and dropped; the call is made only to run it on every object.
			Object.GetClassName();
			for (const TPair<FString, FString>& Property : Object.Properties)
			{
				// Every property seen in iteration must be found again by its key.
				NorvoFuzz::Check(Object.FindProperty(Property.Key) != nullptr, TEXT("a property read cannot be found: ") + Property.Key);
			}
			ReadEveryObject(Object.Children);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	TArray<FPackageTextObject> Objects;
	FString Error;
	if (!FPackageTextFormat::Parse(NorvoFuzz::FileText(Data, Size), Objects, Error))
	{
		// A failed parse must give a reason and leave Objects empty, so no partial result is kept.
		NorvoFuzz::Check(!Error.IsEmpty() && Objects.Num() == 0, TEXT("a package that does not read must say why and give no objects"));
		return 0;
	}
	ReadEveryObject(Objects);

	const FString Written = FPackageTextFormat::Write(Objects);
	TArray<FPackageTextObject> Reread;
	FString RereadError;
	// Text the writer produced must parse, and a failure shows the parser's error.
	NorvoFuzz::Check(FPackageTextFormat::Parse(Written, Reread, RereadError), TEXT("a saved package does not read: ") + RereadError);
	FString Difference;
	NorvoFuzz::Check(SameObjects(Objects, Reread, Difference), TEXT("a saved package reads differently: ") + Difference);
	return 0;
}
