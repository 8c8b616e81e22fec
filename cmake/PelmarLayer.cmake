# Unity builds: the sources of a target are compiled in batches, each batch as one file, so the
# Qt, QCoro and standard headers are read once per batch instead of once per source. A file-local
# name (anonymous namespace, static function) must therefore be unique within its target.
option(PELMAR_UNITY "Compile each library and test program in batches of sources" ON)
set(PELMAR_UNITY_BATCH 8 CACHE STRING "Sources per batch of a library's unity build")

# pelmar_unity(<target> [BATCH <n>]): a unity build of `target` when PELMAR_UNITY is on; BATCH 0
# compiles all its sources as one file.
function(pelmar_unity target)
    cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
    if(NOT DEFINED ARG_BATCH)
        set(ARG_BATCH ${PELMAR_UNITY_BATCH})
    endif()
    if(PELMAR_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
        # GCC takes every source of a batch but the first for a header, and warns about each
        # coroutine frame there that holds a lambda or a type from an anonymous namespace. The
        # warning is about headers; a build with PELMAR_UNITY off still reports it for them.
        target_compile_options(${target} PRIVATE
            $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# Each layer is one static library built from every source in its folder; it links only the
# layers below it, so a header from a higher layer is not even on its include path.
# PCH CORE or WIDGETS picks the precompiled headers (cmake/PelmarPrecompiled.cmake).
function(pelmar_add_layer target)
    cmake_parse_arguments(ARG "" "PCH" "LINKS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    if(_sources)
        file(GLOB _all CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
        add_library(${target} STATIC ${_all})
        target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE pelmar_warnings)
        pelmar_unity(${target})
        if(ARG_PCH)
            string(TOLOWER "${ARG_PCH}" _group)
            pelmar_precompile(${target} GROUP "layer_${_group}" HEADERS ${PELMAR_PCH_${ARG_PCH}})
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# How long one test may take before ctest stops it: a wide margin over the slowest test on a slow,
# busy two-core machine. Code built with the sanitizers runs several times slower, so their build
# multiplies the limit.
set(PELMAR_TEST_TIMEOUT 300 CACHE STRING "Seconds one test may run (before the sanitizers' factor)")
set(PELMAR_SANITIZE_TIMEOUT_FACTOR 4 CACHE STRING "How much longer a test may run with sanitizers")

# pelmar_test_timeout(<test>...): each test's limit, PELMAR_TEST_TIMEOUT with the sanitizers'
# factor.
function(pelmar_test_timeout)
    set(_seconds ${PELMAR_TEST_TIMEOUT})
    if(PELMAR_SANITIZE)
        math(EXPR _seconds "${_seconds} * ${PELMAR_SANITIZE_TIMEOUT_FACTOR}")
    endif()
    set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${_seconds})
endfunction()

# The tests of the calling folder: one program, <PREFIX>_tests, holds every tst_*.cpp file, each
# with its test class; ctest runs each class alone as <PREFIX>_tst_<Name>, by
# `<PREFIX>_tests tst_<Name>` (tests/support/TestRegistry.h). The whole folder compiles as one
# file, so two tests that define the same name at file scope are a compile error, not a silent
# clash in one program. The folder's tests share one precompiled header: PCH CORE or WIDGETS with
# the test library's headers. Settings for a single test go on the folder's program.
function(pelmar_add_tests)
    cmake_parse_arguments(ARG "" "PREFIX;PCH" "LINKS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    # The folder's headers too, so a fixture's Q_OBJECT class is compiled by moc once.
    file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(_program "${ARG_PREFIX}_tests")
    add_executable(${_program} ${_tests} ${_headers}
        "${PROJECT_SOURCE_DIR}/tests/support/TestProgramMain.cpp")
    target_include_directories(${_program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${_program} PRIVATE ${ARG_LINKS} pelmar_testsupport Qt6::Test
        pelmar_warnings)
    target_compile_definitions(${_program} PRIVATE PELMAR_TEST_FOLDER="${ARG_PREFIX}")
    # Before any source's own includes, so Qt's QTEST_*MAIN macros register too.
    target_compile_options(${_program} PRIVATE
        -include "${PROJECT_SOURCE_DIR}/tests/support/TestRegistry.h")
    pelmar_unity(${_program} BATCH 0)
    if(ARG_PCH)
        pelmar_precompile(${_program} GROUP "tests_${ARG_PREFIX}"
            HEADERS ${PELMAR_PCH_${ARG_PCH}} ${PELMAR_PCH_TEST})
    endif()
    foreach(_file IN LISTS _tests)
        get_filename_component(_name "${_file}" NAME_WE)
        set(_test "${ARG_PREFIX}_${_name}")
        add_test(NAME ${_test} COMMAND ${_program} ${_name})
        set_tests_properties(${_test} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMAR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
        pelmar_test_timeout(${_test})
    endforeach()
endfunction()
