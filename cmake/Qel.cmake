# qel_package(NAME [LIBS ...]): the static library of a package from the *.cpp files of its
# folder and its topic folders, and its test executable from tests/ and its topic folders
# (tests/child holds programs of their own), registered as one ctest entry; with DISPLAY the
# tests run on an X server of their own (GDI needs one), one such package at a time. A subfolder
# with a CMakeLists.txt of its own is a package of its own and is left out.
function(qel_package name)
  cmake_parse_arguments(P "DISPLAY;DESKTOP" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE subpackages CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub ${subpackages})
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${P_LIBS})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/child/")
  if(tests)
    add_executable(${name}Test ${tests})
    target_link_libraries(${name}Test PRIVATE ${name} gtest)
    # Shared fixtures are included by their path below tests/.
    target_include_directories(${name}Test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    if(P_DISPLAY OR P_DESKTOP)
      set(runner ${CMAKE_CROSSCOMPILING_EMULATOR})
      if(P_DESKTOP)
        set(runner ${CMAKE_SOURCE_DIR}/tools/wine-desktop)
      endif()
      add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/with-xvfb ${runner} $<TARGET_FILE:${name}Test>)
      # Wine's desktop process stays on the display of the first program that opened one.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    else()
      add_test(NAME ${name} COMMAND ${name}Test)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
  endif()
endfunction()
