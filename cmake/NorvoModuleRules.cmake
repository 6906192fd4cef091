# The plugin's modules, built from their <Module>.Build.cs files as the engine's build tool reads them.
#
# cmake/ModuleRules.py reads every Source/<Module>/<Module>.Build.cs at configure time; editing one re-configures.
# What the rules say becomes, for the module's target of the same name:
#   PublicDependencyModuleNames / PrivateDependencyModuleNames   linked, PUBLIC / PRIVATE
#   PublicIncludePathModuleNames / PrivateIncludePathModuleNames the module's headers only (and its API macro)
#   DynamicallyLoadedModuleNames                                  built first, never linked
#   PublicIncludePaths / PrivateIncludePaths                      include folders
#   RuntimeDependencies (ThirdParty/Norvo/lib<Lib>.so)            <Lib> staged first
#   PublicAdditionalLibraries (ThirdParty/Norvo/lib<Lib>.so)      <Lib> staged first and linked, PUBLIC (its users link it
#                                                                 too)
#   PublicAdditionalLibraries (others), PublicSystemLibraries     linked
#   PublicRuntimeLibraryPaths / PrivateRuntimeLibraryPaths        a runtime path to each folder (the public ones also for
#                                                                 the modules that link it), relative to the module's own
#   PublicDefinitions / PrivateDefinitions                        compile definitions
#   PrivatePCHHeaderFile                                          the module's precompiled header
# Branches are decided for the editor on Linux; Windows-only entries (delay-loaded DLLs) have no part here.
#
# As the engine's Linux toolchain links a module: with undefined symbols refused (a maker's function the module calls
# from a library its rules do not name fails the link, as it would fail a 4.27 build), and with a runtime path only where
# its rules ask for one: PublicRuntimeLibraryPaths.Add(<plugin>/ThirdParty/Norvo) becomes $ORIGIN/../../ThirdParty/Norvo,
# so that an installed copy of the plugin loads the maker's libraries of its own folder and no other, and a module whose
# rules forget it links but is refused by the loader. (4.27 writes the same folder by way of the engine's root,
# $ORIGIN/<to the root>/<root to the folder>; this build's plugin is installed away from where it was built, so it
# writes the direct way.) Sanitizer and fuzzing builds leave their runtimes' symbols to the executable, so they link
# without the refusal; the plain build (CI) keeps it.
#
# The modules a game loads (Runtime in the plugin's descriptor) are also compiled as for a game on Linux: <Module>Game,
# the module's sources and generated code with WITH_EDITOR=0 and WITH_EDITORONLY_DATA=0, against the headers of the
# modules its rules' game branches name (the game variants of the plugin's own). Objects only, never linked or staged:
# they are there so that editor-only code outside its guard fails the build, as it would fail a packaged game.

set(NORVO_MODULE_RULES_READER "${CMAKE_SOURCE_DIR}/cmake/ModuleRules.py")

function(norvo_add_plugin_modules)
	set(SOURCE_DIR "${NORVO_PLUGIN_SOURCE_DIR}/Source")
	file(GLOB BUILD_FILES CONFIGURE_DEPENDS "${SOURCE_DIR}/*/*.Build.cs")
	file(GLOB MODULE_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS "${SOURCE_DIR}/*")
	foreach(MODULE_DIR ${MODULE_DIRS})
		get_filename_component(MODULE "${MODULE_DIR}" NAME)
		if(IS_DIRECTORY "${MODULE_DIR}" AND NOT EXISTS "${MODULE_DIR}/${MODULE}.Build.cs")
			message(FATAL_ERROR "Source/${MODULE} has no ${MODULE}.Build.cs: every plugin module states its rules there.")
		endif()
	endforeach()

	set(RULES "${CMAKE_BINARY_DIR}/ModuleRules.cmake")
	file(GLOB DESCRIPTORS CONFIGURE_DEPENDS "${NORVO_PLUGIN_SOURCE_DIR}/*.uplugin")
	set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BUILD_FILES} ${DESCRIPTORS} "${NORVO_MODULE_RULES_READER}")
	execute_process(
		COMMAND "${Python3_EXECUTABLE}" "${NORVO_MODULE_RULES_READER}" --plugin-directory "${NORVO_PLUGIN_SOURCE_DIR}" --output "${RULES}" ${BUILD_FILES}
		RESULT_VARIABLE RESULT
		ERROR_VARIABLE ERRORS)
	if(NOT RESULT EQUAL 0)
		message(FATAL_ERROR "The plugin's module rules could not be read:\n${ERRORS}")
	endif()
	include("${RULES}")

	foreach(NAME ${NORVO_RULES_MODULES})
		norvo_add_module_from_rules(${NAME})
	endforeach()
	foreach(NAME ${NORVO_RULES_GAME_MODULES})
		norvo_add_game_module_from_rules(${NAME})
	endforeach()
	norvo_link_plugin_modules_as_the_engine()
