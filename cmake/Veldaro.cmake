# Helpers shared by every component of the build.

# veldaro_shared_library(<target> OUTPUT <name> SOURCES ... [LIBS ...] [INCLUDES ...])
# A shared library lib<name>.so in build/lib; only symbols marked for export are visible.
function(veldaro_shared_library target)
  cmake_parse_arguments(A "" "OUTPUT" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${target} SHARED ${A_SOURCES})
  if(A_OUTPUT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT})
  endif()
  target_include_directories(${target} PUBLIC ${A_INCLUDES})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  # The functions a start of kavrel runs come first in the library (cmake/StartupOrder.cmake).
  veldaro_startup_order(${target})
  # Every library must resolve its own symbols, except under clang's sanitizers, whose runtime
  # lives in the program that loads the library.
  if(NOT (VELDARO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# veldaro_engine_client(<target>): a program that loads the engine library by name and calls its
# objects through the engine's headers. The sanitizer's vptr check names the static type of every
# such call, and the engine library keeps its classes' type information hidden, so the sanitizer
# build links the engine's parts for that information (the objects called still come from the
# loaded library).
function(veldaro_engine_client target)
  if(VELDARO_SANITIZE)
    target_link_libraries(${target} PRIVATE engine_static_parts)
  endif()
endfunction()

# veldaro_program(<target> SOURCES ... [LIBS ...])  -> build/bin/<target>
function(veldaro_program target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# veldaro_test(<target> SOURCES ... [LIBS ...] [PROPERTIES ...])
# A GoogleTest executable in build/tests (so that ../lib holds the project's libraries),
# registered with CTest under the prefix "<target>.". Tests that touch Windows paths, the
# registry or logs give themselves a fresh LARKMOOR_ROOT (platform/test_support.h). The
# programs' main function (cmake/test_main.cpp) sets VELDARO_SOURCE_DIR and VELDARO_BUILD_DIR to
# this source tree and build, so that the tests find them also when run by hand.
function(veldaro_test target)
  if(NOT VELDARO_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;DEPENDS;PROPERTIES" ${ARGN})
  if(NOT TARGET veldaro_test_main)
    # The tests draw text with the DejaVu fonts alone (fonts-dejavu-core), whatever other fonts the
    # machine has: the places a test clicks and the pictures it compares follow the fonts' metrics.
    # The system's rules (conf.d: which family stands for "sans-serif" and the like) still apply.
    file(WRITE ${PROJECT_BINARY_DIR}/tests/fonts.conf
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
      "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
      "  <cachedir>${PROJECT_BINARY_DIR}/tests/fontconfig_cache</cachedir>\n</fontconfig>\n")
    add_library(veldaro_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
    target_link_libraries(veldaro_test_main PUBLIC GTest::gtest platform)
    target_compile_definitions(veldaro_test_main PRIVATE
      VELDARO_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELDARO_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} veldaro_test_main GTest::gtest Threads::Threads)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(A_DEPENDS)
    add_dependencies(${target} ${A_DEPENDS})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${VELDARO_TIMEOUT_SCALE}")
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${A_TIMEOUT} ${A_PROPERTIES})
endfunction()

# veldaro_fuzzer(<target> SOURCES ... [LIBS ...] [DEPENDS ...]): a libFuzzer target in build/fuzz,
# built only with VELDARO_FUZZ; DEPENDS names what it loads or reads at run time (libraries loaded
# by name, kavrel.dat).
function(veldaro_fuzzer target)
  if(NOT VELDARO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  if(A_DEPENDS)
    add_dependencies(${target} ${A_DEPENDS})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# veldaro_fuzz_seeds(<target> FOR <fuzzers...> SOURCES ... [LIBS ...]): a program, built only with
# VELDARO_FUZZ, that writes the seed files of one of the fuzzers named:
#   <target> FOLDER FUZZER SEED-WORKS
# run from the source tree, where SEED-WORKS is the folder of real works and sources that
# scripts/fuzz-works.sh makes. scripts/fuzz.sh runs it before each of those fuzzers starts and
# refuses to run a fuzzer without one. It fails (exit status not 0) rather than write no seeds.
function(veldaro_fuzz_seeds target)
  if(NOT VELDARO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "FOR;SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  # seed_files.h: the command line, reading and writing that every seed maker shares.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/fuzz)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-seeds)
  foreach(fuzzer ${A_FOR})
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-seeds/${fuzzer}.seeds "${target}\n")
  endforeach()
endfunction()

# veldaro_bench(<target> SOURCES ... [LIBS ...]): a Google Benchmark program in build/bench.
function(veldaro_bench target)
  if(NOT VELDARO_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/bench/include)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
