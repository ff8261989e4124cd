# quenrix-cli codes update against a local HTTP server (python3's http.server).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_test(NAME apps.cli.codes-update
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/codes_update_cli.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                     ${Python3_EXECUTABLE})
    set_tests_properties(apps.cli.codes-update PROPERTIES TIMEOUT 60 LABELS apps)
endif()
add_test(NAME apps.cli.codes-bad-usage
         COMMAND sh -c "$<TARGET_FILE:quenrix-cli> codes update --url 2>/dev/null; test $? -eq 2")
set_tests_properties(apps.cli.codes-bad-usage PROPERTIES LABELS apps)
