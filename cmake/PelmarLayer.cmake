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

# One test executable per tst_*.cpp file in the calling folder. The tests of one folder share
# one precompiled header: PCH CORE or WIDGETS with the test library's headers.
function(pelmar_add_tests)
    cmake_parse_arguments(ARG "" "PREFIX;PCH" "LINKS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    foreach(_file IN LISTS _tests)
        get_filename_component(_name "${_file}" NAME_WE)
        set(_target "${ARG_PREFIX}_${_name}")
        add_executable(${_target} "${_file}")
        target_include_directories(${_target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${_target} PRIVATE ${ARG_LINKS} pelmar_testsupport Qt6::Test
            pelmar_warnings)
        if(ARG_PCH)
            pelmar_precompile(${_target} GROUP "tests_${ARG_PREFIX}"
                HEADERS ${PELMAR_PCH_${ARG_PCH}} ${PELMAR_PCH_TEST})
        endif()
        add_test(NAME ${_target} COMMAND ${_target})
        set_tests_properties(${_target} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMAR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            TIMEOUT 300)
    endforeach()
endfunction()
