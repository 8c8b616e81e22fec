# The service the console talks to, fixed at build time.
# Default: the project's sample service on loopback (scripts/run starts it).
set(PELMAR_SERVICE_ORIGIN "http://127.0.0.1:8787" CACHE STRING
    "Origin of the licence service (scheme://host[:port]); https only, except loopback hosts")

string(REGEX REPLACE "/+$" "" _origin "${PELMAR_SERVICE_ORIGIN}")
if(NOT _origin MATCHES "^(https?)://([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:([0-9]+))?$")
    message(FATAL_ERROR "PELMAR_SERVICE_ORIGIN must be scheme://host[:port] with nothing after it, "
                        "got '${PELMAR_SERVICE_ORIGIN}'")
endif()
set(_scheme "${CMAKE_MATCH_1}")
string(TOLOWER "${CMAKE_MATCH_2}" _host)
set(_port "${CMAKE_MATCH_4}")
if(_port AND (_port LESS 1 OR _port GREATER 65535))
    message(FATAL_ERROR "PELMAR_SERVICE_ORIGIN has an invalid port: ${_port}")
endif()
if(_scheme STREQUAL "http" AND NOT _host MATCHES "^(127\\.0\\.0\\.1|localhost|\\[::1\\])$")
    message(FATAL_ERROR "PELMAR_SERVICE_ORIGIN must use https:// (plain http:// is only allowed "
                        "for loopback hosts 127.0.0.1, ::1 and localhost), got '${PELMAR_SERVICE_ORIGIN}'")
endif()
set(PELMAR_ORIGIN "${_origin}")
if(_scheme STREQUAL "http" AND _port)
    set(PELMAR_ORIGIN_IS_SAMPLE ON)
else()
    set(PELMAR_ORIGIN_IS_SAMPLE OFF)
endif()
set(PELMAR_ORIGIN_PORT "${_port}")
# scripts/run reads this to decide whether to start the sample service.
file(WRITE "${CMAKE_BINARY_DIR}/service-origin.txt" "${PELMAR_ORIGIN}\n")
