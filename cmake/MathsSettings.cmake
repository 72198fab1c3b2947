# Pixels depend on every floating-point operation rounding as IEEE double
# (or single) does, on every platform. Refused at configure time: flags that
# let the compiler reorder, contract or approximate floating point, and
# 32-bit x86 maths on the x87 unit, whose extended precision rounds twice.
set(flags "${CMAKE_CXX_FLAGS}")
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  string(APPEND flags " ${CMAKE_CXX_FLAGS_${config}}")
endforeach()
foreach(bad -ffast-math -Ofast -ffp-contract=fast -ffp-contract=on -funsafe-math-optimizations
            -fassociative-math -freciprocal-math /fp:fast -fp:fast /arch:IA32 -mfpmath=387)
  string(FIND " ${flags} " " ${bad} " at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${bad} would change pixels: the engine needs exact IEEE rounding "
                        "(no fast-math, no contraction into fused multiply-add, no x87 maths)")
  endif()
endforeach()

# 32-bit x86: SSE2 maths instead of the x87 unit.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|X86|AMD64|x86_64)$")
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-msse2 -mfpmath=sse)
  elseif(NOT MSVC)
    message(FATAL_ERROR "a 32-bit x86 build needs SSE2 maths, which this compiler is not known to give")
  endif()
endif()
