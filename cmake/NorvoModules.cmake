# Build helpers: engine and plugin modules as the engine lays them out on Linux.
#
# Staged tree (what the host and the tests load from):
#   ${NORVO_ENGINE_DIR}/Binaries/Linux/libUE4Editor-<Module>.so   engine modules (engine plugins' too) and the host
#   ${NORVO_ENGINE_DIR}/Binaries/Linux/UE4Editor.modules          their manifest: the engine's build id, each library
#   ${NORVO_ENGINE_DIR}/Plugins/<Category>/<Plugin>/<Plugin>.uplugin   the engine plugins' descriptors
#   ${NORVO_PLUGIN_DIR}/Binaries/Linux/libUE4Editor-<Module>.so   the plugin's modules
#   ${NORVO_PLUGIN_DIR}/Binaries/Linux/UE4Editor.modules          their manifest, of the engine's build
#   ${NORVO_PLUGIN_DIR}/ThirdParty/Norvo/lib<Name>.so             the maker's libraries
#   ${NORVO_PLUGIN_DIR}/ThirdParty/Norvo/Include/                 the maker's headers
#   ${NORVO_PLUGIN_DIR}/{NorvoTessaly.uplugin,Source,Content,Config,Resources}
# The plugin is staged apart from the engine, as the engine's plugin packaging leaves it: a project installs it as a
# project plugin, in its own Plugins/NorvoTessaly/ (Build/Setup.sh installs it in the example; the tests in their
# projects).

# The plugin this build builds and stages: the repository's own, unless the configure names another plugin's folder
# (the build's own tests configure fixture plugins, to see what the build refuses).
set(NORVO_PLUGIN_SOURCE_DIR "${CMAKE_SOURCE_DIR}" CACHE PATH "The folder of the plugin to build: its descriptor, Source/")

