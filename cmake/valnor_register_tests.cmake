# Writes the CTest file that registers the cases of one test program, from what
# --gtest_list_tests lists: one test for each suite, whose cases run in one process, and one for
# each case that LONG matches, which takes minutes and starts first. Each runs in the time zone
# Europe/Copenhagen and in the locale LOCALE, and carries the LABELS given.
#
# cmake -D PROGRAM=... -D OUTPUT=... -D WORKING_DIRECTORY=... -D LOCALE=... -D LABELS=...
#       [-D LONG=regex] -P valnor_register_tests.cmake

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests endte med ${result}:\n${listing}${errors}")
endif()

# What GoogleTest writes after a name (the value of a parameter) is no part of it.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(environment "TZ=Europe/Copenhagen;LANG=${LOCALE};LC_ALL=${LOCALE}")
set(registered "")

function(register test filter)
  string(APPEND registered
    "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]\n"
    "  ENVIRONMENT [==[${environment}]==] LABELS [==[${LABELS}]==] ${ARGN})\n")
  set(registered "${registered}" PARENT_SCOPE)
endfunction()

# A suite whose cases are all long is no test of its own; one with some long cases leaves
# them out.
function(register_suite suite short_cases long_cases)
  if(NOT short_cases)
    return()
  endif()
  set(filter "${suite}.*")
  if(long_cases)
    list(JOIN long_cases ":" left_out)
    string(APPEND filter "-${left_out}")
  endif()
  register("${suite}" "${filter}")
  set(registered "${registered}" PARENT_SCOPE)
endfunction()

set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    if(suite)
      register_suite("${suite}" "${short_cases}" "${long_cases}")
    endif()
    set(suite "${CMAKE_MATCH_1}")
    set(short_cases "")
    set(long_cases "")
  elseif(suite AND line MATCHES "^  (.+)$")
    set(case "${suite}.${CMAKE_MATCH_1}")
    if(LONG AND case MATCHES "${LONG}")
      list(APPEND long_cases "${case}")
      # A clean build has no times of earlier runs, from which CTest would otherwise order them.
      register("${case}" "${case}" COST 1000)
    else()
      list(APPEND short_cases "${case}")
    endif()
  endif()
endforeach()
if(suite)
  register_suite("${suite}" "${short_cases}" "${long_cases}")
endif()

file(WRITE "${OUTPUT}" "${registered}")
