# How a folder becomes a target. Every function here takes all sources below the calling folder, so
# a new file needs no edit to the build, and names the target after the folder: src/waveform/data is
# the library waveform_data and tests/waveform/data the program waveform_data_test.

# vorna_add_flavor(<name> HEADERS ... LINK ... OPTIONS ...)
# A flavor is a set of outside libraries and compiler options with one precompiled header.
function(vorna_add_flavor name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK;OPTIONS")
    set(stub "${PROJECT_BINARY_DIR}/flavors/${name}.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// Gives the target something to compile.\n")
    add_library(flavor_${name} OBJECT "${stub}")
    target_include_directories(flavor_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(flavor_${name} PUBLIC ${arg_LINK})
    target_compile_options(flavor_${name} PRIVATE ${arg_OPTIONS})
    target_precompile_headers(flavor_${name} PRIVATE ${arg_HEADERS})
endfunction()

# The moc step depends only on the files that it saw when it last ran, so it would miss a new header.
function(vorna_rerun_moc_for_new_sources target)
    get_target_property(sources ${target} SOURCES)
    string(MD5 digest "${sources}")
    if(NOT digest STREQUAL "$CACHE{VORNA_MOC_SOURCES_${target}}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
        set(VORNA_MOC_SOURCES_${target} ${digest} CACHE INTERNAL "")
    endif()
endfunction()

function(vorna_use_flavor target flavor)
    get_target_property(options flavor_${flavor} COMPILE_OPTIONS)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    target_link_libraries(${target} PUBLIC flavor_${flavor})
    target_precompile_headers(${target} REUSE_FROM flavor_${flavor})
    if(flavor STREQUAL "qt")
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
        vorna_rerun_moc_for_new_sources(${target})
    endif()
endfunction()

set(VORNA_STANDARD_HEADERS <algorithm> <array> <chrono> <cmath> <complex> <filesystem> <functional>
    <map> <memory> <optional> <ranges> <set> <span> <string> <unordered_map> <variant> <vector>
    <base/printf_instance.h>)
set(VORNA_QT_HEADERS <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
    <QGroupBox> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPushButton> <QRadioButton>
    <QTimer> <QTreeWidget>)
set(VORNA_QT_LIBRARIES Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Svg)

vorna_add_flavor(plain HEADERS ${VORNA_STANDARD_HEADERS} LINK fmt::fmt Threads::Threads)
# Windows spend their time inside Qt, so lighter optimisation costs nothing and builds much faster.
vorna_add_flavor(qt HEADERS ${VORNA_STANDARD_HEADERS} ${VORNA_QT_HEADERS}
    LINK fmt::fmt Threads::Threads ${VORNA_QT_LIBRARIES} OPTIONS $<$<CONFIG:Release>:-O1>)

# Drops from `sources` the files of subfolders that are targets of their own.
macro(vorna_exclude_nested_targets)
    file(GLOB_RECURSE nested */CMakeLists.txt)
    foreach(list IN LISTS nested)
        cmake_path(GET list PARENT_PATH folder)
        file(GLOB_RECURSE inner "${folder}/*")
        if(NOT folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            list(REMOVE_ITEM sources ${inner})
        endif()
    endforeach()
endmacro()

# Sets `name` and `sources` for the calling folder, which lies below `root`.
macro(vorna_scan_folder root)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}/${root}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" name "${name}")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    vorna_exclude_nested_targets()
    list(APPEND sources "${PROJECT_BINARY_DIR}/flavors/plain.cpp") # a folder may hold headers only
endmacro()

function(vorna_static_library name flavor)
    add_library(${name} STATIC ${ARGN})
    vorna_use_flavor(${name} ${flavor})
endfunction()

# vorna_library([QT] DEPENDS <libraries>...)
function(vorna_library)
    cmake_parse_arguments(PARSE_ARGV 0 arg "QT" "" "DEPENDS")
    vorna_scan_folder(src)
    if(arg_QT)
        vorna_static_library(${name} qt ${sources})
    else()
        vorna_static_library(${name} plain ${sources})
    endif()
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
endfunction()

# vorna_solver_library(DEPENDS <libraries>...)
# Compiles the folder twice, as <name>_normal and <name>_alternate; <name> links both. A dependency
# that is itself a solver library is taken in the matching build.
function(vorna_solver_library)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "DEPENDS")
    vorna_scan_folder(src)
    add_library(${name} INTERFACE)
    foreach(solver normal alternate)
        vorna_static_library(${name}_${solver} plain ${sources})
        foreach(dependency IN LISTS arg_DEPENDS)
            if(TARGET ${dependency}_${solver})
                string(APPEND dependency _${solver})
            endif()
            target_link_libraries(${name}_${solver} PUBLIC ${dependency})
        endforeach()
        target_link_libraries(${name} INTERFACE ${name}_${solver})
    endforeach()
    target_compile_definitions(${name}_alternate PRIVATE VORNA_ALTERNATE_SOLVER)
endfunction()
