#include "TakesTestFixtures.h"
#include "Modules/ModuleManager.h"

int32 UTakesTestCommands::StaticCalls = 0;
FString UTakesTestCommands::LastSlate;
int32 UTakesTestCommands::LastTakeNumber = 0;
bool UTakesTestCommands::bLastRemote = false;

void ATakesTestLevelScript::MarkTake(int32 Number, const FString& Label)
{
	++Calls;
	LastNumber = Number;
	LastLabel = Label;
}

void UTakesTestCommands::StartTake(const FString& Slate, int32 TakeNumber, bool bRemote)
{
	++StaticCalls;
	LastSlate = Slate;
	LastTakeNumber = TakeNumber;
	bLastRemote = bRemote;
}

void UTakesTestCommands::Poke(int32 Amount)
{
	Pokes += Amount;
}

void ATakesTestPokedActor::Poke(int32 Amount)
{
	Pokes += Amount;
}

IMPLEMENT_MODULE(FDefaultModuleImpl, TakesTestFixtures)
