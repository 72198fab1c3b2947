# LLVM's C library (Debian's libllvmlibc-22-dev): its correctly rounded maths
# functions serve as a second reference beside MPFR and as the speed anchor
# of the maths benchmarks. The target zirvane_llvm_libc links the archive and
# MPFR and defines ZIRVANE_LLVM_LIBC_NAMESPACE, the versioned namespace that
# keeps LLVM's functions apart from the C library's.
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(MPFR_LIBRARY mpfr REQUIRED)
find_library(ZIRVANE_LLVM_LIBC llvmlibc PATHS /usr/lib/llvm-22/lib REQUIRED NO_DEFAULT_PATH)
find_program(ZIRVANE_NM NAMES nm REQUIRED)
execute_process(COMMAND ${ZIRVANE_NM} ${ZIRVANE_LLVM_LIBC} OUTPUT_VARIABLE symbols ERROR_QUIET)
string(REGEX MATCH "_ZN[0-9]+(__llvm_libc_[0-9_]+)3sinEd" found "${symbols}")
if(NOT found)
  message(FATAL_ERROR "no namespaced sin in ${ZIRVANE_LLVM_LIBC}")
endif()
# A copy with only the namespaced symbols global, so that the C library's
# own sin, dlopen and the rest stay the ones a program calls.
find_program(ZIRVANE_OBJCOPY NAMES objcopy REQUIRED)
set(namespaced ${CMAKE_BINARY_DIR}/llvmlibc-namespaced.a)
add_custom_command(OUTPUT ${namespaced}
  COMMAND ${ZIRVANE_OBJCOPY} --wildcard --keep-global-symbol=_ZN*__llvm_libc_* ${ZIRVANE_LLVM_LIBC} ${namespaced}
  DEPENDS ${ZIRVANE_LLVM_LIBC} VERBATIM)
add_custom_target(zirvane_llvm_libc_archive DEPENDS ${namespaced})
add_library(zirvane_llvm_libc INTERFACE)
add_dependencies(zirvane_llvm_libc zirvane_llvm_libc_archive)
target_include_directories(zirvane_llvm_libc INTERFACE ${MPFR_INCLUDE_DIR})
target_link_libraries(zirvane_llvm_libc INTERFACE ${namespaced} ${MPFR_LIBRARY})
target_compile_definitions(zirvane_llvm_libc INTERFACE ZIRVANE_LLVM_LIBC_NAMESPACE=${CMAKE_MATCH_1})
