#pragma once

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"
#include "Templates/SubclassOf.h"
#include "LiveLinkTypes.h"

class ILiveLinkSource;
class ULiveLinkRole;
class ULiveLinkSourceSettings;
struct FLiveLinkSourcePreset;
struct FLiveLinkSubjectPreset;

/**
 * The engine's LiveLink client: it owns the sources, their subjects with settings objects and each subject's latest
 * data. Reached as the modular feature named ModularFeatureName. Data may be pushed from any thread.
 */
class LIVELINKINTERFACE_API ILiveLinkClient : public IModularFeature
{
public:
	virtual ~ILiveLinkClient()
	{
	}

	/** "LiveLinkClient". */
	static FName ModularFeatureName;

	// Sources

	/** Adds the source, gives it its identity and a settings object of its settings class; returns the identity. */
	virtual FGuid AddSource(TSharedPtr<ILiveLinkSource> InSource) = 0;
	/** Removes the source with its subjects after asking it to shut down. */
	virtual void RemoveSource(TSharedPtr<ILiveLinkSource> InSource) = 0;
	virtual void RemoveSource(FGuid InEntryGuid) = 0;
	virtual void RemoveAllSources() = 0;
	virtual bool HasSourceBeenAdded(TSharedPtr<ILiveLinkSource> InSource) const = 0;
	/** Every source in the order it was added. */
	virtual TArray<FGuid> GetSources(bool bEvenIfPendingKill = false) const = 0;
	virtual ULiveLinkSourceSettings* GetSourceSettings(const FGuid& EntryGuid) const = 0;
	virtual FText GetSourceType(FGuid EntryGuid) const = 0;
	virtual FText GetSourceMachineName(FGuid EntryGuid) const = 0;
	virtual FText GetSourceStatus(FGuid EntryGuid) const = 0;
	virtual bool IsSourceStillValid(FGuid EntryGuid) const = 0;
	/** Brings back a source saved in a preset under its identity; false without settings or when the identity is taken. */
	virtual bool CreateSource(const FLiveLinkSourcePreset& SourcePreset) = 0;

	// Subjects

	/** Creates a subject of an existing source; false when the source is unknown, the role missing or the key taken. */
	virtual bool CreateSubject(const FLiveLinkSubjectPreset& SubjectPreset) = 0;
	virtual void RemoveSubject_AnyThread(const FLiveLinkSubjectKey& SubjectKey) = 0;

	/**
	 * States the subject's role and static data, creating the subject when it does not exist yet (enabled unless
	 * another subject of that name is). Static data not of the role's static structure is refused.
	 */
	virtual void PushSubjectStaticData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> Role, FLiveLinkStaticDataStruct&& StaticData) = 0;
	/** Makes the frame the subject's latest; refused when the subject is unknown or the frame is not of its role. */
	virtual void PushSubjectFrameData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, FLiveLinkFrameDataStruct&& FrameData) = 0;
	virtual void ClearSubjectsFrames_AnyThread(const FLiveLinkSubjectKey& SubjectKey) = 0;

	/** Subjects in the order they were created. There are no virtual subjects here, so bIncludeVirtualSubjects changes nothing. */
	virtual TArray<FLiveLinkSubjectKey> GetSubjects(bool bIncludeDisabledSubjects, bool bIncludeVirtualSubjects) const = 0;
	virtual bool IsSubjectValid(const FLiveLinkSubjectKey& SubjectKey) const = 0;
	virtual bool IsSubjectValid(FLiveLinkSubjectName SubjectName) const = 0;
	virtual bool IsSubjectEnabled(const FLiveLinkSubjectKey& SubjectKey, bool bForThisFrame) const = 0;
	virtual bool IsSubjectEnabled(FLiveLinkSubjectName SubjectName) const = 0;
	/** Enabling a subject disables the other subjects of the same name. */
	virtual void SetSubjectEnabled(const FLiveLinkSubjectKey& SubjectKey, bool bEnabled) = 0;
	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole(const FLiveLinkSubjectKey& SubjectKey) const = 0;
	/** The role of the enabled subject of that name; null when there is none. */
	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole(FLiveLinkSubjectName SubjectName) const = 0;
	virtual bool DoesSubjectSupportsRole(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> SupportedRole) const = 0;
	virtual bool DoesSubjectSupportsRole(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> SupportedRole) const = 0;
	virtual TArray<FLiveLinkSubjectKey> GetSubjectsSupportingRole(TSubclassOf<ULiveLinkRole> SupportedRole, bool bIncludeDisabledSubjects, bool bIncludeVirtualSubjects) const = 0;
	/** The subject's settings object (a ULiveLinkSubjectSettings or a class derived from it); null when unknown. */
	virtual UObject* GetSubjectSettings(const FLiveLinkSubjectKey& SubjectKey) const = 0;

	/**
	 * Copies the static data and latest frame of the enabled subject of that name, when its role is DesiredRole or
	 * derives from it. False, with OutFrame emptied, when there is no such subject or it has no frame yet.
	 */
	virtual bool EvaluateFrame_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> DesiredRole, FLiveLinkSubjectFrameData& OutFrame) = 0;

	// Events, raised on the thread that made the change.

	virtual FSimpleMulticastDelegate& OnLiveLinkSourcesChanged() = 0;
	virtual FSimpleMulticastDelegate& OnLiveLinkSubjectsChanged() = 0;
};
