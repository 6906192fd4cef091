#include "CoreMinimal.h"
#include "FuzzSupport.h"
#include "RenderManager/NorvoRenderManagerReplies.h"

// Any bytes as the body of a reply that carries an id, of a job's creation and of the job list. A usable id is one the service
// can have handed out; a refused reply carries nothing; a usable job list holds at most the jobs that are read.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FNorvoIdReply Id = ParseNorvoRenderManagerIdReply(Data, (int32)Size);
	if (Id.Kind == ENorvoIdReplyKind::Usable)
	{
		NorvoFuzz::Check(Id.Id >= 0, TEXT("a usable id reply gave a negative id"));
	}
	else
	{
		NorvoFuzz::Check(Id.Id == -1, TEXT("a refused id reply still carries an id"));
	}

	const FNorvoJobReply Job = ParseNorvoRenderManagerJobReply(Data, (int32)Size);
	if (Job.Kind == ENorvoIdReplyKind::Usable)
	{
		NorvoFuzz::Check(Job.Id >= 0, TEXT("a usable job reply gave a negative id"));
	}
	else
	{
		NorvoFuzz::Check(Job.Id == -1, TEXT("a refused job reply still carries an id"));
	}

	const FNorvoJobListReply Jobs = ParseNorvoRenderJobListReply(Data, (int32)Size);
	if (Jobs.Kind == ENorvoJobListReplyKind::Usable)
	{
		NorvoFuzz::Check(Jobs.Jobs.Num() <= NorvoRenderJobListMaxJobs, TEXT("a job list gave more jobs than are read"));
	}
	else
	{
		NorvoFuzz::Check(Jobs.Jobs.Num() == 0, TEXT("a refused job list still carries jobs"));
	}
	return 0;
}
