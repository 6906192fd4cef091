#include "NorvoTimeSynchronizationSource.h"

#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "LiveLinkClient.h"

namespace NorvoTimeSynchronizationSource
{
	/** The span of frames the LiveLink client buffers for the subject; not valid without a client or frames. */
	FLiveLinkSubjectTimeSyncData GetTimeSyncData(FLiveLinkSubjectName SubjectName)
	{
		IModularFeatures& Features = IModularFeatures::Get();
		if (SubjectName.IsNone() || !Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName))
		{
			return FLiveLinkSubjectTimeSyncData();
		}
		// The LiveLink module's client is the one registered under the feature's name; only it buffers frame times.
		FLiveLinkClient& Client = static_cast<FLiveLinkClient&>(Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName));
		return Client.GetTimeSyncData(SubjectName);
	}
}

FFrameTime UNorvoTimeSynchronizationSource::GetNewestSampleTime() const
{
	const FLiveLinkSubjectTimeSyncData Data = NorvoTimeSynchronizationSource::GetTimeSyncData(SubjectName);
	return Data.bIsValid ? Data.NewestSampleTime : FFrameTime();
}

FFrameTime UNorvoTimeSynchronizationSource::GetOldestSampleTime() const
{
	const FLiveLinkSubjectTimeSyncData Data = NorvoTimeSynchronizationSource::GetTimeSyncData(SubjectName);
	return Data.bIsValid ? Data.OldestSampleTime : FFrameTime();
}

FFrameRate UNorvoTimeSynchronizationSource::GetFrameRate() const
{
	const FLiveLinkSubjectTimeSyncData Data = NorvoTimeSynchronizationSource::GetTimeSyncData(SubjectName);
	return Data.bIsValid ? Data.SampleFrameRate : FFrameRate();
}

bool UNorvoTimeSynchronizationSource::IsReady() const
{
	const FLiveLinkSubjectTimeSyncData Data = NorvoTimeSynchronizationSource::GetTimeSyncData(SubjectName);
	return Data.bIsValid && Data.SampleFrameRate.IsValid();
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
