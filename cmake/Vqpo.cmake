# Helpers shared by every folder's CMakeLists.txt.

# Precompiled Qt headers: the Qt headers are most of what every file of the project compiles.
# Each set is compiled once, by one target, and reused by every target of its kind (the reusing
# targets must see the same Qt modules: a set compiled with widgets is no use to code without).
set(VQPO_PCH_CORE
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSaveFile> <QString> <QStringList> <QTextStream> <QTimer> <QUrl> <QVariant>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>)
set(VQPO_PCH_WIDGETS ${VQPO_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QListWidget> <QMouseEvent> <QPainter>
  <QPlainTextEdit> <QPushButton> <QWidget>)

# vqpo_library(<name> SOURCES ... LIBS ...): a static library of one src/ folder. Includes name
# their library ("orders/OrderList.h"), so src/ is the one include folder.
function(vqpo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # The widget libraries share the headers vqpo_ui compiles (vqpo_common has its own).
  if(name STREQUAL "vqpo_ui")
    target_precompile_headers(${name} PRIVATE ${VQPO_PCH_WIDGETS})
  elseif(TARGET vqpo_ui AND NOT name STREQUAL "vqpo_common")
    target_precompile_headers(${name} REUSE_FROM vqpo_ui)
  endif()
endfunction()

# vqpo_test(<name> SOURCES ... LIBS ... [LABELS ...]): one Qt Test program, registered with CTest.
function(vqpo_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vqpo_test_support ${A_LIBS})
  # The test headers compiled once for all tests of logic, once for all tests of windows
  # (tests/support): a test of logic links vqpo_common only.
  set(kind core)
  foreach(lib IN LISTS A_LIBS)
    if(NOT lib MATCHES "^(vqpo_common|vqpo_vendor_server|Qt6::(Core|Gui|Network|Sql))$")
      set(kind widgets)
    endif()
  endforeach()
  target_precompile_headers(${name} REUSE_FROM vqpo_test_pch_${kind})
  target_compile_definitions(${name} PRIVATE VQPO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             VQPO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Each program on an X display of its own: programs run side by side share no focus,
  # pointer or clipboard.
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-display.sh $<TARGET_FILE:${name}>)
  # Ceilings, not budgets: a loaded machine may take several times as long as a quiet one. Qt
  # Test's own limit per test function follows the program's.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 1200)
  endif()
  math(EXPR function_ms "${A_TIMEOUT} * 1000 * 3 / 4")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}"
                                          ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${function_ms}")
endfunction()
