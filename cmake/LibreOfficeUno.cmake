# The C++ UNO interface of the installed LibreOffice (Debian: libreoffice-dev) as the target
# Vqpo::Uno: the SDK's include folder, the headers of the UNO types the program uses (generated
# here with cppumaker from the office's type libraries), the URE libraries and a run path to the
# office's program folder, where those libraries find their own dependencies.
#
# The headers are generated at configure time, once: a stamp beside them records the type list
# and the type libraries they came from, and while it matches nothing runs again. A changed list
# (or an upgraded LibreOffice) regenerates them; cppumaker -Gc rewrites only headers whose text
# changed, so unchanged ones keep their time and nothing recompiles needlessly.

set(VQPO_LO_HINTS /usr/lib/libreoffice $ENV{OO_SDK_URE_HOME}/.. $ENV{VQPO_LIBREOFFICE})
find_path(VQPO_LO_SDK_INCLUDE sal/types.h
  HINTS ${VQPO_LO_HINTS} PATH_SUFFIXES sdk/include
  DOC "LibreOffice SDK include folder (Debian package libreoffice-dev)")
find_program(VQPO_CPPUMAKER cppumaker
  HINTS ${VQPO_LO_HINTS} PATH_SUFFIXES sdk/bin
  DOC "cppumaker of the LibreOffice SDK (Debian package libreoffice-dev)")
find_file(VQPO_LO_TYPES_RDB types.rdb
  HINTS ${VQPO_LO_HINTS} PATH_SUFFIXES program NO_DEFAULT_PATH)
find_file(VQPO_LO_OFFAPI_RDB offapi.rdb
  HINTS ${VQPO_LO_HINTS} PATH_SUFFIXES program/types NO_DEFAULT_PATH)
if(NOT VQPO_LO_SDK_INCLUDE OR NOT VQPO_CPPUMAKER OR NOT VQPO_LO_TYPES_RDB OR NOT VQPO_LO_OFFAPI_RDB)
  message(FATAL_ERROR "The LibreOffice SDK was not found (sdk/include, sdk/bin/cppumaker, program/types.rdb, "
                      "program/types/offapi.rdb). Install the Debian packages libreoffice-dev and "
                      "libreoffice-calc-nogui (scripts/setup.sh does).")
endif()
get_filename_component(VQPO_LO_PROGRAM_DIR ${VQPO_LO_TYPES_RDB} DIRECTORY)

set(VQPO_URE_LIBS)
foreach(lib uno_cppu uno_cppuhelpergcc3 uno_sal)
  find_library(VQPO_LIB_${lib} NAMES ${lib} lib${lib}.so.3 HINTS ${VQPO_LO_PROGRAM_DIR} ${VQPO_LO_PROGRAM_DIR}/../sdk/lib
               NO_DEFAULT_PATH)
  if(NOT VQPO_LIB_${lib})
    message(FATAL_ERROR "LibreOffice library ${lib} not found beside ${VQPO_LO_PROGRAM_DIR}")
  endif()
  list(APPEND VQPO_URE_LIBS ${VQPO_LIB_${lib}})
endforeach()

# Every UNO type the program names; cppumaker adds the types they depend on.
set(VQPO_UNO_TYPES
  com.sun.star.beans.NamedValue
  com.sun.star.beans.PropertyValue
  com.sun.star.beans.XPropertySet
  com.sun.star.bridge.UnoUrlResolver
  com.sun.star.bridge.XUnoUrlResolver
  com.sun.star.connection.NoConnectException
  com.sun.star.container.XIndexAccess
  com.sun.star.container.XNameAccess
  com.sun.star.container.XNamed
  com.sun.star.frame.Desktop
  com.sun.star.frame.XDesktop2
  com.sun.star.frame.XStorable
  com.sun.star.io.IOException
  com.sun.star.lang.IllegalArgumentException
  com.sun.star.lang.DisposedException
  com.sun.star.lang.Locale
  com.sun.star.lang.XComponent
  com.sun.star.lang.XMultiComponentFactory
  com.sun.star.lang.XMultiServiceFactory
  com.sun.star.lang.XTypeProvider
  com.sun.star.sheet.CellFlags
  com.sun.star.sheet.XCellRangeAddressable
  com.sun.star.sheet.XCellRangeData
  com.sun.star.sheet.XCellRangesQuery
  com.sun.star.sheet.XSheetCellCursor
  com.sun.star.sheet.XSheetCellRanges
  com.sun.star.sheet.XSpreadsheet
  com.sun.star.sheet.XSpreadsheetDocument
  com.sun.star.sheet.XSpreadsheets
  com.sun.star.sheet.XUsedAreaCursor
  com.sun.star.table.XCell
  com.sun.star.table.XCellRange
  com.sun.star.table.XColumnRowRange
  com.sun.star.table.XTableColumns
  com.sun.star.task.XInteractionAbort
  com.sun.star.task.XInteractionHandler
  com.sun.star.task.XInteractionRequest
  com.sun.star.text.XText
  com.sun.star.uno.DeploymentException
  com.sun.star.uno.XComponentContext
  com.sun.star.uno.XAggregation
  com.sun.star.uno.XWeak
  com.sun.star.util.Date
  com.sun.star.util.XCloseable
  com.sun.star.util.XModifiable
  com.sun.star.util.XNumberFormats
  com.sun.star.util.XNumberFormatsSupplier
  com.sun.star.util.XNumberFormatTypes)

