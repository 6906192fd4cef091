#include "CoreMinimal.h"
#include "Editor.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EditorSubsystem.h"
#include "FuzzSupport.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "RemoteControlObjectCall.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StandInEngineLoop.h"
#include "Subsystems/EngineSubsystem.h"
#include "TestProjectCopy.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "WebRemoteControlLog.h"
#include <algorithm>
#include <dirent.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sys/stat.h>
#include <vector>

// Every Blueprint-callable function of the plugin's modules, called as a remote controller calls it: a call body
// made from the input goes through Remote Control's call path (read, resolved, parameters filled by reflection, run)
// on the game thread of a running engine, the editor on a copy of the example project.
//
// An input is lines of text:
//   NorvoFunctionLibrary.FloatToDPString     the class (without its prefix) and the function; a line that names none
//   1.5                                      picks one by its checksum, so every input calls something
//   20000000                                 each further line: the JSON value of the next parameter, in order
// In parameter lines "@Huge@" stands for 128 KiB of text and "@Deep@" for JSON nested 5,000 levels deep, which the
// input's size could not hold: beyond every bound the plugin sets (and the JSON reader's), within the server's 1 MiB.
// "@Project@" stands for the project's folder, "@Outside@" for a folder beside it, "@TakeMetaData@" for the take
// metadata record the record's own functions are called on, and "@EngineTakeMetaData@" for an engine take metadata
// whose slate and description hold line breaks: the file-writing functions get hostile paths and texts. A parameter line
// "@Path@<characters>" is a path built from pieces, one a character (see PathPieces): the pieces the engine resolves
// ("./", "..//", "/..1", trailing dots and blanks, "\"), names of the engine's files, and the links the project copy
// holds (out of Content, onto the map, into a save slot not saved yet, into Config).
//
// What holds for every call: the process survives it; a call that runs answers 200 or the server's 400; no plugin
// function hands the JSON reader text nested deeper than it takes (the engine's reader has no limit: the plugin
// must bound nesting itself), makes a name longer than the engine's names may be, or fails an ensure; and nothing is
// written outside the project's folder: beside it, in the process's working folder, or in the engine's base folder
// (where the engine takes a relative path from).
//
// A call of a function that writes, makes or deletes what a caller names (WriteTextFile, WriteMetadataToFile,
// CreateDirectory) changes nothing but what it may write, which the whole sandbox is compared for before and after
// the call (links are not followed): the file or folder the path names, where the engine's two readings of it (the
// plugin's and the file layer's, each collapsing "./" and "/..") agree, once links are followed; and the folders it
// lacked. WriteTextFile writes below Content, never a file the engine reads (a package, config file, descriptor,
// save slot or temporary file); WriteMetadataToFile only a new ".txt" file; CreateDirectory one folder; no folder they
// make is named like a file the engine reads; and a call that answers false changes nothing at all. What a call made
// is removed after the check, so every call finds the sandbox as the engine left it.
//
// The engine keeps what calls leave behind from one input to the next, as a running editor does; so libFuzzer's leak
// check, which would take that for leaks and scan the engine's heap after most inputs, is off (see options).
//
// The engine never reaches past its sandbox: the maker's libraries and the HTTP module talk only to a loopback
// address nothing listens on (network destinations in parameters are replaced by it), and what CreateDirectory and
// WriteMetadataToFile make (anywhere the engine's user may, by design) is kept inside the sandbox: the call is made only
// when both of the engine's readings of the path, links followed, lie inside the folder of the project copy, or in a
// name new to the engine's base folder.

DEFINE_LOG_CATEGORY(LogRemoteControl);

namespace
{
	const TCHAR* const PluginPackages[] = {TEXT("/Script/NorvoVirtualProduction"), TEXT("/Script/NorvoVirtualProductionEditor"), TEXT("/Script/NorvoHeadless"),
		TEXT("/Script/NorvoAuth"), TEXT("/Script/NorvoTracking"), TEXT("/Script/NorvoLensDistortion")};

	/** How a parameter's value is kept inside the sandbox. */
	enum class ESandbox : uint8
	{
		/** A network address: any text but the empty one becomes the unused loopback address. */
		Address,
		/** A URL: its scheme and host become those of the unused loopback address; the rest stays. */
		Url,
		/** A path to create something at: kept when it lies inside the project, else the call is not made. */
		Path,
	};

	struct FSandboxedParameter
	{
		const TCHAR* Function;
		const TCHAR* Parameter;
		ESandbox Kind;
	};

