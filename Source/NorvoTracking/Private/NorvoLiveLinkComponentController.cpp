#include "NorvoLiveLinkComponentController.h"

#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "NorvoLiveLinkRole.h"

FLiveLinkNorvoFrameData UNorvoLiveLinkComponentController::GetTrackingData() const
{
	if (SubjectRepresentation.Subject.IsNone())
	{
		return FLiveLinkNorvoFrameData();
	}
	IModularFeatures& Features = IModularFeatures::Get();
	if (!Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName))
	{
		return FLiveLinkNorvoFrameData();
	}
	ILiveLinkClient& Client = Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
	FLiveLinkSubjectFrameData SubjectData;
	if (!Client.EvaluateFrame_AnyThread(SubjectRepresentation.Subject, UNorvoLiveLinkRole::StaticClass(), SubjectData))
	{
		return FLiveLinkNorvoFrameData();
	}
	const FLiveLinkNorvoFrameData* Frame = SubjectData.FrameData.Cast<FLiveLinkNorvoFrameData>();
	return Frame ? *Frame : FLiveLinkNorvoFrameData();
}
