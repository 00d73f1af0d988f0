# Every header under Engine/ and Kt/ compiles on its own: the unity build and the precompiled
# header would hide a missing include. One generated source per header, parsed only
# (-fsyntax-only, no object), so that the check costs a parse per header and ninja runs the parses
# in parallel. Built by its own target, YarvHeaderCheck, which scripts/test runs.
#
# Most of such a parse is the standard library. A few sets of standard headers are precompiled once
# (the prefixes below), and each header is parsed after the largest prefix that brings in no file
# the header does not bring in itself: a missing include, of ours or of the standard library, still
# fails. ChooseHeaderPrefixes.py chooses every header's prefix in one pass over the headers' include
# lines, instead of a preprocessor pass over each header and all it includes. A prefix that fits no
# header any more only costs its precompiling. Loading a prefix is not free either (about 0.4
# processor seconds for one with <memory>, a third of parsing it): the fewer standard headers a
# header brings in, the cheaper its check, and the two smallest prefixes serve the many headers that
# bring in only the core language support headers.
#
# A header's check is one compiler process and nothing else: its choice is a response file of
# compiler options (the prefix to load, or none), and the list of files it brought in, which the
# compiler writes, is both the check's output and ninja's depfile. A shell and a second process per
# header cost as much again as parsing most headers.
set(YARV_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/HeaderCheck)
set(YARV_HEADER_CHECK_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/CheckHeaderAlone.sh)
set(YARV_HEADER_CHECK_CHOOSER ${CMAKE_SOURCE_DIR}/cmake/ChooseHeaderPrefixes.py)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE yarv_checked_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/Engine/*.h ${CMAKE_SOURCE_DIR}/Kt/*.h)
list(SORT yarv_checked_headers)

set(YARV_HEADER_CHECK_FLAGS -std=c++20 ${YARV_COMMON_FLAGS} -I${CMAKE_SOURCE_DIR})

# The standard headers of each prefix: the sets that most headers bring in whole (<memory> alone is
# most of the standard library's lines that the headers parse).
set(yarv_header_check_prefixes
    "concepts,cstdint,memory,type_traits"
    "concepts,cstdint,memory,type_traits,utility,vector"
    "concepts,cstdint,memory,type_traits,unordered_map,utility,vector"
    "algorithm,concepts,cstddef,cstdint,memory,string,type_traits,utility,vector"
    "vector"
    "string"
    "cstdint,string,vector"
    "concepts,cstdint,new,type_traits,utility"
    "concepts,cstdint,new,type_traits,utility,vector")
set(yarv_header_check_prefix_outputs)
set(index 0)
foreach(prefix ${yarv_header_check_prefixes})
    string(REPLACE "," ";" standard_headers "${prefix}")
    set(prefix_header ${YARV_HEADER_CHECK_DIR}/Prefix/prefix_${index}.h)
    add_custom_command(
        OUTPUT ${prefix_header}.gch ${prefix_header}.files
        COMMAND ${CMAKE_COMMAND} -E make_directory ${YARV_HEADER_CHECK_DIR}/Prefix
        COMMAND bash ${YARV_HEADER_CHECK_SCRIPT} prefix ${prefix_header} ${standard_headers} --
                ${CMAKE_CXX_COMPILER} ${YARV_HEADER_CHECK_FLAGS}
        DEPENDS ${YARV_HEADER_CHECK_SCRIPT}
        DEPFILE ${prefix_header}.d
        COMMENT "Header check prefix: ${prefix}"
        VERBATIM)
    list(APPEND yarv_header_check_prefix_outputs ${prefix_header}.gch ${prefix_header}.files)
    math(EXPR index "${index} + 1")
endforeach()

# The prefix of every header, chosen in one pass. Each choice file is rewritten only when its choice
# changes (ninja checks its time again after the pass), so that a header's check runs again only
# when its choice, its source or what it includes changed.
set(yarv_header_check_list ${YARV_HEADER_CHECK_DIR}/Headers.txt)
list(JOIN yarv_checked_headers "\n" yarv_header_check_lines)
file(CONFIGURE OUTPUT ${yarv_header_check_list} CONTENT "${yarv_header_check_lines}\n")
set(yarv_header_check_choices)
set(yarv_header_check_sources)
foreach(header ${yarv_checked_headers})
    list(APPEND yarv_header_check_choices ${YARV_HEADER_CHECK_DIR}/${header}.prefix)
    list(APPEND yarv_header_check_sources ${CMAKE_SOURCE_DIR}/${header})
endforeach()
set(yarv_header_check_chosen ${YARV_HEADER_CHECK_DIR}/Chosen.stamp)
add_custom_command(
    OUTPUT ${yarv_header_check_chosen}
    BYPRODUCTS ${yarv_header_check_choices}
    COMMAND ${Python3_EXECUTABLE} ${YARV_HEADER_CHECK_CHOOSER} ${CMAKE_SOURCE_DIR} ${yarv_header_check_list}
            ${YARV_HEADER_CHECK_DIR}/Prefix ${YARV_HEADER_CHECK_DIR} -- ${CMAKE_CXX_COMPILER} ${YARV_HEADER_CHECK_FLAGS}
    COMMAND ${CMAKE_COMMAND} -E touch ${yarv_header_check_chosen}
    DEPENDS ${YARV_HEADER_CHECK_CHOOSER} ${yarv_header_check_list} ${yarv_header_check_sources}
            ${yarv_header_check_prefix_outputs}
    COMMENT "Header check: choosing each header's prefix"
    VERBATIM)

# Ninja reads each check's depfile as the compiler wrote it (no rewriting pass, which would be a
# process of its own per header): the depfile names the check's output by its path in the build
# folder, as ninja knows it.
cmake_policy(SET CMP0116 OLD)
set(yarv_header_check_stamps)
foreach(header ${yarv_checked_headers})
    set(source ${YARV_HEADER_CHECK_DIR}/${header}.cpp)
    set(stamp ${YARV_HEADER_CHECK_DIR}/${header}.d)
    file(RELATIVE_PATH stamp_in_build ${CMAKE_BINARY_DIR} ${stamp})
    set(choice ${YARV_HEADER_CHECK_DIR}/${header}.prefix)
    # Rewritten only when its text changes, so that a second configure reruns nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_CXX_COMPILER} ${YARV_HEADER_CHECK_FLAGS} @${choice} -fsyntax-only -MD -MF ${stamp}
                -MT ${stamp_in_build} ${source}
        DEPENDS ${source} ${CMAKE_SOURCE_DIR}/${header} ${choice} ${yarv_header_check_prefix_outputs}
        DEPFILE ${stamp}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        COMMENT "Header alone: ${header}"
        VERBATIM)
    list(APPEND yarv_header_check_stamps ${stamp})
endforeach()
add_custom_target(YarvHeaderCheck DEPENDS ${yarv_header_check_chosen} ${yarv_header_check_stamps})
