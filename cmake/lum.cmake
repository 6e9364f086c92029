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

# lum_gui_benchmark(NAME source...): a benchmark of the GUI layer. Its main starts a
# QApplication on the offscreen platform (bench/view_bench_support.h).
function(lum_gui_benchmark name)
    lum_benchmark(${name} ${ARGN})
    if(TARGET ${name})
        target_link_libraries(${name} PRIVATE lum_gui)
    endif()
endfunction()

# lum_gui_test(NAME source...): a GoogleTest program against the GUI layer. It runs with a
# QApplication on the offscreen platform and a profile of its own.
function(lum_gui_test name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE lum_gui lum_test_support lum_gui_test_main GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_EXTRA_ARGS "" )
endfunction()
