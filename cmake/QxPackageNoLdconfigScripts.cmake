# CPack post-build script: CPack gives a package with a library in /usr/lib a postinst and a
# postrm that only call ldconfig, which Debian leaves to dpkg's ldconfig trigger (the package's
# `triggers` file). This rebuilds such packages without those two scripts; everything else
# (control, md5sums, shlibs, the files with their modes and times) stays as CPack made it.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${deb} NAME)
    if(NOT name MATCHES "^libquenrix[0-9]+_")
        continue()
    endif()
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        file(STRINGS ${tree}/DEBIAN/${script} lines REGEX "." ENCODING UTF-8)
        list(FILTER lines EXCLUDE
             REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[\t ]*ldconfig|fi)$")
        if(lines)
            message(FATAL_ERROR "${name}: ${script} does more than call ldconfig: ${lines}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
