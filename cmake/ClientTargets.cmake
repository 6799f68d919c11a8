# Shared build rules: every target of the client gets the same warning and
# floating-point flags, so no layer can compute differently from another.

find_package(Threads REQUIRED)

add_library(client_options INTERFACE)
target_compile_options(client_options INTERFACE
  -Wall -Wextra
  # Fused multiply-add would give other bits than a client built without it.
  -ffp-contract=off
  -fno-fast-math
  $<$<BOOL:${CLIENT_WERROR}>:-Werror>)
# gcc 12 at -O3 misfires its object-size warnings inside its own string and
# algorithm headers (overlapping or oversized copies that cannot happen),
# takes a local filled through a reference for a dangling pointer and the
# members of brace-built tables for uninitialised: in a Release build of that
# compiler they stay warnings, not errors. The -O2 presets build clean with
# them as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(gcc12_misfires restrict stringop-overread stringop-overflow array-bounds dangling-pointer
    maybe-uninitialized)
  list(TRANSFORM gcc12_misfires PREPEND "-Wno-error=")
  target_compile_options(client_options INTERFACE "$<$<CONFIG:Release>:${gcc12_misfires}>")
endif()
target_include_directories(client_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(client_options INTERFACE
  CLIENT_VERSION="${PROJECT_VERSION}"
  CLIENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The project assert and its costly validation (lockstep/Config.h).
target_compile_definitions(client_options INTERFACE
  CLIENT_ASSERTS=$<BOOL:${CLIENT_ASSERTS}>
  CLIENT_VALIDATION=$<BOOL:${CLIENT_VALIDATE}>)
if(CLIENT_SANITIZE)
  target_compile_options(client_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(client_options INTERFACE -fsanitize=address,undefined)
endif()

# client_layer(<name> [FOLDERS <subfolders>...] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Declares the static library client_<name> (alias Client::<name>) from every
# .cpp below the calling folder. With FOLDERS, only the files directly in the
# calling folder and in each named subfolder are taken, so that a folder the
# list does not name (a device backend with its own target) stays out of the
# layer. Includes are rooted at src/.
#
# A layer's testing/ folder holds its test doubles (fakes, recorders, stepped
# runtimes). It never goes into client_<name>: it is the test-only library
# client_<name>_testing (alias Client::<name>_testing), which the tests and
# benchmarks link (client_test_doubles) and the client executable does not.
function(client_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_FOLDERS)
    set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(folder IN LISTS ARG_FOLDERS)
      if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        message(FATAL_ERROR "client_layer(${name}): no folder '${folder}' in ${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endforeach()
    list(TRANSFORM dirs APPEND /*.cpp OUTPUT_VARIABLE source_globs)
    list(TRANSFORM dirs APPEND /*.h OUTPUT_VARIABLE header_globs)
    file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
    file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(doubles_dir ${CMAKE_CURRENT_SOURCE_DIR}/testing)
  list(FILTER sources EXCLUDE REGEX "^${doubles_dir}/")
  list(FILTER headers EXCLUDE REGEX "^${doubles_dir}/")
  if(sources)
    add_library(client_${name} STATIC ${sources} ${headers})
    target_link_libraries(client_${name} PUBLIC client_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(client_${name} INTERFACE ${headers})
    target_link_libraries(client_${name} INTERFACE client_options ${ARG_DEPS})
  endif()
  add_library(Client::${name} ALIAS client_${name})

  if(IS_DIRECTORY ${doubles_dir})
    file(GLOB_RECURSE double_sources CONFIGURE_DEPENDS ${doubles_dir}/*.cpp)
    file(GLOB_RECURSE double_headers CONFIGURE_DEPENDS ${doubles_dir}/*.h)
    if(double_sources)
      add_library(client_${name}_testing STATIC ${double_sources} ${double_headers})
      target_link_libraries(client_${name}_testing PUBLIC client_${name})
    else()
      add_library(client_${name}_testing INTERFACE ${double_headers})
      target_link_libraries(client_${name}_testing INTERFACE client_${name})
    endif()
    add_library(Client::${name}_testing ALIAS client_${name}_testing)
  endif()
endfunction()

# client_test_doubles(<target> <layer>)
# Links <target> with the test doubles (client_<layer>_testing) of <layer> and
# of every layer before it in CLIENT_LAYERS; code that is no layer (tests/app,
# the benchmarks) gets those of every layer.
function(client_test_doubles target layer)
  foreach(each IN LISTS CLIENT_LAYERS)
    if(TARGET client_${each}_testing)
      target_link_libraries(${target} PRIVATE client_${each}_testing)
    endif()
    if(each STREQUAL layer)
      break()
    endif()
  endforeach()
endfunction()

# client_test(<layer> DEPS <targets>... [LABELS <labels>...])
# One GoogleTest executable per layer from the *Test.cpp files of tests/<layer>
# and its folders (which mirror the layer's folders under src/).
function(client_test layer)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${layer} ${sources})
  target_link_libraries(test_${layer} PRIVATE client_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  client_test_doubles(test_${layer} ${layer})
  # The helpers every suite shares: state hasher, battle fixtures, scenario builders.
  target_include_directories(test_${layer} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  gtest_discover_tests(test_${layer}
    DISCOVERY_TIMEOUT 60
    TEST_LIST test_${layer}_TESTS
    PROPERTIES LABELS ${layer})
  if(ARG_LABELS)
    client_test_labels(test_${layer} ${layer} ${ARG_LABELS})
  endif()
endfunction()

# client_test_binary(<target> SOURCES <files>... DEPS <targets>... LABELS <labels>...)
# A GoogleTest executable of its own beside a layer's test_<layer>: for tests
# that alone must carry a label (the clang build runs only the determinism
# ones) or that replace a global (operator new). Every discovered test gets
# all of LABELS.
function(client_test_binary target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE client_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # The layer is the folder of the calling tests/<layer>/CMakeLists.txt.
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  client_test_doubles(${target} ${layer})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${target}_TESTS)
  client_test_labels(${target} ${ARG_LABELS})
endfunction()

# client_test_labels(<target> <labels>...)
# gtest_discover_tests writes a list-valued LABELS unquoted, which loses every
# label but the first: the full list is set on the tests of <target> (its
# TEST_LIST <target>_TESTS) once the discovered tests are known.
function(client_test_labels target)
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${labels_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARGN}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()
