# Renders the committed corpus of random textures with the hash tool, once as
# it is and once with SHIM preloaded (every C library transcendental result
# one unit in the last place up), and expects both to print the committed
# hashes; the probe first shows that the preloaded library is in effect.
function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run(plain ${TOOL} --libm-probe)
run(moved ${CMAKE_COMMAND} -E env LD_PRELOAD=${SHIM} ${TOOL} --libm-probe)
if(plain STREQUAL moved)
  message(FATAL_ERROR "the preloaded library changed nothing: sin(0.5) is ${plain} either way")
endif()

file(GLOB textures ${CORPUS}/*.pxw)
list(SORT textures)
file(READ ${CORPUS}/hashes.txt expected)
run(hashes ${TOOL} ${textures})
if(NOT hashes STREQUAL expected)
  message(FATAL_ERROR "the corpus renders other layers than tests/data/corpus/hashes.txt holds:\n${hashes}")
endif()
run(preloaded ${CMAKE_COMMAND} -E env LD_PRELOAD=${SHIM} ${TOOL} ${textures})
if(NOT preloaded STREQUAL expected)
  message(FATAL_ERROR "with the C library's results moved, the corpus renders other layers:\n${preloaded}")
endif()
list(LENGTH textures count)
message("${count} textures render the same with the C library's maths moved")
