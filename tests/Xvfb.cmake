# XVFB_RUN: runs the rest of its command line under a virtual X server of
# its own (tests/xvfb-run.sh, taking xvfb-run's -a and -s options), where
# Xvfb picks a free display itself; empty where Xvfb is missing.
find_program(XVFB_BINARY Xvfb)
if(XVFB_BINARY)
  set(XVFB_RUN ${PROJECT_SOURCE_DIR}/tests/xvfb-run.sh)
else()
  set(XVFB_RUN "")
endif()
