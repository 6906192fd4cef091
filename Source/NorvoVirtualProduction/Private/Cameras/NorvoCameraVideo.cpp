#include "NorvoCameraVideo.h"

#include "Engine/Texture.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MediaTexture.h"

#if WITH_EDITOR
#include "INorvoVirtualProductionEditor.h"
#endif

void NorvoCameraVideo::ClearVideoFlags(UMaterialInstanceDynamic& Material)
{
	Material.SetScalarParameterValue(TEXT("HasFill"), 0.f);
	Material.SetScalarParameterValue(TEXT("HasKey"), 0.f);
}

bool NorvoCameraVideo::BindSignal(UMaterialInstanceDynamic& Material, ENorvoMediaIOSignal Signal)
{
	// A game runs without the editor module, and so without the editor's video inputs: the camera then shows
	// graphics alone rather than stop the game.
	UTexture* Texture = nullptr;
#if WITH_EDITOR
	if (INorvoVirtualProductionEditor* Editor = INorvoVirtualProductionEditor::GetIfLoaded())
	{
		Texture = Cast<UTexture>(Editor->GetMediaTexture(Signal));
	}
#endif
	if (!Texture)
	{
		return false;
	}
	const bool bKey = Signal == ENorvoMediaIOSignal::Key;
	Material.SetTextureParameterValue(bKey ? TEXT("Key") : TEXT("Fill"), Texture);
	Material.SetScalarParameterValue(bKey ? TEXT("HasKey") : TEXT("HasFill"), 1.f);
	return true;
}
