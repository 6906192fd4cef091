#include "CoreMinimal.h"
#include "TestTempDirectory.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

// The header tool run as the build runs it, on headers written to a temporary folder: what it cannot read is
// reported with file and line, what it can gives generated files that are rewritten only when they change.

namespace
{
	struct FToolRun
	{
		int ExitCode = -1;
		std::string Output;
	};

	void WriteFile(const std::string& Path, const std::string& Text)
	{
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream(Path) << Text;
	}

	std::string ReadFile(const std::string& Path)
	{
		std::ifstream Stream(Path);
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	FToolRun RunTool(const FTestTempDirectory& Folder, const std::vector<std::string>& Headers)
	{
		// -S skips the site packages: the tool needs only the standard library, and starts faster without them.
		std::string Command = std::string("'") + NORVO_PYTHON + "' -S '" + NORVO_HEADER_TOOL + "' --module Sample --kind Plugin --root '" + Folder.Path() + "' --output '" + (Folder / "Out") + "'";
		for (const std::string& Header : Headers)
		{
			Command += " '" + Header + "'";
		}
		Command += " 2>&1";
		FToolRun Run;
		FILE* Pipe = popen(Command.c_str(), "r");
		if (!Pipe)
		{
			return Run;
		}
		std::array<char, 512> Chunk;
		size_t Read;
		while ((Read = fread(Chunk.data(), 1, Chunk.size(), Pipe)) > 0)
		{
			Run.Output.append(Chunk.data(), Read);
		}
		const int Status = pclose(Pipe);
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Run;
	}

	const char* Prelude = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Bad.generated.h\"\n";
}

TEST(HeaderTool, ReportsWhatItCannotReadWithFileAndLine)
{
	struct FCase
	{
		const char* Header;
		int Line;
		const char* Message;
	};
	// Each header text starts after the three prelude lines, so its first line is line 4.
	const FCase Cases[] = {
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditSomewhere)\n\tint32 Value;\n};\n", 8, "unknown UPROPERTY specifier 'EditSomewhere'"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tint32 Value;\n};\n", 4, "UBad needs GENERATED_BODY()"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Take(int32);\n};\n", 8, "parameter 1 of UFUNCTION Take needs a type and a name"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 A, B;\n};\n", 9, "declare one property per UPROPERTY"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Twice();\n\tUFUNCTION()\n\tvoid Twice(int32 A);\n};\n", 11, "overloaded UFUNCTIONs are not supported"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tuint8 bWide : 2;\n};\n", 9, "must be one bit wide"},
		{"UPROPERTY()\nint32 Loose;\n", 4, "UPROPERTY outside a UCLASS or USTRUCT"},
		{"UENUM()\nnamespace EOld\n{\n\tenum Type { A };\n}\n", 5, "UENUM in a namespace is not supported"},
		{"namespace Outer\n{\nUSTRUCT()\nstruct FInside\n{\n\tGENERATED_BODY()\n};\n}\n", 6, "USTRUCT in a namespace is not supported"},
		{"UCLASS()\nclass Bad : public UObject\n{\n\tGENERATED_BODY()\n};\n", 5, "reflected class names start with U"},
		{"UINTERFACE()\nclass UBadInterface : public UInterface\n{\n\tGENERATED_BODY()\n};\n", 4, "has no native class IBadInterface"},
		{"UCLASS(Blueprintable\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n};\n", 5, "expected ',' or ')' in the specifier list"},
		{"/* never closed\nUCLASS()\n", 4, "unterminated comment"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintImplementableEvent)\n\tconst FString& Name();\n};\n", 8, "event Name cannot return a reference"},
		// What exists in the editor only sits under the condition a game build compiles out: data under
		// WITH_EDITORONLY_DATA, functions under WITH_EDITOR, and types in every build.
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n#if WITH_EDITOR\n\tUPROPERTY()\n\tint32 Value;\n#endif\n};\n", 9, "UPROPERTY inside #if WITH_EDITOR"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n#if WITH_EDITORONLY_DATA\n\tUFUNCTION()\n\tvoid Edit();\n#endif\n};\n", 9, "UFUNCTION inside #if WITH_EDITORONLY_DATA"},
		{"UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n#if WITH_EDITORONLY_DATA && !UE_BUILD_SHIPPING\n\tUPROPERTY()\n\tint32 Value;\n#endif\n};\n", 9, "UPROPERTY inside #if WITH_EDITORONLY_DATA && !UE_BUILD_SHIPPING"},
		{"#if WITH_EDITOR\nUSTRUCT()\nstruct FEditorThing\n{\n\tGENERATED_BODY()\n};\n#endif\n", 5, "USTRUCT inside #if WITH_EDITOR"},
	};
	for (const FCase& Case : Cases)
	{
		FTestTempDirectory Folder;
		const std::string Header = Folder / "Public/Bad.h";
		WriteFile(Header, std::string(Prelude) + Case.Header);
		const FToolRun Run = RunTool(Folder, {Header});
		EXPECT_EQ(Run.ExitCode, 1) << Case.Message;
		const std::string Expected = Header + ":" + std::to_string(Case.Line) + ": error: ";
		EXPECT_NE(Run.Output.find(Expected), std::string::npos) << "expected " << Expected << " in: " << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Message), std::string::npos) << "expected " << Case.Message << " in: " << Run.Output;
	}

	// The generated include is required, and must come last.
	FTestTempDirectory Folder;
	const std::string Missing = Folder / "Public/Missing.h";
	WriteFile(Missing, "#pragma once\nUSTRUCT()\nstruct FMissing\n{\n\tGENERATED_BODY()\n};\n");
	const std::string Late = Folder / "Public/Late.h";
	WriteFile(Late, "#pragma once\n#include \"Late.generated.h\"\n#include \"Other.h\"\n");
	const FToolRun Run = RunTool(Folder, {Missing, Late});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_NE(Run.Output.find(Missing + ":2: error: reflected types need #include \"Missing.generated.h\""), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find(Late + ":3: error: #include \"Late.generated.h\" must be the last include"), std::string::npos) << Run.Output;
}

