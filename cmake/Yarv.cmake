# Shared build settings of every target.

# Determinism: plain SSE2 arithmetic, no contraction into fused multiply-adds, no fast math.
set(YARV_COMMON_FLAGS
    -ffp-contract=off
    -fno-fast-math
    -fno-strict-aliasing
    -Wall
    -Wextra
    -Wno-unused-parameter
    -Wno-missing-field-initializers
    -Werror=conditionally-supported
    -Werror=format-security
    # Source paths in reports are relative to the tree, whatever folder it was built in.
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
)

if(YARV_SANITIZE)
    list(APPEND YARV_COMMON_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    set(YARV_SANITIZE_LINK -fsanitize=address,undefined)
endif()

function(yarv_apply_flags target)
    target_compile_options(${target} PRIVATE ${YARV_COMMON_FLAGS})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    if(YARV_SANITIZE)
        target_link_options(${target} PUBLIC ${YARV_SANITIZE_LINK})
    endif()
endfunction()

function(yarv_enable_unity target)
    if(YARV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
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
    yarv_enable_unity(${target})
endfunction()
