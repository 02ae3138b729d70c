# Language level, warnings, sanitizers, and the tools that make the build fast.

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror
    -Wno-missing-field-initializers # designated initializers leave members at their defaults
    -fno-math-errno
    # Processors from about 2013 on, so that dual numbers take four partials per instruction and a
    # product joins a sum in one fused operation, which rounds once.
    -march=x86-64-v3 -ffp-contract=fast)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports these for correct uses of std::string, std::vector and std::optional.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overread
        -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Collecting garbage less often makes compiling a fifth faster.
    add_compile_options(--param=ggc-min-heapsize=524288)
endif()

set(VORNA_SANITIZERS "" CACHE STRING "Comma-separated sanitizers to build with")
if(VORNA_SANITIZERS)
    add_compile_options(-fsanitize=${VORNA_SANITIZERS} -fno-sanitize-recover=all
        -fno-omit-frame-pointer -g1)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VORNA_SANITIZERS})
endif()

option(VORNA_FUZZ "Build the fuzz targets of tests/fuzz; needs clang and the fuzzer sanitizer" OFF)

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache; the sloppiness admits precompiled headers.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)
