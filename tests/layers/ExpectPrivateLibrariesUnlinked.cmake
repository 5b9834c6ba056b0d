# Fails when the program links a library that only one of its private libraries should bring in:
# libpq (liblarventa_postgres), libxlsxwriter (liblarventa_xlsx), Qt WebEngine (liblarventa_webengine).
# Each is opened at its first use, so that a start maps none of them.
#   cmake -DPROGRAM=path -P ExpectPrivateLibrariesUnlinked.cmake
execute_process(COMMAND readelf --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
foreach(library libpq libxlsxwriter libQt6WebEngine)
    if(dynamic MATCHES "NEEDED[^\n]*\\[${library}")
        message(FATAL_ERROR "${PROGRAM} links ${library} itself")
    endif()
endforeach()
