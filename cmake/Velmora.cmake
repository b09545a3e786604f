# Shared helpers for the project's targets.

include(GoogleTest)

# velmora_module(NAME DIRS dir... [DEPS target...] [PUBLIC_LIBS lib...])
# A static library from every source file in the given engine folders; an
# interface library while the folders are still empty.
function(velmora_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(d ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${VELMORA_SOURCE_ROOT}")
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${VELMORA_SOURCE_ROOT}")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# velmora_test(NAME SOURCES file... [LIBS target...] [LABEL label])
# One GoogleTest program; each test case becomes its own CTest entry
# (labelled when LABEL is given, for ctest -L).
function(velmora_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELMORA_ASSET_ROOT="${VELMORA_ASSET_ROOT}"
    VELMORA_SOURCE_ROOT="${VELMORA_SOURCE_ROOT}"
    VELMORA_TEST_DATA="${VELMORA_SOURCE_ROOT}/tests/data")
  set(labels "")
  if(T_LABEL)
    set(labels PROPERTIES LABELS "${T_LABEL}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" ${labels})
endfunction()

# velmora_test_dir(NAME DIR dir [LIBS target...])
# A test program from every .cpp file in a tests folder, if it has any.
function(velmora_test_dir name)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(found)
    velmora_test(${name} SOURCES ${found} LIBS ${T_LIBS})
  endif()
endfunction()
