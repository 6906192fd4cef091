#include "Media/NorvoMediaIOBundle.h"

#include "Media/NorvoMediaDevice.h"
#include "NorvoVPEngineSubsystem.h"
#include "NorvoVirtualProductionEditorModule.h"

FNorvoMediaIOBundle::~FNorvoMediaIOBundle()
{
	CustomTimeStep.Reset();
	Outputs.Empty();
	Inputs.Empty();
}

bool FNorvoMediaIOBundle::SignalsMatch(ENorvoMediaIOSignal Element, ENorvoMediaIOSignal Wanted)
{
	auto IsFillLike = [](ENorvoMediaIOSignal Signal) { return Signal == ENorvoMediaIOSignal::Fill || Signal == ENorvoMediaIOSignal::Default; };
	return Element == Wanted || (IsFillLike(Element) && IsFillLike(Wanted));
}

template <class TElement>
TElement* FNorvoMediaIOBundle::FindFirst(const TArray<TUniquePtr<TElement>>& Elements, ENorvoMediaIOSignal Signal)
{
	for (const TUniquePtr<TElement>& Element : Elements)
	{
		if (SignalsMatch(Element->GetSignal(), Signal))
		{
			return Element.Get();
		}
	}
	return nullptr;
}

template <class TElement>
TElement* FNorvoMediaIOBundle::FindFillOrDefault(const TArray<TUniquePtr<TElement>>& Elements)
{
	return FindFirst(Elements, ENorvoMediaIOSignal::Fill);
}

bool FNorvoMediaIOBundle::IsValid() const
{
	bool bValid = Device.IsValid() && Inputs.Num() == ExpectedInputCount && Outputs.Num() == ExpectedOutputCount;
	for (const TUniquePtr<FNorvoMediaInput>& Input : Inputs)
	{
		bValid = Input->IsValid() && bValid;
	}
	for (const TUniquePtr<FNorvoMediaOutput>& Output : Outputs)
	{
		bValid = Output->IsValid() && bValid;
	}
	return bValid;
}

bool FNorvoMediaIOBundle::Initialize(TWeakPtr<FNorvoMediaDevice> InDevice, FNorvoCameraRef Camera, FNorvoCameraRef KeyCamera)
{
	Device = InDevice;
	const TSharedPtr<FNorvoMediaDevice> Pinned = Device.Pin();
	if (!Pinned.IsValid())
	{
		return false;
	}
	UNorvoVPEngineSubsystem* Engine = UNorvoVPEngineSubsystem::Get();
	if (!Engine)
	{
		return false;
	}
	if (!Camera.IsValid())
	{
		UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("Tried to initialise norvo IO bundle with invalid camera"));
		return false;
	}
	ExpectedInputCount = Camera->MediaInputCount();
	ExpectedOutputCount = Camera->MediaOutputCount();
	bAutoUpdateCustomTimeStep = Engine->GetAutoUpdateCustomTimeStep();
	const int32 InputCount = ExpectedInputCount;
	const int32 OutputCount = ExpectedOutputCount;
	ensure(InputCount <= 2 && InputCount >= 0);
	ensure(OutputCount <= 2 && OutputCount >= 0);
	ProviderName = Pinned->GetProviderName();
	const bool bTimecodeSync = Engine->GetVPHasTimecodeSync();

	Inputs.Empty();
	auto AddInput = [&](ENorvoMediaIOSignal Signal)
	{
		FNorvoMediaInput& Input = *Inputs.Add_GetRef(MakeUnique<FNorvoMediaInput>());
		Input.Initialize(Device, Camera, Signal, bTimecodeSync);
	};
	if (InputCount == 1)
	{
		AddInput(ENorvoMediaIOSignal::Default);
	}
	else if (InputCount == 2)
	{
		AddInput(ENorvoMediaIOSignal::Fill);
		AddInput(ENorvoMediaIOSignal::Key);
	}

	Outputs.Empty();
	auto AddOutput = [&](ENorvoMediaIOSignal Signal, FNorvoCameraRef OutputCamera)
	{
		FNorvoMediaOutput& Output = *Outputs.Add_GetRef(MakeUnique<FNorvoMediaOutput>());
		Output.Initialize(Device, OutputCamera, Signal, bTimecodeSync);
	};
	if (OutputCount == 1)
	{
		AddOutput(ENorvoMediaIOSignal::Default, Camera);
	}
	else if (OutputCount == 2)
	{
		AddOutput(ENorvoMediaIOSignal::Fill, Camera);
		if (KeyCamera.IsValid())
		{
			AddOutput(ENorvoMediaIOSignal::Key, KeyCamera);
		}
	}

	if (Engine->GetVPHasGenlockSync())
	{
		CustomTimeStep->Initialize(Device, Camera);
	}
	BindElementEvents();
	return IsValid();
}

