# Builds one probe target and passes only when the build fails because HEADER cannot be found. The
# compiler says so in the C locale's words, whatever language the test runs in.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C
                        ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(FIND "${output}" "${HEADER}: No such file or directory" missing)
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled: ${HEADER} is reachable from its layer.")
elseif(missing EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
message(STATUS "${TARGET}: ${HEADER} is out of reach, as it must be.")
