# SPDX-License-Identifier: GPL-3.0-or-later
# Configures the fuzz project with clang++ and builds one fuzzer (FUZZER), then runs it on a
# scratch copy of its corpus (new inputs it finds stay out of the source tree).
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "configuring the fuzzer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${FUZZER}
                RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "building the fuzzer failed")
endif()
file(REMOVE_RECURSE ${BINARY_DIR}/corpus)
file(MAKE_DIRECTORY ${BINARY_DIR}/corpus)
execute_process(COMMAND ${BINARY_DIR}/${FUZZER} -runs=${RUNS} -max_len=${MAX_LEN} -seed=1
                        -artifact_prefix=${BINARY_DIR}/ ${BINARY_DIR}/corpus
                        ${SOURCE_DIR}/${CORPUS}
                RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "the fuzzer found a failing input (see ${BINARY_DIR}/crash-*)")
endif()
