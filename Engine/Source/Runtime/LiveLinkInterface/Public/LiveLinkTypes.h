#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Misc/QualifiedFrameTime.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Class.h"
#include "Templates/SubclassOf.h"
#include <new>
#include "LiveLinkTypes.generated.h"

class ULiveLinkRole;

/** The name under which a subject's data arrives; one enabled subject per name is evaluated. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSubjectName
{
	GENERATED_BODY()

public:
	FLiveLinkSubjectName() = default;

	FLiveLinkSubjectName(FName InName)
		: Name(InName)
	{
	}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FName Name;

	bool IsNone() const { return Name.IsNone(); }
	FString ToString() const { return Name.ToString(); }
	operator FName() const { return Name; }

	bool operator==(const FLiveLinkSubjectName& Other) const { return Name == Other.Name; }
	bool operator!=(const FLiveLinkSubjectName& Other) const { return Name != Other.Name; }

	friend uint32 GetTypeHash(const FLiveLinkSubjectName& Value)
	{
		return GetTypeHash(Value.Name);
	}
};

/** A subject of one source: the same name may exist under several sources. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSubjectKey
{
	GENERATED_BODY()

public:
	FLiveLinkSubjectKey() = default;

	FLiveLinkSubjectKey(FGuid InSource, FName InSubjectName)
		: Source(InSource)
		, SubjectName(InSubjectName)
	{
	}

	UPROPERTY(EditAnywhere, Category = "LiveLink")
	FGuid Source;

	UPROPERTY(EditAnywhere, Category = "LiveLink")
	FLiveLinkSubjectName SubjectName;

	bool operator==(const FLiveLinkSubjectKey& Other) const { return Source == Other.Source && SubjectName == Other.SubjectName; }
	bool operator!=(const FLiveLinkSubjectKey& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FLiveLinkSubjectKey& Key)
	{
		return HashCombine(GetTypeHash(Key.Source), GetTypeHash(Key.SubjectName));
	}
};

/** A subject and the role in which a consumer reads it. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSubjectRepresentation
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FLiveLinkSubjectName Subject;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	TSubclassOf<ULiveLinkRole> Role;

	bool operator==(const FLiveLinkSubjectRepresentation& Other) const;
	bool operator!=(const FLiveLinkSubjectRepresentation& Other) const { return !(*this == Other); }
};

/** When a frame was taken, in the engine's platform seconds, with the offset the source's clock has against it. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkWorldTime
{
	GENERATED_BODY()

public:
	/** Now. */
	FLiveLinkWorldTime();
	explicit FLiveLinkWorldTime(double InTime, double InOffset = 0.0);

	UPROPERTY()
	double Time = 0.0;

	UPROPERTY()
	double Offset = 0.0;

	double GetOffsettedTime() const { return Time + Offset; }
};

/** Text tags and the scene timecode that travel with a frame. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkMetaData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	TMap<FName, FString> StringMetaData;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FQualifiedFrameTime SceneTime;
};

/** What a subject states once: the names of its extra per-frame values. Roles derive their own. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkBaseStaticData
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "LiveLink")
	TArray<FName> PropertyNames;
};

/** One frame of a subject. Roles derive their own frame structures from it. */
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkBaseFrameData
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	FLiveLinkWorldTime WorldTime;

	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	FLiveLinkMetaData MetaData;

	/** Values in the order of the static data's PropertyNames. */
	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	TArray<float> PropertyValues;
};

/**
 * Owns one structure of BaseType or of any reflected structure derived from it (for example a role's frame data),
 * allocated and copied through the structure's reflection. Copies are deep; Cast<T>() answers null unless the held
 * structure is T or derives from T.
 */
template <typename BaseType>
class TBaseStructureContainer
{
public:
	TBaseStructureContainer() = default;

	explicit TBaseStructureContainer(const UScriptStruct* InScriptStruct, const BaseType* InData = nullptr)
	{
		InitializeWith(InScriptStruct, InData);
	}

	TBaseStructureContainer(const TBaseStructureContainer& Other)
	{
		InitializeWith(Other);
	}

