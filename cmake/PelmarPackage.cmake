# The Debian package of the console (`cpack -G DEB` in the build folder): what `cmake --install`
# puts in place under /usr, with the manual page, and the package's changelog and copyright in
# its documentation folder. dpkg-shlibdeps (dpkg-dev) declares the libraries the console links;
# what it loads by name at run time is declared below.
set(PELMAR_PACKAGE_MAINTAINER "Pelmar <console@pelmar.invalid>" CACHE STRING
    "Maintainer of the Debian package: a name and an address in angle brackets")

include(GNUInstallDirs)
set(_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/pelmar-console")
configure_file(packaging/debian/changelog.in "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
# Compressed without a name or time stamp, as Debian's tools do.
execute_process(COMMAND gzip -9nc "${CMAKE_BINARY_DIR}/packaging/changelog"
    OUTPUT_FILE "${CMAKE_BINARY_DIR}/packaging/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/pelmar-console.1"
    OUTPUT_FILE "${CMAKE_BINARY_DIR}/packaging/pelmar-console.1.gz" COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/packaging/pelmar-console.1")
install(FILES "${CMAKE_BINARY_DIR}/packaging/pelmar-console.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES packaging/debian/copyright "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
    DESTINATION "${_doc_dir}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmar-console)
set(CPACK_PACKAGE_VENDOR Pelmar)
set(CPACK_PACKAGE_CONTACT "${PELMAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "administration console for the Pelmar licence service")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELMAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above comes first; this is the longer text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pelmar Console is the desktop administration console of the Pelmar licence
service: its packages, the licence keys issued for them, the devices activated
with those keys, and the console users with their quotas.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, so invisible to dpkg-shlibdeps: the symbol font every screen draws with, Qt's
# SVG plugins for the window's icon, and the WebP reader for avatar pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-material-design-icons-iconfont, libqt6svg6, qt6-image-formats-plugins")
# A keyring to keep the session in (without one the console signs in anew at every start), and
# Qt's own dialog texts in English and other languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, qt6-translations-l10n")
include(CPack)
