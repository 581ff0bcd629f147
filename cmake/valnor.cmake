# Helpers that give every library, test program and benchmark of Talvero the same shape.

set(VALNOR_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/source)

function(valnor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VALNOR_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The files matching the pattern in the calling folder and, with SUBFOLDERS, in the folders
# below it too.
function(valnor_glob out pattern subfolders)
  if(subfolders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  else()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# valnor_library(name [SUBFOLDERS] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Makes target valnor_<name> (alias valnor::<name>) from every .cpp file in the calling folder,
# and in its subfolders with SUBFOLDERS: one library whose rooms are folders.
function(valnor_library name)
  cmake_parse_arguments(ARG "SUBFOLDERS" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  valnor_glob(sources "*.cpp" "${ARG_SUBFOLDERS}")
  add_library(valnor_${name} STATIC ${sources})
  add_library(valnor::${name} ALIAS valnor_${name})
  target_include_directories(valnor_${name} PUBLIC ${VALNOR_SOURCE_ROOT})
  target_link_libraries(valnor_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  valnor_warnings(valnor_${name})
endfunction()

# valnor_test(name [SUBFOLDERS | SOURCES ...] [LOCALE locale] [LONG regex] LABELS ... DEPS ...)
# Makes the test program <name>_tests from every *_test.cpp in the calling folder (and its
# subfolders with SUBFOLDERS), or from the SOURCES named, and registers its suites with CTest,
# each as one test whose cases share a process: a program of the sanitizer build takes longer
# to start than most cases take to run. Tests run with a pinned time zone and locale, C unless
# LOCALE names another. The cases whose names match LONG take minutes where others take
# seconds: each is a test of its own, which CTest starts first, so that they do not run on
# alone after the rest have finished.
function(valnor_test name)
  cmake_parse_arguments(ARG "SUBFOLDERS" "LOCALE;LONG" "SOURCES;LABELS;DEPS" ${ARGN})
  if(NOT ARG_LOCALE)
    set(ARG_LOCALE C)
  endif()
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    valnor_glob(sources "*_test.cpp" "${ARG_SUBFOLDERS}")
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} valnor_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  valnor_warnings(${name}_tests)
  target_compile_definitions(${name}_tests PRIVATE
    VALNOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # The program lists its cases once it is built; CTest reads the tests from that list.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_list.cmake)
  add_custom_command(TARGET ${name}_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}_tests> -D OUTPUT=${tests_file}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D LOCALE=${ARG_LOCALE}
            "-D LABELS=${ARG_LABELS}" "-D LONG=${ARG_LONG}"
            -P ${PROJECT_SOURCE_DIR}/cmake/valnor_register_tests.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${tests_file}]==])\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${name}_tests_NOT_BUILT ${name}_tests_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# valnor_benchmark(name DEPS ...): one benchmark program, built but never run by CTest.
function(valnor_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name}_bench ${CMAKE_CURRENT_SOURCE_DIR}/${name}_bench.cpp)
  target_link_libraries(${name}_bench PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  valnor_warnings(${name}_bench)
endfunction()

function(valnor_copy_resources)
  if(EXISTS ${PROJECT_SOURCE_DIR}/Resources)
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/*)
    add_custom_target(valnor_resources ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Resources
              ${CMAKE_BINARY_DIR}/bin/Resources
      DEPENDS ${resource_files}
      COMMENT "Kopierer Resources")
  endif()
endfunction()
