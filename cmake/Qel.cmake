# qel_package(NAME [LIBS ...]): the static library of a package from the *.cpp files of its
# folder and its topic folders, and its test executable from tests/ and its topic folders
# (tests/child holds programs of their own), registered as one ctest entry; with DISPLAY the
# tests run on an X server of their own (GDI needs one), one such package at a time; with
# OWN_WINE also under a Wine prefix of their own, whose desktop (and X clipboard bridge) is on
# that server whatever else uses the shared prefix. A subfolder
# with a CMakeLists.txt of its own is a package of its own and is left out.
function(qel_package name)
  cmake_parse_arguments(P "DISPLAY;OWN_WINE" "" "LIBS" ${ARGN})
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
    if(P_DISPLAY)
      set(own)
      if(P_OWN_WINE)
        set(own ${CMAKE_SOURCE_DIR}/tools/with-own-wine)
      endif()
      add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/with-xvfb ${own} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}Test>)
      # Wine's desktop process stays on the display of the first program that opened one.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    else()
      add_test(NAME ${name} COMMAND ${name}Test)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
  endif()
endfunction()
