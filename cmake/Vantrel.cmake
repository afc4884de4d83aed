# Shared build rules for every subsystem library, test and benchmark.

# The same seed must give the same world on every machine and thread: no
# contraction of multiply-add, no fast-math, no host-specific instructions.
set(VANTREL_WARNINGS -Wall -Wextra -Werror)
set(VANTREL_FP_FLAGS -ffp-contract=off)

function(vantrel_target_options target)
  target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS} ${VANTREL_FP_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vantrel_add_library(<name> [DEPS <targets>...])
# One static library per subsystem folder, from every .cpp in the folder and
# its subfolders.
function(vantrel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  vantrel_target_options(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# vantrel_add_tests(<subsystem> DEPS <targets>... [LABELS <labels>...])
# One test executable per tests/<subsystem> folder, from every .cpp in it.
function(vantrel_add_tests subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(exe test_${subsystem})
  add_executable(${exe} ${sources})
  vantrel_target_options(${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  # Labels are set after discovery, from the list of discovered tests: handed
  # to gtest_discover_tests as PROPERTIES, a list of labels is split apart on
  # its way into set_tests_properties and every label after the first is lost.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
  # GL suites run Mesa's software renderer, whose worker threads can still be
  # winding down when the process exits; the leak checker's stop-the-world
  # tracer then crashes now and again although every test passed. Keep the
  # renderer single-threaded there and leave leak checking to the other suites.
  set(environment "")
  if("gl" IN_LIST ARG_LABELS)
    set(environment " ENVIRONMENT \"LP_NUM_THREADS=0;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1\"")
  endif()
  file(WRITE ${labels_file}
    "if(${exe}_TESTS)\n"
    "  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${subsystem};${ARG_LABELS}\"${environment})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# vantrel_add_bench(<name> DEPS <targets>...)
function(vantrel_add_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  vantrel_target_options(bench_${name})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
