# Warning set for our own targets; third-party headers come in as SYSTEM.
function(qx_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(QX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# qx_library(NAME SOURCES... [DEPS targets...])
function(qx_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    qx_warnings(${name})
endfunction()

# qx_test(NAME SOURCES... DEPS targets... [LABEL label])
# One binary per unit; every GoogleTest case becomes a ctest test. One label per binary (the
# discovery step cannot pass a list): "pure" for Qt-free code, which the ASan preset runs, and
# "pure-threaded" for Qt-free code with threads, which the ASan and TSan presets run (their
# label filters are regular expressions).
function(qx_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    qx_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABEL}")
endfunction()