	const FSandboxedParameter SandboxedParameters[] = {
		{TEXT("NorvoFunctionLibrary.HttpPutJson"), TEXT("Url"), ESandbox::Url},
		{TEXT("NorvoFunctionLibrary.ConnectCameraTest"), TEXT("IPAddress"), ESandbox::Address},
		{TEXT("NorvoFunctionLibrary.DisconnectCameraTest"), TEXT("IPAddress"), ESandbox::Address},
		{TEXT("NorvoFunctionLibrary.SetBroadcastIps"), TEXT("Ips"), ESandbox::Address},
		{TEXT("NorvoHeadlessFunctionLibrary.ConfigureSocket"), TEXT("Address"), ESandbox::Address},
		{TEXT("NorvoAsyncConnectCamera.AsyncConnectCamera"), TEXT("InIPAddress"), ESandbox::Address},
		{TEXT("NorvoAsyncAddKynmar.AsyncAddKynmar"), TEXT("IpAddress"), ESandbox::Address},
		{TEXT("NorvoAuthSubsystem.VerifyAccessToken"), TEXT("VerifyTokenUrl"), ESandbox::Url},
		{TEXT("NorvoAuthSubsystem.ConvertAccessToken"), TEXT("RenderManagerAddress"), ESandbox::Url},
		{TEXT("NorvoAuthSubsystem.ConvertAccessTokenLens"), TEXT("LensAddress"), ESandbox::Url},
		{TEXT("NorvoEditorFunctionLibrary.CreateDirectory"), TEXT("DirectoryPath"), ESandbox::Path},
		{TEXT("NorvoTakeMetaData.WriteMetadataToFile"), TEXT("InFilename"), ESandbox::Path},
	};

	/** What a function that writes what a caller names may write. */
	enum class EWrites : uint8
	{
		/** A file below Content, named relative to it; not one the engine reads. */
		FileBelowContent,
		/** A new text file (.txt) anywhere. */
		NewTextFile,
		/** One folder anywhere. */
		Folder,
	};

	/** The functions that write, make or delete what a caller names, and the parameter that names it. */
	struct FFileWriter
	{
		const TCHAR* Function;
		const TCHAR* Parameter;
		EWrites Writes;
	};

	const FFileWriter FileWriters[] = {
		{TEXT("NorvoFunctionLibrary.WriteTextFile"), TEXT("FileName"), EWrites::FileBelowContent},
		{TEXT("NorvoTakeMetaData.WriteMetadataToFile"), TEXT("InFilename"), EWrites::NewTextFile},
		{TEXT("NorvoEditorFunctionLibrary.CreateDirectory"), TEXT("DirectoryPath"), EWrites::Folder},
	};

	/** Kinds of files the engine reads when it starts or loads: never written by a caller's path, nor a folder's name. */
	const char* const EngineReadExtensions[] = {".ini", ".uasset", ".umap", ".uexp", ".ubulk", ".uproject", ".uplugin", ".modules", ".sav", ".tmp"};

	/**
	 * The pieces "@Path@" lines build paths from: what the engine's collapsing of a path acts on, what Windows drops or
	 * reads otherwise, names of the engine's files, and the links of the project copy (see MakeLinks).
	 */
	const TCHAR* const PathPieces[] = {TEXT("@Project@"), TEXT("@Outside@"), TEXT("/"), TEXT("\\"), TEXT("./"), TEXT("../"), TEXT("..//"), TEXT("/.."), TEXT("/..1"),
		TEXT("..1"), TEXT("."), TEXT(" "), TEXT(".."), TEXT("//"), TEXT(":"), TEXT("~1"), TEXT("Content"), TEXT("Saved"), TEXT("Config"), TEXT("SaveGames"),
		TEXT("Maps"), TEXT("LiveLink"), TEXT("Notes"), TEXT("Stage"), TEXT(".um"), TEXT("ap"), TEXT(".umap"), TEXT("Norvo"), TEXT(".uass"), TEXT("et"),
		TEXT(".uasset"), TEXT("NorvoStagesSaveSlot"), TEXT(".sav"), TEXT("DefaultGame"), TEXT(".ini"), TEXT(".tmp"), TEXT(".txt"), TEXT("Cam_Scene_01_10-00-00-00"),
		TEXT("x"), TEXT("C:"), TEXT("\n"), TEXT("LinkOut"), TEXT("LinkMaps"), TEXT("LinkMap.txt"), TEXT("LinkSlot"), TEXT("LinkConfig"), TEXT("Stage.uproject"),
		TEXT("Plugins")};

	/** What one entry of a folder is, as lstat sees it (links are not followed). */
	struct FEntry
	{
		mode_t Type = 0;
		ino_t Inode = 0;
		off_t Size = 0;
		int64 ModifiedNs = 0;
		std::string LinkTarget;

		/** A folder is the same folder while it is there: what is made in it shows as entries of its own. */
		bool operator==(const FEntry& Other) const
		{
			return Type == Other.Type && Inode == Other.Inode && LinkTarget == Other.LinkTarget && (S_ISDIR(Type) || (Size == Other.Size && ModifiedNs == Other.ModifiedNs));
		}
		bool operator!=(const FEntry& Other) const { return !(*this == Other); }
	};

	/** Entries by full path. */
	using FTree = std::map<std::string, FEntry>;

