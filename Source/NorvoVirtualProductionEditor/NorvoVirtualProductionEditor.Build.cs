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
			"MediaIOCore",
			"NorvoVirtualProduction",
			"Slate",
			"SlateCore",
			"UnrealEd",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"AssetRegistry",
			"EditorScriptingUtilities",
			"EditorStyle",
			"Json",
			"LevelEditor",
			"LiveLink",
			"NorvoAuth",
			"NorvoHeadless",
			"NorvoTracking",
			"PlacementMode",
		});
	}
}
