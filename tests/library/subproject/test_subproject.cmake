# Run by CTest: configures and builds the project beside this file, which adds
# the source tree with add_subdirectory, and runs its example on a texture.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/RunOrFail.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DZIRVANE_SOURCE_DIR=${SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${WORK_DIR})
foreach(program texture_layers texture_layers_shared)
  run(${WORK_DIR}/${program} ${SOURCE_DIR}/examples/textures/brick.pxw)
  foreach(layer 0 1 2 3)
    if(NOT output MATCHES "layer ${layer}: 65536 pixels")
      message(FATAL_ERROR "${program} did not report layer ${layer}:\n${output}")
    endif()
  endforeach()
endforeach()
message("${output}")