void FNorvoMediaIOBundle::BindElementEvents()
{
	for (const TUniquePtr<FNorvoMediaInput>& Input : Inputs)
	{
		if (!Input->OnRunningChanged().IsBoundToObject(this))
		{
			Input->OnRunningChanged().AddRaw(this, &FNorvoMediaIOBundle::RelayPlaying);
		}
	}
	for (const TUniquePtr<FNorvoMediaOutput>& Output : Outputs)
	{
		if (!Output->OnRunningChanged().IsBoundToObject(this))
		{
			Output->OnRunningChanged().AddRaw(this, &FNorvoMediaIOBundle::RelayCapturing);
		}
	}
	if (!CustomTimeStep->OnSynchronizedStateChanged().IsBoundToObject(this))
	{
		CustomTimeStep->OnSynchronizedStateChanged().AddRaw(this, &FNorvoMediaIOBundle::RelaySynchronizedState);
	}
}

bool FNorvoMediaIOBundle::UpdateCamera(FNorvoCameraRef Camera, FNorvoCameraRef KeyCamera)
{
	if (Camera.IsValid())
	{
		const int32 InputCount = Camera->MediaInputCount();
		const int32 OutputCount = Camera->MediaOutputCount();
		// The layout is the camera's: other counts, or a key camera that now completes a Fill and Key pair, need
		// other elements. The old ones stop as they go; the new ones start at once.
		const bool bKeyArrived = OutputCount == 2 && Outputs.Num() < 2 && KeyCamera.IsValid();
		if (InputCount != ExpectedInputCount || OutputCount != ExpectedOutputCount || bKeyArrived)
		{
			Initialize(Device, Camera, KeyCamera);
			RestartAll();
			return true;
		}
	}
	for (const TUniquePtr<FNorvoMediaInput>& Input : Inputs)
	{
		Input->UpdateCamera(Camera);
	}
	if (FNorvoMediaOutput* Fill = FindFillOrDefault(Outputs))
	{
		Fill->UpdateCamera(Camera);
	}
	if (FNorvoMediaOutput* Key = FindFirst(Outputs, ENorvoMediaIOSignal::Key))
	{
		Key->UpdateCamera(KeyCamera);
	}
	return false;
}

FNorvoMediaInput* FNorvoMediaIOBundle::FindInput(ENorvoMediaIOSignal Signal) const
{
	return FindFirst(Inputs, Signal);
}

FNorvoMediaOutput* FNorvoMediaIOBundle::FindOutput(ENorvoMediaIOSignal Signal) const
{
	return FindFirst(Outputs, Signal);
}

void FNorvoMediaIOBundle::RestartAll()
{
	RestartInputs();
	RestartOutputs();
	RestartCustomTimeStep();
}

void FNorvoMediaIOBundle::RestartInputs()
{
	for (FNorvoMediaIOPort* Port : {(FNorvoMediaIOPort*)FindFillOrDefault(Inputs), (FNorvoMediaIOPort*)FindFirst(Inputs, ENorvoMediaIOSignal::Key)})
	{
		if (Port)
		{
			Port->Stop();
			Port->Start();
		}
	}
}

void FNorvoMediaIOBundle::RestartOutputs()
{
	for (FNorvoMediaIOPort* Port : {(FNorvoMediaIOPort*)FindFillOrDefault(Outputs), (FNorvoMediaIOPort*)FindFirst(Outputs, ENorvoMediaIOSignal::Key)})
	{
		if (Port)
		{
			Port->Stop();
			Port->Start();
		}
	}
}

void FNorvoMediaIOBundle::RestartInput(ENorvoMediaIOSignal Signal)
{
	if (FNorvoMediaInput* Input = FindInput(Signal))
	{
		Input->Stop();
		Input->Start();
	}
}

