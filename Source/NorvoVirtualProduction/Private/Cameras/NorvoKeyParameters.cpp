#include "Cameras/NorvoKeyParameters.h"

namespace
{
	/** The keyer materials know the parameters by these names. */
	struct FKeyParameterNames
	{
		FName AlphaPreview = TEXT("Alpha Preview");
		FName KeyColor = TEXT("Key Color");
		FName AlphaMin = TEXT("Alpha Min");
		FName AlphaDivisor = TEXT("Alpha Divisor");
		FName LumaMask = TEXT("LumaMask");
		FName IntensityFloor = TEXT("IntensityFloor");
		FName DespillAutomatic = TEXT("DespillAutomatic");
		FName DespillColor = TEXT("Despill Color");
		FName DespillAmount = TEXT("Despill Amount");
		FName DespillMin = TEXT("Despill Min");
		FName DespillDivisor = TEXT("Despill Divisor");
		FName Sky = TEXT("Sky");
		FName SkyIntensity = TEXT("Sky Intensity");
		FName ColorCorrectionAmount = TEXT("Color Correction Amount");
		FName Gain = TEXT("Gain");
		FName Gamma = TEXT("Gamma");
		FName Lift = TEXT("Lift");
		FName Contrast = TEXT("Contrast");
		FName Saturation = TEXT("Saturation");
		FName HueShift = TEXT("Hue Shift");
		FName Brightness = TEXT("Brightness");
		FName CropLeft = TEXT("Crop Left");
		FName CropRight = TEXT("Crop Right");
		FName CropTop = TEXT("Crop Top");
		FName CropBottom = TEXT("Crop Bottom");
	};

	const FKeyParameterNames& Names()
	{
		static const FKeyParameterNames Instance;
		return Instance;
	}
}

void FNorvoKeyParameters::ToMaterialParameters(TMap<FName, float>& OutScalars, TMap<FName, FLinearColor>& OutColors) const
{
	const FKeyParameterNames& N = Names();
	OutScalars.Add(N.AlphaPreview, bAlphaPreview ? 1.f : 0.f);
	OutScalars.Add(N.AlphaMin, AlphaMin);
	OutScalars.Add(N.AlphaDivisor, AlphaDivisor);
	OutScalars.Add(N.LumaMask, LumaMask);
	OutScalars.Add(N.IntensityFloor, IntensityFloor);
	OutScalars.Add(N.DespillAutomatic, bDespillAutomatic ? 1.f : 0.f);
	OutScalars.Add(N.DespillAmount, DespillAmount);
	OutScalars.Add(N.DespillMin, DespillMin);
	OutScalars.Add(N.DespillDivisor, DespillDivisor);
	OutScalars.Add(N.SkyIntensity, SkyIntensity);
	OutScalars.Add(N.ColorCorrectionAmount, ColorCorrectionAmount);
	OutScalars.Add(N.Contrast, Contrast);
	OutScalars.Add(N.Saturation, Saturation);
	OutScalars.Add(N.HueShift, HueShift);
	OutScalars.Add(N.Brightness, Brightness);
	OutScalars.Add(N.CropLeft, CropLeft);
	OutScalars.Add(N.CropRight, CropRight);
	OutScalars.Add(N.CropTop, CropTop);
	OutScalars.Add(N.CropBottom, CropBottom);

	OutColors.Add(N.KeyColor, KeyColor);
	OutColors.Add(N.DespillColor, DespillColor);
	OutColors.Add(N.Sky, SkyColor);
	OutColors.Add(N.Gain, Gain);
	OutColors.Add(N.Gamma, Gamma);
	OutColors.Add(N.Lift, Lift);
}
