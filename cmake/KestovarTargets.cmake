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
