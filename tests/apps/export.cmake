# quenrix-cli export: the three files of an archived test from an imported store, and the
# exit codes.
add_test(NAME apps.cli.export COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/export_cli.sh
                                      ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set_tests_properties(apps.cli.export PROPERTIES TIMEOUT 60 LABELS apps)
add_test(NAME apps.cli.export-out-of-range
         COMMAND sh -c "err=$($<TARGET_FILE:quenrix-cli> export csv --test 7 --out /nonexistent/qx --data-dir /nonexistent/qx-data 2>&1 >/dev/null); rc=$?; test $rc -eq 1 && printf '%s\\n' \"$err\" | grep -q 'no archived test 7; the store holds 0'")
add_test(NAME apps.cli.export-bad-usage
         COMMAND sh -c "$<TARGET_FILE:quenrix-cli> export csv 2>/dev/null; test $? -eq 2")
set_tests_properties(apps.cli.export-out-of-range apps.cli.export-bad-usage PROPERTIES LABELS apps)
# quenrix-cli export rdml|hl7|fhir: the standard formats read back by python3-hl7, xmllint and
# the FHIR validator of the records tests' set-up.
add_test(NAME apps.cli.export-standard
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/export_standard_cli.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                 ${PROJECT_SOURCE_DIR}/tests/records/exports ${CMAKE_BINARY_DIR}/npm-fhir-validator/node_modules)
set_tests_properties(apps.cli.export-standard PROPERTIES TIMEOUT 60 LABELS apps
                     FIXTURES_REQUIRED qx_fhir_validator)
