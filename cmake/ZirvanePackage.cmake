# The library as another project finds it. `cmake --install` puts both
# libraries (libzirvane.a and libzirvane.so with its soname), the public
# headers zirvane/zirvane.h, zirvane/zirvane_c.h, zirvane/api.h and
# zirvane/version.h, a CMake package and the pkg-config file zirvane.pc into
# the prefix, with the command line beside them. The package's targets:
#   Zirvane::zirvane_shared  libzirvane.so
#   Zirvane::zirvane_static  libzirvane.a (with libpng and threads)
#   Zirvane::engine          the same as zirvane_static, its name before 2.1
# add_subdirectory gives the same names.
include(CMakePackageConfigHelpers)

set_target_properties(zirvane_engine PROPERTIES EXPORT_NAME zirvane_static)
set_target_properties(zirvane_shared PROPERTIES EXPORT_NAME zirvane_shared)
add_library(Zirvane::engine ALIAS zirvane_engine)
add_library(Zirvane::zirvane_static ALIAS zirvane_engine)
add_library(Zirvane::zirvane_shared ALIAS zirvane_shared)

if(ZIRVANE_INSTALL)
  set(ZIRVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zirvane)
  set(ZIRVANE_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

  install(TARGETS zirvane_engine zirvane_shared EXPORT ZirvaneTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Unspecified
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(ZIRVANE_BUILD_CLI)
    install(TARGETS zirvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zirvane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${ZIRVANE_GENERATED_INCLUDE_DIR}/zirvane/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zirvane)
  install(EXPORT ZirvaneTargets NAMESPACE Zirvane:: DESTINATION ${ZIRVANE_PACKAGE_DIR})

  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ZirvaneConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfig.cmake
                 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfigVersion.cmake
    DESTINATION ${ZIRVANE_PACKAGE_DIR})

  # zirvane.pc finds the prefix from where it lies, so the tree may be moved
  # (a `cmake --install --prefix`, the Debian package's /usr).
  file(RELATIVE_PATH ZIRVANE_PKGCONFIG_TO_PREFIX /${ZIRVANE_PKGCONFIG_DIR} /)
  set(ZIRVANE_PKGCONFIG_REQUIRES "")
  if(ZIRVANE_PNG)
    set(ZIRVANE_PKGCONFIG_REQUIRES "libpng zlib")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/zirvane.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zirvane.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zirvane.pc DESTINATION ${ZIRVANE_PKGCONFIG_DIR})
endif()

# Sanitizer and fuzzer builds leave instrumentation in the libraries that a
# plain program cannot link, so only the ordinary build runs these.
if(ZIRVANE_BUILD_TESTS AND ZIRVANE_INSTALL AND NOT ZIRVANE_SANITIZE AND NOT ZIRVANE_FUZZ)
  set(ZIRVANE_PACKAGE_TEST_ARGS
      -DEXAMPLE_DIR=${PROJECT_SOURCE_DIR}/examples
      -DGENERATOR=${CMAKE_GENERATOR}
      -DC_COMPILER=${CMAKE_C_COMPILER}
      -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCLI=$<TARGET_FILE:zirvane-cli>
      -DPYTHON=/usr/bin/python3)
  # Installs this build into a prefix under the build folder, builds the C++
  # and C examples against the installed package, shared and static, and
  # with pkg-config, and runs them and the Python example on a texture made
  # from a listing; their images must be the same bytes.
  add_test(NAME InstalledPackage.ExamplesBuildAndRun
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/package-test
            ${ZIRVANE_PACKAGE_TEST_ARGS} -P ${PROJECT_SOURCE_DIR}/cmake/TestInstalledPackage.cmake)
  set_tests_properties(InstalledPackage.ExamplesBuildAndRun PROPERTIES TIMEOUT 300)
endif()
