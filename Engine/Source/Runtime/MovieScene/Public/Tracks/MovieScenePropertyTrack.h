#pragma once

#include "CoreMinimal.h"
#include "MovieSceneNameableTrack.h"
#include "MovieScenePropertyTrack.generated.h"

class UMovieSceneSection;

/** Which property of the bound object a property track animates. */
USTRUCT()
struct FMovieScenePropertyBinding
{
	GENERATED_BODY()

	FMovieScenePropertyBinding() = default;
	FMovieScenePropertyBinding(FName InPropertyName, const FString& InPropertyPath)
		: PropertyName(InPropertyName)
		, PropertyPath(*InPropertyPath)
	{
	}

	/** The property's own name. */
	UPROPERTY()
	FName PropertyName;

	/** The path from the bound object to the property ("RootComponent.RelativeLocation"). */
	UPROPERTY()
	FName PropertyPath;
};

/** A track that animates one property of its bound object, through sections on several rows. */
UCLASS(Abstract)
class MOVIESCENE_API UMovieScenePropertyTrack : public UMovieSceneNameableTrack
{
	GENERATED_BODY()

public:
	void SetPropertyNameAndPath(FName InPropertyName, const FString& InPropertyPath);
	FName GetPropertyName() const { return PropertyBinding.PropertyName; }
	FString GetPropertyPath() const { return PropertyBinding.PropertyPath.ToString(); }
	const FMovieScenePropertyBinding& GetPropertyBinding() const { return PropertyBinding; }

	const TArray<UMovieSceneSection*>& GetAllSections() const override { return Sections; }
	void AddSection(UMovieSceneSection& Section) override;
	void RemoveSection(UMovieSceneSection& Section) override;
	void RemoveSectionAt(int32 SectionIndex) override;
	void RemoveAllAnimationData() override { Sections.Empty(); }
	bool SupportsMultipleRows() const override { return true; }
	FName GetTrackName() const override { return PropertyBinding.PropertyPath; }

	/** The section that holds Time, or a new one added when none does (bSectionAdded then true). */
	UMovieSceneSection* FindOrAddSection(FFrameNumber Time, bool& bSectionAdded);

protected:
	UPROPERTY()
	FMovieScenePropertyBinding PropertyBinding;

	UPROPERTY(Instanced)
	TArray<UMovieSceneSection*> Sections;
};