void FNorvoMediaIOBundle::RestartOutput(ENorvoMediaIOSignal Signal)
{
	if (FNorvoMediaOutput* Output = FindOutput(Signal))
	{
		Output->Stop();
		Output->Start();
	}
}

void FNorvoMediaIOBundle::StopOutput(ENorvoMediaIOSignal Signal)
{
	if (FNorvoMediaOutput* Output = FindOutput(Signal))
	{
		Output->Stop();
	}
}

void FNorvoMediaIOBundle::StopOutputs()
{
	if (FNorvoMediaOutput* Fill = FindFillOrDefault(Outputs))
	{
		Fill->Stop();
	}
	if (FNorvoMediaOutput* Key = FindFirst(Outputs, ENorvoMediaIOSignal::Key))
	{
		Key->Stop();
	}
}

void FNorvoMediaIOBundle::RestartCustomTimeStep()
{
	if (!CustomTimeStep->IsValid())
	{
		return;
	}
	CustomTimeStep->ResetCustomTimeStep();
	FMediaIOConfiguration Configuration;
	if (!bAutoUpdateCustomTimeStep && CustomTimeStep->GetConfiguration().IsValid())
	{
		CustomTimeStep->ApplyConfiguration(Configuration);
		return;
	}
	const TSharedPtr<FNorvoMediaDevice> Pinned = Device.Pin();
	if (!Pinned.IsValid())
	{
		return;
	}
	if (CustomTimeStep->UsesReferenceIn())
	{
		if (ExpectedOutputCount <= 0)
		{
			Configuration = Pinned->GetOutputConfiguration(ENorvoMediaIOSignal::Default).MediaConfiguration;
		}
		else
		{
			// The genlock then uses a connection as an output: one that no output of this bundle sends on.
			const FNorvoMediaOutput* Fill = FindFillOrDefault(Outputs);
			const FNorvoMediaOutput* Key = FindFirst(Outputs, ENorvoMediaIOSignal::Key);
			const FMediaIOOutputConfiguration FillConfiguration = Fill ? Fill->GetOutputConfiguration() : FMediaIOOutputConfiguration();
			const FMediaIOOutputConfiguration KeyConfiguration = Key ? Key->GetOutputConfiguration() : FMediaIOOutputConfiguration();
			const TArray<FMediaIOOutputConfiguration> Candidates = Pinned->GetOutputConfigurations();
			for (const FMediaIOOutputConfiguration& Candidate : Candidates)
			{
				if (!(Candidate == FillConfiguration) && !(Candidate == KeyConfiguration))
				{
					Configuration = Candidate.MediaConfiguration;
					break;
				}
			}
			if (!Configuration.IsValid())
			{
				UE_LOG(LogNorvoVirtualProductionEditor, Error, TEXT("CustomTimeStep has reference in checked so search for an output not in use but could not find one"));
				return;
			}
		}
	}
	else if (ExpectedInputCount > 0)
	{
		const FNorvoMediaInput* Fill = FindFillOrDefault(Inputs);
		Configuration = Fill ? Fill->GetConfiguration() : FMediaIOConfiguration();
	}
	else
	{
		Configuration = Pinned->GetInputConfiguration(ENorvoMediaIOSignal::Default);
	}
	CustomTimeStep->ApplyConfiguration(Configuration);
}

void FNorvoMediaIOBundle::Destroy()
{
	for (const TUniquePtr<FNorvoMediaInput>& Input : Inputs)
	{
		Input->Destroy();
	}
	for (const TUniquePtr<FNorvoMediaOutput>& Output : Outputs)
	{
		Output->Destroy();
	}
}

void FNorvoMediaIOBundle::RelayPlaying(ENorvoMediaIOSignal Signal, bool bPlaying)
{
	MediaPlayingChanged.Broadcast(Signal, bPlaying);
}

void FNorvoMediaIOBundle::RelayCapturing(ENorvoMediaIOSignal Signal, bool bCapturing)
{
	MediaCapturingChanged.Broadcast(Signal, bCapturing);
}

void FNorvoMediaIOBundle::RelaySynchronizedState(ENorvoMediaCustomTimeStepSynchronizationState State)
{
	MediaSynchronizedStateChanged.Broadcast(State);
}
