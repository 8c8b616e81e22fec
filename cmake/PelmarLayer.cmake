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

# Each layer is one static library built from every source in its folder and in the subfolders
# SUBDIRS names (each on the include path, so a header is included by its name alone); it links
# only the layers below it, so a header from a higher layer is not even on its include path.
# PCH CORE or WIDGETS picks the precompiled headers (cmake/PelmarPrecompiled.cmake).
function(pelmar_add_layer target)
    cmake_parse_arguments(ARG "" "PCH" "LINKS;SUBDIRS" ${ARGN})
    set(_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
    foreach(_subdir IN LISTS ARG_SUBDIRS)
        list(APPEND _dirs "${CMAKE_CURRENT_SOURCE_DIR}/${_subdir}")
    endforeach()
    set(_all)
    foreach(_dir IN LISTS _dirs)
        file(GLOB _found CONFIGURE_DEPENDS "${_dir}/*.cpp" "${_dir}/*.h")
        list(APPEND _all ${_found})
    endforeach()
    set(_sources ${_all})
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    if(_sources)
        add_library(${target} STATIC ${_all})
        target_include_directories(${target} PUBLIC ${_dirs})
        target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE pelmar_warnings)
        pelmar_unity(${target})
        if(ARG_PCH)
            string(TOLOWER "${ARG_PCH}" _group)
            pelmar_precompile(${target} GROUP "layer_${_group}" HEADERS ${PELMAR_PCH_${ARG_PCH}})
        endif()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${_dirs})
        target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# How long one test may take before ctest stops it: a wide margin over the slowest test on a slow,
# busy two-core machine. Code built with the sanitizers runs several times slower, so their build
# multiplies the limit.
set(PELMAR_TEST_TIMEOUT 300 CACHE STRING "Seconds one test may run (before the sanitizers' factor)")
set(PELMAR_SANITIZE_TIMEOUT_FACTOR 4 CACHE STRING "How much longer a test may run with sanitizers")

# pelmar_test_timeout(<test>...): each test's limit, PELMAR_TEST_TIMEOUT with the sanitizers'
# factor. Qt Test stops a program whose test function runs longer than its own watchdog (5 minutes
# unless QTEST_FUNCTION_TIMEOUT says otherwise); that watchdog gets the same limit, or it would
# stop a slow sanitizer run long before ctest would. Call it after the test's ENVIRONMENT is set.
function(pelmar_test_timeout)
    set(_seconds ${PELMAR_TEST_TIMEOUT})
    if(PELMAR_SANITIZE)
        math(EXPR _seconds "${_seconds} * ${PELMAR_SANITIZE_TIMEOUT_FACTOR}")
    endif()
    math(EXPR _milliseconds "${_seconds} * 1000")
    set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${_seconds})
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${_milliseconds}")
endfunction()

# What Qt Test prints at the end of a class that passed and failed nothing, and skipped.
set(PELMAR_WHOLE_CLASS_SKIP "Totals: 0 passed, 0 failed, [1-9][0-9]* skipped")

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
    if(PELMAR_TEST_PROGRAM_PER_FILE)
        # At the end of the folder, once its CMakeLists has added its settings to the program.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL pelmar_test_programs_per_file \
            [[${_program}]] [[${ARG_PREFIX}]])")
    endif()
    foreach(_file IN LISTS _tests)
        get_filename_component(_name "${_file}" NAME_WE)
        set(_test "${ARG_PREFIX}_${_name}")
        add_test(NAME ${_test} COMMAND ${_program} ${_name})
        # A class that skipped everything it tests (its initTestCase() skipped, say) shows as skipped,
        # not as passed.
        set_tests_properties(${_test} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMAR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            SKIP_REGULAR_EXPRESSION "${PELMAR_WHOLE_CLASS_SKIP}")
        pelmar_test_timeout(${_test})
    endforeach()
endfunction()

# The folder programs bend Qt's QTEST_*MAIN macros into registrations. To show that nothing
# depends on that (nor on the neighbours a file shares its unity batch with), the CI also builds
# every test file as a program of its own, <PREFIX>_tst_<Name>, with Qt's own macros and the
# folder program's settings. They are built, never run: unoptimised and without debug
# information, which makes them cheap.
option(PELMAR_TEST_PROGRAM_PER_FILE "Also build each test file as a program of its own" OFF)

function(pelmar_test_programs_per_file program prefix)
    get_target_property(_sources ${program} SOURCES)
    get_target_property(_definitions ${program} COMPILE_DEFINITIONS)
    get_target_property(_includes ${program} INCLUDE_DIRECTORIES)
    get_target_property(_links ${program} LINK_LIBRARIES)
    list(FILTER _definitions EXCLUDE REGEX "^PELMAR_TEST_FOLDER=")
    set(_tests ${_sources})
    list(FILTER _tests INCLUDE REGEX "/tst_[^/]*\\.cpp$")
    set(_headers ${_sources})
    list(FILTER _headers INCLUDE REGEX "\\.h$")
    foreach(_file IN LISTS _tests)
        get_filename_component(_name "${_file}" NAME_WE)
        set(_own "${prefix}_${_name}")
        add_executable(${_own} ${_file} ${_headers})
        target_include_directories(${_own} PRIVATE ${_includes})
        target_compile_definitions(${_own} PRIVATE ${_definitions} PELMAR_TEST_OWN_PROGRAM)
        target_link_libraries(${_own} PRIVATE ${_links})
        target_compile_options(${_own} PRIVATE -O0 -g0)
    endforeach()
endfunction()
