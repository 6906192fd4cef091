using UnrealBuildTool;

// The editor module: commands, style, panels, toolbar and menus, layouts, and the editor's side of the stage.
public class NorvoVirtualProductionEditor : ModuleRules
{
	public NorvoVirtualProductionEditor(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Blutility",
			"Core",
			"CoreUObject",
			"Engine",
			"HTTP",
			"Json",
			"LevelSequence",
			"MediaIOCore",
			"MovieRenderPipelineCore",
			"MovieRenderPipelineEditor",
			"NorvoVirtualProduction",
			"Slate",
			"SlateCore",
			"UMG",
			"UnrealEd",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"AjaMedia",
			"AjaMediaOutput",
			"AssetRegistry",
			"AssetTools",
			"BlackmagicMedia",
			"BlackmagicMediaOutput",
			"EditorScriptingUtilities",
			"EditorStyle",
			"LevelEditor",
			"LiveLink",
			"LiveLinkComponents",
			"LiveLinkInterface",
			"Media",
			"MediaAssets",
			"MediaUtils",
			"MovieScene",
			"MovieSceneCapture",
			"MovieSceneCaptureDialog",
			"MovieSceneTracks",
			"NorvoAuth",
			"NorvoHeadless",
			"NorvoTracking",
			"PlacementMode",
			"SourceControl",
			"TakeRecorder",
			"TakeRecorderSources",
			"TakesCore",
			"TimeManagement",
			"UMGEditor",
		});
	}
}