endfunction()

# The rules' variables are set in the caller's scope by the include above; this function reads them from there.
function(norvo_add_module_from_rules NAME)
	set(P "NORVO_RULES_${NAME}_")
	norvo_add_module(${NAME} PLUGIN DIR "${${P}DIR}"
		DEPS ${${P}PublicDependencyModuleNames}
		PRIVATE_DEPS ${${P}PrivateDependencyModuleNames})
	norvo_apply_module_rules(${NAME} ${NAME} ${P} "")

	foreach(MODULE ${${P}DynamicallyLoadedModuleNames})
		add_dependencies(${NAME} ${MODULE})
	endforeach()
	if(${P}PrivatePCHHeaderFile)
		target_precompile_headers(${NAME} PRIVATE "${${P}PrivatePCHHeaderFile}")
	endif()
endfunction()

# <Module>Game: the module compiled as for a game, from its game rules (NORVO_GAME_RULES_<Module>_...).
function(norvo_add_game_module_from_rules NAME)
	set(P "NORVO_GAME_RULES_${NAME}_")
	set(GAME ${NAME}Game)
	norvo_add_game_objects(${NAME} "${NORVO_RULES_${NAME}_DIR}")
	# The plugin's own modules as a game has them; the engine's as this build has them (their headers decide).
	foreach(SCOPE Public Private)
		string(TOUPPER ${SCOPE} KEYWORD)
		set(DEPENDENCIES "")
		foreach(MODULE ${${P}${SCOPE}DependencyModuleNames})
			if(MODULE IN_LIST NORVO_RULES_MODULES AND NOT MODULE IN_LIST NORVO_RULES_GAME_MODULES)
				message(FATAL_ERROR "${NORVO_RULES_${NAME}_BUILD_FILE}: a game links ${MODULE}, a module a game does not load.")
			endif()
			if(MODULE IN_LIST NORVO_RULES_GAME_MODULES)
				set(MODULE ${MODULE}Game)
			endif()
			list(APPEND DEPENDENCIES ${MODULE})
		endforeach()
		target_link_libraries(${GAME} ${KEYWORD} ${DEPENDENCIES})
	endforeach()
	norvo_apply_module_rules(${GAME} ${NAME} ${P} Game)
endfunction()

