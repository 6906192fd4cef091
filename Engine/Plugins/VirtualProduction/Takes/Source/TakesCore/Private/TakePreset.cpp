/*
 * Owns a take preset's level sequence, which is created inside the preset and named after it, and
 * broadcasts OnLevelSequenceChangedEvent each time that sequence is replaced. When CopyFrom has no
 * template or duplication fails, a new initialized sequence is made instead, so CopyFrom always
 * leaves one in place.
 */
#include "TakePreset.h"
#include "LevelSequence.h"

ULevelSequence* UTakePreset::GetOrCreateLevelSequence()
{
	if (!LevelSequence)
	{
		CreateLevelSequence();
	}
	return LevelSequence;
}

void UTakePreset::CreateLevelSequence()
{
	Modify();
	LevelSequence = NewObject<ULevelSequence>(this, GetFName(), RF_Transactional);
	LevelSequence->Initialize();
	OnLevelSequenceChangedEvent.Broadcast();
}

void UTakePreset::CopyFrom(UTakePreset* TemplatePreset)
{
	CopyFrom(TemplatePreset ? TemplatePreset->GetLevelSequence() : nullptr);
}

void UTakePreset::CopyFrom(ULevelSequence* TemplateLevelSequence)
{
	Modify();
	if (TemplateLevelSequence)
	{
		// The copy drops Standalone and Public, so it exists only as part of the preset.
		LevelSequence = Cast<ULevelSequence>(StaticDuplicateObject(TemplateLevelSequence, this, GetFName(), (EObjectFlags)(RF_AllFlags & ~(RF_Standalone | RF_Public))));
	}
	else
	{
		LevelSequence = nullptr;
	}
	if (!LevelSequence)
	{
		CreateLevelSequence();
		// CreateLevelSequence has already broadcast the change, so returning here avoids a second
		// event.
		return;
	}
	OnLevelSequenceChangedEvent.Broadcast();
}

UTakePreset* UTakePreset::AllocateTransientPreset(UTakePreset* TemplatePreset)
{
	UTakePreset* Preset = NewObject<UTakePreset>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UTakePreset::StaticClass(), TEXT("PendingTake")), RF_Transient | RF_Transactional);
	Preset->CopyFrom(TemplatePreset);
	return Preset;
}
