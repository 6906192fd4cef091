#include "Subsystems/Subsystem.h"
#include "Subsystems/EngineSubsystem.h"

USubsystem::USubsystem()
{
}

UDynamicSubsystem::UDynamicSubsystem()
{
}

UEngineSubsystem::UEngineSubsystem()
{
}