# What a module's rules say beyond its dependencies (include-path modules, include paths, definitions, the maker's
# libraries), applied to MODULE_TARGET, the variant of module NAME whose rules' variables start with PREFIX. VARIANT is
# "" for the editor's module, and Game for a game's, which reaches the plugin's game variants and stages nothing.
function(norvo_apply_module_rules MODULE_TARGET NAME PREFIX VARIANT)
	set(P ${PREFIX})
	foreach(SCOPE Public Private)
		string(TOUPPER ${SCOPE} KEYWORD)
		foreach(MODULE ${${P}${SCOPE}IncludePathModuleNames})
			add_dependencies(${MODULE_TARGET} ${MODULE}_Reflection)
			if(VARIANT AND TARGET ${MODULE}${VARIANT})
				set(MODULE ${MODULE}${VARIANT})
			endif()
			# Headers only (with those of the module's public dependencies, and their API macros, as the engine's
			# build tool gives them): the library is never linked, so the module is reached through its interface by name.
			target_include_directories(${MODULE_TARGET} ${KEYWORD} $<TARGET_PROPERTY:${MODULE},INTERFACE_INCLUDE_DIRECTORIES>)
			target_compile_definitions(${MODULE_TARGET} ${KEYWORD} $<TARGET_PROPERTY:${MODULE},INTERFACE_COMPILE_DEFINITIONS>)
		endforeach()
		foreach(FOLDER ${${P}${SCOPE}IncludePaths})
			target_include_directories(${MODULE_TARGET} ${KEYWORD} "${FOLDER}")
		endforeach()
		target_compile_definitions(${MODULE_TARGET} ${KEYWORD} ${${P}${SCOPE}Definitions})
	endforeach()

	foreach(FILE ${${P}RuntimeDependencies})
		norvo_staged_library_target(TARGET_NAME "${FILE}")
		if(NOT TARGET_NAME)
			message(FATAL_ERROR "${NORVO_RULES_${NAME}_BUILD_FILE}: the runtime dependency ${FILE} is no library this build stages.")
		endif()
		# Staged beside the plugin's modules; whether the module links it is for PublicAdditionalLibraries to say.
		if(NOT VARIANT)
			add_dependencies(${MODULE_TARGET} ${TARGET_NAME})
		endif()
	endforeach()
	foreach(FILE ${${P}PublicAdditionalLibraries})
		norvo_staged_library_target(TARGET_NAME "${FILE}")
		if(TARGET_NAME)
			target_link_libraries(${MODULE_TARGET} PUBLIC ${TARGET_NAME})
		else()
			target_link_libraries(${MODULE_TARGET} PUBLIC "${FILE}")
		endif()
	endforeach()
	target_link_libraries(${MODULE_TARGET} PUBLIC ${${P}PublicSystemLibraries})
endfunction()

# The target that stages <file> (lib<Lib>.so in the plugin's own ThirdParty/Norvo, from target <Lib>), if any.
function(norvo_staged_library_target RESULT FILE)
	set(${RESULT} "" PARENT_SCOPE)
	get_filename_component(FOLDER "${FILE}" DIRECTORY)
	get_filename_component(FILE_NAME "${FILE}" NAME)
	if(NOT FOLDER STREQUAL "${NORVO_PLUGIN_SOURCE_DIR}/ThirdParty/Norvo" OR NOT FILE_NAME MATCHES "^lib(.+)\\.so$")
		return()
	endif()
	set(LIBRARY "${CMAKE_MATCH_1}")
	if(NOT TARGET ${LIBRARY} OR NOT TARGET ${LIBRARY}Headers)
		return()
	endif()
	get_target_property(OUTPUT_FOLDER ${LIBRARY} LIBRARY_OUTPUT_DIRECTORY)
	get_target_property(OUTPUT_NAME ${LIBRARY} OUTPUT_NAME)
	if(OUTPUT_FOLDER STREQUAL "${NORVO_THIRDPARTY_BIN}" AND OUTPUT_NAME STREQUAL "${LIBRARY}")
		set(${RESULT} ${LIBRARY} PARENT_SCOPE)
	endif()
endfunction()

# Once every target exists, each module a Build.cs names is checked as the engine's build tool checks it, and the
# configure stops on what that tool refuses or warns of: a module that is neither an engine module (Engine/Source),
# nor one of the plugin's own, nor a module of an engine plugin is not found (a misspelt name, a test's fixture), and a
# module of an engine plugin the plugin's descriptor does not enable would be missing wherever that plugin is off.
function(norvo_check_plugin_modules)
	include("${CMAKE_BINARY_DIR}/ModuleRules.cmake")
	set(REFUSED "")
	foreach(NAME ${NORVO_RULES_MODULES})
		set(P "NORVO_RULES_${NAME}_")
		get_filename_component(BUILD_FILE_NAME "${${P}BUILD_FILE}" NAME)
		foreach(LIST PublicDependencyModuleNames PrivateDependencyModuleNames PublicIncludePathModuleNames
				PrivateIncludePathModuleNames DynamicallyLoadedModuleNames)
			foreach(MODULE ${${P}${LIST}})
				set(WHERE "\n    (${LIST} of ${${P}BUILD_FILE})")
				set(ENGINE_PLUGIN "")
				set(FOLDER "")
				if(TARGET ${MODULE} AND TARGET ${MODULE}_Reflection)
					get_target_property(ENGINE_PLUGIN ${MODULE} NORVO_ENGINE_PLUGIN)
					get_target_property(FOLDER ${MODULE} SOURCE_DIR)
				endif()
				string(FIND "${FOLDER}/" "${CMAKE_SOURCE_DIR}/Engine/Source/" ENGINE_AT)
				if(ENGINE_PLUGIN)
					if(NOT ENGINE_PLUGIN IN_LIST NORVO_RULES_PLUGINS)
						string(APPEND REFUSED "\n  Plugin '${NORVO_RULES_PLUGIN}' does not list plugin '${ENGINE_PLUGIN}' as a dependency,"
							" but module '${NAME}' depends on '${MODULE}'.${WHERE}")
					endif()
				elseif(NOT MODULE IN_LIST NORVO_RULES_MODULES AND NOT ENGINE_AT EQUAL 0)
					string(APPEND REFUSED "\n  Could not find definition for module '${MODULE}',"
						" (referenced via ${NORVO_RULES_PLUGIN}.uplugin -> ${BUILD_FILE_NAME})${WHERE}")
				endif()
			endforeach()
		endforeach()
		norvo_write_applied_rules(${NAME})
	endforeach()
	if(REFUSED)
		message(FATAL_ERROR "The engine's build tool refuses these dependencies of the plugin's modules:${REFUSED}\n"
			"A module of an engine plugin can be used once the plugin's descriptor (${NORVO_RULES_DESCRIPTOR}) lists that plugin.")
	endif()
	foreach(NAME ${NORVO_RULES_GAME_MODULES})
		norvo_write_applied_rules(${NAME}Game)
	endforeach()
