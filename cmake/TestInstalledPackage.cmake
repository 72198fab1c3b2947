# Run by CTest: installs the build into WORK_DIR/prefix, configures and builds
# the example against the installed package, builds examples/plasma.pxt with the
# installed command line and runs the example on the texture file.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/example -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
run(${prefix}/bin/zirvane-cli build ${EXAMPLE_DIR}/plasma.pxt -o ${WORK_DIR}/plasma.pxw)
run(${WORK_DIR}/example/texture_layers ${WORK_DIR}/plasma.pxw)
message("${output}")
foreach(layer 0 1 2 3)
  if(NOT output MATCHES "layer ${layer}: 65536 pixels")
    message(FATAL_ERROR "the example did not report layer ${layer}")
  endif()
endforeach()
