# Stages an engine plugin's descriptor where the engine finds its plugins, so a project that enables the plugin loads
# its modules (built as engine modules) in their phases.
function(norvo_stage_media_plugin NAME)
	set(DESCRIPTOR "${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.uplugin")
	set(STAGED "${NORVO_ENGINE_DIR}/Plugins/Media/${NAME}/${NAME}.uplugin")
	add_custom_command(OUTPUT "${STAGED}"
		COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${DESCRIPTOR}" "${STAGED}"
		DEPENDS "${DESCRIPTOR}" VERBATIM)
	add_custom_target(Stage${NAME}Plugin ALL DEPENDS "${STAGED}")
	foreach(MODULE ${ARGN})
		add_subdirectory("Source/${MODULE}" "${CMAKE_BINARY_DIR}/Engine/Plugins/Media/${NAME}/Source/${MODULE}")
		add_dependencies(${MODULE} Stage${NAME}Plugin)
	endforeach()
endfunction()
