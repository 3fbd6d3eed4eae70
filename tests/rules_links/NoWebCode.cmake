# cmake -DNM=<nm> -DPROGRAMS=<programs, ;-separated> -P NoWebCode.cmake
# Fails naming each program that carries the code of the web views (ui/widgets/WebView.cpp,
# whose start-up code makes Qt load the GL stack): a program that shows no web page takes in
# none of it, whatever else of the libraries of widgets it links.
set(bad "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${NM} -C --defined-only ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND bad "\n  ${program}: nm failed")
    continue()
  endif()
  string(REGEX MATCHALL "[^\n]* (WebFrame::|WebView::)[^\n]*" found "${symbols}")
  if(found)
    list(GET found 0 first)
    string(APPEND bad "\n  ${program}: ${first}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "programs that show no web page carry the web views' code:${bad}")
endif()
message(STATUS "no web views' code in ${PROGRAMS}")
