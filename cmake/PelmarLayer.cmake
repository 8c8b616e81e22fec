# Each layer is one static library built from every source in its folder; it links only the
# layers below it, so a header from a higher layer is not even on its include path.
function(pelmar_add_layer target)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    if(_sources)
        file(GLOB _all CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
        add_library(${target} STATIC ${_all})
        target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE pelmar_warnings)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# One test executable per tst_*.cpp file in the calling folder.
function(pelmar_add_tests)
    cmake_parse_arguments(ARG "" "PREFIX" "LINKS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    foreach(_file IN LISTS _tests)
        get_filename_component(_name "${_file}" NAME_WE)
        set(_target "${ARG_PREFIX}_${_name}")
        add_executable(${_target} "${_file}")
        target_include_directories(${_target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${_target} PRIVATE ${ARG_LINKS} pelmar_testsupport Qt6::Test
            pelmar_warnings)
        add_test(NAME ${_target} COMMAND ${_target})
        set_tests_properties(${_target} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMAR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            TIMEOUT 300)
    endforeach()
endfunction()
