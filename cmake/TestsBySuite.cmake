# Registers the test executable's tests with CTest one suite to a process (YARV_TESTS_BY_SUITE), run
# by CTest just before the tests, as gtest_discover_tests does: the suites' short tests share one
# start of the executable, while every test the lone list names keeps a process and a CTest test of
# its own under its full name ("Suite.Test"), so that the long games still spread over the cores.
#
# A start of the executable costs far more than most of its tests; on a two-core machine the 2,000
# starts of one test each took minutes of the tests' time. Within a suite the tests run in the order
# the executable lists them, each with its own fixture, as a developer's run of the whole executable
# runs them.
#
# yarv_add_tests_by_suite(EXECUTABLE <path> LONE_LIST <file> OUTPUT <file> WORKING_DIRECTORY <dir>
#                         ENVIRONMENT <NAME=VALUE>)
# The lone list holds a test name at the start of each line (Tests/TestCosts.txt: the costliest
# tests); names that are not the executable's tests are passed over.
function(yarv_add_tests_by_suite)
    cmake_parse_arguments(ARG "" "EXECUTABLE;LONE_LIST;OUTPUT;WORKING_DIRECTORY;ENVIRONMENT" "" ${ARGN})
    execute_process(
        COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
        WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
        TIMEOUT 60
        OUTPUT_VARIABLE listing
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARG_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
    endif()

    set(lone)
    if(EXISTS "${ARG_LONE_LIST}")
        file(STRINGS "${ARG_LONE_LIST}" lone_lines)
        foreach(line IN LISTS lone_lines)
            if(line MATCHES "^([A-Za-z0-9_/]+\\.[A-Za-z0-9_/]+)( |$)")
                list(APPEND lone "${CMAKE_MATCH_1}")
            endif()
        endforeach()
    endif()

    # "Suite." (with "  # TypeParam = ..." for typed suites) opens a suite; "  Test" (with
    # "  # GetParam() = ..." for a parameter) names a test in it.
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites)
    set(suite "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(tests_${suite})
        elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
            list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
        endif()
    endforeach()

    set(script "")
    set(count 0)
    foreach(suite IN LISTS suites)
        set(shared)
        set(excluded)
        foreach(test IN LISTS tests_${suite})
            list(FIND lone "${suite}.${test}" lone_index)
            if(lone_index GREATER -1)
                string(APPEND script "add_test([==[${suite}.${test}]==] [==[${ARG_EXECUTABLE}]==] "
                       "[==[--gtest_filter=${suite}.${test}]==])\n"
                       "set_tests_properties([==[${suite}.${test}]==] PROPERTIES WORKING_DIRECTORY "
                       "[==[${ARG_WORKING_DIRECTORY}]==] ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
                list(APPEND excluded "${suite}.${test}")
                math(EXPR count "${count} + 1")
            else()
                list(APPEND shared "${test}")
            endif()
        endforeach()
        if(shared)
            set(filter "${suite}.*")
            if(excluded)
                list(JOIN excluded ":" negative)
                string(APPEND filter "-${negative}")
            endif()
            string(APPEND script "add_test([==[${suite}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
                   "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY "
                   "[==[${ARG_WORKING_DIRECTORY}]==] ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count EQUAL 0)
        message(FATAL_ERROR "${ARG_EXECUTABLE} lists no tests")
    endif()
    file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
