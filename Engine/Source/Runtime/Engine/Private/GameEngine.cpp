#include "Engine/GameEngine.h"

UGameEngine::UGameEngine()
{
}
