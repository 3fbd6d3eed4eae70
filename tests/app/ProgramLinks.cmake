# cmake -DREADELF=<readelf> -DPROGRAMS=<program;program...> -P ProgramLinks.cmake
# The programs start without the web engine: only the web module (loaded after the window's
# first paint) needs it. Fails naming each program that needs a library of the engine.
set(bad "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND bad "\n  ${program}: readelf failed")
    continue()
  endif()
  string(REGEX MATCHALL "Shared library: \\[libQt6WebEngine[^]]*\\]" needed "${dynamic}")
  foreach(entry IN LISTS needed)
    string(APPEND bad "\n  ${program} needs ${entry}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "programs that load the web engine at their start:${bad}")
endif()
