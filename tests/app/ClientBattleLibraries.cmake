# Fails when the `client` executable (CLIENT) loads a shared library of the
# window, renderer, audio, X or download layers, or when `client battle` does
# not run a battle to its result.
execute_process(COMMAND ldd ${CLIENT} OUTPUT_VARIABLE libraries RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ldd ${CLIENT} failed: ${code}")
endif()
foreach(pattern SDL2 libX libGL libEGL libasound libpulse libcurl libssl libgnutls libimgui liblua)
  if(libraries MATCHES "${pattern}")
    message(FATAL_ERROR "${CLIENT} loads ${pattern}:\n${libraries}")
  endif()
endforeach()
execute_process(COMMAND ${CLIENT} battle --quiet --max-time 20
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT out MATCHES "state hash 0x[0-9a-f]+ after [0-9]+ logic frames")
  message(FATAL_ERROR "client battle: exit ${code}\n${out}\n${err}")
endif()
