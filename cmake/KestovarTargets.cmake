# Helpers shared by the module and test folders.

# kestovar_test(<name> SOURCES ... LIBS ...): one GoogleTest executable,
# registered with CTest test by test.
function(kestovar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest headers are heavy and identical for every test file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# Qt headers are heavy; targets that use Qt share one precompiled header set.
function(kestovar_qt_pch target)
  target_precompile_headers(${target} PRIVATE <QtCore/QtCore> <QtWidgets/QtWidgets>)
endfunction()

# Every module's resource bundle is copied here, so the build tree runs
# without installing; ResourceBundle falls back to this folder.
set(KESTOVAR_RESOURCES_DIR ${CMAKE_BINARY_DIR}/share/kestovar)

# kestovar_resources(<target> <bundle-folder>): ships the resource bundle
# "<bundle-folder>" (for example Resources/Kestovar_KestovarCore.bundle, holding
# one "<identifier>.lproj" folder per language) with <target>: copied into
# KESTOVAR_RESOURCES_DIR before <target> builds and installed into
# share/kestovar. Several targets may share one bundle.
function(kestovar_resources target bundle)
  get_filename_component(_source ${bundle} ABSOLUTE)
  get_filename_component(_name ${_source} NAME)
  string(MAKE_C_IDENTIFIER "kestovar_resources_${_name}" _copy)
  if(NOT TARGET ${_copy})
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_source}/*)
    set(_stamp ${CMAKE_BINARY_DIR}/CMakeFiles/${_copy}.stamp)
    add_custom_command(
      OUTPUT ${_stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${KESTOVAR_RESOURCES_DIR}/${_name}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${_source} ${KESTOVAR_RESOURCES_DIR}/${_name}
      COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
      DEPENDS ${_files}
      COMMENT "Copying resource bundle ${_name}"
      VERBATIM)
    add_custom_target(${_copy} ALL DEPENDS ${_stamp})
    install(DIRECTORY ${_source} DESTINATION share/kestovar)
  endif()
  add_dependencies(${target} ${_copy})
endfunction()
