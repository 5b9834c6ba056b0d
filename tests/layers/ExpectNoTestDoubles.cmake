# Passes only when the program PROGRAM holds no symbol of the recording side of the services seam:
# the test doubles are for tests, the manual's pictures and the benchmarks, never the product.
execute_process(COMMAND nm -C --defined-only ${PROGRAM}
                RESULT_VARIABLE result OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]*(RecordingServices|RecordingWord)[^\n]*" found "${symbols}")
if(found)
    list(GET found 0 first)
    message(FATAL_ERROR "${PROGRAM} holds the test doubles: ${first}")
endif()
message(STATUS "${PROGRAM} holds no test double.")
