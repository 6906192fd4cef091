#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Serialization/Archive.h"
#include "Templates/SharedPointer.h"
#include <cstring>

/** An archive that reads the bytes it holds, from the start; reading past the end sets the archive's error. */
class FArrayReader : public TArray<uint8>, public FArchive
{
public:
	explicit FArrayReader(bool bIsPersistent = false)
	{
		SetIsLoading(true);
		SetIsPersistent(bIsPersistent);
	}

	void Serialize(void* Data, int64 Length) override
	{
		if (Length <= 0 || IsError())
		{
			return;
		}
		if (Offset + Length > (int64)Num())
		{
			SetError();
			return;
		}
		std::memcpy(Data, GetData() + Offset, (size_t)Length);
		Offset += Length;
	}
	int64 Tell() override { return Offset; }
	int64 TotalSize() override { return Num(); }
	void Seek(int64 InPos) override { Offset = InPos < 0 ? 0 : (InPos > (int64)Num() ? (int64)Num() : InPos); }
	FString GetArchiveName() const override { return TEXT("FArrayReader"); }

private:
	int64 Offset = 0;
};

typedef TSharedPtr<FArrayReader, ESPMode::ThreadSafe> FArrayReaderPtr;
