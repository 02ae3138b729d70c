# The installation tree. The target `stage` leaves a complete one in <build>/stage, and
# `cmake --install` makes the same tree under the prefix.

set(VORNA_STAGE_DIR "${PROJECT_BINARY_DIR}/stage")
add_custom_target(stage ALL)

# Puts a program at the top of the installation.
function(vorna_stage_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VORNA_STAGE_DIR}")
    add_dependencies(stage ${target})
    install(TARGETS ${target} DESTINATION .)
endfunction()

# Copies the files of a source folder that match the patterns to the same place in the installation.
function(vorna_stage_files folder)
    list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/${folder}/" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" ${patterns})
    set(copies "")
    foreach(file IN LISTS files)
        add_custom_command(OUTPUT "${VORNA_STAGE_DIR}/${file}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/${file}" "${VORNA_STAGE_DIR}/${file}"
            DEPENDS "${PROJECT_SOURCE_DIR}/${file}" COMMENT "Staging ${file}" VERBATIM)
        list(APPEND copies "${VORNA_STAGE_DIR}/${file}")
        cmake_path(GET file PARENT_PATH destination)
        install(FILES "${PROJECT_SOURCE_DIR}/${file}" DESTINATION "${destination}")
    endforeach()
    string(MAKE_C_IDENTIFIER "stage_${folder}" target)
    add_custom_target(${target} DEPENDS ${copies})
    add_dependencies(stage ${target})
endfunction()

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /opt/vorna CACHE PATH "A directory for the installation alone" FORCE)
endif()

# uninstall.info permits "vorna -uninstall" to delete the whole directory, so it is written only into
# one that held nothing before. This rule comes before all that copy files.
install(CODE [[
    set(directory "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(GLOB present "${directory}/*")
    if(NOT present)
        file(WRITE "${directory}/uninstall.info"
            "; This directory holds only Vorna. Lines \"Link:PATH\" name shortcuts to remove with it.\n")
    endif()
]])
