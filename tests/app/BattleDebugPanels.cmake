# The window battle with its debug panels (--debug) draws them and ends on
# the state hash of the same battle without them: the panels only read it.
include(${CMAKE_CURRENT_LIST_DIR}/WindowBattle.cmake)
foreach(flags IN ITEMS "" "--debug")
  window_battle_hash(hash err "client battle ${flags}" FRAMES 120 FLAGS ${flags})
  list(APPEND hashes "${hash}")
endforeach()
list(GET hashes 0 plain)
list(GET hashes 1 debug)
if(NOT plain STREQUAL debug)
  message(FATAL_ERROR "the debug panels changed the battle: ${plain} without, ${debug} with")
endif()
message(STATUS "${plain} with and without the debug panels")
