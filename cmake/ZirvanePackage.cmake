# `cmake --install` puts the engine library, its public headers zirvane/zirvane.h
# and zirvane/version.h and a CMake package into the prefix, so that another
# project writes find_package(Zirvane) and links Zirvane::engine. The command
# line comes along.
include(CMakePackageConfigHelpers)

set_target_properties(zirvane_engine PROPERTIES EXPORT_NAME engine)
add_library(Zirvane::engine ALIAS zirvane_engine)

set(ZIRVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zirvane)

install(TARGETS zirvane_engine EXPORT ZirvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET zirvane-cli)
  install(TARGETS zirvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zirvane DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${ZIRVANE_GENERATED_INCLUDE_DIR}/zirvane/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zirvane)
install(EXPORT ZirvaneTargets NAMESPACE Zirvane:: DESTINATION ${ZIRVANE_PACKAGE_DIR})

write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/ZirvaneConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/ZirvaneConfigVersion.cmake
  DESTINATION ${ZIRVANE_PACKAGE_DIR})

# Installs this build into a prefix under the build folder, builds examples/
# against the installed package and runs it on a texture made from a listing.
# Sanitizer and fuzzer builds leave instrumentation in the library that a plain
# consumer cannot link, so only the ordinary build runs it.
if(ZIRVANE_BUILD_TESTS AND NOT ZIRVANE_SANITIZE AND NOT ZIRVANE_FUZZ)
  add_test(NAME InstalledPackage.ExampleBuildsAndRuns
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DWORK_DIR=${CMAKE_BINARY_DIR}/package-test
      -DEXAMPLE_DIR=${PROJECT_SOURCE_DIR}/examples
      -DGENERATOR=${CMAKE_GENERATOR}
      -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
      -P ${PROJECT_SOURCE_DIR}/cmake/TestInstalledPackage.cmake)
  set_tests_properties(InstalledPackage.ExampleBuildsAndRuns PROPERTIES TIMEOUT 300)
endif()
