# What makes Zirvane a desktop application once installed: its desktop entry,
# icon, file types, AppStream metainfo, manual pages, the command line's bash
# completion and the licence, each in its XDG place under the prefix; and the
# Debian package that `cpack -G DEB` makes of the installed tree.
set(ZIRVANE_APP_ID io.github.zirvane.Zirvane)
set(ZIRVANE_DATA ${PROJECT_SOURCE_DIR}/data)

# The manual pages carry the project's version.
foreach(page zirvane zirvane-cli)
  configure_file(${ZIRVANE_DATA}/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()

install(FILES ${ZIRVANE_DATA}/${ZIRVANE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_BINARY_DIR}/man/zirvane-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZIRVANE_DATA}/completion/zirvane-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zirvane-cli)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zirvane RENAME copyright)
if(ZIRVANE_BUILD_UI)
  install(FILES ${ZIRVANE_DATA}/${ZIRVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZIRVANE_DATA}/${ZIRVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_BINARY_DIR}/man/zirvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(DIRECTORY ${ZIRVANE_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${ZIRVANE_DATA}/icons/${ZIRVANE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# One package, zirvane_VERSION_amd64.deb, of everything installed into /usr. Its
# library dependencies are worked out from the programs by dpkg-shlibdeps; the
# desktop's caches (file types, icons, desktop entries) are updated by the
# triggers of the Debian packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zirvane)
set(CPACK_PACKAGE_VENDOR "The Zirvane developers")
set(CPACK_PACKAGE_CONTACT "The Zirvane developers <zirvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "procedural generator of tileable textures")
set(CPACK_PACKAGE_DESCRIPTION [[
Zirvane builds seamless 256 x 256 true-colour textures for real-time graphics
by applying generators, distortions, blurs, layer and colour operations to four
layers. A texture is stored as the list of operations that made it, so its file
is tiny and every replay rebuilds it pixel for pixel.
The package holds the window (zirvane), the command line (zirvane-cli) and the
library that rebuilds textures from their files at run time and writes PNG,
Targa and DDS images of them: libzirvane.so and libzirvane.a with their C++
and C headers, a CMake package and a pkg-config file.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared library's shlibs file, and ldconfig run by trigger when it is installed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
include(CPack)

# Run in the ordinary build only, like the installed-package test: the
# sanitizer and fuzzer builds are no builds to ship.
if(ZIRVANE_BUILD_TESTS AND ZIRVANE_BUILD_UI AND NOT ZIRVANE_SANITIZE AND NOT ZIRVANE_FUZZ)
  set(ZIRVANE_DESKTOP_TESTS ${PROJECT_SOURCE_DIR}/tests/desktop)
  add_test(NAME InstalledPackage.CompletionAndManualKnowEveryOption
    COMMAND bash ${ZIRVANE_DESKTOP_TESTS}/completion_test.sh $<TARGET_FILE:zirvane-cli>
            ${ZIRVANE_DATA}/completion/zirvane-cli.bash ${CMAKE_BINARY_DIR}/man/zirvane-cli.1)
  add_test(NAME InstalledPackage.DesktopFilesAreValid
    COMMAND bash ${ZIRVANE_DESKTOP_TESTS}/desktop_files_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/desktop-test ${PROJECT_VERSION})
  # It also builds and runs the examples against the unpacked package, as
  # the installed-package test does against an installed prefix.
  add_test(NAME InstalledPackage.DebianPackageInstallsAndRuns
    COMMAND bash ${ZIRVANE_DESKTOP_TESTS}/debian_package_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/deb-test ${PROJECT_VERSION}
            ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}/cmake/TestInstalledPackage.cmake ${ZIRVANE_PACKAGE_TEST_ARGS})
  set_tests_properties(InstalledPackage.DesktopFilesAreValid InstalledPackage.DebianPackageInstallsAndRuns
    PROPERTIES TIMEOUT 300)
endif()
