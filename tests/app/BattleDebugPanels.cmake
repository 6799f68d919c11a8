# The window battle with its debug panels (--debug) draws them and ends on
# the state hash of the same battle without them: the panels only read it.
foreach(flags IN ITEMS "" "--debug")
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${CLIENT} battle --mode 1v1 --seed 1 --window --frames 120
            --quiet ${flags}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "client battle ${flags} failed (${rc}): ${out} ${err}")
  endif()
  string(REGEX MATCH "state hash 0x[0-9a-f]+" hash "${out}")
  if(NOT hash)
    message(FATAL_ERROR "no state hash in: ${out}")
  endif()
  list(APPEND hashes "${hash}")
endforeach()
list(GET hashes 0 plain)
list(GET hashes 1 debug)
if(NOT plain STREQUAL debug)
  message(FATAL_ERROR "the debug panels changed the battle: ${plain} without, ${debug} with")
endif()
message(STATUS "${plain} with and without the debug panels")
