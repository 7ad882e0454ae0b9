# Fails when the library registers anything that the process's exit runs: a static destructor
# (__cxa_atexit), an atexit handler or a thread-local destructor. The library's threads run until
# the process ends, so exit must neither wait for them nor destroy what they use.
# Arguments: -DNM=<nm> -DLIBRARY=<shared library>
execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[_A-Za-z]*atexit[_A-Za-z]*" registrations "${symbols}")
if(registrations)
    message(FATAL_ERROR "${LIBRARY} registers exit-time work: ${registrations}")
endif()
