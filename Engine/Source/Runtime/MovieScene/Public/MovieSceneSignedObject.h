#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MovieSceneSignedObject.generated.h"

/** A part of a sequence that carries a signature, renewed on every change, so players know to re-evaluate it. */
UCLASS()
class MOVIESCENE_API UMovieSceneSignedObject : public UObject
{
	GENERATED_BODY()

public:
	/** A new signature, and the package marked dirty. */
	void MarkAsChanged();
	const FGuid& GetSignature() const { return Signature; }

	bool Modify(bool bAlwaysMarkDirty = true) override;

private:
	UPROPERTY()
	FGuid Signature;
};
