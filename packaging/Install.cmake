# SPDX-License-Identifier: Apache-2.0
# What `cmake --install` puts where Debian puts a game, and the Debian package made of it
# (scripts/package). Only the desktop game is installed: the simulator, the JNI library and the
# tests stay in the build folder.
#
# The package is made by CPack: its DEB generator packs exactly what these install rules put in
# place, so the rules are the one list of the package's files, and it runs Debian's own
# dpkg-shlibdeps on the program for the libraries it links.
include(GNUInstallDirs)

set(ZB_INSTALL_GAMES games)
set(ZB_INSTALL_DATA ${CMAKE_INSTALL_DATAROOTDIR}/games/zumbalo)
set(ZB_APP_ID org.zumbalo.zumbalo)
set(ZB_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${ZB_INSTALL_GAMES}/zumbalo)
# The release date of this version, for the AppStream release entry and the manual page.
set(ZB_RELEASE_DATE 2027-01-01)
# The languages the game speaks and shows (tools/assets/languages.py).
set(ZB_LANGUAGES ar de en es fr hi ja ko nl ru zh)

# The installed program finds its data files at this path from its own folder.
file(RELATIVE_PATH zb_assets_from_program ${CMAKE_INSTALL_PREFIX}/${ZB_INSTALL_GAMES}
     ${CMAKE_INSTALL_PREFIX}/${ZB_INSTALL_DATA})
target_compile_definitions(zb_desktop PRIVATE ZB_INSTALLED_ASSETS="${zb_assets_from_program}")

install(TARGETS zumbalo-desktop RUNTIME DESTINATION ${ZB_INSTALL_GAMES})
# The data files, but the icons, which go into the icon theme below.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${ZB_INSTALL_DATA}
        PATTERN "icon-*.png" EXCLUDE)
foreach(size 48 64 128 192 256 512)
  install(FILES ${CMAKE_BINARY_DIR}/assets/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZB_APP_ID}.png)
endforeach()

set(zb_pack ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${ZB_APP_ID}.desktop.in ${zb_pack}/${ZB_APP_ID}.desktop @ONLY)
set(ZB_METAINFO_LANGUAGES "")
foreach(lang ${ZB_LANGUAGES})
  string(APPEND ZB_METAINFO_LANGUAGES "    <lang>${lang}</lang>\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${ZB_APP_ID}.metainfo.xml.in ${zb_pack}/${ZB_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zumbalo.6 ${zb_pack}/zumbalo.6 @ONLY)
install(FILES ${zb_pack}/${ZB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${zb_pack}/${ZB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# Debian wants manual pages and changelogs compressed with gzip -9n (no name, no time stamp,
# so the same bytes on every build).
find_program(ZB_GZIP gzip REQUIRED)
function(zb_gzip_at_install src dst_dir name)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dst_dir}\")
    execute_process(COMMAND ${ZB_GZIP} -9nc \"${src}\"
                    OUTPUT_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dst_dir}/${name}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dst_dir}/${name}\"
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
endfunction()
zb_gzip_at_install(${zb_pack}/zumbalo.6 ${CMAKE_INSTALL_MANDIR}/man6 zumbalo.6.gz)
set(zb_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/zumbalo)
zb_gzip_at_install(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${zb_doc} changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${zb_doc})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumbalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Zumbalo developers <developers@zumbalo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counting game for children of three to six")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the program links, found from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# And what it opens at run time that no link shows: SDL opens EGL itself (libegl1), and EGL a
# vendor's driver: Mesa's EGL (or another vendor's, libegl-vendor), and Mesa's drivers, which
# Mesa's EGL loads and which draw in software where no GPU driver is; and the captions are drawn with these fonts, found
# through fontconfig (Noto Sans for Latin and Cyrillic, Noto Sans CJK, DejaVu Sans for Arabic).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libegl1, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri, fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core")
# The extended description: paragraphs of plain text, which CPack indents as Debian wants.
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description zb_description)
string(STRIP "${zb_description}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
