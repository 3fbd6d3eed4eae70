# Helpers shared by every folder's CMakeLists.txt, and by the sanitizer and fuzz projects, which
# build libraries of rules only.

get_filename_component(VQPO_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# The subsystems, in the order of their dependencies; the programs on top of them.
set(VQPO_SUBSYSTEMS common ui orders sellers capture waybill delivery_note printing import services command)
set(VQPO_PROGRAMS app door Automatic_Update)

# Precompiled Qt headers: the Qt headers are most of what every file of the project compiles.
# Each set is compiled once, by one target, and reused by every target of its kind (the reusing
# targets must see the same Qt modules: a set compiled with widgets is no use to code without).
set(VQPO_PCH_CORE
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSaveFile> <QString> <QStringList> <QTextStream> <QTimer> <QUrl> <QVariant>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>)
set(VQPO_PCH_RULES ${VQPO_PCH_CORE} <QFont> <QImage> <QPainter>)
set(VQPO_PCH_WIDGETS ${VQPO_PCH_RULES}
  <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QListWidget> <QMouseEvent>
  <QPlainTextEdit> <QPushButton> <QWidget>)

# What makes a program load the widgets: a library of widgets, or Qt's widget modules.
set(VQPO_WIDGET_LINKS "_widgets$|^vqpo_(app|door|automatic_update)$|^Qt6::(Widgets|WebEngine|OpenGLWidgets)")

# vqpo_library(<name> [WIDGETS] SOURCES ... LIBS ...): a static library of one src/ folder.
# Includes name their library ("orders/widgets/OrderList.h"), so src/ is the one include folder.
# A subsystem's rules (src/<x>/, vqpo_<x>) need no window: Qt Core, Gui, Sql and Network, and the
# real part they speak to. Its panels and windows (src/<x>/widgets/, vqpo_<x>_widgets) are
# WIDGETS libraries on top of them; so are the hub and the two programs.
function(vqpo_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  if(NOT A_WIDGETS)
    foreach(lib IN LISTS A_LIBS)
      if(lib MATCHES "${VQPO_WIDGET_LINKS}")
        message(FATAL_ERROR "${name} is a library of rules: it cannot link ${lib}")
      endif()
    endforeach()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  # Compiled a few files at once (a unity build, CMAKE_UNITY_BUILD_BATCH_SIZE files to a batch):
  # each file alone would load the precompiled headers and instantiate the same Qt templates
  # again, which takes most of its time. So a name in a file's anonymous namespace must be
  # unique in its folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  target_include_directories(${name} PUBLIC ${VQPO_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  # A class of a source file with a member of the file's anonymous namespace is sound; GCC warns
  # about it only because the unity build includes that file like a header.
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # vqpo_common has its own headers; vqpo_ui compiles those of the rules, vqpo_ui_widgets those
  # of the widgets.
  if(name STREQUAL "vqpo_ui")
    target_precompile_headers(${name} PRIVATE ${VQPO_PCH_RULES})
  elseif(name STREQUAL "vqpo_ui_widgets")
    target_precompile_headers(${name} PRIVATE ${VQPO_PCH_WIDGETS})
  elseif(A_WIDGETS AND TARGET vqpo_ui_widgets)
    target_precompile_headers(${name} REUSE_FROM vqpo_ui_widgets)
  elseif(NOT A_WIDGETS AND TARGET vqpo_ui AND NOT name STREQUAL "vqpo_common")
    target_precompile_headers(${name} REUSE_FROM vqpo_ui)
  endif()
  vqpo_empty_moc_without_pch(${name})
endfunction()

# AUTOMOC gives every target a file of the moc code of its headers (mocs_compilation.cpp). A
# target whose headers declare no QObject (a test's own moc code is included by its source) gets
# an empty one, and loading the precompiled headers would be nearly all of its compile time
# (several seconds, for each test program): that file is compiled without them.
function(vqpo_empty_moc_without_pch target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    # AUTOMOC reads the headers listed and the header beside each source.
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    string(REGEX REPLACE "\\.(cpp|h)$" ".h" header ${path})
    if(EXISTS ${header})
      file(STRINGS ${header} declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(declarations)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# vqpo_add_rules(<folder> ...): the libraries of rules of these folders of src/.
function(vqpo_add_rules)
  foreach(folder IN LISTS ARGN)
    if(EXISTS ${VQPO_ROOT}/src/${folder}/CMakeLists.txt)
      add_subdirectory(${VQPO_ROOT}/src/${folder} ${CMAKE_BINARY_DIR}/src/${folder})
    endif()
  endforeach()
endfunction()

# The test programs and their precompiled headers (tests/support) are compiled without optimising:
# the code they test, in the libraries, is optimised, and a test's own code compiles in two thirds
# of the time then (there are a hundred of them). Line tables are kept, as everywhere. They get the
# warnings the program's sources get.
set(VQPO_TEST_WARNINGS -Wall -Wextra)
set(VQPO_TEST_OPTIONS -O0 ${VQPO_TEST_WARNINGS})

# vqpo_test(<name> SOURCES ... LIBS ... [LABELS ...] [SCREENS ...] [WM openbox]): one Qt Test
# program, registered with CTest. SCREENS: the test runs once per screen size given ("1280x1024"), each run named after its
# size, under the window manager WM (openbox) when one is given: windows get the desktop's frames
# and places as on a seller's screen.
function(vqpo_test name)
  cmake_parse_arguments(A "" "TIMEOUT;WM" "SOURCES;LIBS;LABELS;SCREENS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # CTest runs it (under one or more names): the default build makes it. A test program is one
  # source file: compiled as itself, also where the libraries are compiled as one file
  # (VQPO_SANITIZE), so that its test class may hold helpers of its anonymous namespace.
  set_target_properties(${name} PROPERTIES VQPO_TEST_PROGRAM ON UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE vqpo_test_support vqpo_test_run_limit ${A_LIBS})
  # The test headers compiled once for all tests of rules, once for all tests of windows
  # (tests/support). A test of rules links rules libraries only, and no widgets: its programs
  # are listed for tests/rules_links, which reads what they load.
  set(kind core)
  foreach(lib IN LISTS A_LIBS)
    if(lib MATCHES "${VQPO_WIDGET_LINKS}")
      set(kind widgets)
    endif()
  endforeach()
  if(kind STREQUAL "core")
    set_property(GLOBAL APPEND PROPERTY VQPO_RULES_TESTS ${name})
  endif()
  # A test program is compiled without optimising (VQPO_TEST_OPTIONS, below); a benchmark keeps
  # the build's optimising, and so cannot use the tests' precompiled headers.
  if("benchmark" IN_LIST A_LABELS)
    set_target_properties(${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    target_compile_options(${name} PRIVATE ${VQPO_TEST_WARNINGS})
  else()
    target_compile_options(${name} PRIVATE ${VQPO_TEST_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM vqpo_test_pch_${kind})
  endif()
  vqpo_empty_moc_without_pch(${name})
  target_compile_definitions(${name} PRIVATE VQPO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             VQPO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Ceilings, not budgets: a loaded machine may take several times as long as a quiet one.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 1200)
  endif()
  # A sanitized program, built without optimising, runs several times as slowly as the plain
  # one: the import test, about 200 s plain, had not ended after 870 s sanitized on three loaded
  # cores.
  if(VQPO_SANITIZE)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 2")
  endif()
  # The runner ends the program itself a little before CTest's time-out (which kills the runner
  # with SIGKILL, leaving its folder and programs), and names the time-out. It is the program's
  # one time-out: Qt Test's own limit counts the whole run (tests/support/WholeRunLimit.cpp).
  math(EXPR runner_seconds "${A_TIMEOUT} * 19 / 20 - 15")
  set(environment "VQPO_TEST_TIMEOUT=${runner_seconds}")
  if(A_WM)
    list(APPEND environment "VQPO_TEST_WM=${A_WM}")
  endif()
  if(NOT A_SCREENS)
    set(A_SCREENS default)
  endif()
  foreach(screen IN LISTS A_SCREENS)
    set(test ${name})
    set(env ${environment})
    if(NOT screen STREQUAL "default")
      set(test ${name}_${screen})
      list(APPEND env "VQPO_TEST_SCREEN=${screen}")
    endif()
    # Each program on an X display of its own: programs run side by side share no focus,
    # pointer or clipboard.
    add_test(NAME ${test} COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-display.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}" ENVIRONMENT "${env}")
    # The program tells a workbook's lock stale only while no other office of the user runs:
    # programs that start offices run one after the other, so that none sees another's.
    if("office" IN_LIST A_LABELS)
      set_tests_properties(${test} PROPERTIES RESOURCE_LOCK office)
    endif()
  endforeach()
endfunction()
