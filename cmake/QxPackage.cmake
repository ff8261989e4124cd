# What `make package` puts into the Debian package, and how CPack builds it. Every install()
# rule of the tree goes into the one package (no components), so a library, its header and
# its pkg-config file join it by installing themselves (install(TARGETS ... LIBRARY ...),
# install(FILES ... DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}), ${CMAKE_INSTALL_LIBDIR}/pkgconfig).
include(GNUInstallDirs)

set(qx_dist ${PROJECT_SOURCE_DIR}/dist/linux)
set(qx_man ${PROJECT_SOURCE_DIR}/docs/man)
set(qx_gen ${PROJECT_BINARY_DIR}/dist)
set(qx_docdir ${CMAKE_INSTALL_DATADIR}/doc/quenrix)

set(qx_executables quenrix quenrix-cli quenrix-sim)
install(TARGETS ${qx_executables} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(target ${qx_executables})
    # A read-only GOT after start-up (bind now), as Debian builds its packages.
    target_link_options(${target} PRIVATE LINKER:-z,relro,-z,now)
    # The packaged binaries lose what strip alone keeps (.comment, .note), as dh_strip does.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    endif()")
endforeach()
# The wizard's tutorial clips: the window looks in ../share/quenrix/tutorial from its binary.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tutorial/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quenrix/tutorial)
# Before 73-seat-late.rules, which turns the uaccess tag into the seat user's access.
install(FILES ${qx_dist}/70-quenrix.rules DESTINATION lib/udev/rules.d)
install(FILES ${qx_dist}/${QX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${qx_dist}/${QX_APP_ID}.metainfo.xml.in ${qx_gen}/${QX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${qx_gen}/${QX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${qx_dist}/${QX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${qx_dist}/quenrix-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quenrix-cli)
install(FILES ${qx_dist}/site.ini.example ${qx_dist}/copyright DESTINATION ${qx_docdir})

# Generated at build time: the man pages and the changelog with the version and date filled
# in and compressed as Debian ships them, and the icon's PNG sizes.
execute_process(COMMAND date -u -R -d "${QX_RELEASE_DATE}"
                OUTPUT_VARIABLE QX_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${qx_dist}/changelog.in ${qx_gen}/changelog @ONLY)
set(qx_package_outputs)
set(qx_gz_sources ${qx_gen}/changelog)
foreach(page quenrix quenrix-cli quenrix-sim)
    configure_file(${qx_man}/${page}.1 ${qx_gen}/man/${page}.1 @ONLY)
    list(APPEND qx_gz_sources ${qx_gen}/man/${page}.1)
    install(FILES ${qx_gen}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
foreach(source ${qx_gz_sources})
    add_custom_command(OUTPUT ${source}.gz
                       COMMAND gzip -9nkf ${source}
                       DEPENDS ${source}
                       VERBATIM)
    list(APPEND qx_package_outputs ${source}.gz)
endforeach()
install(FILES ${qx_gen}/changelog.gz DESTINATION ${qx_docdir})

find_program(QX_RSVG_CONVERT rsvg-convert)
if(QX_RSVG_CONVERT)
    foreach(size 16 24 32 48 64 128 256 512)
        set(png ${qx_gen}/icons/${size}x${size}/${QX_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${qx_gen}/icons/${size}x${size}
                           COMMAND ${QX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                                   ${qx_dist}/${QX_APP_ID}.svg
                           DEPENDS ${qx_dist}/${QX_APP_ID}.svg
                           VERBATIM)
        list(APPEND qx_package_outputs ${png})
        install(FILES ${png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(STATUS "rsvg-convert not found (librsvg2-bin): the package gets the SVG icon only")
endif()
add_custom_target(qx_package_files ALL DEPENDS ${qx_package_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ombelcorp)
set(CPACK_PACKAGE_CONTACT "Ombelcorp <support@quenrix.example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quenrix.example.invalid/)
# The libraries' packages come from dpkg-shlibdeps. What is loaded at run time no library
# names: Qt's platform plugins, and the GStreamer elements Qt Multimedia builds its pipelines
# from (without the base plugins the window crashes at start; the good ones demux and decode
# the tutorial clips).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Bluetooth LE for the phone setting, and the certificate's Japanese text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bluez, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
   "operator application for Quenrix PCR test devices
Finds and supervises Quenrix point-of-care PCR test devices (clusters of them
behind master units over USB HID, or one over Bluetooth LE), sets tests up
from a cartridge code, follows every run live, analyses the curves into a
verdict, archives the results and passes them on as sample files, LIS and
LIMS exports, a PDF certificate and e-mail.

The package holds the operator window (quenrix), a headless command-line
tool (quenrix-cli), a device simulator serving the report bridge
(quenrix-sim), and a udev rule that lets the logged-in user open the devices.")
include(CPack)

# The package built and checked by Debian's tools, and run unpacked as a user other than root
# (scripts/package-check.sh); skipped where those tools are missing. Not under the sanitizer
# or fuzz builds, whose binaries are not what a package ships.
if(QX_BUILD_TESTS AND NOT QX_SANITIZE AND NOT QX_BUILD_FUZZ)
    add_test(NAME package.deb COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-check.sh
                                      ${PROJECT_BINARY_DIR})
    set_tests_properties(package.deb PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
