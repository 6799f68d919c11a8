# window_battle_hash(HASH ERR WHAT FRAMES n [FLAGS ...] [PREFIX ...]): runs the
# one against one window battle of seed 1 for n frames under xvfb-run (through
# the PREFIX command, with the client's FLAGS); a failed run or one without a
# state hash stops the script, naming WHAT. The hash goes to HASH, the run's
# error output to ERR.
function(window_battle_hash hash_var err_var what)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "FRAMES" "FLAGS;PREFIX")
  execute_process(
    COMMAND ${arg_PREFIX}
            ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${CLIENT} battle --mode 1v1 --seed 1 --window
            --frames ${arg_FRAMES} --quiet ${arg_FLAGS}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}): ${out} ${err}")
  endif()
  string(REGEX MATCH "state hash 0x[0-9a-f]+" hash "${out}")
  if(NOT hash)
    message(FATAL_ERROR "no state hash in: ${out}")
  endif()
  set(${hash_var} "${hash}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
