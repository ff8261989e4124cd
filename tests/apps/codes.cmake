# quenrix-cli code parse/scan: the exact JSON line, symbols from the real encoders, exit codes.
foreach(qx_case parse parse-wrong scan-qr scan-datamatrix scan-jpeg scan-nothing usage)
    add_test(NAME apps.cli.code.${qx_case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/code_cli.sh $<TARGET_FILE:quenrix-cli>
                     ${qx_case})
    set_tests_properties(apps.cli.code.${qx_case} PROPERTIES TIMEOUT 60 LABELS apps)
endforeach()