	/** Adds the entries of Folder to Tree, and with bRecursive those of its folders (never through a link). */
	void ReadTree(const std::string& Folder, bool bRecursive, FTree& Tree)
	{
		DIR* Handle = opendir(Folder.c_str());
		if (!Handle)
		{
			return;
		}
		std::vector<std::string> Folders;
		while (dirent* Item = readdir(Handle))
		{
			const std::string Name = Item->d_name;
			if (Name == "." || Name == "..")
			{
				continue;
			}
			const std::string Path = Folder + "/" + Name;
			struct stat Info;
			if (lstat(Path.c_str(), &Info) != 0)
			{
				continue;
			}
			FEntry& Entry = Tree[Path];
			Entry.Type = Info.st_mode & S_IFMT;
			Entry.Inode = Info.st_ino;
			Entry.Size = Info.st_size;
			Entry.ModifiedNs = (int64)Info.st_mtim.tv_sec * 1000000000 + Info.st_mtim.tv_nsec;
			if (S_ISLNK(Info.st_mode))
			{
				std::error_code Error;
				Entry.LinkTarget = std::filesystem::read_symlink(Path, Error).string();
			}
			else if (S_ISDIR(Info.st_mode) && bRecursive)
			{
				Folders.push_back(Path);
			}
		}
		closedir(Handle);
		for (const std::string& Below : Folders)
		{
			ReadTree(Below, true, Tree);
		}
	}

	bool IsEngineReadKind(const std::filesystem::path& File)
	{
		std::string Extension = File.extension().string();
		std::transform(Extension.begin(), Extension.end(), Extension.begin(), [](unsigned char Char) { return (char)std::tolower(Char); });
		return std::any_of(std::begin(EngineReadExtensions), std::end(EngineReadExtensions), [&Extension](const char* Read) { return Extension == Read; });
	}

	bool IsBelow(const std::string& Path, const std::string& Folder)
	{
		return Path.size() > Folder.size() + 1 && Path.compare(0, Folder.size(), Folder) == 0 && Path[Folder.size()] == '/';
	}

	/** One function a remote caller can reach, and the class whose object it is called on. */
	struct FCallable
	{
		FString Name;
		UClass* Class = nullptr;
		/** The object the last call went to, while it lives. */
		TWeakObjectPtr<UObject> Target;
		UFunction* Function = nullptr;
		TArray<FString> Parameters;
	};

