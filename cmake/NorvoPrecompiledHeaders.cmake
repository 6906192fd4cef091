# Shared precompiled headers, as the engine's build tool shares its PCHs among modules: each tier is compiled once
# and every module or test that sees the same engine (the same API macros) reuses it.
#
#   NorvoCorePCH        CoreMinimal.h and Core's everyday headers            targets that see Core (not Core itself)
#   NorvoEnginePCH      + the object system and the Engine's headers          targets that see Engine
#   NorvoTestPCH        GoogleTest + NorvoCorePCH's headers                    tests that see the test support
#   NorvoEditorTestPCH  GoogleTest + the editor and the engine test helpers   tests that start the engine
#
# A target reuses the richest tier whose module it links (directly or through public dependencies), so its compile
# definitions are a superset of the tier's and the compiler accepts the PCH; -Winvalid-pch (which CMake adds) and
# -Werror in plugin code make a rejected PCH an error there rather than a silent slow-down.
# Everything here compiles -fPIC, tests included, because a PCH is only used with the code model it was made with.

option(NORVO_PRECOMPILED_HEADERS "Compile shared precompiled headers and reuse them" ON)

set(NORVO_CORE_PCH_HEADERS
	<algorithm> <atomic> <functional> <memory> <mutex> <string> <thread> <vector>
	[["CoreMinimal.h"]]
	[["HAL/FileManager.h"]]
	[["HAL/PlatformProcess.h"]]
	[["Misc/ConfigCacheIni.h"]]
	[["Misc/FileHelper.h"]]
	[["Misc/Parse.h"]]
	[["Misc/Paths.h"]]
	[["Misc/ScopeLock.h"]]
	[["Modules/ModuleManager.h"]])
set(NORVO_ENGINE_PCH_HEADERS ${NORVO_CORE_PCH_HEADERS}
	[["UObject/Object.h"]]
	[["UObject/Class.h"]]
	[["UObject/Package.h"]]
	[["UObject/UObjectGlobals.h"]]
	[["UObject/UnrealType.h"]]
	[["Engine/Engine.h"]]
	[["Engine/World.h"]]
	[["GameFramework/Actor.h"]]
	[["GameFramework/GameModeBase.h"]])
set(NORVO_TEST_PCH_HEADERS <gtest/gtest.h> ${NORVO_CORE_PCH_HEADERS}
	[["LogCapture.h"]]
	[["TestTempDirectory.h"]])
set(NORVO_EDITOR_TEST_PCH_HEADERS <gtest/gtest.h> ${NORVO_ENGINE_PCH_HEADERS}
	[["Editor.h"]]
	[["LevelEditor.h"]]
	[["EngineTestHelpers.h"]]
	[["LogCapture.h"]]
	[["TestTempDirectory.h"]])

# Tiers from the richest down: <holder>:<module whose users may reuse it>:<headers variable>.
set(NORVO_PCH_TIERS
	NorvoEditorTestPCH:EngineTestHelpers:NORVO_EDITOR_TEST_PCH_HEADERS
	NorvoTestPCH:EngineTestSupport:NORVO_TEST_PCH_HEADERS
	NorvoEnginePCH:Engine:NORVO_ENGINE_PCH_HEADERS
	NorvoCorePCH:Core:NORVO_CORE_PCH_HEADERS)

# norvo_use_precompiled_headers(<target>...): the targets get a shared PCH once every target exists.
function(norvo_use_precompiled_headers)
	set_property(GLOBAL APPEND PROPERTY NORVO_PCH_USERS ${ARGN})
endfunction()

# Every target <target> links: its own link libraries and, through them, their public (interface) ones.
function(norvo_link_closure RESULT TARGET)
	get_target_property(PENDING ${TARGET} LINK_LIBRARIES)
	set(SEEN "")
	while(PENDING)
		list(POP_FRONT PENDING ITEM)
		if(ITEM MATCHES "^\\$<" OR ITEM IN_LIST SEEN OR NOT TARGET ${ITEM})
			continue()
		endif()
		list(APPEND SEEN ${ITEM})
		get_target_property(INTERFACE ${ITEM} INTERFACE_LINK_LIBRARIES)
		if(INTERFACE)
			list(APPEND PENDING ${INTERFACE})
		endif()
	endwhile()
	set(${RESULT} ${SEEN} PARENT_SCOPE)
endfunction()

function(norvo_add_pch_holder HOLDER MODULE HEADERS_VARIABLE)
	set(SOURCE "${CMAKE_BINARY_DIR}/Intermediate/${HOLDER}/${HOLDER}.cpp")
	file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/Intermediate/${HOLDER}")
	if(NOT EXISTS "${SOURCE}")
		file(WRITE "${SOURCE}" "// Compiles the shared precompiled header ${HOLDER}.\n")
	endif()
	add_library(${HOLDER} OBJECT "${SOURCE}")
	target_link_libraries(${HOLDER} PRIVATE ${MODULE})
	# Warnings in the headers are reported where the PCH is made, so it is made as strictly as plugin code.
	target_compile_options(${HOLDER} PRIVATE ${NORVO_WARNINGS} -Werror)
	target_precompile_headers(${HOLDER} PRIVATE ${${HEADERS_VARIABLE}})
endfunction()

# Called once every target exists: gives each registered target the richest tier it may reuse.
function(norvo_apply_precompiled_headers)
	if(NOT NORVO_PRECOMPILED_HEADERS)
		return()
	endif()
	get_property(USERS GLOBAL PROPERTY NORVO_PCH_USERS)
	set(HOLDERS "")
	foreach(USER ${USERS})
		get_target_property(OWN ${USER} PRECOMPILE_HEADERS)
		if(OWN)
			continue()
		endif()
		norvo_link_closure(LINKED ${USER})
		foreach(TIER_TEXT ${NORVO_PCH_TIERS})
			string(REPLACE ":" ";" TIER "${TIER_TEXT}")
			list(GET TIER 0 HOLDER)
			list(GET TIER 1 MODULE)
			list(GET TIER 2 HEADERS)
			if(MODULE IN_LIST LINKED)
				if(NOT HOLDER IN_LIST HOLDERS)
					norvo_add_pch_holder(${HOLDER} ${MODULE} ${HEADERS})
					list(APPEND HOLDERS ${HOLDER})
				endif()
				target_precompile_headers(${USER} REUSE_FROM ${HOLDER})
				target_compile_options(${USER} PRIVATE -fPIC)
				break()
			endif()
		endforeach()
	endforeach()
endfunction()
