#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FName;
class UObject;

/**
 * A stream of bytes that both loads and saves with the same operator<< calls, as the engine's archives do. The base
 * moves no bytes: readers and writers override Serialize, and archives that know about names or objects override the
 * matching operators.
 */
class CORE_API FArchive
{
public:
	FArchive() = default;
	virtual ~FArchive() = default;
	FArchive(const FArchive&) = default;
	FArchive& operator=(const FArchive&) = default;

	/** Moves Length bytes between V and the stream, in the archive's direction. */
	virtual void Serialize(void* V, int64 Length) {}
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual bool AtEnd()
	{
		const int64 Pos = Tell();
		return Pos != INDEX_NONE && Pos >= TotalSize();
	}
	virtual void Seek(int64 InPos) {}
	virtual void Flush() {}
	/** Finishes with the underlying file; false when anything went wrong during the archive's life. */
	virtual bool Close() { return !ArIsError; }
	virtual FString GetArchiveName() const { return TEXT("FArchive"); }

	/** Names travel as their text unless a derived archive has a better form. */
	virtual FArchive& operator<<(FName& Value);
	/** The base archive knows nothing of objects; archives of the object system override this. */
	virtual FArchive& operator<<(UObject*& Value) { return *this; }

	void ByteOrderSerialize(void* V, int64 Length) { Serialize(V, Length); }

	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }
	bool IsPersistent() const { return ArIsPersistent; }
	bool IsError() const { return ArIsError; }
	bool GetError() const { return ArIsError; }
	void SetError() { ArIsError = true; }
	void ClearError() { ArIsError = false; }
	void SetIsLoading(bool bIsLoading) { ArIsLoading = bIsLoading; }
	void SetIsSaving(bool bIsSaving) { ArIsSaving = bIsSaving; }
	void SetIsPersistent(bool bIsPersistent) { ArIsPersistent = bIsPersistent; }

	friend FArchive& operator<<(FArchive& Ar, uint8& Value) { Ar.Serialize(&Value, 1); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, int8& Value) { Ar.Serialize(&Value, 1); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, uint16& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, int16& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, uint32& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, int32& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, uint64& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, int64& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, float& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, double& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	friend FArchive& operator<<(FArchive& Ar, char16_t& Value) { Ar.ByteOrderSerialize(&Value, sizeof(Value)); return Ar; }
	/** Booleans travel as 32 bits, as in the engine's formats. */
	friend CORE_API FArchive& operator<<(FArchive& Ar, bool& Value);
	/** Length (negative for 16-bit characters) then the characters with their terminator, as the engine stores strings. */
	friend CORE_API FArchive& operator<<(FArchive& Ar, FString& Value);

protected:
	bool ArIsLoading = false;
	bool ArIsSaving = false;
	bool ArIsPersistent = false;
	bool ArIsError = false;
};