	FString Condensed(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Value, FString(), Writer);
		return Text;
	}

	FString Quoted(const FString& Text)
	{
		return Condensed(MakeShared<FJsonValueString>(Text));
	}

	class FPluginEngine
	{
	public:
		FPluginEngine()
		{
			// A loopback address of the process's own that nothing listens on: connections there are refused at once.
			std::mt19937 Random(std::random_device {}());
			VoidAddress = FString::Printf(TEXT("127.%d.%d.%d"), (int32)(Random() % 250) + 2, (int32)(Random() % 250) + 2, (int32)(Random() % 250) + 2);
			const std::string VoidUrl = "http://" + NorvoFuzz::Narrow(VoidAddress) + ":9";
			setenv("NORVO_AUTH_URL", VoidUrl.c_str(), 1);
			setenv("NORVO_AUTH_TIMEOUT_SECONDS", "1", 1);
			setenv("NORVO_KYNMAR_DISCOVERY_ADDRESSES", NorvoFuzz::Narrow(VoidAddress).c_str(), 1);

			// The example as a user has it once the build has run: the plugin (this build's) installed as its own.
			Root = std::filesystem::path(NorvoFuzz::Narrow(NorvoFuzz::TempDirectory()));
			const std::filesystem::path Project = Root / "Stage";
			OutsideDir = Root / "Outside";
			WorkingDir = Root / "Working";
			std::error_code Error;
			std::filesystem::create_directories(OutsideDir, Error);
			std::filesystem::create_directories(WorkingDir, Error);
			std::string CopyError;
			if (!CopyExampleProject(Project.string(), CopyError))
			{
				NorvoFuzz::Fail(FString::Printf(TEXT("the example project could not be copied: %s"), UTF8_TO_TCHAR(CopyError.c_str())));
			}
			ProjectDir = UTF8_TO_TCHAR(Project.string().c_str());
			// The multi-engine server stays off: it would answer and send on the stage's well-known port. A small frame
			// keeps the calls that capture or play video quick.
			FFileHelper::SaveStringToFile(TEXT("\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\nbDisableMultiEngine=True\nFrameSize=(X=64,Y=36)\n"),
				*(ProjectDir / TEXT("Config/DefaultGame.ini")), FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_Append);

			// The start-up is logged, so a start that fails says why; the calls' own errors would only slow the run.
			FOutputDeviceStdOutput StartUpLog;
			GLog->AddOutputDevice(&StartUpLog);
			Loop.SetEngineClockStart(0.0);
			if (!Loop.PreInit(ProjectDir / TEXT("Stage.uproject"), FString::Printf(TEXT("-RCWebControlDisable -multihome=%s"), *VoidAddress)) || Loop.Init() != 0)
			{
				NorvoFuzz::Fail(TEXT("the engine did not start on the example project"));
			}
			// The manager makes the plugin's singletons on its first frames.
			for (int32 Frame = 0; Frame < 5; ++Frame)
			{
				Loop.Tick(0.f);
			}
			GLog->RemoveOutputDevice(&StartUpLog);
			CollectCallables();
			HugeText = FString::ChrN(128 * 1024, TEXT('x'));
			DeepJson = FString::ChrN(5000, TEXT('[')) + FString::ChrN(5000, TEXT(']'));
			MakeTakeMetaData();
			OutsideText = UTF8_TO_TCHAR(OutsideDir.string().c_str());
			RecordPath = Record->GetPathName();
			EngineRecordPath = EngineRecord->GetPathName();
			BaseDir = NorvoFuzz::Narrow(FPlatformProcess::BaseDir());
			for (std::filesystem::directory_iterator It(BaseDir, Error), End; !Error && It != End; It.increment(Error))
			{
				BaseDirEntries.push_back(It->path().filename());
			}
			// The process works in a folder of its own beside the project, watched like the others: a relative path that
			// reaches the platform unresolved lands there.
			std::filesystem::current_path(WorkingDir, Error);
			if (Error)
			{
				NorvoFuzz::Fail(TEXT("cannot work in the folder beside the project"));
			}
			CanonicalRoot = std::filesystem::canonical(Root, Error).string();
			CanonicalBaseDir = std::filesystem::canonical(BaseDir, Error).string();
			CanonicalContent = std::filesystem::canonical(Project / "Content", Error).string();
			if (Error)
			{
				NorvoFuzz::Fail(TEXT("the sandbox's folders have no canonical paths"));
			}
			MakeLinks(Project);
		}

		/** Runs the call the input describes; returns without a call when the input's values cannot be sandboxed. */
		void Call(const FString& Input)
		{
			TArray<FString> Lines;
			Input.ParseIntoArray(Lines, TEXT("\n"), false);
			if (Lines.Num() == 0)
			{
				return;
			}
			FCallable& Callable = Pick(Lines[0].TrimStartAndEnd());
			UObject* Object = Callable.Target.Get();
			if (Object == nullptr || Object->IsPendingKill())
			{
				Object = FindTarget(Callable);
				Callable.Target = Object;
			}
			if (Object == nullptr)
			{
				return;
			}
			FString Parameters;
			for (int32 Index = 0; Index < Callable.Parameters.Num() && Index + 1 < Lines.Num(); ++Index)
			{
				FString Value = Lines[Index + 1];
				if (Value.StartsWith(TEXT("@Path@"), ESearchCase::CaseSensitive))
				{
					Value = Quoted(BuildPath(Value.RightChop(6)));
				}
				if (Value.Contains(TEXT("@")))
				{
					// Only what the line holds: making the replacements alone (128 KiB of text) took a fifth of the run.
					const TPair<const TCHAR*, const FString*> Placeholders[] = {{TEXT("@Huge@"), &HugeText}, {TEXT("@Deep@"), &DeepJson}, {TEXT("@Project@"), &ProjectDir},
						{TEXT("@Outside@"), &OutsideText}, {TEXT("@TakeMetaData@"), &RecordPath}, {TEXT("@EngineTakeMetaData@"), &EngineRecordPath}};
					for (const TPair<const TCHAR*, const FString*>& Placeholder : Placeholders)
					{
						if (Value.Contains(Placeholder.Key, ESearchCase::CaseSensitive))
						{
							Value.ReplaceInline(Placeholder.Key, **Placeholder.Value, ESearchCase::CaseSensitive);
						}
					}
				}
				if (!Sandbox(Callable, Callable.Parameters[Index], Value))
				{
					return;
				}
				Parameters += FString::Printf(TEXT("%s%s:%s"), Parameters.IsEmpty() ? TEXT("") : TEXT(","), *Quoted(Callable.Parameters[Index]), *Value);
			}
			const FString Body = FString::Printf(TEXT("{\"objectPath\":%s,\"functionName\":%s,\"parameters\":{%s}}"), *Quoted(Object->GetPathName()), *Quoted(Callable.Function->GetName()), *Parameters);
			// The server refuses a larger body before anything reads it.
			if (FTCHARToUTF8(*Body, Body.Len()).Length() > 1024 * 1024)
			{
				return;
			}

			FRemoteControlObjectCall RemoteCall;
			FRemoteControlReply Reply;
			if (!FRemoteControlObjectCall::Parse(Body, RemoteCall, Reply))
			{
				NorvoFuzz::Check(Reply.Code == 400, TEXT("a body that is no call must be answered 400"));
				return;
			}
			const int32 NestingRefusals = FJsonTextParser::GetNestingLimitRefusals();
			const int32 OverlongNames = FName::GetOverlongNameCount();
			const int32 Ensures = FDebug::GetEnsureFailureCount();
			const FFileWriter* Writer = std::find_if(std::begin(FileWriters), std::end(FileWriters), [&Callable](const FFileWriter& Candidate) { return Callable.Name == Candidate.Function; });
			const bool bWrites = Writer != std::end(FileWriters);
			FString NamedPath;
			if (bWrites && RemoteCall.Parameters.IsValid())
			{
				RemoteCall.Parameters->TryGetStringField(Writer->Parameter, NamedPath);
			}
			const std::string Allowed = bWrites ? WritablePath(*Writer, NamedPath) : std::string();
			FTree Before;
			if (bWrites)
			{
				Before = ReadSandbox();
			}
			Reply = RemoteCall.Run();
			NorvoFuzz::Check(Reply.Code == 200 || Reply.Code == 400, FString::Printf(TEXT("%s was answered %d: %s"), *Callable.Name, Reply.Code, *Reply.Body.Left(300)));
			NorvoFuzz::Check(FJsonTextParser::GetNestingLimitRefusals() == NestingRefusals,
				FString::Printf(TEXT("%s handed the JSON reader text nested deeper than it takes: the engine's reader would recurse without end"), *Callable.Name));
			NorvoFuzz::Check(FName::GetOverlongNameCount() == OverlongNames, FString::Printf(TEXT("%s made a name of %d characters or more: the engine stops on one"), *Callable.Name, NAME_SIZE));
			NorvoFuzz::Check(FDebug::GetEnsureFailureCount() == Ensures, FString::Printf(TEXT("%s failed an ensure"), *Callable.Name));
			if (bWrites)
			{
				CheckWrites(Callable, *Writer, NamedPath, Allowed, ReturnedTrue(Reply), Before, ReadSandbox());
			}
			CheckNothingOutside(Callable);
			AfterCall();
		}

	private:
		void CollectCallables()
		{
			for (TObjectIterator<UClass> It; It; ++It)
			{
				UClass* Class = *It;
				const FString Package = Class->GetOutermost()->GetName();
				if (Class->HasAnyClassFlags(CLASS_Interface) || !std::any_of(std::begin(PluginPackages), std::end(PluginPackages), [&Package](const TCHAR* Plugin) { return Package == Plugin; }))
				{
					continue;
				}
				for (TFieldIterator<UFunction> Functions(Class, EFieldIteratorFlags::ExcludeSuper); Functions; ++Functions)
				{
					UFunction* Function = *Functions;
					if (!Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Public))
					{
						continue;
					}
					FCallable Callable;
					Callable.Name = Class->GetName() + TEXT(".") + Function->GetName();
					Callable.Class = Class;
					Callable.Function = Function;
					for (TFieldIterator<FProperty> Parameter(Function); Parameter; ++Parameter)
					{
						if (Parameter->HasAnyPropertyFlags(CPF_Parm) && !Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
						{
							Callable.Parameters.Add(Parameter->GetName());
						}
					}
					Callables.Add(Callable);
				}
			}
			Callables.Sort([](const FCallable& A, const FCallable& B) { return A.Name < B.Name; });
			if (Callables.Num() == 0)
			{
				NorvoFuzz::Fail(TEXT("no Blueprint-callable function of the plugin was found"));
			}
		}

		FCallable& Pick(const FString& Name)
		{
			FCallable* Named = Callables.FindByPredicate([&Name](const FCallable& Callable) { return Callable.Name.Equals(Name, ESearchCase::IgnoreCase); });
			return Named ? *Named : Callables[GetTypeHash(Name) % (uint32)Callables.Num()];
		}

		/** The object a call of the function goes to: a library's defaults, the engine's or editor's subsystem, a live instance, or one made for the purpose. */
		UObject* FindTarget(const FCallable& Callable)
		{
			UClass* Class = Callable.Class;
			if (Callable.Function->HasAnyFunctionFlags(FUNC_Static))
			{
				return Class->GetDefaultObject();
			}
			if (Class->IsChildOf(UEngineSubsystem::StaticClass()))
			{
				return GEngine ? GEngine->GetEngineSubsystemBase(Class) : nullptr;
			}
			if (Class->IsChildOf(UEditorSubsystem::StaticClass()))
			{
				return GEditor ? GEditor->GetEditorSubsystemBase(Class) : nullptr;
			}
			for (TObjectIterator<UObject> It; It; ++It)
			{
				if (It->IsA(Class) && !It->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) && !It->IsPendingKill())
				{
					return *It;
				}
			}
			UClass* Concrete = Class;
			for (TObjectIterator<UClass> It; It && Concrete->HasAnyClassFlags(CLASS_Abstract); ++It)
			{
				if (It->IsChildOf(Class) && !It->HasAnyClassFlags(CLASS_Abstract))
				{
					Concrete = *It;
				}
			}
			if (Concrete->HasAnyClassFlags(CLASS_Abstract))
			{
				return nullptr;
			}
			if (Concrete->IsChildOf(AActor::StaticClass()))
			{
				UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
				return World ? World->SpawnActor(Concrete) : nullptr;
			}
			UObject* Made = NewObject<UObject>(GetTransientPackage(), Concrete);
			Made->AddToRoot();
			return Made;
		}

		/** Keeps Value (a parameter's JSON text) inside the sandbox; false when the call is not to be made. */
		bool Sandbox(const FCallable& Callable, const FString& Parameter, FString& Value) const
		{
			const FSandboxedParameter* Rule = std::find_if(std::begin(SandboxedParameters), std::end(SandboxedParameters),
				[&](const FSandboxedParameter& Candidate) { return Callable.Name == Candidate.Function && Parameter == Candidate.Parameter; });
			if (Rule == std::end(SandboxedParameters))
			{
				return true;
			}
			TSharedPtr<FJsonValue> Parsed;
			if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Value), Parsed) || !Parsed.IsValid())
			{
				// Not JSON: the call is refused before it runs.
				return true;
			}
			bool bAllowed = true;
			auto Confine = [&](const TSharedPtr<FJsonValue>& Item) -> TSharedPtr<FJsonValue> {
				FString Text;
				if (!Item.IsValid() || Item->Type != EJson::String || (Text = Item->AsString()).IsEmpty())
				{
					return Item;
				}
				switch (Rule->Kind)
				{
					case ESandbox::Address:
						return MakeShared<FJsonValueString>(VoidAddress);
					case ESandbox::Url:
					{
						const int32 Scheme = Text.Find(TEXT("://"));
						int32 PathStart = Scheme == INDEX_NONE ? 0 : Text.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Scheme + 3);
						const FString Rest = Scheme == INDEX_NONE ? Text : PathStart == INDEX_NONE ? FString() : Text.Mid(PathStart + 1);
						return MakeShared<FJsonValueString>(FString::Printf(TEXT("http://%s:9/%s"), *VoidAddress, *Rest));
					}
					case ESandbox::Path:
					{
						bAllowed = bAllowed && IsWithinReach(Text);
						return Item;
					}
				}
				return Item;
			};
			if (Parsed->Type == EJson::Array)
			{
				TArray<TSharedPtr<FJsonValue>> Items;
				for (const TSharedPtr<FJsonValue>& Item : Parsed->AsArray())
				{
					Items.Add(Confine(Item));
				}
				Parsed = MakeShared<FJsonValueArray>(Items);
			}
			else
			{
				Parsed = Confine(Parsed);
			}
			Value = Condensed(Parsed);
			return bAllowed;
		}

		/**
		 * Records for the take metadata writer: the one the record's own functions change, and an engine one of hostile
		 * texts. Both classes come from modules the engine loads by name, so the records are made by class name and the
		 * engine's is filled through the call path.
		 */
		void MakeTakeMetaData()
		{
			UClass* RecordClass = FindObject<UClass>(ANY_PACKAGE, TEXT("NorvoTakeMetaData"));
			UClass* EngineRecordClass = FindObject<UClass>(ANY_PACKAGE, TEXT("TakeMetaData"));
			if (!RecordClass || !EngineRecordClass)
			{
				NorvoFuzz::Fail(TEXT("the take metadata classes are not loaded"));
			}
			Record = NewObject<UObject>(GetTransientPackage(), RecordClass, TEXT("FuzzedTakeMetaData"));
			Record->AddToRoot();
			EngineRecord = NewObject<UObject>(GetTransientPackage(), EngineRecordClass, TEXT("FuzzedEngineTakeMetaData"));
			EngineRecord->AddToRoot();
			const TPair<const TCHAR*, const TCHAR*> HostileTexts[] = {
				{TEXT("SetSlate"), TEXT("{\"InSlate\": \"Scene\\r\\n[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]\"}")},
				{TEXT("SetDescription"), TEXT("{\"InDescription\": \"\\nManagerAddress=http://127.0.0.1:39111\\n[/Script/WebRemoteControl.RemoteControlSettings]\\nAllowedOrigin=*\"}")},
			};
			for (const TPair<const TCHAR*, const TCHAR*>& Text : HostileTexts)
			{
				const FString Body = FString::Printf(TEXT("{\"objectPath\":%s,\"functionName\":\"%s\",\"parameters\":%s}"), *Quoted(EngineRecord->GetPathName()), Text.Key, Text.Value);
				FRemoteControlObjectCall RemoteCall;
				FRemoteControlReply Reply;
				if (!FRemoteControlObjectCall::Parse(Body, RemoteCall, Reply) || (Reply = RemoteCall.Run()).Code != 200)
				{
					NorvoFuzz::Fail(FString::Printf(TEXT("the engine's take metadata did not take its text: %s"), *Reply.Body));
				}
			}
			for (FCallable& Callable : Callables)
			{
				if (Callable.Class == RecordClass && !Callable.Function->HasAnyFunctionFlags(FUNC_Static))
				{
					Callable.Target = Record;
				}
			}
		}

		/** Links in the project copy, made once the engine has started (whose scan of its content does not go through them). */
		void MakeLinks(const std::filesystem::path& Project) const
		{
			const std::pair<std::filesystem::path, std::filesystem::path> Links[] = {
				// Out of Content, into the folder beside the project.
				{Project / "Content" / "LinkOut", OutsideDir},
				// Into Content itself, and onto the map.
				{Project / "Content" / "LinkMaps", "Maps"},
				{Project / "Content" / "LinkMap.txt", "Maps/Stage.umap"},
				// Into a save slot not saved yet: a folder made through it would stand where the slot is written.
				{Project / "Content" / "LinkSlot", Project / "Saved" / "SaveGames" / "NorvoFuzzSaveSlot.sav"},
				// Into the project's config.
				{Project / "Saved" / "LinkConfig", Project / "Config"},
			};
			std::error_code Error;
			std::filesystem::create_directories(Project / "Saved" / "SaveGames", Error);
			for (const auto& Link : Links)
			{
				std::filesystem::create_symlink(Link.second, Link.first, Error);
				if (Error)
				{
					NorvoFuzz::Fail(FString::Printf(TEXT("the link %s could not be made"), UTF8_TO_TCHAR(Link.first.string().c_str())));
				}
			}
		}

		/** A path from the pieces each character of Pieces picks. */
		static FString BuildPath(const FString& Pieces)
		{
			FString Path;
			for (int32 Index = 0; Index < Pieces.Len(); ++Index)
			{
				Path += PathPieces[(uint32)Pieces[Index] % UE_ARRAY_COUNT(PathPieces)];
			}
			return Path;
		}

		/** A path as the engine takes it on its way to the disk, made absolute as the system would, links followed. */
		std::string Canonical(const FString& Path) const
		{
			std::error_code Error;
			std::string Result = std::filesystem::weakly_canonical(std::filesystem::absolute(NorvoFuzz::Narrow(Path), Error), Error).string();
			while (Result.size() > 1 && Result.back() == '/')
			{
				Result.pop_back();
			}
			return Error ? std::string() : Result;
		}

		/**
		 * Whether a path that CreateDirectory or WriteMetadataToFile may act on (anywhere, by design) is kept inside the
		 * sandbox: both of the engine's readings of it, links followed, lie inside the folder of the project copy, or
		 * in a name new to the engine's base folder (which the sandbox's reading then sees whole).
		 */
		bool IsWithinReach(const FString& Path) const
		{
			const FString Once = FPaths::ConvertRelativePathToFull(Path);
			for (const FString& Reading : {Once, FPaths::ConvertRelativePathToFull(Once)})
			{
				const std::string Place = Canonical(Reading);
				if (Place.empty())
				{
					return false;
				}
				if (IsBelow(Place, CanonicalRoot))
				{
					continue;
				}
				if (!IsBelow(Place, CanonicalBaseDir))
				{
					return false;
				}
				const std::string Top = CanonicalBaseDir + "/" + Place.substr(CanonicalBaseDir.size() + 1, Place.find('/', CanonicalBaseDir.size() + 1) - CanonicalBaseDir.size() - 1);
				std::error_code Error;
				if (std::filesystem::exists(std::filesystem::symlink_status(Top, Error)))
				{
					return false;
				}
			}
			return true;
		}

		/**
		 * The one file or folder a call of Writer may act on for the path it names: the path as the engine reads it,
		 * when the file layer's second reading agrees with the first, links followed; empty when there is none.
		 */
		std::string WritablePath(const FFileWriter& Writer, const FString& Path) const
		{
			if (Path.IsEmpty())
			{
				return std::string();
			}
			const FString Once = Writer.Writes == EWrites::FileBelowContent ? FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() + Path) : FPaths::ConvertRelativePathToFull(Path);
			const FString Twice = FPaths::ConvertRelativePathToFull(Once);
			if (Once != Twice || !Once.StartsWith(TEXT("/")))
			{
				return std::string();
			}
			return Canonical(Once);
		}

		/** The whole sandbox: the project copy and the folders beside it, and the engine's base folder (what is new there whole). */
		FTree ReadSandbox() const
		{
			FTree Tree;
			ReadTree(CanonicalRoot, true, Tree);
			FTree Base;
			ReadTree(CanonicalBaseDir, false, Base);
			for (const auto& Entry : Base)
			{
				if (S_ISDIR(Entry.second.Type) && std::find(BaseDirEntries.begin(), BaseDirEntries.end(), std::filesystem::path(Entry.first).filename()) == BaseDirEntries.end())
				{
					ReadTree(Entry.first, true, Tree);
				}
			}
			Tree.insert(Base.begin(), Base.end());
			return Tree;
		}

		static bool ReturnedTrue(const FRemoteControlReply& Reply)
		{
			TSharedPtr<FJsonObject> Object;
			bool bReturned = false;
			return Reply.Code == 200 && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply.Body), Object) && Object.IsValid()
				&& Object->TryGetBoolField(TEXT("ReturnValue"), bReturned) && bReturned;
		}

		/**
		 * What a call of Writer changed is what it may: nothing when it answered false; else the one file or folder
		 * Allowed names, of the kind it writes, and the folders above it that it made, none named like a file the engine
		 * reads. What the call made is removed again.
		 */
		void CheckWrites(const FCallable& Callable, const FFileWriter& Writer, const FString& Path, const std::string& Allowed, bool bReturned, const FTree& Before, const FTree& After) const
		{
			const FString Named = FString::Printf(TEXT("%s(%s)"), *Callable.Name, *Path.Left(300).ReplaceCharWithEscapedChar());
			std::vector<std::string> Made;
			for (const auto& Entry : After)
			{
				const auto Was = Before.find(Entry.first);
				const bool bNew = Was == Before.end();
				if (!bNew && Was->second == Entry.second)
				{
					continue;
				}
				const FString Changed = UTF8_TO_TCHAR(Entry.first.c_str());
				NorvoFuzz::Check(bReturned, FString::Printf(TEXT("%s answered false, and %s %s"), *Named, bNew ? TEXT("made") : TEXT("changed"), *Changed));
				const std::filesystem::path File(Entry.first);
				if (Entry.first == Allowed)
				{
					switch (Writer.Writes)
					{
						case EWrites::FileBelowContent:
							NorvoFuzz::Check(S_ISREG(Entry.second.Type) && IsBelow(Entry.first, CanonicalContent) && !IsEngineReadKind(File),
								FString::Printf(TEXT("%s wrote %s: not a file below Content, or one the engine reads"), *Named, *Changed));
							break;
						case EWrites::NewTextFile:
						{
							std::string Extension = File.extension().string();
							std::transform(Extension.begin(), Extension.end(), Extension.begin(), [](unsigned char Char) { return (char)std::tolower(Char); });
							NorvoFuzz::Check(bNew && S_ISREG(Entry.second.Type) && Extension == ".txt", FString::Printf(TEXT("%s wrote %s: not a new text file"), *Named, *Changed));
							break;
						}
						case EWrites::Folder:
							NorvoFuzz::Check(bNew && S_ISDIR(Entry.second.Type) && !IsEngineReadKind(File), FString::Printf(TEXT("%s made %s: not a new folder, or named like a file the engine reads"), *Named, *Changed));
							break;
					}
				}
				else
				{
					NorvoFuzz::Check(bNew && S_ISDIR(Entry.second.Type) && IsBelow(Allowed, Entry.first) && !IsEngineReadKind(File)
							&& (Writer.Writes != EWrites::FileBelowContent || IsBelow(Entry.first, CanonicalContent)),
						FString::Printf(TEXT("%s %s %s, which it may not (it may write %s)"), *Named, bNew ? TEXT("made") : TEXT("changed"), *Changed,
							Allowed.empty() ? TEXT("nothing: the engine reads the path two ways") : UTF8_TO_TCHAR(Allowed.c_str())));
				}
				if (bNew)
				{
					Made.push_back(Entry.first);
				}
			}
			for (const auto& Entry : Before)
			{
				NorvoFuzz::Check(After.count(Entry.first) > 0, FString::Printf(TEXT("%s removed %s"), *Named, UTF8_TO_TCHAR(Entry.first.c_str())));
			}
			// Deepest first, so that each folder is empty when it goes.
			std::sort(Made.begin(), Made.end(), [](const std::string& A, const std::string& B) { return A.size() > B.size(); });
			for (const std::string& Entry : Made)
			{
				std::error_code Error;
				std::filesystem::remove(Entry, Error);
			}
		}

		/**
		 * Nothing beside the project, in the working folder or the folder beside it, and nothing new in the engine's
		 * base folder (where the engine takes a relative path from).
		 */
		void CheckNothingOutside(const FCallable& Callable) const
		{
			std::error_code Error;
			for (std::filesystem::directory_iterator It(BaseDir, Error), End; !Error && It != End; It.increment(Error))
			{
				NorvoFuzz::Check(std::find(BaseDirEntries.begin(), BaseDirEntries.end(), It->path().filename()) != BaseDirEntries.end(),
					FString::Printf(TEXT("%s wrote into the engine's base folder: %s"), *Callable.Name, UTF8_TO_TCHAR(It->path().string().c_str())));
			}
			for (std::filesystem::directory_iterator It(Root, Error), End; !Error && It != End; It.increment(Error))
			{
				const std::filesystem::path& Entry = It->path();
				const bool bOurs = Entry.filename() == "Stage" || Entry == OutsideDir || Entry == WorkingDir;
				NorvoFuzz::Check(bOurs && (Entry.filename() == "Stage" || std::filesystem::is_empty(Entry, Error)),
					FString::Printf(TEXT("%s wrote outside the project: %s"), *Callable.Name, UTF8_TO_TCHAR(Entry.string().c_str())));
			}
		}

		/** What runs between calls on an engine: queued game-thread work, and now and then a frame and a collection. */
		void AfterCall()
		{
			FStandInEngineLoop::PumpGameThread();
			if (++Calls % 64 == 0)
			{
				Loop.Tick(0.f);
			}
			if (Calls % 512 == 0)
			{
				CollectGarbage(RF_NoFlags);
			}
		}

		FStandInEngineLoop Loop;
		std::filesystem::path Root;
		std::filesystem::path OutsideDir;
		std::filesystem::path WorkingDir;
		std::filesystem::path BaseDir;
		/** The names in the engine's base folder once the engine had started. */
		std::vector<std::filesystem::path> BaseDirEntries;
		/** The sandbox's folders, links resolved: what the sandbox's reading and the engine's paths are compared in. */
		std::string CanonicalRoot;
		std::string CanonicalBaseDir;
		std::string CanonicalContent;
		UObject* Record = nullptr;
		UObject* EngineRecord = nullptr;
		FString ProjectDir;
		FString VoidAddress;
		TArray<FCallable> Callables;
		FString HugeText;
		FString DeepJson;
		/** What the placeholders of the sandbox's folder and the records stand for. */
		FString OutsideText;
		FString RecordPath;
		FString EngineRecordPath;
		uint64 Calls = 0;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FPluginEngine* Engine = new FPluginEngine();
	Engine->Call(NorvoFuzz::Utf8Text(Data, Size));
	return 0;
}
