# What `make package` puts into the Debian packages, and how CPack builds them. Every install()
# rule names its component, one package each: `application` (quenrix: the programs, their data
# and documents), `library` (libquenrix0: the device library, in src/native) and `development`
# (libquenrix-dev: its header, link and pkg-config file).
include(GNUInstallDirs)

set(qx_dist ${PROJECT_SOURCE_DIR}/dist/linux)
set(qx_man ${PROJECT_SOURCE_DIR}/docs/man)
set(qx_gen ${PROJECT_BINARY_DIR}/dist)
set(qx_docdir ${CMAKE_INSTALL_DATADIR}/doc/quenrix)

set(qx_executables quenrix quenrix-cli quenrix-sim)
install(TARGETS ${qx_executables} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT application)
# Every packaged ELF file (the device library's install rule is in src/native).
set(qx_elf_files)
foreach(target ${qx_executables})
    list(APPEND qx_elf_files application:${CMAKE_INSTALL_BINDIR}/${target}:${target})
endforeach()
list(APPEND qx_elf_files library:${CMAKE_INSTALL_LIBDIR}/libquenrix.so.${PROJECT_VERSION}:libquenrix)
foreach(elf ${qx_elf_files})
    string(REPLACE ":" ";" elf ${elf})
    list(GET elf 0 component)
    list(GET elf 1 file)
    list(GET elf 2 target)
    # A read-only GOT after start-up (bind now), as Debian builds its packages.
    target_link_options(${target} PRIVATE LINKER:-z,relro,-z,now)
    # The packaged binaries lose what strip alone keeps (.comment, .note), as dh_strip does.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\")
    endif()" COMPONENT ${component})
endforeach()
# The wizard's tutorial clips: the window looks in ../share/quenrix/tutorial from its binary.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tutorial/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quenrix/tutorial COMPONENT application)
# Before 73-seat-late.rules, which turns the uaccess tag into the seat user's access.
install(FILES ${qx_dist}/70-quenrix.rules DESTINATION lib/udev/rules.d COMPONENT application)
install(FILES ${qx_dist}/${QX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT application)
configure_file(${qx_dist}/${QX_APP_ID}.metainfo.xml.in ${qx_gen}/${QX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${qx_gen}/${QX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT application)
install(FILES ${qx_dist}/${QX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT application)
install(FILES ${qx_dist}/quenrix-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quenrix-cli COMPONENT application)
install(FILES ${qx_dist}/site.ini.example DESTINATION ${qx_docdir} COMPONENT application)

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
    install(FILES ${qx_gen}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT application)
endforeach()
foreach(source ${qx_gz_sources})
    add_custom_command(OUTPUT ${source}.gz
                       COMMAND gzip -9nkf ${source}
                       DEPENDS ${source}
                       VERBATIM)
    list(APPEND qx_package_outputs ${source}.gz)
endforeach()
# Every package carries the copyright and the changelog in its own documentation folder.
foreach(component_package application:quenrix library:libquenrix0 development:libquenrix-dev)
    string(REPLACE ":" ";" component_package ${component_package})
    list(GET component_package 0 component)
    list(GET component_package 1 package)
    install(FILES ${qx_dist}/copyright ${qx_gen}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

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
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                COMPONENT application)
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
set(CPACK_COMPONENTS_ALL application library development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quenrix.example.invalid/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries' packages come from dpkg-shlibdeps, and libquenrix0 states its own (shlibs) for
# the programs built against it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_APPLICATION_PACKAGE_NAME quenrix)
set(CPACK_DEBIAN_APPLICATION_PACKAGE_SECTION science)
# What is loaded at run time no library names: Qt's platform plugins, and the GStreamer
# elements Qt Multimedia builds its pipelines from (without the base plugins the window crashes
# at start; the good ones demux and decode the tutorial clips).
set(CPACK_DEBIAN_APPLICATION_PACKAGE_DEPENDS
    "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Bluetooth LE for the phone setting, and the certificate's Japanese text.
set(CPACK_DEBIAN_APPLICATION_PACKAGE_RECOMMENDS "bluez, fonts-noto-cjk")
# The programs load the device library only for a `native:` transport, by name through the
# system's search when none is given.
set(CPACK_DEBIAN_APPLICATION_PACKAGE_SUGGESTS libquenrix0)
set(CPACK_DEBIAN_APPLICATION_DESCRIPTION
   "operator application for Quenrix PCR test devices
Finds and supervises Quenrix point-of-care PCR test devices (clusters of them
behind master units over USB HID, or one over Bluetooth LE), sets tests up
from a cartridge code, follows every run live, analyses the curves into a
verdict, archives the results and passes them on as sample files, LIS and
LIMS exports, a PDF certificate and e-mail.

The package holds the operator window (quenrix), a headless command-line
tool (quenrix-cli), a device simulator serving the report bridge
(quenrix-sim), and a udev rule that lets the logged-in user open the devices.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libquenrix0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# ldconfig through dpkg's trigger, once for all the libraries of a run, rather than from
# maintainer scripts, which CPack writes and the post-build script takes out again.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${qx_dist}/libquenrix0/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/QxPackageNoLdconfigScripts.cmake)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
   "C library for Quenrix PCR test devices
Drives Quenrix point-of-care PCR test devices from any program through a C
interface: lists the clusters and their devices over USB HID, libusb, a
report bridge over TCP or a simulator, reads their information, status and
curve points, and sets up, starts and stops tests.

This package holds the run-time library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquenrix-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
   "C library for Quenrix PCR test devices (development files)
Drives Quenrix point-of-care PCR test devices from any program through a C
interface: lists the clusters and their devices over USB HID, libusb, a
report bridge over TCP or a simulator, reads their information, status and
curve points, and sets up, starts and stops tests.

This package holds the header quenrix.h, the link to the library and its
pkg-config file (pkg-config quenrix).")
include(CPack)

# The package built and checked by Debian's tools, and run unpacked as a user other than root
# (scripts/package-check.sh); skipped where those tools are missing. Not under the sanitizer
# or fuzz builds, whose binaries are not what a package ships.
if(QX_BUILD_TESTS AND NOT QX_SANITIZE AND NOT QX_BUILD_FUZZ)
    add_test(NAME package.deb COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-check.sh
                                      ${PROJECT_BINARY_DIR})
    set_tests_properties(package.deb PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
