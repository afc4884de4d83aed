# Run after a test executable is linked (cmake -P): lists its tests and
# writes the ctest file that declares them.
#
# Most tests take a few milliseconds, and starting a sanitized executable of
# 50 to 160 MB costs a third of a second: one process per test spent more on
# starting than on testing. So the quick tests of a suite run in one process;
# the slow and desktop tests (a generated world, a real game window) keep one
# process each, so that ctest can spread them over the cores.
#
# Variables: EXE, OUTPUT, WORKING_DIRECTORY, LABELS (a ;-list, passed
# with | between items), ENVIRONMENT and GL_ENVIRONMENT (|-lists), GL,
# DESKTOP, SLOW (regexes on "Suite.Test"; empty matches nothing).

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" labels "${LABELS}")
list(REMOVE_ITEM labels "")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "|" ";" gl_environment "${GL_ENVIRONMENT}")

execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing}\n${errors}")
endif()

# A group is the tests of one suite that share their properties; a slow or
# desktop test is a group of its own.
set(groups "")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  # "  Test/0  # GetParam() = 7": the comment is not part of the name.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^ +(.+)$")
    set(name "${suite}${CMAKE_MATCH_1}")
    set(kind "")
    set(alone FALSE)
    if(GL AND name MATCHES "${GL}")
      string(APPEND kind "gl")
    endif()
    if(DESKTOP AND name MATCHES "${DESKTOP}")
      string(APPEND kind "desktop")
      set(alone TRUE)
    endif()
    if(SLOW AND name MATCHES "${SLOW}")
      string(APPEND kind "slow")
      set(alone TRUE)
    endif()
    if(alone)
      set(group "${name}")
    else()
      set(group "${suite}*${kind}")
    endif()
    string(MAKE_C_IDENTIFIER "${group}" key)
    if(NOT DEFINED members_${key})
      list(APPEND groups "${group}")
      set(kind_${key} "${kind}")
      set(alone_${key} ${alone})
      set(suite_${key} "${suite}")
    endif()
    list(APPEND members_${key} "${name}")
    # How many tests the suite has: a group holding them all is "Suite.*".
    math(EXPR total_${suite_key} "${total_${suite_key}} + 1")
  else()
    set(suite "${line}")
    string(MAKE_C_IDENTIFIER "${suite}" suite_key)
    set(total_${suite_key} 0)
  endif()
endforeach()

set(script "")
foreach(group IN LISTS groups)
  string(MAKE_C_IDENTIFIER "${group}" key)
  set(members ${members_${key}})
  string(MAKE_C_IDENTIFIER "${suite_${key}}" s)
  list(LENGTH members n)
  if(alone_${key})
    set(test_name "${group}")
    set(filter "${group}")
  else()
    # The suite's name without its trailing dot; a suite split by its
    # properties (some tests draw with GL) names the part.
    string(REGEX REPLACE "[.]$" "" test_name "${suite_${key}}")
    if(n EQUAL total_${s})
      set(filter "${suite_${key}}*")
    else()
      list(JOIN members ":" filter)
      if(kind_${key})
        string(APPEND test_name " (${kind_${key}})")
      endif()
    endif()
  endif()
  set(properties "")
  # A skipped test of a group must not hide the group's failures.
  if(alone_${key})
    set(properties " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  set(env ${environment})
  if(kind_${key} MATCHES "gl")
    set(env ${gl_environment})
  endif()
  if(env)
    string(APPEND properties " ENVIRONMENT [==[${env}]==]")
  endif()
  # The desktop tests run one at a time: the longest of them first.
  if(kind_${key} MATCHES "desktopslow")
    string(APPEND properties " RESOURCE_LOCK desktop COST 2000")
  elseif(kind_${key} MATCHES "desktop")
    string(APPEND properties " RESOURCE_LOCK desktop COST 1000")
  elseif(kind_${key} MATCHES "slow")
    string(APPEND properties " COST 100")
  endif()
  string(APPEND script
    "add_test([==[${test_name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " LABELS [==[${labels}]==]${properties})\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")
