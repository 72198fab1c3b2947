# Configures the source tree with each flag that would break exact rounding
# and expects the configuration to be refused with the reason. /fp:fast goes
# in the release flags, which the compiler check of this GCC build skips.
foreach(setting CMAKE_CXX_FLAGS=-ffast-math CMAKE_CXX_FLAGS=-Ofast CMAKE_CXX_FLAGS=-ffp-contract=fast
                CMAKE_CXX_FLAGS=-funsafe-math-optimizations CMAKE_CXX_FLAGS_RELEASE=/fp:fast)
  string(REGEX REPLACE "^[^=]*=" "" flag "${setting}")
  set(dir ${WORK_DIR}/refused)
  file(REMOVE_RECURSE ${dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -G ${GENERATOR} -D${setting}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0 OR NOT out MATCHES "${flag} would change pixels")
    message(FATAL_ERROR "configuring with ${setting} was not refused:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/refused)
message("every flag refused")
