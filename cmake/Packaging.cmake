# `cpack -G DEB` in a build folder makes an installable package of the game, its local publishing
# backend, the menu entry and the icon. The game draws its art and sounds itself; the only file it
# reads from the system is the DejaVu font, hence the one dependency beyond the shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jellyglide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "jellyglide")
set(CPACK_PACKAGE_CONTACT "jellyglide makers <makers@jellyglide.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launch the jelly into the sky, glide through rewards, buy upgrades")
set(CPACK_PACKAGE_DESCRIPTION
    "A portrait launch-glide-upgrade game with a local publishing backend (jellyglide-backend).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
