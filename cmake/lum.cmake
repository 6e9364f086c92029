# Helpers shared by the folders' CMakeLists.

find_package(GTest REQUIRED)
include(GoogleTest)

# lum_core_test(NAME source...): a GoogleTest program against the core library.
function(lum_core_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE lum_core lum_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# lum_benchmark(NAME source...): a Google Benchmark program, run by `make bench`.
function(lum_benchmark name)
    if(NOT TARGET benchmark::benchmark)
        return()
    endif()
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE lum_core benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY LUM_BENCHMARKS ${name})
endfunction()
