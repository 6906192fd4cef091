#pragma once

#include "CoreMinimal.h"

class FProperty;
class UObject;
class UPackage;

/**
 * The objects a save writes into a package, chosen as the engine's save tags its exports: the base object (the asset,
 * or a map's world) and the package's objects that carry the top-level flags, then every object of the package that
 * these reach through saved properties (hard, weak and interface references; not Transient ones, nor the Transient
 * members of a struct), each with the objects that hold it. An object of the package that nothing saved reaches (an
 * editor panel's widget made in the editor's world) is not written, nor one that is transient (flagged so, or inside
 * an object that is), marked pending kill, or a class default object. Soft references are paths and bring nothing in.
 */
class FPackageExports
{
public:
	FPackageExports(UPackage* InPackage, UObject* Base, EObjectFlags TopLevelFlags);

	/** Whether Object is written into the package. */
	bool Contains(const UObject* Object) const;
	/** The written objects whose outer is Outer, in the order the save reached them (the same for the same values). */
	TArray<UObject*> GetExportsWithOuter(const UObject* Outer) const;

	/**
	 * Whether a saved reference to Object keeps it: false for one the file would not find again (an object of this
	 * package that is not written, a transient object of any package but the engine's own types); such a reference is
	 * written as None, as the engine's save writes it.
	 */
	bool KeepsReference(const UObject* Object) const;

	/**
	 * Calls Keep with each object a value of Property references (every element of a fixed-size property, every
	 * member, element, key and value inside it) and clears each reference it returns false for. With bSavedOnly, the
	 * Transient members of structs are passed over.
	 */
	static void VisitReferences(const FProperty* Property, void* Value, bool bSavedOnly, TFunctionRef<bool(UObject*)> Keep);

private:
	/** Writable in itself: in the package, not transient, not pending kill, not a class default object. */
	bool CanExport(const UObject* Object) const;
	void Add(UObject* Object);

	UPackage* Package;
	/** The written objects in the order the save reached them; each object's outer comes before it. */
	TArray<UObject*> Reached;
	TSet<const UObject*> ReachedSet;
	TMap<const UObject*, TArray<UObject*>> ExportsByOuter;
};