set(VQPO_UNO_HEADERS ${CMAKE_BINARY_DIR}/uno-headers)
file(SIZE ${VQPO_LO_TYPES_RDB} types_size)
file(SIZE ${VQPO_LO_OFFAPI_RDB} offapi_size)
file(TIMESTAMP ${VQPO_LO_TYPES_RDB} types_time UTC)
file(TIMESTAMP ${VQPO_LO_OFFAPI_RDB} offapi_time UTC)
string(JOIN ";" stamp_text "${VQPO_UNO_TYPES}" ${VQPO_CPPUMAKER} ${VQPO_LO_TYPES_RDB} ${types_size} ${types_time}
       ${VQPO_LO_OFFAPI_RDB} ${offapi_size} ${offapi_time})
set(stamp_file ${VQPO_UNO_HEADERS}/.stamp)
set(old_stamp "")
if(EXISTS ${stamp_file})
  file(READ ${stamp_file} old_stamp)
endif()
if(NOT old_stamp STREQUAL stamp_text)
  message(STATUS "Generating the UNO headers with ${VQPO_CPPUMAKER}")
  file(MAKE_DIRECTORY ${VQPO_UNO_HEADERS})
  file(REMOVE ${stamp_file})
  string(JOIN ";" type_arg ${VQPO_UNO_TYPES})
  # cppumaker wants an absolute output folder; it writes each header through a temporary file
  # beside it.
  execute_process(
    COMMAND ${VQPO_CPPUMAKER} -Gc -O${VQPO_UNO_HEADERS} "-T${type_arg}" ${VQPO_LO_TYPES_RDB} ${VQPO_LO_OFFAPI_RDB}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT result EQUAL 0 OR NOT EXISTS ${VQPO_UNO_HEADERS}/com/sun/star/frame/Desktop.hpp)
    message(FATAL_ERROR "cppumaker failed (${result}): ${out}")
  endif()
  file(WRITE ${stamp_file} "${stamp_text}")
endif()
# A change of the type libraries (a LibreOffice upgrade) configures again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${VQPO_LO_TYPES_RDB} ${VQPO_LO_OFFAPI_RDB})

add_library(vqpo_uno INTERFACE)
add_library(Vqpo::Uno ALIAS vqpo_uno)
target_include_directories(vqpo_uno SYSTEM INTERFACE ${VQPO_LO_SDK_INCLUDE} ${VQPO_UNO_HEADERS})
target_compile_definitions(vqpo_uno INTERFACE UNX GCC LINUX CPPU_ENV=gcc3
                                              VQPO_LO_PROGRAM_DIR="${VQPO_LO_PROGRAM_DIR}")
target_link_libraries(vqpo_uno INTERFACE ${VQPO_URE_LIBS})
# The URE libraries load their own dependencies from the office's program folder.
target_link_options(vqpo_uno INTERFACE "LINKER:-rpath,${VQPO_LO_PROGRAM_DIR}"
                    "LINKER:-rpath-link,${VQPO_LO_PROGRAM_DIR}")
# The office's objects carry type information of the office's own libraries, which the
# sanitizer's check of dynamic types cannot match with the headers' (every call through a UNO
# reference would be reported): code that speaks UNO is built without that one check.
if(VQPO_SANITIZE)
  target_compile_options(vqpo_uno INTERFACE -fno-sanitize=vptr)
endif()
