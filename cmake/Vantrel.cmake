# Shared build rules for every subsystem library, test and benchmark.

# The same seed must give the same world on every machine and thread: no
# contraction of multiply-add, no fast-math, no host-specific instructions.
set(VANTREL_WARNINGS -Wall -Wextra)
# Off by default, so that a player building with other flags or a newer
# compiler is not stopped by a new warning; the presets and CI turn it on.
option(VANTREL_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(VANTREL_WARNINGS_AS_ERRORS)
  list(APPEND VANTREL_WARNINGS -Werror)
endif()
set(VANTREL_FP_FLAGS -ffp-contract=off)

# Linking the test executables against their static libraries takes much of
# a build with GNU ld; lld does it in a fraction of the time.
option(VANTREL_USE_LLD "Link with lld when the compiler can use it" ON)
if(VANTREL_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VANTREL_HAVE_LLD)
  if(VANTREL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The standard headers the game's sources include most.
set(VANTREL_PRECOMPILED
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <deque> <exception> <filesystem> <functional> <limits> <map>
  <memory> <mutex> <numbers> <optional> <set> <span> <sstream> <stdexcept>
  <string> <string_view> <tuple> <unordered_map> <unordered_set> <utility>
  <vector>)

# Libraries compiled at -O1 in an otherwise unoptimised build (the debug
# preset): the world generation and texture loading that most slow tests run
# spend most of their time there in calls an optimiser inlines away. A list,
# ";"-separated; leave it empty in optimised builds, which it would slow.
set(VANTREL_OPTIMISED_LIBRARIES "" CACHE STRING "Libraries built at -O1 (for unoptimised builds)")
option(VANTREL_UNITY_LIBRARIES "Compile each library eight sources to a unit" ON)

function(vantrel_target_options target)
  target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS} ${VANTREL_FP_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vantrel_sources(<out>): every .cpp under the current folder, less the
# subfolders that build a target of their own (those with a CMakeLists.txt).
function(vantrel_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vantrel_add_subfolders(): add_subdirectory for each direct subfolder that
# has a CMakeLists.txt of its own.
macro(vantrel_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# vantrel_add_library(<name> [DEPS <targets>...])
# One static library per subsystem folder, from every .cpp in the folder and
# its subfolders; a subfolder with its own CMakeLists.txt is a library of its
# own (a layer of its own in the include rules) and is left out.
function(vantrel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  vantrel_sources(sources)
  add_library(${name} STATIC ${sources})
  vantrel_target_options(${name})
  # Parsing the standard library's headers was most of a source's compile;
  # a library parses them once. Only standard headers: a change to the game's
  # own headers rebuilds what includes them and nothing more. Clang only (the
  # sanitizer presets): through a precompiled header GCC 12 reports false
  # out-of-bounds warnings inside its own string code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${name} PRIVATE ${VANTREL_PRECOMPILED})
    # Without its build time in it, the same precompiled header is the same
    # file at every build, and ccache can reuse what was compiled with it.
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(name IN_LIST VANTREL_OPTIMISED_LIBRARIES)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  # Eight sources to a unit parse the game's own headers once instead of
  # eight times: about half the compile time of a library.
  if(VANTREL_UNITY_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC takes the included sources of a unit for headers, and a header's
    # type may not hold one from a source's anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# vantrel_add_tests(<subsystem> DEPS <targets>... [LABELS <labels>...]
#                   [DESKTOP <regex>] [GL <regex>] [SLOW <regex>])
# One test executable per tests/<subsystem> folder, from every .cpp in it and
# its subfolders (less those with a CMakeLists.txt of their own). Tests whose
# names ("Suite.Test") match the DESKTOP regex drive a real game window by
# input events: they hold the resource "desktop", so no two of them share the
# one display's focus and pointer at a time. In a suite not labelled "gl",
# tests whose names match the GL regex draw with GL all the same and run as a
# GL suite does.
#
# A fresh build has no record of how long each test took, and ctest would
# start tests in the order they were declared: the desktop tests, which run
# one after the other, and the long SLOW ones (a generated world each) would
# end the run with the other cores idle. Their costs start them first.
function(vantrel_add_tests subsystem)
  cmake_parse_arguments(ARG "" "DESKTOP;GL;SLOW" "DEPS;LABELS" ${ARGN})
  vantrel_sources(sources)
  set(exe test_${subsystem})
  add_executable(${exe} ${sources})
  # Test sources instantiate the same templates and inline functions over and
  # over; compiled eight to a unit they cost about half as much.
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  vantrel_target_options(${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GL suites run Mesa's software renderer, whose worker threads can still be
  # winding down when the process exits; the leak checker's stop-the-world
  # tracer then crashes now and again although every test passed. Keep the
  # renderer single-threaded there and leave leak checking to the other suites.
  set(gl_environment "LP_NUM_THREADS=0|ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  set(environment "")
  if("gl" IN_LIST ARG_LABELS)
    set(environment "${gl_environment}")
  endif()
  list(JOIN ARG_LABELS "|" labels)
  # The tests are listed once the executable is linked; see
  # VantrelTestGroups.cmake for how they become ctest's tests.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_tests.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D EXE=$<TARGET_FILE:${exe}>
      -D OUTPUT=${tests_file}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -D "LABELS=${subsystem}|${labels}"
      -D "ENVIRONMENT=${environment}"
      -D "GL_ENVIRONMENT=${gl_environment}"
      -D "GL=${ARG_GL}"
      -D "DESKTOP=${ARG_DESKTOP}"
      -D "SLOW=${ARG_SLOW}"
      -P ${PROJECT_SOURCE_DIR}/cmake/VantrelTestGroups.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vantrel_add_bench(<name> DEPS <targets>...), called from bench/**/<name>.cmake
# beside its bench/**/<name>.cpp.
function(vantrel_add_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  vantrel_target_options(bench_${name})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