endfunction()

# What the build made of a module's rules, for the test that holds the two together.
function(norvo_write_applied_rules MODULE_TARGET)
	set(APPLIED "")
	foreach(PROPERTY LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES
			MANUALLY_ADDED_DEPENDENCIES PRECOMPILE_HEADERS COMPILE_DEFINITIONS LINK_OPTIONS INSTALL_RPATH)
		string(APPEND APPLIED "${PROPERTY}=$<JOIN:$<TARGET_PROPERTY:${MODULE_TARGET},${PROPERTY}>,|>\n")
	endforeach()
	file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/ModuleRulesApplied/${MODULE_TARGET}.txt" CONTENT "${APPLIED}")
endfunction()

# The plugin's module libraries as the engine's Linux toolchain links them (see the top of this file): undefined symbols
# refused, and a runtime path for each folder the module's rules ask for, with those its plugin dependencies pass on (the
# rule reader gathers them as the build tool does).
function(norvo_link_plugin_modules_as_the_engine)
	foreach(NAME ${NORVO_RULES_MODULES})
		if(NORVO_SANITIZERS STREQUAL "")
			target_link_options(${NAME} PRIVATE "LINKER:--no-undefined")
		endif()
		# The stand-in engine's folder, for the engine's libraries the module needs that nothing loaded before it: a 4.27
		# editor finds those through its executable's runtime path, which the loader searches for a module's libraries
		# too because 4.27 writes RPATH, but this build writes RUNPATH, which serves only the binary that holds it. It
		# holds the engine's libraries alone. Then the module's own folder (the plugin's other modules) and what the
		# rules ask for, each relative to the module's folder: no absolute way into a plugin folder, which would load the
		# libraries of the staged plugin into an installed copy that lacks its own.
		set(RPATH "${NORVO_ENGINE_BIN}" "$ORIGIN")
		foreach(FOLDER ${NORVO_RULES_${NAME}_RUNTIME_LIBRARY_FOLDERS})
			string(FIND "${FOLDER}/" "${NORVO_PLUGIN_SOURCE_DIR}/" AT)
			if(NOT AT EQUAL 0)
				message(FATAL_ERROR "${NORVO_RULES_${NAME}_BUILD_FILE}: the runtime library path ${FOLDER} is outside the plugin's folder;"
					" this build gives a module a runtime path into its own plugin only.")
			endif()
			file(RELATIVE_PATH RELATIVE "${NORVO_PLUGIN_SOURCE_DIR}/Binaries/Linux" "${FOLDER}")
			if(RELATIVE STREQUAL "")
				list(APPEND RPATH "$ORIGIN")
			else()
				list(APPEND RPATH "$ORIGIN/${RELATIVE}")
			endif()
		endforeach()
		list(REMOVE_DUPLICATES RPATH)
		set_target_properties(${NAME} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${RPATH}")
	endforeach()
endfunction()
