# SPDX-License-Identifier: MIT
# The Debian package of the installed files (make package). Its run-time dependencies are
# what dpkg-shlibdeps finds the programs linked against, so they follow the Qt in use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The corvane developers")
set(CPACK_PACKAGE_CONTACT "The corvane developers <corvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the hex-terrain maps of a text game server")
set(CPACK_PACKAGE_DESCRIPTION
    "corvane creates, opens, edits and saves the plain-text hex maps of a
multi-user text game server, up to 45000 by 45000 hexes, painted with the
mouse or the keyboard. The map lives in a scratch file on disk and comes
back after a crash. corvane-map checks, normalizes, describes and renders
maps from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The map view asks for Courier New; Liberation Mono is the free font of its measures. Qt's
# Wayland plugin lets the editor run as a Wayland client rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
include(CPack)
