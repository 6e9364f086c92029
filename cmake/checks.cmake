# The checked builds.
#   LUM_CHECKS    LUM_ASSERT and the buffer's invariant check after every edit. On by
#                 itself in Debug builds and whenever a sanitizer or the fuzz build is on.
#   LUM_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer for every target; any
#                 report ends the program.
#   LUM_FUZZ      the libFuzzer targets of fuzz/ (clang only), with both sanitizers.
# Both sanitized builds also turn every compiler warning in the project's own code into an
# error; Qt, GoogleTest and the system come in as system headers, which do not warn.
option(LUM_CHECKS "Check assertions and invariants at run time" OFF)
option(LUM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUM_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(LUM_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUM_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR LUM_SANITIZE OR LUM_FUZZ)
    set(LUM_CHECKS ON)
endif()
if(LUM_CHECKS)
    add_compile_definitions(LUM_CHECKS=1)
endif()

if(LUM_SANITIZE OR LUM_FUZZ)
    set(lum_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${lum_sanitizers} -Werror)
    add_link_options(${lum_sanitizers})
endif()
if(LUM_FUZZ)
    # The library code is instrumented for coverage; only the targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
