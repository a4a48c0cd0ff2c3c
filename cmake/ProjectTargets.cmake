# Helpers that give every target of ours the same warnings and layout.

function(daifugo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12's flow-based warnings misfire inside libstdc++ at -O2
      # (std::string concatenation, vector inserts); keep them visible but
      # let them not fail the build.
      target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=array-bounds
        -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=maybe-uninitialized)
    endif()
  endif()
endfunction()

# daifugo_sources(<out-var> <dir>...): every .cpp below the given folders.
function(daifugo_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# daifugo_library(<name> DIRS <dir>... [DEPS <target>...]): a static library of
# every source below the folders; an empty one until the first source lands.
function(daifugo_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  daifugo_sources(srcs ${A_DIRS})
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  daifugo_warnings(${name})
endfunction()

# daifugo_test(<name> DIRS <dir>... DEPS <target>... [LABELS <label>]): one
# GoogleTest executable of every test source below the folders, registered
# with ctest (under the label when given).
function(daifugo_test name)
  cmake_parse_arguments(A "" "LABELS" "DIRS;DEPS" ${ARGN})
  daifugo_sources(srcs ${A_DIRS})
  if(NOT srcs)
    return()
  endif()
  set(A_LABELS_PROPERTY)
  if(A_LABELS)
    set(A_LABELS_PROPERTY LABELS ${A_LABELS})
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} test_support GTest::gtest GTest::gmock)
  daifugo_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;DAIFUGO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ${A_LABELS_PROPERTY})
endfunction()
