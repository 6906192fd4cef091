/*
 * Gives each map change type a name for logs.
 */
#include "UnrealEdMisc.h"

const TCHAR* LexToString(EMapChangeType Type)
{
	switch (Type)
	{
	case EMapChangeType::LoadMap: return TEXT("LoadMap");
	case EMapChangeType::SaveMap: return TEXT("SaveMap");
	case EMapChangeType::NewMap: return TEXT("NewMap");
	case EMapChangeType::TearDownWorld: return TEXT("TearDownWorld");
	}
	// A value outside the four listed cases yields "Unknown".
	return TEXT("Unknown");
}
