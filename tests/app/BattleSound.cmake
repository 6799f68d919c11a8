# The window battle plays its sounds where an audio device opens (SDL's dummy
# driver, which plays nothing aloud) and, where none opens, logs one line and
# stays silent: both runs succeed and end on the same state hash.
foreach(driver IN ITEMS "dummy" "no-such-audio-driver")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=${driver}
            ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${CLIENT} battle --mode 1v1 --seed 1 --window --frames 240
            --quiet
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "client battle with the ${driver} audio driver failed (${rc}): ${out} ${err}")
  endif()
  string(REGEX MATCH "state hash 0x[0-9a-f]+" hash "${out}")
  if(NOT hash)
    message(FATAL_ERROR "no state hash in: ${out}")
  endif()
  list(APPEND hashes "${hash}")
  string(FIND "${err}" "sound is off" silent)
  if(driver STREQUAL "dummy" AND NOT silent EQUAL -1)
    message(FATAL_ERROR "the dummy audio driver did not open: ${err}")
  endif()
  if(NOT driver STREQUAL "dummy" AND silent EQUAL -1)
    message(FATAL_ERROR "no log line for the audio device that could not open: ${err}")
  endif()
endforeach()
list(GET hashes 0 sound)
list(GET hashes 1 silent)
if(NOT sound STREQUAL silent)
  message(FATAL_ERROR "the audio device changed the battle: ${sound} with sound, ${silent} without")
endif()
message(STATUS "${sound} with and without an audio device")