	TBaseStructureContainer(TBaseStructureContainer&& Other) noexcept
		: ScriptStruct(Other.ScriptStruct)
		, StructData(Other.StructData)
	{
		Other.ScriptStruct = nullptr;
		Other.StructData = nullptr;
	}

	TBaseStructureContainer& operator=(const TBaseStructureContainer& Other)
	{
		if (this != &Other)
		{
			InitializeWith(Other);
		}
		return *this;
	}

	TBaseStructureContainer& operator=(TBaseStructureContainer&& Other) noexcept
	{
		if (this != &Other)
		{
			Reset();
			ScriptStruct = Other.ScriptStruct;
			StructData = Other.StructData;
			Other.ScriptStruct = nullptr;
			Other.StructData = nullptr;
		}
		return *this;
	}

	~TBaseStructureContainer()
	{
		Reset();
	}

	/**
	 * Holds a new InScriptStruct, copied from InData when given, else default-constructed. A structure that does
	 * not derive from BaseType leaves the container empty.
	 */
	void InitializeWith(const UScriptStruct* InScriptStruct, const BaseType* InData = nullptr)
	{
		Reset();
		if (!InScriptStruct || !InScriptStruct->IsChildOf(BaseType::StaticStruct()))
		{
			return;
		}
		const size_t Alignment = (size_t)FMath::Max(InScriptStruct->GetMinAlignment(), 1);
		StructData = static_cast<BaseType*>(::operator new((size_t)FMath::Max(InScriptStruct->GetStructureSize(), 1), std::align_val_t(Alignment)));
		ScriptStruct = InScriptStruct;
		ScriptStruct->InitializeStruct(StructData);
		if (InData)
		{
			ScriptStruct->CopyScriptStruct(StructData, InData);
		}
	}

	void InitializeWith(const TBaseStructureContainer& Other)
	{
		InitializeWith(Other.ScriptStruct, Other.StructData);
	}

	void Reset()
	{
		if (StructData)
		{
			const size_t Alignment = (size_t)FMath::Max(ScriptStruct->GetMinAlignment(), 1);
			ScriptStruct->DestroyStruct(StructData);
			::operator delete(StructData, std::align_val_t(Alignment));
		}
		ScriptStruct = nullptr;
		StructData = nullptr;
	}

	bool IsValid() const { return ScriptStruct != nullptr && StructData != nullptr; }
	const UScriptStruct* GetStruct() const { return ScriptStruct; }
	BaseType* GetBaseData() { return StructData; }
	const BaseType* GetBaseData() const { return StructData; }

	template <typename Type>
	Type* Cast()
	{
		return IsValid() && ScriptStruct->IsChildOf(Type::StaticStruct()) ? static_cast<Type*>(StructData) : nullptr;
	}

	template <typename Type>
	const Type* Cast() const
	{
		return IsValid() && ScriptStruct->IsChildOf(Type::StaticStruct()) ? static_cast<const Type*>(StructData) : nullptr;
	}

private:
	const UScriptStruct* ScriptStruct = nullptr;
	BaseType* StructData = nullptr;
};

/** A subject's static data in the structure of its role. */
struct LIVELINKINTERFACE_API FLiveLinkStaticDataStruct : public TBaseStructureContainer<FLiveLinkBaseStaticData>
{
	using TBaseStructureContainer<FLiveLinkBaseStaticData>::TBaseStructureContainer;
};

/** One frame in the structure of its role. */
struct LIVELINKINTERFACE_API FLiveLinkFrameDataStruct : public TBaseStructureContainer<FLiveLinkBaseFrameData>
{
	using TBaseStructureContainer<FLiveLinkBaseFrameData>::TBaseStructureContainer;
};

/** What evaluating a subject gives: its static data and one frame, each in the structure of the subject's role. */
struct LIVELINKINTERFACE_API FLiveLinkSubjectFrameData
{
	FLiveLinkStaticDataStruct StaticData;
	FLiveLinkFrameDataStruct FrameData;
};
