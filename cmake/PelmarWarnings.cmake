# Every target of the project takes its warnings from this one interface target, so a warning
# flag is added in one place. PELMAR_WERROR turns them into errors (the CI build sets it).
option(PELMAR_WERROR "Treat compiler warnings as errors" OFF)
add_library(pelmar_warnings INTERFACE)
target_compile_options(pelmar_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wpedantic
    $<$<BOOL:${PELMAR_WERROR}>:-Werror>)