set(NORVO_STAGE_DIR "${CMAKE_BINARY_DIR}/Staged")
set(NORVO_ENGINE_DIR "${NORVO_STAGE_DIR}/Engine")
set(NORVO_ENGINE_BIN "${NORVO_ENGINE_DIR}/Binaries/Linux")
set(NORVO_PLUGIN_DIR "${NORVO_STAGE_DIR}/NorvoTessaly")
set(NORVO_PLUGIN_BIN "${NORVO_PLUGIN_DIR}/Binaries/Linux")
set(NORVO_THIRDPARTY_BIN "${NORVO_PLUGIN_DIR}/ThirdParty/Norvo")
set(NORVO_TEST_BIN "${CMAKE_BINARY_DIR}/Tests")
set(NORVO_HEADER_TOOL "${CMAKE_SOURCE_DIR}/Engine/Source/Programs/HeaderTool/HeaderTool.py")
set(NORVO_HEADER_TOOL_SOURCES "")
file(GLOB NORVO_HEADER_TOOL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Engine/Source/Programs/HeaderTool/*.py")

# The stand-in engine's modules and the tests compile in unity batches, as the engine's build tool compiles modules:
# a fresh build parses the headers, instantiates the templates and emits their code once per batch instead of once per
# source. The plugin's modules compile file by file, so their sources stay checked one by one for what they include.
option(NORVO_UNITY_BUILD "Compile the stand-in engine's modules and the tests in unity batches" ON)
set(NORVO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")

function(norvo_unity_build TARGET)
	if(NORVO_UNITY_BUILD)
		set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NORVO_UNITY_BATCH_SIZE})
		# Inside a batch every source reads as an included file, so a type in a source's anonymous namespace
		# looks leaked; it is not.
		target_compile_options(${TARGET} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
	endif()
endfunction()

set(NORVO_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-invalid-offsetof)

function(norvo_add_subdirectories PARENT)
	file(GLOB CHILDREN LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/${PARENT}" "${CMAKE_SOURCE_DIR}/${PARENT}/*")
	list(SORT CHILDREN)
	foreach(CHILD ${CHILDREN})
		set(FULL "${CMAKE_SOURCE_DIR}/${PARENT}/${CHILD}")
		if(IS_DIRECTORY "${FULL}" AND EXISTS "${FULL}/CMakeLists.txt")
			get_property(DONE GLOBAL PROPERTY "NORVO_ADDED_${PARENT}/${CHILD}")
			if(NOT DONE)
				set_property(GLOBAL PROPERTY "NORVO_ADDED_${PARENT}/${CHILD}" TRUE)
				add_subdirectory("${FULL}" "${CMAKE_BINARY_DIR}/${PARENT}/${CHILD}")
			endif()
		endif()
	endforeach()
endfunction()

# norvo_add_module(<Name> [PLUGIN] [DIR <folder>] [DEPS <modules>...] [PRIVATE_DEPS <modules>...] [LIBS <libs>...]
#                  [NO_WERROR])
# The module's folder (the one holding Public/, Classes/, Private/) is DIR, or the calling folder.
function(norvo_add_module NAME)
	cmake_parse_arguments(M "PLUGIN;NO_WERROR" "DIR" "DEPS;PRIVATE_DEPS;LIBS;PRIVATE_LIBS" ${ARGN})
	set(DIR "${CMAKE_CURRENT_SOURCE_DIR}")
	if(M_DIR)
		set(DIR "${M_DIR}")
	endif()
	file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS "${DIR}/*.cpp" "${DIR}/*.c")
	file(GLOB_RECURSE HEADERS CONFIGURE_DEPENDS "${DIR}/*.h")
	set(GEN_DIR "${CMAKE_BINARY_DIR}/Intermediate/${NAME}")
	set(GEN_SOURCE "${GEN_DIR}/${NAME}.gen.cpp")
	set(GEN_STAMP "${GEN_DIR}/${NAME}.stamp")
	file(MAKE_DIRECTORY "${GEN_DIR}")

	if(M_PLUGIN)
		set(KIND Plugin)
	else()
		set(KIND Engine)
	endif()

	# The header tool writes <Header>.generated.h for every reflected header and one source for the module.
	# It rewrites only what changed, so editing one header recompiles only what includes it.
	add_custom_command(
		OUTPUT "${GEN_STAMP}"
		BYPRODUCTS "${GEN_SOURCE}"
		COMMAND "${Python3_EXECUTABLE}" "${NORVO_HEADER_TOOL}" --module "${NAME}" --kind ${KIND} --root "${DIR}" --output "${GEN_DIR}" ${HEADERS}
		COMMAND "${CMAKE_COMMAND}" -E touch "${GEN_STAMP}"
		DEPENDS ${HEADERS} ${NORVO_HEADER_TOOL_SOURCES}
		COMMENT "Generating reflection for ${NAME}"
		VERBATIM)
	add_custom_target(${NAME}_Reflection DEPENDS "${GEN_STAMP}")
	set_source_files_properties("${GEN_SOURCE}" PROPERTIES GENERATED TRUE)

	add_library(${NAME} SHARED ${SOURCES} ${HEADERS} "${GEN_SOURCE}")
	add_dependencies(${NAME} ${NAME}_Reflection)
	# Sanitizer and fuzzing builds batch the plugin's modules too: the plain build already checks their sources one
	# by one, and these builds only need the code.
	if(NOT M_PLUGIN OR NOT NORVO_SANITIZERS STREQUAL "")
		norvo_unity_build(${NAME})
	endif()
	norvo_module_layout(${NAME} ${NAME} "${DIR}")
	target_link_libraries(${NAME} PUBLIC ${M_DEPS} ${M_LIBS} PRIVATE ${M_PRIVATE_DEPS} ${M_PRIVATE_LIBS} Threads::Threads ${CMAKE_DL_LIBS})
	target_compile_options(${NAME} PRIVATE ${NORVO_WARNINGS})
	if(M_PLUGIN AND NOT M_NO_WERROR)
		target_compile_options(${NAME} PRIVATE -Werror)
	endif()
	# A plugin's module finds the plugin's other modules and its maker's libraries from its own folder, wherever the
	# plugin is installed (the copy of the project that loaded it, not the staged one): its rules give its runtime path.
	if(M_PLUGIN)
		set(OUT_DIR "${NORVO_PLUGIN_BIN}")
	else()
		set(OUT_DIR "${NORVO_ENGINE_BIN}")
		set_target_properties(${NAME} PROPERTIES BUILD_RPATH "${NORVO_ENGINE_BIN}")
	endif()
	# The engine's name of an editor module's library on Linux; the manifest of its folder names it.
	set_target_properties(${NAME} PROPERTIES
		OUTPUT_NAME "UE4Editor-${NAME}"
		LIBRARY_OUTPUT_DIRECTORY "${OUT_DIR}")
	# Listed in the module manifest of its folder (norvo_write_module_manifests).
	set_property(GLOBAL APPEND PROPERTY NORVO_MODULES ${NAME})
	norvo_use_precompiled_headers(${NAME})
endfunction()

# What every build of module <Name> (from <folder>) has, on its target <target>: the module's API macro and name, its
# Public/ and Classes/ folders and generated headers for its users, its Private/ folder for itself.
function(norvo_module_layout TARGET_NAME NAME DIR)
	string(TOUPPER "${NAME}" UPPER)
	target_compile_definitions(${TARGET_NAME}
		PUBLIC "${UPPER}_API=__attribute__((visibility(\"default\")))"
		PRIVATE "UE_MODULE_NAME=\"${NAME}\"" "UE_MODULE_NAME_${NAME}=1")
	foreach(SUB Public Classes)
		if(IS_DIRECTORY "${DIR}/${SUB}")
			target_include_directories(${TARGET_NAME} PUBLIC "${DIR}/${SUB}")
		endif()
	endforeach()
	target_include_directories(${TARGET_NAME} PUBLIC "${CMAKE_BINARY_DIR}/Intermediate/${NAME}")
	if(IS_DIRECTORY "${DIR}/Private")
		target_include_directories(${TARGET_NAME} PRIVATE "${DIR}/Private")
	endif()
endfunction()

# norvo_add_engine_plugin(): the engine plugin in the calling folder, Engine/Plugins/<Category>/<Plugin>/ with its
# <Plugin>.uplugin. Each module of its Source/ builds as an engine module (its library beside the engine's, where the
# engine finds it by name) and knows its plugin (the target property NORVO_ENGINE_PLUGIN); the descriptor is staged
# where the engine finds its plugins, so a project or plugin that enables the plugin loads its modules in their phases.
function(norvo_add_engine_plugin)
	get_filename_component(PLUGIN "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
	file(RELATIVE_PATH FOLDER "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
	file(RELATIVE_PATH STAGED_FOLDER "${CMAKE_SOURCE_DIR}/Engine" "${CMAKE_CURRENT_SOURCE_DIR}")
	set(DESCRIPTOR "${CMAKE_CURRENT_SOURCE_DIR}/${PLUGIN}.uplugin")
	set(STAGED "${NORVO_ENGINE_DIR}/${STAGED_FOLDER}/${PLUGIN}.uplugin")
	add_custom_command(OUTPUT "${STAGED}"
		COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${DESCRIPTOR}" "${STAGED}"
		DEPENDS "${DESCRIPTOR}" VERBATIM)
	add_custom_target(Stage${PLUGIN}Plugin ALL DEPENDS "${STAGED}")
	file(GLOB MODULE_FOLDERS LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/Source/*")
	list(SORT MODULE_FOLDERS)
	foreach(MODULE_FOLDER ${MODULE_FOLDERS})
		if(EXISTS "${MODULE_FOLDER}/CMakeLists.txt")
			get_filename_component(MODULE "${MODULE_FOLDER}" NAME)
			add_subdirectory("${MODULE_FOLDER}" "${CMAKE_BINARY_DIR}/${FOLDER}/Source/${MODULE}")
			set_property(TARGET ${MODULE} PROPERTY NORVO_ENGINE_PLUGIN ${PLUGIN})
			add_dependencies(${MODULE} Stage${PLUGIN}Plugin)
		endif()
	endforeach()
endfunction()

# norvo_add_game_objects(<Name> <folder>): <Name>Game, module <Name> (made by norvo_add_module from <folder>) compiled
# again as for a game: its sources and generated source with WITH_EDITOR=0 and WITH_EDITORONLY_DATA=0, as objects that
# are never linked. The caller links what the module sees in a game. The module's header tool run generates the
# reflection; the generated code carries the editor-only conditions itself.
function(norvo_add_game_objects NAME DIR)
	set(GAME ${NAME}Game)
	set(GEN_DIR "${CMAKE_BINARY_DIR}/Intermediate/${NAME}")
	file(GLOB_RECURSE SOURCES CONFIGURE_DEPENDS "${DIR}/*.cpp" "${DIR}/*.c")
	add_library(${GAME} OBJECT ${SOURCES} "${GEN_DIR}/${NAME}.gen.cpp")
	set_source_files_properties("${GEN_DIR}/${NAME}.gen.cpp" PROPERTIES GENERATED TRUE)
	add_dependencies(${GAME} ${NAME}_Reflection)
	norvo_module_layout(${GAME} ${NAME} "${DIR}")
	target_compile_definitions(${GAME} PRIVATE WITH_EDITOR=0 WITH_EDITORONLY_DATA=0)
	target_compile_options(${GAME} PRIVATE ${NORVO_WARNINGS} -Werror)
	# Batched: the editor's module already compiles each source on its own.
	norvo_unity_build(${GAME})
endfunction()

# norvo_add_test(<Name> LINK <targets>... [TIMEOUT <seconds>]): one GoogleTest executable; every test case runs in its own process,
# so engine-wide state never leaks from one case into the next and CTest runs them in parallel.
function(norvo_add_test NAME)
	cmake_parse_arguments(T "" "TIMEOUT" "LINK;SOURCES" ${ARGN})
	if(NOT T_SOURCES)
		file(GLOB_RECURSE T_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
	endif()
	add_executable(${NAME} ${T_SOURCES})
	norvo_unity_build(${NAME})
	target_link_libraries(${NAME} PRIVATE EngineTestSupport ${T_LINK})
	target_compile_options(${NAME} PRIVATE ${NORVO_WARNINGS})
	set_target_properties(${NAME} PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY "${NORVO_TEST_BIN}"
		BUILD_RPATH "${NORVO_ENGINE_BIN};${NORVO_PLUGIN_BIN}")
	# A sanitized engine runs several times slower; its tests get the longer bound the sanitizer run asks for. Tests
	# that run whole stages of engine processes ask for a longer bound of their own (TIMEOUT).
	if(NOT T_TIMEOUT)
		set(T_TIMEOUT 120)
	endif()
	if(NOT NORVO_SANITIZERS STREQUAL "" AND T_TIMEOUT LESS 900)
		set(T_TIMEOUT 900)
	endif()
	gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
		PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${NAME})
	norvo_use_precompiled_headers(${NAME})
endfunction()

# The module manifests: in every folder the build puts module libraries in (the engine's binaries, the plugin's, the
# tests' fixture folders), UE4Editor.modules names the build and each module's library, as the engine's build writes
# it; the module manager finds modules only through the manifests of the engine's build. The engine's build id is a
# digest of the engine's module libraries (those of Engine/), so it changes whenever they do, and the other folders of
# the build take it from the engine's manifest: a plugin staged by another build, or before the engine changed, is not
# loaded. Targets: EngineModuleManifest (the engine's), ModuleManifests (the fixtures'); the plugin's is staged with
# the plugin (StagePlugin).
set(NORVO_MODULE_MANIFEST_WRITER "${CMAKE_SOURCE_DIR}/cmake/ModuleManifest.py")
set(NORVO_ENGINE_MANIFEST "${NORVO_ENGINE_BIN}/UE4Editor.modules")
set(NORVO_PLUGIN_MANIFEST "${NORVO_PLUGIN_BIN}/UE4Editor.modules")

function(norvo_write_module_manifests)
	get_property(MODULES GLOBAL PROPERTY NORVO_MODULES)
	set(FOLDERS "")
	set(ENGINE_LIBRARIES "")
	foreach(MODULE ${MODULES})
		get_target_property(FOLDER ${MODULE} LIBRARY_OUTPUT_DIRECTORY)
		get_target_property(SOURCE ${MODULE} SOURCE_DIR)
		string(MAKE_C_IDENTIFIER "${FOLDER}" KEY)
		if(NOT FOLDER IN_LIST FOLDERS)
			list(APPEND FOLDERS "${FOLDER}")
			set(ENTRIES_${KEY} "")
		endif()
		list(APPEND ENTRIES_${KEY} --module "${MODULE}=$<TARGET_FILE_NAME:${MODULE}>")
		string(FIND "${SOURCE}/" "${CMAKE_SOURCE_DIR}/Engine/" ENGINE_AT)
		if(FOLDER STREQUAL NORVO_ENGINE_BIN AND ENGINE_AT EQUAL 0)
			list(APPEND ENGINE_LIBRARIES "$<TARGET_FILE:${MODULE}>")
			list(APPEND ENGINE_MODULES ${MODULE})
		endif()
	endforeach()

	string(MAKE_C_IDENTIFIER "${NORVO_ENGINE_BIN}" ENGINE_KEY)
	add_custom_command(OUTPUT "${NORVO_ENGINE_MANIFEST}"
		COMMAND "${Python3_EXECUTABLE}" "${NORVO_MODULE_MANIFEST_WRITER}" --output "${NORVO_ENGINE_MANIFEST}"
			--build-id-of ${ENGINE_LIBRARIES} ${ENTRIES_${ENGINE_KEY}}
		DEPENDS ${ENGINE_MODULES} "${NORVO_MODULE_MANIFEST_WRITER}"
		COMMENT "Writing the engine's module manifest"
		VERBATIM)
	add_custom_target(EngineModuleManifest ALL DEPENDS "${NORVO_ENGINE_MANIFEST}")

	set(OUTPUTS "")
	foreach(FOLDER ${FOLDERS})
		string(MAKE_C_IDENTIFIER "${FOLDER}" KEY)
		if(FOLDER STREQUAL NORVO_ENGINE_BIN OR FOLDER STREQUAL NORVO_PLUGIN_BIN)
			continue()
		endif()
		norvo_add_folder_manifest("${FOLDER}" ${ENTRIES_${KEY}})
		list(APPEND OUTPUTS "${FOLDER}/UE4Editor.modules")
	endforeach()
	add_custom_target(ModuleManifests ALL DEPENDS ${OUTPUTS})
	add_dependencies(ModuleManifests EngineModuleManifest)

	string(MAKE_C_IDENTIFIER "${NORVO_PLUGIN_BIN}" PLUGIN_KEY)
	norvo_add_folder_manifest("${NORVO_PLUGIN_BIN}" ${ENTRIES_${PLUGIN_KEY}})

	# What loads modules by name needs the manifests of the folders it looks in.
	foreach(TARGET_NAME EditorHost NorvoFuzzTargets)
		if(TARGET ${TARGET_NAME})
			add_dependencies(${TARGET_NAME} EngineModuleManifest ModuleManifests)
		endif()
	endforeach()
endfunction()

# The manifest of a folder of this build other than the engine's: the engine's build id, and the entries given.
function(norvo_add_folder_manifest FOLDER)
	add_custom_command(OUTPUT "${FOLDER}/UE4Editor.modules"
		COMMAND "${Python3_EXECUTABLE}" "${NORVO_MODULE_MANIFEST_WRITER}" --output "${FOLDER}/UE4Editor.modules"
			--build-id-from "${NORVO_ENGINE_MANIFEST}" ${ARGN}
		DEPENDS "${NORVO_ENGINE_MANIFEST}" "${NORVO_MODULE_MANIFEST_WRITER}"
		COMMENT "Writing the module manifest of ${FOLDER}"
		VERBATIM)
endfunction()

# The staged plugin folder, as the engine's plugin packaging leaves it: the descriptor; Source/ with every module's
# rules and sources, which a project's build compiles with the engine's build tool; the maker's headers in
# ThirdParty/Norvo/Include beside the maker's libraries, where the modules' rules look for both; Binaries/Linux with the
# modules' libraries and their manifest; Content/, Config/ and Resources/. Nothing of the stand-in's own build goes in,
# and a file gone from the repository is gone from the stage at the next configure.
function(norvo_stage_plugin)
	# A build folder of the time the plugin was staged inside the engine still holds that copy, which the engine would
	# find beside the project's; and libraries of the time they were named without the lib prefix, which no manifest
	# names.
	file(REMOVE_RECURSE "${NORVO_ENGINE_DIR}/Plugins/NorvoTessaly")
	file(GLOB EARLIER_LIBRARIES "${NORVO_ENGINE_BIN}/UE4Editor-*.so" "${NORVO_PLUGIN_BIN}/UE4Editor-*.so")
	if(EARLIER_LIBRARIES)
		file(REMOVE ${EARLIER_LIBRARIES})
	endif()

	set(SRC "${NORVO_PLUGIN_SOURCE_DIR}")
	set(COPIED_FOLDERS Source Content Config Resources)
	# The descriptor by its path alone: a recursive glob would also match the staged copies inside build folders.
	file(GLOB STAGED_DESCRIPTOR CONFIGURE_DEPENDS "${SRC}/NorvoTessaly.uplugin")
	set(FROM_TO "")
	foreach(FILE ${STAGED_DESCRIPTOR})
		list(APPEND FROM_TO "${FILE}|${NORVO_PLUGIN_DIR}/NorvoTessaly.uplugin")
	endforeach()
	foreach(FOLDER ${COPIED_FOLDERS})
		file(GLOB_RECURSE FILES CONFIGURE_DEPENDS "${SRC}/${FOLDER}/*")
		foreach(FILE ${FILES})
			file(RELATIVE_PATH REL "${SRC}" "${FILE}")
			list(APPEND FROM_TO "${FILE}|${NORVO_PLUGIN_DIR}/${REL}")
		endforeach()
	endforeach()
	# The maker's headers, which every module's rules add to its include paths from the plugin's ThirdParty/Norvo/Include.
	set(HEADERS_DIR "${CMAKE_SOURCE_DIR}/ThirdParty/Norvo/Include")
	file(GLOB_RECURSE HEADERS CONFIGURE_DEPENDS "${HEADERS_DIR}/*")
	foreach(FILE ${HEADERS})
		file(RELATIVE_PATH REL "${HEADERS_DIR}" "${FILE}")
		list(APPEND FROM_TO "${FILE}|${NORVO_THIRDPARTY_BIN}/Include/${REL}")
	endforeach()

	set(OUTPUTS "")
	foreach(PAIR ${FROM_TO})
		string(REPLACE "|" ";" PAIR "${PAIR}")
		list(GET PAIR 0 FILE)
		list(GET PAIR 1 DEST)
		add_custom_command(OUTPUT "${DEST}"
			COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${FILE}" "${DEST}"
			DEPENDS "${FILE}" VERBATIM)
		list(APPEND OUTPUTS "${DEST}")
	endforeach()

	# What an earlier configure staged of a file the repository no longer holds.
	foreach(FOLDER ${COPIED_FOLDERS} ThirdParty/Norvo/Include)
		file(GLOB_RECURSE STAGED "${NORVO_PLUGIN_DIR}/${FOLDER}/*")
		foreach(FILE ${STAGED})
			if(NOT FILE IN_LIST OUTPUTS)
				file(REMOVE "${FILE}")
			endif()
		endforeach()
	endforeach()

	add_custom_target(StagePlugin ALL DEPENDS ${OUTPUTS} "${NORVO_PLUGIN_MANIFEST}")
	add_dependencies(StagePlugin EngineModuleManifest)
endfunction()

# norvo_stage_content(<Target> <SourceFolder> <StagedFolder>): copies every file under SourceFolder into StagedFolder
# (engine content, a companion plugin), keeping the folder structure.
function(norvo_stage_content TARGET FROM TO)
	file(GLOB_RECURSE FILES CONFIGURE_DEPENDS "${FROM}/*")
	set(OUTPUTS "")
	foreach(FILE ${FILES})
		file(RELATIVE_PATH REL "${FROM}" "${FILE}")
		if(REL STREQUAL "CMakeLists.txt")
			continue()
		endif()
		set(DEST "${TO}/${REL}")
		add_custom_command(OUTPUT "${DEST}"
			COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${FILE}" "${DEST}"
			DEPENDS "${FILE}" VERBATIM)
		list(APPEND OUTPUTS "${DEST}")
	endforeach()
	add_custom_target(${TARGET} ALL DEPENDS ${OUTPUTS})
endfunction()
