# Checks what ctest runs each test with:
#   cmake -D CTEST=<ctest> -D BUILD_DIR=<build dir> -P check-test-settings.cmake
# - Qt Test stops a program whose test function outlasts QTEST_FUNCTION_TIMEOUT: each test's must
#   equal its ctest limit, or a slow sanitizer run is stopped before its time;
# - a test class that skipped everything it tests shows as skipped, one that ran anything (or
#   failed) does not.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" --show-only=json-v1
    OUTPUT_VARIABLE _listing RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "ctest cannot list the tests of ${BUILD_DIR}")
endif()

# What Qt Test prints as a class ends, and whether that means the class skipped everything.
set(_skipped_all
    "Totals: 0 passed, 0 failed, 1 skipped, 0 blacklisted, 3ms"
    "Totals: 0 passed, 0 failed, 12 skipped, 0 blacklisted, 40ms")
set(_ran_something
    "Totals: 1 passed, 0 failed, 1 skipped, 0 blacklisted, 3ms"
    "Totals: 10 passed, 0 failed, 2 skipped, 0 blacklisted, 3ms"
    "Totals: 0 passed, 1 failed, 1 skipped, 0 blacklisted, 3ms"
    "Totals: 0 passed, 10 failed, 3 skipped, 0 blacklisted, 3ms"
    "Totals: 4 passed, 0 failed, 0 skipped, 0 blacklisted, 3ms")

set(_problems "")
string(JSON _count LENGTH "${_listing}" tests)
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
    string(JSON _name GET "${_listing}" tests ${_i} name)
    string(JSON _arguments LENGTH "${_listing}" tests ${_i} command)
    math(EXPR _final "${_arguments} - 1")
    string(JSON _argument GET "${_listing}" tests ${_i} command ${_final})
    set(_timeout "")
    set(_environment "")
    set(_skip "")
    string(JSON _properties LENGTH "${_listing}" tests ${_i} properties)
    math(EXPR _lastProperty "${_properties} - 1")
    foreach(_p RANGE ${_lastProperty})
        string(JSON _property GET "${_listing}" tests ${_i} properties ${_p} name)
        if(_property STREQUAL "TIMEOUT")
            string(JSON _timeout GET "${_listing}" tests ${_i} properties ${_p} value)
        elseif(_property MATCHES "^(ENVIRONMENT|SKIP_REGULAR_EXPRESSION)$")
            string(JSON _values LENGTH "${_listing}" tests ${_i} properties ${_p} value)
            math(EXPR _lastValue "${_values} - 1")
            foreach(_v RANGE ${_lastValue})
                string(JSON _value GET "${_listing}" tests ${_i} properties ${_p} value ${_v})
                if(_property STREQUAL "ENVIRONMENT")
                    list(APPEND _environment "${_value}")
                else()
                    set(_skip "${_value}")
                endif()
            endforeach()
        endif()
    endforeach()

    if(_timeout STREQUAL "")
        list(APPEND _problems "${_name}: no time limit")
    else()
        string(REGEX REPLACE "\\.0*$" "" _seconds "${_timeout}")
        math(EXPR _milliseconds "${_seconds} * 1000")
        if(NOT "QTEST_FUNCTION_TIMEOUT=${_milliseconds}" IN_LIST _environment)
            list(APPEND _problems
                "${_name}: limit ${_seconds} s, but not QTEST_FUNCTION_TIMEOUT=${_milliseconds}")
        endif()
    endif()

    # A test class: its program runs the class named by the last argument.
    if(_argument MATCHES "^tst_")
        if(_skip STREQUAL "")
            list(APPEND _problems "${_name}: a class that skips everything would pass")
        endif()
        foreach(_totals IN LISTS _skipped_all)
            if(_skip AND NOT _totals MATCHES "${_skip}")
                list(APPEND _problems "${_name}: \"${_totals}\" would pass")
            endif()
        endforeach()
        foreach(_totals IN LISTS _ran_something)
            if(_skip AND _totals MATCHES "${_skip}")
                list(APPEND _problems "${_name}: \"${_totals}\" would count as skipped")
            endif()
        endforeach()
    endif()
endforeach()

if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "Test settings:\n  ${_text}")
endif()
message(STATUS "${_count} tests: each function's limit is its test's, a class that skips everything shows as skipped")
