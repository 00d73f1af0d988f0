# Every header under Engine/ and Kt/ compiles on its own: the unity build and the precompiled
# header would hide a missing include. One generated source per header, parsed only
# (-fsyntax-only, no precompiled header), so that the check costs a parse per header and ninja runs
# the parses in parallel. Built by its own target, YarvHeaderCheck, which scripts/test runs.

set(YARV_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/HeaderCheck)
file(GLOB_RECURSE yarv_checked_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/Engine/*.h ${CMAKE_SOURCE_DIR}/Kt/*.h)
list(SORT yarv_checked_headers)

set(yarv_header_check_flags -std=c++20 ${YARV_COMMON_FLAGS} -I${CMAKE_SOURCE_DIR})
set(yarv_header_check_stamps)
foreach(header ${yarv_checked_headers})
    set(source ${YARV_HEADER_CHECK_DIR}/${header}.cpp)
    set(stamp ${YARV_HEADER_CHECK_DIR}/${header}.stamp)
    # Rewritten only when its text changes, so that a second configure reruns nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_CXX_COMPILER} ${yarv_header_check_flags} -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp}
                ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source} ${CMAKE_SOURCE_DIR}/${header}
        DEPFILE ${stamp}.d
        COMMENT "Header alone: ${header}"
        VERBATIM)
    list(APPEND yarv_header_check_stamps ${stamp})
endforeach()
add_custom_target(YarvHeaderCheck DEPENDS ${yarv_header_check_stamps})
