# The window battle plays its sounds where an audio device opens (SDL's dummy
# driver, which plays nothing aloud) and, where none opens, logs one line and
# stays silent: both runs succeed and end on the same state hash.
include(${CMAKE_CURRENT_LIST_DIR}/WindowBattle.cmake)
foreach(driver IN ITEMS "dummy" "no-such-audio-driver")
  window_battle_hash(hash err "client battle with the ${driver} audio driver" FRAMES 240
    PREFIX ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=${driver})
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
