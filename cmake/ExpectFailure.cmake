# Runs PROGRAM (a command: in a cross build, its emulator and the program) and passes when it
# exits non-zero with exactly EXPECTED (one line) on stderr.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET
                TIMEOUT 30)
if(status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited 0; expected a failure")
endif()
if(NOT error STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "stderr was:\n${error}\nexpected:\n${EXPECTED}")
endif()