TEST(HeaderTool, ReadsEngineStyleHeadersAndRewritesOnlyWhatChanged)
{
	FTestTempDirectory Folder;
	const std::string Header = Folder / "Public/Sample.h";
	WriteFile(Header,
		"#pragma once\n"
		"#include \"CoreMinimal.h\"\n"
		"#include \"Sample.generated.h\"\n"
		"#define NOT_MARKUP UPROPERTY()\n"
		"// UCLASS() in a comment\n"
		"static const char* Text = \"UFUNCTION() in a string\";\n"
		"#if 0\n"
		"UPROPERTY() this is not compiled\n"
		"#endif\n"
		"UENUM(BlueprintType)\n"
		"enum class ESample : uint8 { A UMETA(DisplayName = \"First\"), B = 4 };\n"
		"/** A sample.\n * Over two lines. */\n"
		"UCLASS(config = Game)\n"
		"class SAMPLE_API USample : public UObject, public ISampleThing\n"
		"{\n"
		"\tGENERATED_BODY()\n"
		"public:\n"
		"\tUPROPERTY(EditAnywhere, Category = \"A|B\", meta = (ClampMin = -1, DisplayName = \"Nice Name\"))\n"
		"\tTMap<FString, TArray<TSubclassOf<AActor>>> Lookup;\n"
		"#if WITH_EDITOR\n"
		"\tUFUNCTION(BlueprintCallable,\n"
		"\t\tCategory = \"A\")\n"
		"\tvirtual FVector Move(const FVector& From, UPARAM(ref) TArray<int32>& Steps, float Scale = 1.5f, FName Tag = NAME_None) const override;\n"
		"#endif\n"
		"\tUFUNCTION(BlueprintNativeEvent)\n"
		"\tvoid Ping();\n"
		"};\n");

	const FToolRun First = RunTool(Folder, {Header});
	ASSERT_EQ(First.ExitCode, 0) << First.Output;
	const std::string Generated = ReadFile(Folder / "Out/Sample.generated.h");
	const std::string Source = ReadFile(Folder / "Out/Sample.gen.cpp");
	EXPECT_NE(Generated.find("#define CURRENT_FILE_ID FID_Sample_Sample_h"), std::string::npos);
	EXPECT_NE(Generated.find("#define FID_Sample_Sample_h_17_GENERATED_BODY"), std::string::npos) << Generated;
	EXPECT_NE(Generated.find("STANDIN_DECLARE_CLASS(USample, UObject)"), std::string::npos);
	EXPECT_NE(Generated.find("static void execMove(UObject* Context, void* Parms);"), std::string::npos);
	EXPECT_NE(Generated.find("virtual void Ping_Implementation();"), std::string::npos);
	EXPECT_NE(Generated.find("enum class ESample : uint8;"), std::string::npos);
	EXPECT_NE(Source.find("MakeProperty<decltype(USample::Lookup)>"), std::string::npos);
	EXPECT_NE(Source.find("{TEXT(\"ClampMin\"), TEXT(\"-1\")}"), std::string::npos) << Source;
	EXPECT_NE(Source.find("{TEXT(\"Category\"), TEXT(\"A|B\")}"), std::string::npos);
	EXPECT_NE(Source.find("{TEXT(\"ToolTip\"), TEXT(\"A sample.\\nOver two lines.\")}"), std::string::npos) << Source;
	EXPECT_NE(Source.find("{TEXT(\"CPP_Default_Scale\"), TEXT(\"1.5\")}"), std::string::npos);
	EXPECT_NE(Source.find("{TEXT(\"CPP_Default_Tag\"), TEXT(\"None\")}"), std::string::npos);
	EXPECT_NE(Source.find("FVector From{};"), std::string::npos);
	EXPECT_NE(Source.find("TArray<int32> Steps{};"), std::string::npos);
	EXPECT_NE(Source.find("(EPropertyFlags)(CPF_Parm | CPF_OutParm | CPF_ReferenceParm)"), std::string::npos);
	EXPECT_NE(Source.find("RegisterImplementedInterface<USample, ISampleThing>(Class);"), std::string::npos);
	EXPECT_NE(Source.find("TEXT(\"Game\")"), std::string::npos);
	EXPECT_NE(Source.find("{TEXT(\"ESample::B\"), (int64)ESample::B}"), std::string::npos);
	EXPECT_EQ(Source.find("this is not compiled"), std::string::npos);

	// Running again with nothing changed leaves the files untouched.
	const auto GeneratedTime = std::filesystem::last_write_time(Folder / "Out/Sample.generated.h");
	const auto SourceTime = std::filesystem::last_write_time(Folder / "Out/Sample.gen.cpp");
	std::filesystem::last_write_time(Folder / "Out/Sample.generated.h", GeneratedTime - std::chrono::hours(1));
	std::filesystem::last_write_time(Folder / "Out/Sample.gen.cpp", SourceTime - std::chrono::hours(1));
	const FToolRun Second = RunTool(Folder, {Header});
	ASSERT_EQ(Second.ExitCode, 0) << Second.Output;
	EXPECT_EQ(std::filesystem::last_write_time(Folder / "Out/Sample.generated.h"), GeneratedTime - std::chrono::hours(1));
	EXPECT_EQ(std::filesystem::last_write_time(Folder / "Out/Sample.gen.cpp"), SourceTime - std::chrono::hours(1));

	// A header that no longer has reflected types loses its generated header.
	WriteFile(Header, "#pragma once\nstruct FPlain {};\n");
	const FToolRun Third = RunTool(Folder, {Header});
	ASSERT_EQ(Third.ExitCode, 0) << Third.Output;
	EXPECT_FALSE(std::filesystem::exists(Folder / "Out/Sample.generated.h"));
	EXPECT_TRUE(std::filesystem::exists(Folder / "Out/Sample.gen.cpp"));
}
