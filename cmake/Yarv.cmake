# Shared build settings of every target.

# Determinism: plain SSE2 arithmetic, no contraction into fused multiply-adds, no fast math. The
# options are given per target, at compile time; fast math is refused outright, since given
# anywhere (CMAKE_CXX_FLAGS reaches the link line too) it links start-up code that turns on
# flush-to-zero and denormals-are-zero for the whole program.
foreach(variable CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS
        CMAKE_MODULE_LINKER_FLAGS)
    foreach(suffix "" _DEBUG _RELEASE _RELWITHDEBINFO _MINSIZEREL)
        if("${${variable}${suffix}}" MATCHES "(^| )(-ffast-math|-Ofast|-funsafe-math-optimizations)( |$)")
            message(FATAL_ERROR "${variable}${suffix} holds ${CMAKE_MATCH_2}: the simulation must compute the same "
                                "bits everywhere, and fast math breaks that. Remove the flag.")
        endif()
    endforeach()
endforeach()

set(YARV_COMMON_FLAGS
    -ffp-contract=off
    -fno-fast-math
    -fno-strict-aliasing
    -Wall
    -Wextra
    -Wno-unused-parameter
    -Wno-missing-field-initializers
    -Werror=format-security
    # Source paths in reports are relative to the tree, whatever folder it was built in.
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
)
# Each compiler gets only the options it knows.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND YARV_COMMON_FLAGS -Werror=conditionally-supported)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Interfaces such as Archivable keep a protected, non-virtual destructor (nothing is deleted
    # through them); clang takes every value of a class that implements one, destroyed in a
    # container, for a deletion through the interface.
    list(APPEND YARV_COMMON_FLAGS -Wno-delete-non-abstract-non-virtual-dtor)
    # Some windows and effects keep a setting given at construction that nothing reads yet, and a
    # forward declaration may name a class a struct: clang warns of both (the second only matters to
    # another platform's name mangling), g++ of neither.
    list(APPEND YARV_COMMON_FLAGS -Wno-unused-private-field -Wno-mismatched-tags)
endif()

# CI builds treat every warning as an error, so that none comes back.
option(YARV_WERROR "Treat compiler warnings as errors" OFF)
if(YARV_WERROR)
    list(APPEND YARV_COMMON_FLAGS -Werror)
endif()

# The link line says it too: no fast-math start-up code, whatever else reaches it.
set(YARV_COMMON_LINK_FLAGS -fno-fast-math)

if(YARV_SANITIZE)
    list(APPEND YARV_COMMON_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    list(APPEND YARV_COMMON_LINK_FLAGS -fsanitize=address,undefined)
endif()

# Link-time optimisation, off by default: a build switch for weighing its gain against its build time.
option(YARV_LTO "Optimise across sources at link time" OFF)
if(YARV_LTO)
    include(CheckIPOSupported)
    check_ipo_supported(RESULT yarv_ipo_supported OUTPUT yarv_ipo_output LANGUAGES CXX)
    if(NOT yarv_ipo_supported)
        message(FATAL_ERROR "YARV_LTO: the compiler cannot optimise at link time: ${yarv_ipo_output}")
    endif()
    # The link compiles the code again: it is given the same arithmetic rules as the sources.
    list(APPEND YARV_COMMON_LINK_FLAGS -ffp-contract=off -fno-strict-aliasing)
    # g++ 12 stops with an internal error in its interprocedural constant propagation when it links
    # the benchmark program; the link takes each function's options from its compile, so both leave
    # that pass out.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        list(APPEND YARV_COMMON_FLAGS -fno-ipa-cp)
        list(APPEND YARV_COMMON_LINK_FLAGS -fno-ipa-cp)
    endif()
endif()

# lld, where the compiler can link with it: a program of the whole game links several times faster
# than with the default linker (most of a warm rebuild, and of CI's many executables), and the code
# linked is the same. Not with link-time optimisation, which g++ does through the default linker.
option(YARV_LINK_WITH_LLD "Link with lld where the compiler can use it" ON)
if(YARV_LINK_WITH_LLD AND NOT YARV_LTO)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld YARV_LLD_WORKS)
    if(YARV_LLD_WORKS)
        list(APPEND YARV_COMMON_LINK_FLAGS -fuse-ld=lld)
    endif()
endif()

function(yarv_apply_flags target)
    target_compile_options(${target} PRIVATE ${YARV_COMMON_FLAGS})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_options(${target} PUBLIC ${YARV_COMMON_LINK_FLAGS})
    if(YARV_LTO)
        set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
    endif()
endfunction()

# Sources per unity batch. A larger batch parses the headers its sources share once for more of
# them (most of an unoptimised or lightly optimised compile is parsing) but recompiles more sources
# after a one-file change and leaves fewer compiles to run side by side. Builds made once and thrown
# away (CI's other compilers and its sanitizer build) ask for larger batches.
set(YARV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
# The engine's and the game's libraries alone (empty: YARV_UNITY_BATCH_SIZE). CI's main build asks
# for 64: its libraries are built once, and the tests, whose sources share fewer headers, keep theirs.
set(YARV_LIBRARY_UNITY_BATCH_SIZE "" CACHE STRING "Sources per unity batch of the engine and game libraries")

# yarv_enable_unity(<target> [<batch size>]): the batch size, if given, overrides
# YARV_UNITY_BATCH_SIZE where it is larger.
function(yarv_enable_unity target)
    if(YARV_UNITY_BUILD)
        set(batch_size ${YARV_UNITY_BATCH_SIZE})
        if(ARGC GREATER 1 AND ARGV1 GREATER batch_size)
            set(batch_size ${ARGV1})
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    endif()
endfunction()

# A static library made of every .cpp below a folder (minus the excluded subfolders).
function(yarv_add_library target folder)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(exclude ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${folder}/${exclude}/")
    endforeach()
    add_library(${target} STATIC ${sources})
    yarv_apply_flags(${target})
    yarv_enable_unity(${target} ${YARV_LIBRARY_UNITY_BATCH_SIZE})
endfunction()
