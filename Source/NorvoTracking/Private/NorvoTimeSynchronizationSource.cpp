#include "NorvoTimeSynchronizationSource.h"

#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "NorvoLiveLinkRole.h"

bool UNorvoTimeSynchronizationSource::EvaluateSceneTime(FQualifiedFrameTime& OutSceneTime) const
{
	if (SubjectName.IsNone())
	{
		return false;
	}
	IModularFeatures& Features = IModularFeatures::Get();
	if (!Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName))
	{
		return false;
	}
	ILiveLinkClient& Client = Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
	FLiveLinkSubjectFrameData SubjectData;
	if (!Client.EvaluateFrame_AnyThread(SubjectName, UNorvoLiveLinkRole::StaticClass(), SubjectData))
	{
		return false;
	}
	const FLiveLinkBaseFrameData* Frame = SubjectData.FrameData.GetBaseData();
	if (!Frame)
	{
		return false;
	}
	OutSceneTime = Frame->MetaData.SceneTime;
	return true;
}

FFrameTime UNorvoTimeSynchronizationSource::GetNewestSampleTime() const
{
	FQualifiedFrameTime SceneTime;
	return EvaluateSceneTime(SceneTime) ? SceneTime.Time : FFrameTime();
}

FFrameTime UNorvoTimeSynchronizationSource::GetOldestSampleTime() const
{
	return GetNewestSampleTime();
}

FFrameRate UNorvoTimeSynchronizationSource::GetFrameRate() const
{
	FQualifiedFrameTime SceneTime;
	return EvaluateSceneTime(SceneTime) ? SceneTime.Rate : FFrameRate();
}

bool UNorvoTimeSynchronizationSource::IsReady() const
{
	FQualifiedFrameTime SceneTime;
	return EvaluateSceneTime(SceneTime) && SceneTime.Rate.IsValid();
}

bool UNorvoTimeSynchronizationSource::Open(const FTimeSynchronizationOpenData& OpenData)
{
	// The subject's frames keep arriving whether or not a synchronizer listens: nothing to start.
	return !SubjectName.IsNone();
}

void UNorvoTimeSynchronizationSource::Close()
{
}

FString UNorvoTimeSynchronizationSource::GetDisplayName() const
{
	return SubjectName.ToString();
}
