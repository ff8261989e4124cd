<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Scan">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="Scanning">
        <source>Scanning…</source>
        <translation>Scanning…</translation>
    </message>
    <message id="Connect_bt">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="trying to connect">
        <source>Connecting…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="intro 2 found">
        <source>Device found</source>
        <translation>Device found</translation>
    </message>
    <message id="intro 2 searching">
        <source>Searching for devices…</source>
        <translation>Searching for devices…</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message id="errorLoadingFile">
        <source>The file could not be loaded.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message id="Not set">
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message id="Offline">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="Unassigned">
        <source>Unassigned</source>
        <translation>Unassigned</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message id="In progress">
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message id="Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="Warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="Busy">
        <source>Busy</source>
        <translation>Busy</translation>
    </message>
    <message id="short warming up">
        <source>Warming up</source>
        <translation>Warming up</translation>
    </message>
    <message id="status warming up">
        <source>Warming up</source>
        <translation>Warming up</translation>
    </message>
    <message id="status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="test is working">
        <source>Test running</source>
        <translation>Test running</translation>
    </message>
    <message id="Probopodgotovka">
        <source>Sample preparation</source>
        <translation>Sample preparation</translation>
    </message>
    <message id="min left">
        <source>min left</source>
        <translation>min left</translation>
    </message>
    <message id="one minute left">
        <source>min left</source>
        <translation>min left</translation>
    </message>
    <message id="completed">
        <source>completed</source>
        <translation>completed</translation>
    </message>
    <message id="assay id">
        <source>Sample ID</source>
        <translation>Sample ID</translation>
    </message>
    <message id="device id">
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
    <message id="tested user name">
        <source>Sample name</source>
        <translation>Sample name</translation>
    </message>
    <message id="W301">
        <source>Check the cartridge (W301), then confirm to continue.</source>
        <translation>Check the cartridge (W301), then confirm to continue.</translation>
    </message>
    <message id="W302">
        <source>Check the cartridge (W302), then confirm to continue.</source>
        <translation>Check the cartridge (W302), then confirm to continue.</translation>
    </message>
    <message id="W303">
        <source>Remove the protective sticker from the cartridge, then confirm.</source>
        <translation>Remove the protective sticker from the cartridge, then confirm.</translation>
    </message>
    <message id="W303h">
        <source>Pierce the cartridge seal, then confirm.</source>
        <translation>Pierce the cartridge seal, then confirm.</translation>
    </message>
    <message id="W304">
        <source>Check the cartridge (W304), then confirm to continue.</source>
        <translation>Check the cartridge (W304), then confirm to continue.</translation>
    </message>
    <message id="_result">
        <source>Result:</source>
        <translation>Result:</translation>
    </message>
    <message id="finalMinus">
        <source>Negative result</source>
        <translation>Negative result</translation>
    </message>
    <message id="finalPlus">
        <source>Positive result</source>
        <translation>Positive result</translation>
    </message>
    <message id="covid19invalid">
        <source>Invalid result</source>
        <translation>Invalid result</translation>
    </message>
    <message id="final Invalid">
        <source>Repeat the test with a new cartridge.</source>
        <translation>Repeat the test with a new cartridge.</translation>
    </message>
    <message id="covid19plus">
        <source>SARS-CoV-2 detected</source>
        <translation>SARS-CoV-2 detected</translation>
    </message>
    <message id="fluAplus">
        <source>Influenza A detected</source>
        <translation>Influenza A detected</translation>
    </message>
    <message id="fluBplus">
        <source>Influenza B detected</source>
        <translation>Influenza B detected</translation>
    </message>
    <message id="GBSPlus">
        <source>GBS detected</source>
        <translation>GBS detected</translation>
    </message>
    <message id="ctPlus">
        <source>CT detected</source>
        <translation>CT detected</translation>
    </message>
    <message id="ngPlus">
        <source>NG detected</source>
        <translation>NG detected</translation>
    </message>
    <message id="mtbPlus">
        <source>MTB detected</source>
        <translation>MTB detected</translation>
    </message>
    <message id="MGPlus">
        <source>MG detected</source>
        <translation>MG detected</translation>
    </message>
    <message id="No virus detected plask">
        <source>Not detected</source>
        <translation>Not detected</translation>
    </message>
    <message id="Virus detected plask">
        <source>Detected</source>
        <translation>Detected</translation>
    </message>
    <message id="negative">
        <source>Negative</source>
        <translation>Negative</translation>
    </message>
    <message id="positive">
        <source>Positive</source>
        <translation>Positive</translation>
    </message>
    <message id="Valid">
        <source>Valid</source>
        <translation>Valid</translation>
    </message>
    <message id="Invalid">
        <source>Invalid</source>
        <translation>Invalid</translation>
    </message>
    <message id="unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="IPC_Valid">
        <source>IPC valid</source>
        <translation>IPC valid</translation>
    </message>
    <message id="IPC_Invalid">
        <source>IPC invalid</source>
        <translation>IPC invalid</translation>
    </message>
    <message id="IPC_Unknown">
        <source>IPC unknown</source>
        <translation>IPC unknown</translation>
    </message>
    <message id="none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="fluA">
        <source>Influenza A</source>
        <translation>Influenza A</translation>
    </message>
    <message id="fluB">
        <source>Influenza B</source>
        <translation>Influenza B</translation>
    </message>
    <message id="covid">
        <source>SARS-CoV-2</source>
        <translation>SARS-CoV-2</translation>
    </message>
    <message id="ipc">
        <source>IPC</source>
        <translation>IPC</translation>
    </message>
    <message id="GBS">
        <source>GBS</source>
        <translation>GBS</translation>
    </message>
    <message id="CT">
        <source>CT</source>
        <translation>CT</translation>
    </message>
    <message id="NG">
        <source>NG</source>
        <translation>NG</translation>
    </message>
    <message id="MTB">
        <source>MTB</source>
        <translation>MTB</translation>
    </message>
    <message id="MG">
        <source>MG</source>
        <translation>MG</translation>
    </message>
    <message id="Hide charts">
        <source>Hide charts</source>
        <translation>Hide charts</translation>
    </message>
    <message id="Show charts">
        <source>Show charts</source>
        <translation>Show charts</translation>
    </message>
    <message id="Saved">
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message id="error aborted">
        <source>Aborted by the operator</source>
        <translation>Aborted by the operator</translation>
    </message>
    <message id="Simply error">
        <source>Test error</source>
        <translation>Test error</translation>
    </message>
    <message id="channel 1">
        <source>Channel 1</source>
        <translation>Channel 1</translation>
    </message>
    <message id="channel 2">
        <source>Channel 2</source>
        <translation>Channel 2</translation>
    </message>
    <message id="channel 3">
        <source>Channel 3</source>
        <translation>Channel 3</translation>
    </message>
    <message id="channel 4">
        <source>Channel 4</source>
        <translation>Channel 4</translation>
    </message>
    <message id="_quest">
        <source>Threshold crossing</source>
        <translation>Threshold crossing</translation>
    </message>
    <message id="_math">
        <source>Curve shape</source>
        <translation>Curve shape</translation>
    </message>
    <message id="database connecting">
        <source>Checking for test code updates…</source>
        <translation>Checking for test code updates…</translation>
    </message>
    <message id="database is actual">
        <source>Test codes are up to date</source>
        <translation>Test codes are up to date</translation>
    </message>
    <message id="database updated">
        <source>Test codes updated</source>
        <translation>Test codes updated</translation>
    </message>
    <message id="database cant connect">
        <source>Code server not reachable; using the stored test codes</source>
        <translation>Code server not reachable; using the stored test codes</translation>
    </message>
    <message id="database version">
        <source>Code table version</source>
        <translation>Code table version</translation>
    </message>
    <message id="error wrong code">
        <source>Invalid test code. Check the code and try again.</source>
        <translation>Invalid test code. Check the code and try again.</translation>
    </message>
    <message id="Please type sample name">
        <source>Please enter a sample name.</source>
        <translation>Please enter a sample name.</translation>
    </message>
    <message id="ERROR: Battery power too low">
        <source>ERROR: Battery charge too low. Charge the device.</source>
        <translation>ERROR: Battery charge too low. Charge the device.</translation>
    </message>
    <message id="ERROR: Cartridge is not ready!">
        <source>ERROR: The cartridge is not ready. Check that it is inserted.</source>
        <translation>ERROR: The cartridge is not ready. Check that it is inserted.</translation>
    </message>
    <message id="Default test code">
        <source>Default test code</source>
        <translation>Default test code</translation>
    </message>
    <message id="lims">
        <source>LIMS folder</source>
        <translation>LIMS folder</translation>
    </message>
    <message id="English">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="Japan">
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message id="Deutch">
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message id="Russian">
        <source>Русский</source>
        <translation>Русский</translation>
    </message>
    <message id="Please type name">
        <source>Please enter a user name.</source>
        <translation>Please enter a user name.</translation>
    </message>
    <message id="password not null">
        <source>Please enter a password.</source>
        <translation>Please enter a password.</translation>
    </message>
    <message id="Username already exists">
        <source>This user name already exists.</source>
        <translation>This user name already exists.</translation>
    </message>
    <message id="Use latin">
        <source>Use Latin letters, digits and symbols only.</source>
        <translation>Use Latin letters, digits and symbols only.</translation>
    </message>
    <message id="Auth error">
        <source>Wrong user name or password.</source>
        <translation>Wrong user name or password.</translation>
    </message>
    <message id="user added">
        <source>User added.</source>
        <translation>User added.</translation>
    </message>
    <message id="data updated">
        <source>Changes saved.</source>
        <translation>Changes saved.</translation>
    </message>
    <message id="New user">
        <source>New user</source>
        <translation>New user</translation>
    </message>
    <message id="Modify user">
        <source>Edit user</source>
        <translation>Edit user</translation>
    </message>
    <message id="ErrorNoConnectServomotor">
        <source>No connection to the servo motor</source>
        <translation>No connection to the servo motor</translation>
    </message>
    <message id="ErrorNoConnectHeater">
        <source>No connection to the heater</source>
        <translation>No connection to the heater</translation>
    </message>
    <message id="ErrorNoConnectOptical">
        <source>No connection to the optical unit</source>
        <translation>No connection to the optical unit</translation>
    </message>
    <message id="ErrorNoConnectRFID">
        <source>No connection to the RFID reader</source>
        <translation>No connection to the RFID reader</translation>
    </message>
    <message id="ErrorNoConnectTemperatureSensor">
        <source>No connection to the temperature sensor</source>
        <translation>No connection to the temperature sensor</translation>
    </message>
    <message id="ErrorNoConnectPressureSensor">
        <source>No connection to the pressure sensor</source>
        <translation>No connection to the pressure sensor</translation>
    </message>
    <message id="ErrorNoConnectChargeCircuit">
        <source>No connection to the charging circuit</source>
        <translation>No connection to the charging circuit</translation>
    </message>
    <message id="ErrorNoConnectPowerSupply">
        <source>No connection to the power supply</source>
        <translation>No connection to the power supply</translation>
    </message>
    <message id="ErrorNoConnectAccelerometer">
        <source>No connection to the accelerometer</source>
        <translation>No connection to the accelerometer</translation>
    </message>
    <message id="ErrorNoConnectDisplay">
        <source>No connection to the display</source>
        <translation>No connection to the display</translation>
    </message>
    <message id="ErrorCurrentServomotor">
        <source>Servo motor current out of range</source>
        <translation>Servo motor current out of range</translation>
    </message>
    <message id="ErrorCurrentAccumulator">
        <source>Battery current out of range</source>
        <translation>Battery current out of range</translation>
    </message>
    <message id="ErrorCurrentCommonLine">
        <source>Supply line current out of range</source>
        <translation>Supply line current out of range</translation>
    </message>
    <message id="ErrorOverheatServomotor">
        <source>Servo motor overheated</source>
        <translation>Servo motor overheated</translation>
    </message>
    <message id="ErrorOverheatHeater">
        <source>Heater overheated</source>
        <translation>Heater overheated</translation>
    </message>
    <message id="ErrorOverheatHeaterAnalyse">
        <source>Heater overheated during the analysis</source>
        <translation>Heater overheated during the analysis</translation>
    </message>
    <message id="ErrorStartPositionServomotor">
        <source>Servo motor not in its start position</source>
        <translation>Servo motor not in its start position</translation>
    </message>
    <message id="ErrorStartPositionAccelerometer">
        <source>Wrong device position at the start (accelerometer)</source>
        <translation>Wrong device position at the start (accelerometer)</translation>
    </message>
    <message id="ErrorStartPositionRFID">
        <source>RFID check failed at the start</source>
        <translation>RFID check failed at the start</translation>
    </message>
    <message id="ErrorUnreachServomotor">
        <source>Servo motor did not reach its position</source>
        <translation>Servo motor did not reach its position</translation>
    </message>
    <message id="ErrorWrongPositionAccelerometer">
        <source>Device moved or tilted during the test</source>
        <translation>Device moved or tilted during the test</translation>
    </message>
    <message id="ErrorAssayRejectDuringTest">
        <source>Cartridge removed during the test</source>
        <translation>Cartridge removed during the test</translation>
    </message>
    <message id="ErrorPressureNotChanging">
        <source>Pressure does not change</source>
        <translation>Pressure does not change</translation>
    </message>
    <message id="ErrorPressureAreInsufficient">
        <source>Pressure too low</source>
        <translation>Pressure too low</translation>
    </message>
    <message id="ErrorLowTemperatureOnChannel">
        <source>Channel temperature too low</source>
        <translation>Channel temperature too low</translation>
    </message>
    <message id="ErrorIncorrectValuesOptical">
        <source>Optical readings out of range</source>
        <translation>Optical readings out of range</translation>
    </message>
    <message id="ErrorAssayRead">
        <source>Cartridge memory cannot be read</source>
        <translation>Cartridge memory cannot be read</translation>
    </message>
    <message id="ErrorAssayWrite">
        <source>Cartridge memory cannot be written</source>
        <translation>Cartridge memory cannot be written</translation>
    </message>
    <message id="ErrorUpdate">
        <source>Firmware update failed</source>
        <translation>Firmware update failed</translation>
    </message>
    <message id="ErrorBatteryOvervoltage">
        <source>Battery voltage too high</source>
        <translation>Battery voltage too high</translation>
    </message>
    <message id="ErrorBatteryUndervoltage">
        <source>Battery voltage too low</source>
        <translation>Battery voltage too low</translation>
    </message>
    <message id="ErrorBatteryState">
        <source>Battery fault</source>
        <translation>Battery fault</translation>
    </message>
    <message id="ErrorUnknown">
        <source>Unknown device error</source>
        <translation>Unknown device error</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="Select all devices (Control: finished runs only)">
        <source>Select all devices (Control: finished runs only)</source>
        <translation>Select all devices (Control: finished runs only)</translation>
    </message>
    <message id="Select this row">
        <source>Select this row</source>
        <translation>Select this row</translation>
    </message>
    <message id="Select this column">
        <source>Select this column</source>
        <translation>Select this column</translation>
    </message>
    <message id="Log in">
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message id="User name">
        <source>User name</source>
        <translation>User name</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="Battery">
        <source>Battery</source>
        <translation>Battery</translation>
    </message>
    <message id="Selected devices">
        <source>Selected devices</source>
        <translation>Selected devices</translation>
    </message>
    <message id="New account">
        <source>New account</source>
        <translation>New account</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.">
        <source>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</source>
        <translation>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</translation>
    </message>
    <message id="Low battery">
        <source>Low battery</source>
        <translation>Low battery</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="No cartridge">
        <source>No cartridge</source>
        <translation>No cartridge</translation>
    </message>
    <message id="Firmware update required">
        <source>Firmware update required</source>
        <translation>Firmware update required</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="Sure? Continue">
        <source>Sure? Continue</source>
        <translation>Sure? Continue</translation>
    </message>
    <message id="Stop the test">
        <source>Stop the test</source>
        <translation>Stop the test</translation>
    </message>
    <message id="New test">
        <source>New test</source>
        <translation>New test</translation>
    </message>
    <message id="Rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="Results">
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message id="Previous result">
        <source>Previous result</source>
        <translation>Previous result</translation>
    </message>
    <message id="Abort test">
        <source>Abort test</source>
        <translation>Abort test</translation>
    </message>
    <message id="Confirm abort">
        <source>Confirm abort</source>
        <translation>Confirm abort</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="Click a curve to follow its device.">
        <source>Click a curve to follow its device.</source>
        <translation>Click a curve to follow its device.</translation>
    </message>
    <message id="No points received yet">
        <source>No points received yet</source>
        <translation>No points received yet</translation>
    </message>
    <message id="Check the cartridge">
        <source>Check the cartridge</source>
        <translation>Check the cartridge</translation>
    </message>
    <message id="Remove the sticker from the cartridge">
        <source>Remove the sticker from the cartridge</source>
        <translation>Remove the sticker from the cartridge</translation>
    </message>
    <message id="Prepare again">
        <source>Prepare again</source>
        <translation>Prepare again</translation>
    </message>
    <message id="When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.">
        <source>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</source>
        <translation>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</translation>
    </message>
    <message id="Insert a new cartridge, then press New test to name the sample and enter the cartridge code.">
        <source>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</source>
        <translation>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</translation>
    </message>
    <message id="Operator">
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message id="Start all">
        <source>Start all</source>
        <translation>Start all</translation>
    </message>
    <message id="Stop all">
        <source>Stop all</source>
        <translation>Stop all</translation>
    </message>
    <message id="Confirm stop">
        <source>Confirm stop</source>
        <translation>Confirm stop</translation>
    </message>
    <message id="Stops every run in progress">
        <source>Stops every run in progress</source>
        <translation>Stops every run in progress</translation>
    </message>
    <message id="Click Confirm stop to stop every run in progress">
        <source>Click Confirm stop to stop every run in progress</source>
        <translation>Click Confirm stop to stop every run in progress</translation>
    </message>
    <message id="Full screen">
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
    <message id="Windowed">
        <source>Windowed</source>
        <translation>Windowed</translation>
    </message>
    <message id="masters">
        <source>masters</source>
        <translation>masters</translation>
    </message>
    <message id="devices">
        <source>devices</source>
        <translation>devices</translation>
    </message>
    <message id="No devices connected">
        <source>No devices connected</source>
        <translation>No devices connected</translation>
    </message>
    <message id="Masters / devices online">
        <source>Masters / devices online</source>
        <translation>Masters / devices online</translation>
    </message>
    <message id="Interface language">
        <source>Interface language</source>
        <translation>Interface language</translation>
    </message>
    <message id="Folder not usable">
        <source>This folder cannot be used for results. Choose an existing folder you can write to.</source>
        <translation>This folder cannot be used for results. Choose an existing folder you can write to.</translation>
    </message>
    <message id="wizard header prepare">
        <source>Prepare the test</source>
        <translation>Prepare the test</translation>
    </message>
    <message id="wizard header sample name">
        <source>Sample name</source>
        <translation>Sample name</translation>
    </message>
    <message id="wizard header code">
        <source>Test code</source>
        <translation>Test code</translation>
    </message>
    <message id="wizard header sample">
        <source>Sample</source>
        <translation>Sample</translation>
    </message>
    <message id="wizard header sample kind">
        <source>Sample type</source>
        <translation>Sample type</translation>
    </message>
    <message id="wizard header cartridge">
        <source>Load the device</source>
        <translation>Load the device</translation>
    </message>
    <message id="wizard header start">
        <source>Start the test</source>
        <translation>Start the test</translation>
    </message>
    <message id="wizard unpack">
        <source>Open the pouch and take out the cartridge. Do not touch its optical window.</source>
        <translation>Open the pouch and take out the cartridge. Do not touch its optical window.</translation>
    </message>
    <message id="wizard remove foil">
        <source>Peel the foil off the sample well of the cartridge.</source>
        <translation>Peel the foil off the sample well of the cartridge.</translation>
    </message>
    <message id="wizard pierce">
        <source>Pierce the seal of the sample well with the piercing tool.</source>
        <translation>Pierce the seal of the sample well with the piercing tool.</translation>
    </message>
    <message id="wizard enter name">
        <source>Type a name for the sample, then press Next.</source>
        <translation>Type a name for the sample, then press Next.</translation>
    </message>
    <message id="wizard enter code">
        <source>Type the code printed on the cartridge pack or scan its label.</source>
        <translation>Type the code printed on the cartridge pack or scan its label.</translation>
    </message>
    <message id="wizard nasal swab">
        <source>Insert the swab about 2 cm into each nostril and rotate it five times.</source>
        <translation>Insert the swab about 2 cm into each nostril and rotate it five times.</translation>
    </message>
    <message id="wizard saliva">
        <source>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</source>
        <translation>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</translation>
    </message>
    <message id="wizard nasopharyngeal swab">
        <source>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</source>
        <translation>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</translation>
    </message>
    <message id="wizard transport tube">
        <source>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</source>
        <translation>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</translation>
    </message>
    <message id="wizard sputum">
        <source>Collect sputum in the sputum cup, then draw it with the pipette.</source>
        <translation>Collect sputum in the sputum cup, then draw it with the pipette.</translation>
    </message>
    <message id="wizard direct">
        <source>Put the sample directly into the sample well of the cartridge.</source>
        <translation>Put the sample directly into the sample well of the cartridge.</translation>
    </message>
    <message id="wizard indirect">
        <source>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</source>
        <translation>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</translation>
    </message>
    <message id="wizard insert cartridge">
        <source>Close the cartridge lid until it clicks and insert the cartridge into the device.</source>
        <translation>Close the cartridge lid until it clicks and insert the cartridge into the device.</translation>
    </message>
    <message id="wizard choose sample kind">
        <source>Choose the type of sample: swab, transport medium or sputum.</source>
        <translation>Choose the type of sample: swab, transport medium or sputum.</translation>
    </message>
    <message id="wizard check and start">
        <source>Check the targets, threshold and time, then press Next to start the test.</source>
        <translation>Check the targets, threshold and time, then press Next to start the test.</translation>
    </message>
    <message id="wizard kind swab">
        <source>Swab</source>
        <translation>Swab</translation>
    </message>
    <message id="wizard kind utm">
        <source>Transport medium</source>
        <translation>Transport medium</translation>
    </message>
    <message id="wizard kind sputum">
        <source>Sputum</source>
        <translation>Sputum</translation>
    </message>
    <message id="wizard threshold">
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message id="wizard time">
        <source>Amplification time, min</source>
        <translation>Amplification time, min</translation>
    </message>
    <message id="wizard pause">
        <source>Read this step first: Next is available in a few seconds.</source>
        <translation>Read this step first: Next is available in a few seconds.</translation>
    </message>
    <message id="details title">
        <source>Test result</source>
        <translation>Test result</translation>
    </message>
    <message id="details save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="details report">
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message id="details email">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="details delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="details confirm delete">
        <source>Confirm delete</source>
        <translation>Confirm delete</translation>
    </message>
    <message id="details delete hint">
        <source>Click Confirm delete to remove this result from the archive</source>
        <translation>Click Confirm delete to remove this result from the archive</translation>
    </message>
    <message id="details previous">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="details next">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="details raw">
        <source>Raw data</source>
        <translation>Raw data</translation>
    </message>
    <message id="details sending">
        <source>Sending the report…</source>
        <translation>Sending the report…</translation>
    </message>
    <message id="details no points">
        <source>No points were recorded for this test</source>
        <translation>No points were recorded for this test</translation>
    </message>
    <message id="details save failed">
        <source>The results could not be saved. Check the results folder in the options.</source>
        <translation>The results could not be saved. Check the results folder in the options.</translation>
    </message>
    <message id="details mail failed">
        <source>The report was not sent</source>
        <translation>The report was not sent</translation>
    </message>
    <message id="details delete not saved">
        <source>The archive could not be saved; the result was kept</source>
        <translation>The archive could not be saved; the result was kept</translation>
    </message>
    <message id="report title">
        <source>Test result</source>
        <translation>Test result</translation>
    </message>
    <message id="report no points">
        <source>No measurement points</source>
        <translation>No measurement points</translation>
    </message>
    <message id="report form title">
        <source>Personal data</source>
        <translation>Personal data</translation>
    </message>
    <message id="report form name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="report form sex">
        <source>Sex</source>
        <translation>Sex</translation>
    </message>
    <message id="report form passport">
        <source>Passport No.</source>
        <translation>Passport No.</translation>
    </message>
    <message id="report form birth">
        <source>Date of birth</source>
        <translation>Date of birth</translation>
    </message>
    <message id="report form result">
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message id="report form swab time">
        <source>Sampling date and time</source>
        <translation>Sampling date and time</translation>
    </message>
    <message id="report form clinic">
        <source>Medical institution</source>
        <translation>Medical institution</translation>
    </message>
    <message id="report form address">
        <source>Address of the institution</source>
        <translation>Address of the institution</translation>
    </message>
    <message id="report form doctor">
        <source>Doctor</source>
        <translation>Doctor</translation>
    </message>
    <message id="Archive">
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message id="Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="Back to devices">
        <source>Back to devices</source>
        <translation>Back to devices</translation>
    </message>
    <message id="archive empty">
        <source>No results in the archive yet</source>
        <translation>No results in the archive yet</translation>
    </message>
    <message id="archive hint">
        <source>Double-click a result or press Enter to open it</source>
        <translation>Double-click a result or press Enter to open it</translation>
    </message>
    <message id="archive unopened">
        <source>new</source>
        <translation>new</translation>
    </message>
    <message id="scanner title">
        <source>Scan the cartridge code</source>
        <translation>Scan the cartridge code</translation>
    </message>
    <message id="scanner scan code">
        <source>Scan code</source>
        <translation>Scan code</translation>
    </message>
    <message id="scanner from image file">
        <source>Scan from image file…</source>
        <translation>Scan from image file…</translation>
    </message>
    <message id="scanner scan again">
        <source>Scan again</source>
        <translation>Scan again</translation>
    </message>
    <message id="scanner no camera">
        <source>No camera found. Choose a picture of the code instead.</source>
        <translation>No camera found. Choose a picture of the code instead.</translation>
    </message>
    <message id="scanner no permission">
        <source>Camera access was refused. Allow the camera for this application, then scan again.</source>
        <translation>Camera access was refused. Allow the camera for this application, then scan again.</translation>
    </message>
    <message id="scanner camera not running">
        <source>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</source>
        <translation>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</translation>
    </message>
    <message id="scanner hold code">
        <source>Hold the code on the cartridge pack in front of the camera.</source>
        <translation>Hold the code on the cartridge pack in front of the camera.</translation>
    </message>
    <message id="scanner no code in picture">
        <source>No QR or Data Matrix code was found in this picture.</source>
        <translation>No QR or Data Matrix code was found in this picture.</translation>
    </message>
    <message id="scanner picture unreadable">
        <source>This file could not be opened as a picture.</source>
        <translation>This file could not be opened as a picture.</translation>
    </message>
    <message id="scanner choose picture">
        <source>Picture of the cartridge code</source>
        <translation>Picture of the cartridge code</translation>
    </message>
    <message id="scanner picture files">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="video play">
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="video pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="Options">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="Manual distribution">
        <source>Manual distribution</source>
        <translation>Manual distribution</translation>
    </message>
    <message id="Drag a master's column from below onto a column above. Drag a device up or down to change its row.">
        <source>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</source>
        <translation>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</translation>
    </message>
    <message id="Automatic distribution">
        <source>Automatic distribution</source>
        <translation>Automatic distribution</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="Unassigned devices">
        <source>Unassigned devices</source>
        <translation>Unassigned devices</translation>
    </message>
    <message id="Remove assignment">
        <source>Remove assignment</source>
        <translation>Remove assignment</translation>
    </message>
    <message id="three covid 0">
        <source>Report each channel</source>
        <translation>Report each channel</translation>
    </message>
    <message id="three covid 1">
        <source>Covid: 2 of 3 positive</source>
        <translation>Covid: 2 of 3 positive</translation>
    </message>
    <message id="three covid 2">
        <source>Covid: 3 of 3 positive</source>
        <translation>Covid: 3 of 3 positive</translation>
    </message>
    <message id="Save and close">
        <source>Save and close</source>
        <translation>Save and close</translation>
    </message>
    <message id="Test wizard">
        <source>Test wizard</source>
        <translation>Test wizard</translation>
    </message>
    <message id="Show the introduction">
        <source>Show the introduction</source>
        <translation>Show the introduction</translation>
    </message>
    <message id="Offer the indirect test">
        <source>Offer the indirect test</source>
        <translation>Offer the indirect test</translation>
    </message>
    <message id="Tutorial in the wizard">
        <source>Tutorial in the wizard</source>
        <translation>Tutorial in the wizard</translation>
    </message>
    <message id="Download the code table at start">
        <source>Download the code table at start</source>
        <translation>Download the code table at start</translation>
    </message>
    <message id="Enter the default test code">
        <source>Enter the default test code</source>
        <translation>Enter the default test code</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Manual mode">
        <source>Manual mode</source>
        <translation>Manual mode</translation>
    </message>
    <message id="Enter the manual mode code">
        <source>Enter the manual mode code</source>
        <translation>Enter the manual mode code</translation>
    </message>
    <message id="Wrong code">
        <source>Wrong code</source>
        <translation>Wrong code</translation>
    </message>
    <message id="Apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="Manual mode parameters">
        <source>Manual mode parameters</source>
        <translation>Manual mode parameters</translation>
    </message>
    <message id="Threshold">
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message id="Amplification time, min">
        <source>Amplification time, min</source>
        <translation>Amplification time, min</translation>
    </message>
    <message id="Direct sample">
        <source>Direct sample</source>
        <translation>Direct sample</translation>
    </message>
    <message id="Puncture">
        <source>Puncture</source>
        <translation>Puncture</translation>
    </message>
    <message id="Saliva">
        <source>Saliva</source>
        <translation>Saliva</translation>
    </message>
    <message id="Results and export">
        <source>Results and export</source>
        <translation>Results and export</translation>
    </message>
    <message id="Save every finished test">
        <source>Save every finished test</source>
        <translation>Save every finished test</translation>
    </message>
    <message id="Export to LIS">
        <source>Export to LIS</source>
        <translation>Export to LIS</translation>
    </message>
    <message id="Results folder">
        <source>Results folder</source>
        <translation>Results folder</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>Choose…</translation>
    </message>
    <message id="Analysis">
        <source>Analysis</source>
        <translation>Analysis</translation>
    </message>
    <message id="Smoothing algorithm">
        <source>Smoothing algorithm</source>
        <translation>Smoothing algorithm</translation>
    </message>
    <message id="Three-covid rule">
        <source>Three-covid rule</source>
        <translation>Three-covid rule</translation>
    </message>
    <message id="NG multiplier">
        <source>NG multiplier</source>
        <translation>NG multiplier</translation>
    </message>
    <message id="Three-covid tests">
        <source>Three-covid tests</source>
        <translation>Three-covid tests</translation>
    </message>
    <message id="Devices">
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message id="Number of columns">
        <source>Number of columns</source>
        <translation>Number of columns</translation>
    </message>
    <message id="Place devices automatically">
        <source>Place devices automatically</source>
        <translation>Place devices automatically</translation>
    </message>
    <message id="Anti-aliasing">
        <source>Anti-aliasing</source>
        <translation>Anti-aliasing</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="Accounts">
        <source>Accounts</source>
        <translation>Accounts</translation>
    </message>
    <message id="Manage accounts">
        <source>Manage accounts</source>
        <translation>Manage accounts</translation>
    </message>
    <message id="Debug">
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message id="New distribution algorithm">
        <source>New distribution algorithm</source>
        <translation>New distribution algorithm</translation>
    </message>
    <message id="Administrator">
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Not a whole number">
        <source>Not a whole number</source>
        <translation>Not a whole number</translation>
    </message>
    <message id="Modify">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="Delete this account?">
        <source>Delete this account?</source>
        <translation>Delete this account?</translation>
    </message>
    <message id="No unassigned devices online">
        <source>No unassigned devices online</source>
        <translation>No unassigned devices online</translation>
    </message>
    <message id="scanner close">
        <source>Close scanner</source>
        <translation>Close scanner</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="Log out tip">
        <source>Locks the window for the next operator; the devices stay supervised</source>
        <translation>Locks the window for the next operator; the devices stay supervised</translation>
    </message>
    <message id="Password too short">
        <source>The password needs at least %1 characters</source>
        <translation>The password needs at least %1 characters</translation>
    </message>
    <message id="Administrators only note">
        <source>Settings that change results or where they go can be changed by an administrator only.</source>
        <translation>Settings that change results or where they go can be changed by an administrator only.</translation>
    </message>
    <message id="Administrators only">
        <source>Administrators only</source>
        <translation>Administrators only</translation>
    </message>
    <message id="details save pdf">
        <source>Save as PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message id="details print">
        <source>Print…</source>
        <translation>Print…</translation>
    </message>
    <message id="details certificate dialog">
        <source>Save the certificate</source>
        <translation>Save the certificate</translation>
    </message>
    <message id="details certificate files">
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message id="details certificate made">
        <source>Certificate</source>
        <translation>Certificate</translation>
    </message>
    <message id="details certificate printer">
        <source>sent to the printer</source>
        <translation>sent to the printer</translation>
    </message>
    <message id="details certificate failed">
        <source>The certificate could not be made</source>
        <translation>The certificate could not be made</translation>
    </message>
    <message id="Run stopped: partial curves">
        <source>Run stopped: partial curves</source>
        <translation>Run stopped: partial curves</translation>
    </message>
    <message id="Run failed: partial curves">
        <source>Run ended by a device error: partial curves</source>
        <translation>Run ended by a device error: partial curves</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message id="details no result">
        <source>No result: the run did not complete</source>
        <translation>No result: the run did not complete</translation>
    </message>
    <message id="details partial curves">
        <source>Partial curves: measured until the run ended early</source>
        <translation>Partial curves: measured until the run ended early</translation>
    </message>
    <message id="Time, min">
        <source>Time, min</source>
        <translation>Time, min</translation>
    </message>
    <message id="Fluorescence, a.u.">
        <source>Fluorescence, a.u.</source>
        <translation>Fluorescence, a.u.</translation>
    </message>
    <message id="Threshold %1">
        <source>Threshold %1</source>
        <translation>Threshold %1</translation>
    </message>
    <message id="temperature %1 °C">
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message id="Portuguese">
        <source>Português</source>
        <translation>Português</translation>
    </message>
    <message id="database no address">
        <source>No code server configured; using the stored test codes</source>
        <translation>No code server configured; using the stored test codes</translation>
    </message>
    <message id="error help 1">
        <source>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</source>
        <translation>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</translation>
    </message>
    <message id="error help 2">
        <source>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</source>
        <translation>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</translation>
    </message>
    <message id="error help 3">
        <source>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</source>
        <translation>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</translation>
    </message>
    <message id="error help 4">
        <source>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</source>
        <translation>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</translation>
    </message>
    <message id="error help 5">
        <source>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</source>
        <translation>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</translation>
    </message>
    <message id="error help 6">
        <source>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</source>
        <translation>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</translation>
    </message>
    <message id="error help 7">
        <source>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</source>
        <translation>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</translation>
    </message>
    <message id="error help 8">
        <source>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</source>
        <translation>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</translation>
    </message>
    <message id="error help 9">
        <source>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</source>
        <translation>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</translation>
    </message>
    <message id="error help 10">
        <source>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</source>
        <translation>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</translation>
    </message>
    <message id="error help 11">
        <source>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</source>
        <translation>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</translation>
    </message>
    <message id="error help unknown">
        <source>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</source>
        <translation>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</translation>
    </message>
    <message id="error help stopped">
        <source>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</source>
        <translation>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</translation>
    </message>
    <message id="warning unknown reason">
        <source>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</source>
        <translation>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</translation>
    </message>
    <message id="warning answer sent">
        <source>answer sent, waiting for the device</source>
        <translation>answer sent, waiting for the device</translation>
    </message>
    <message id="Reset errors">
        <source>Reset errors</source>
        <translation>Reset errors</translation>
    </message>
    <message id="Start this test">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="What to do">
        <source>What to do</source>
        <translation>What to do</translation>
    </message>
    <message id="wizard check and prepare">
        <source>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</source>
        <translation>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</translation>
    </message>
    <message id="Connection lost">
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message id="Master %1 lost since %2">
        <source>Master %1 lost since %2</source>
        <translation>Master %1 lost since %2</translation>
    </message>
    <message id="master">
        <source>master</source>
        <translation>master</translation>
    </message>
    <message id="device">
        <source>device</source>
        <translation>device</translation>
    </message>
    <message id="database refused">
        <source>Downloaded code table not used; using the stored test codes</source>
        <translation>Downloaded code table not used; using the stored test codes</translation>
    </message>
    <message id="details export">
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message id="details export dialog">
        <source>Export the test</source>
        <translation>Export the test</translation>
    </message>
    <message id="details export rdml">
        <source>RDML 1.3 curves</source>
        <translation>RDML 1.3 curves</translation>
    </message>
    <message id="details export hl7">
        <source>HL7 v2.5.1 results</source>
        <translation>HL7 v2.5.1 results</translation>
    </message>
    <message id="details export fhir">
        <source>FHIR R4 bundle</source>
        <translation>FHIR R4 bundle</translation>
    </message>
    <message id="details export made">
        <source>Exported</source>
        <translation>Exported</translation>
    </message>
    <message id="details export failed">
        <source>The export could not be written</source>
        <translation>The export could not be written</translation>
    </message>
    <message id="archive export">
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message id="archive export made">
        <source>%1 tests exported: %2</source>
        <translation>%1 tests exported: %2</translation>
    </message>
    <message id="archive export failed">
        <source>The export could not be written</source>
        <translation>The export could not be written</translation>
    </message>
    <message id="phone intro welcome">
        <source>Follow a test from your phone: connect a device, start the test and read its result.</source>
        <translation>Follow a test from your phone: connect a device, start the test and read its result.</translation>
    </message>
    <message id="phone intro start hint">
        <source>Accept the privacy policy, then tap Start to look for devices nearby.</source>
        <translation>Accept the privacy policy, then tap Start to look for devices nearby.</translation>
    </message>
    <message id="phone consent">
        <source>I have read and accept the privacy policy</source>
        <translation>I have read and accept the privacy policy</translation>
    </message>
    <message id="phone privacy policy">
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
    <message id="phone privacy text">
        <source>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</source>
        <translation>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</translation>
    </message>
    <message id="phone start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="phone permissions title">
        <source>Bluetooth access</source>
        <translation>Bluetooth access</translation>
    </message>
    <message id="phone permissions text">
        <source>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</source>
        <translation>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</translation>
    </message>
    <message id="phone permissions waiting">
        <source>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</source>
        <translation>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</translation>
    </message>
    <message id="phone found devices">
        <source>Devices found</source>
        <translation>Devices found</translation>
    </message>
    <message id="phone location off">
        <source>Location is off: switch it on so that the phone can find devices.</source>
        <translation>Location is off: switch it on so that the phone can find devices.</translation>
    </message>
    <message id="phone tab device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="phone bluetooth unavailable">
        <source>Bluetooth is not available (%1). Trying again…</source>
        <translation>Bluetooth is not available (%1). Trying again…</translation>
    </message>
    <message id="details share failed">
        <source>The files were not shared</source>
        <translation>The files were not shared</translation>
    </message>
    <message id="location unavailable">
        <source>Location unavailable</source>
        <translation>Location unavailable</translation>
    </message>
    <message id="corporate wrong password">
        <source>Wrong corporate password</source>
        <translation>Wrong corporate password</translation>
    </message>
    <message id="Master %1 has no free column: %2 devices followed off the grid">
        <source>Master %1 has no free column: %2 devices followed off the grid</source>
        <translation>Master %1 has no free column: %2 devices followed off the grid</translation>
    </message>
    <message id="corporate password">
        <source>Corporate password</source>
        <translation>Corporate password</translation>
    </message>
    <message id="corporate full name">
        <source>Full name</source>
        <translation>Full name</translation>
    </message>
    <message id="corporate passport">
        <source>Passport number</source>
        <translation>Passport number</translation>
    </message>
    <message id="corporate birth">
        <source>Date of birth</source>
        <translation>Date of birth</translation>
    </message>
    <message id="corporate email">
        <source>E-mail address</source>
        <translation>E-mail address</translation>
    </message>
    <message id="corporate phone">
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
    <message id="corporate doctor">
        <source>Doctor's name</source>
        <translation>Doctor's name</translation>
    </message>
    <message id="corporate doctors email">
        <source>Doctor's e-mail address</source>
        <translation>Doctor's e-mail address</translation>
    </message>
    <message id="corporate address">
        <source>Clinic address</source>
        <translation>Clinic address</translation>
    </message>
    <message id="corporate gender">
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message id="corporate setup title">
        <source>Corporate profile</source>
        <translation>Corporate profile</translation>
    </message>
    <message id="corporate done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="corporate complete">
        <source>The profile is complete</source>
        <translation>The profile is complete</translation>
    </message>
    <message id="corporate incomplete">
        <source>Fill in every field to use the profile</source>
        <translation>Fill in every field to use the profile</translation>
    </message>
    <message id="corporate login title">
        <source>Corporate login</source>
        <translation>Corporate login</translation>
    </message>
    <message id="corporate login text">
        <source>Enter the corporate password to start.</source>
        <translation>Enter the corporate password to start.</translation>
    </message>
    <message id="corporate login">
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message id="corporate disable">
        <source>Leave corporate mode</source>
        <translation>Leave corporate mode</translation>
    </message>
    <message id="corporate disable sure">
        <source>Yes, leave and clear the profile</source>
        <translation>Yes, leave and clear the profile</translation>
    </message>
    <message id="phone options group">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="phone doctor toggle">
        <source>Send my results to my doctor</source>
        <translation>Send my results to my doctor</translation>
    </message>
    <message id="phone doctor address">
        <source>Doctor's e-mail address</source>
        <translation>Doctor's e-mail address</translation>
    </message>
    <message id="phone corporate toggle">
        <source>Corporate profile</source>
        <translation>Corporate profile</translation>
    </message>
    <message id="phone corporate setup">
        <source>Set up the corporate profile</source>
        <translation>Set up the corporate profile</translation>
    </message>
    <message id="phone share store">
        <source>Share the data files</source>
        <translation>Share the data files</translation>
    </message>
    <message id="phone share store done">
        <source>Shared</source>
        <translation>Shared</translation>
    </message>
    <message id="phone location searching">
        <source>Looking for the phone's location…</source>
        <translation>Looking for the phone's location…</translation>
    </message>
    <message id="details share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="details share points">
        <source>Share points</source>
        <translation>Share points</translation>
    </message>
    <message id="details shared">
        <source>Shared</source>
        <translation>Shared</translation>
    </message>
    <message id="why.title">
        <source>Why this result?</source>
        <translation>Why this result?</translation>
    </message>
    <message id="why.algorithm">
        <source>Smoothing: %1, version %2</source>
        <translation>Smoothing: %1, version %2</translation>
    </message>
    <message id="why.algorithm.stored">
        <source>Smoothing: none, the results as the file stores them</source>
        <translation>Smoothing: none, the results as the file stores them</translation>
    </message>
    <message id="why.channel">
        <source>Channel %1 (%2): %3</source>
        <translation>Channel %1 (%2): %3</translation>
    </message>
    <message id="why.rule.noTarget">
        <source>no target on this channel, not interpreted</source>
        <translation>no target on this channel, not interpreted</translation>
    </message>
    <message id="why.rule.stored">
        <source>the result as the file stores it</source>
        <translation>the result as the file stores it</translation>
    </message>
    <message id="why.rule.kept">
        <source>this smoother keeps the result the file stores</source>
        <translation>this smoother keeps the result the file stores</translation>
    </message>
    <message id="why.rule.mismatch">
        <source>the stored result does not follow from the measured points with this smoother, which gives %1</source>
        <translation>the stored result does not follow from the measured points with this smoother, which gives %1</translation>
    </message>
    <message id="why.rule.aboveThreshold">
        <source>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</source>
        <translation>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</translation>
    </message>
    <message id="why.rule.notAboveThreshold">
        <source>the sustained rise reached %1, not above the threshold %2: no crossing</source>
        <translation>the sustained rise reached %1, not above the threshold %2: no crossing</translation>
    </message>
    <message id="why.rule.shortRun">
        <source>no crossing in a run of %1 s, which is at most %2 s: negative</source>
        <translation>no crossing in a run of %1 s, which is at most %2 s: negative</translation>
    </message>
    <message id="why.rule.crossingEarly">
        <source>crossing at %1 s, earlier than %2 s: invalid</source>
        <translation>crossing at %1 s, earlier than %2 s: invalid</translation>
    </message>
    <message id="why.rule.crossingInWindow">
        <source>crossing at %1 s, from %2 s to %3 s: positive</source>
        <translation>crossing at %1 s, from %2 s to %3 s: positive</translation>
    </message>
    <message id="why.rule.crossingLate">
        <source>crossing at %1 s, later than %2 s: invalid</source>
        <translation>crossing at %1 s, later than %2 s: invalid</translation>
    </message>
    <message id="why.rule.noCrossingRising">
        <source>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</source>
        <translation>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</translation>
    </message>
    <message id="why.rule.noCrossingFlat">
        <source>no crossing in %1 s and no late rise: negative</source>
        <translation>no crossing in %1 s and no late rise: negative</translation>
    </message>
    <message id="why.maximum">
        <source>curve maximum %1</source>
        <translation>curve maximum %1</translation>
    </message>
    <message id="why.belowFloor">
        <source>the curve stays at or below %1, so no crossing is searched</source>
        <translation>the curve stays at or below %1, so no crossing is searched</translation>
    </message>
    <message id="why.ignored.noTarget">
        <source>Channel %1 is positive but has no target: not counted</source>
        <translation>Channel %1 is positive but has no target: not counted</translation>
    </message>
    <message id="why.ignored.threeTarget">
        <source>Channel %1 (%2) is positive but not reported: the three-target rule decides</source>
        <translation>Channel %1 (%2) is positive but not reported: the three-target rule decides</translation>
    </message>
    <message id="why.control.positive">
        <source>Internal control: channel %1 is positive, the run is valid</source>
        <translation>Internal control: channel %1 is positive, the run is valid</translation>
    </message>
    <message id="why.control.notPositive">
        <source>Internal control: no control channel is positive, the run is not valid</source>
        <translation>Internal control: no control channel is positive, the run is not valid</translation>
    </message>
    <message id="why.control.none">
        <source>Internal control: no channel carries it, the run is not valid</source>
        <translation>Internal control: no channel carries it, the run is not valid</translation>
    </message>
    <message id="why.three.off">
        <source>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</source>
        <translation>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</translation>
    </message>
    <message id="why.three.reported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</source>
        <translation>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</translation>
    </message>
    <message id="why.three.notReported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</source>
        <translation>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</translation>
    </message>
    <message id="why.three.never">
        <source>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</source>
        <translation>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</translation>
    </message>
    <message id="why.verdict.detected">
        <source>Verdict: positive, detected: %1</source>
        <translation>Verdict: positive, detected: %1</translation>
    </message>
    <message id="why.verdict.negative">
        <source>Verdict: negative, nothing detected and the control is valid</source>
        <translation>Verdict: negative, nothing detected and the control is valid</translation>
    </message>
    <message id="why.verdict.invalid">
        <source>Verdict: invalid, nothing detected and the control is not valid</source>
        <translation>Verdict: invalid, nothing detected and the control is not valid</translation>
    </message>
    <message id="why.verdict.noSample">
        <source>No measurement: no verdict</source>
        <translation>No measurement: no verdict</translation>
    </message>
    <message id="why.run.aborted">
        <source>The run was stopped before its end: its curves are partial and give no result</source>
        <translation>The run was stopped before its end: its curves are partial and give no result</translation>
    </message>
    <message id="why.run.error">
        <source>The run ended in a device error: its curves are partial and give no result</source>
        <translation>The run ended in a device error: its curves are partial and give no result</translation>
    </message>
    <message id="why.run.inProgress">
        <source>The run is still in progress: no final verdict yet</source>
        <translation>The run is still in progress: no final verdict yet</translation>
    </message>
    <message id="why.hide">
        <source>Hide the reasons</source>
        <translation>Hide the reasons</translation>
    </message>
    <message id="why.page.title">
        <source>Why this result? (%1)</source>
        <translation>Why this result? (%1)</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="Operator application for %1 test devices">
        <source>Operator application for %1 test devices</source>
        <translation>Operator application for %1 test devices</translation>
    </message>
    <message id="About %1">
        <source>About %1</source>
        <translation>About %1</translation>
    </message>
    <message id="console title">
        <source>Service console</source>
        <translation>Service console</translation>
    </message>
    <message id="console device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="console command">
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message id="console send">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="console confirm">
        <source>Confirm and send</source>
        <translation>Confirm and send</translation>
    </message>
    <message id="console cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="console confirm question">
        <source>This command changes the device:</source>
        <translation>This command changes the device:</translation>
    </message>
    <message id="console waiting">
        <source>Waiting for the answer…</source>
        <translation>Waiting for the answer…</translation>
    </message>
    <message id="console result">
        <source>Result:</source>
        <translation>Result:</translation>
    </message>
    <message id="console field">
        <source>Field</source>
        <translation>Field</translation>
    </message>
    <message id="console value">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="console trace">
        <source>Trace</source>
        <translation>Trace</translation>
    </message>
    <message id="console pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="console all devices">
        <source>All masters</source>
        <translation>All masters</translation>
    </message>
    <message id="console save text">
        <source>Save as text</source>
        <translation>Save as text</translation>
    </message>
    <message id="console save json">
        <source>Save as JSON lines</source>
        <translation>Save as JSON lines</translation>
    </message>
    <message id="console save trace">
        <source>Save the trace</source>
        <translation>Save the trace</translation>
    </message>
    <message id="console save failed">
        <source>Could not write</source>
        <translation>Could not write</translation>
    </message>
    <message id="console no device">
        <source>Choose a device first.</source>
        <translation>Choose a device first.</translation>
    </message>
    <message id="console unreachable">
        <source>The device's master is not reached.</source>
        <translation>The device's master is not reached.</translation>
    </message>
    <message id="console no answer">
        <source>No answer came from the device.</source>
        <translation>No answer came from the device.</translation>
    </message>
    <message id="trial title">
        <source>Link trial</source>
        <translation>Link trial</translation>
    </message>
    <message id="trial scan">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="trial connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="trial subscribe">
        <source>Subscribe</source>
        <translation>Subscribe</translation>
    </message>
    <message id="trial command">
        <source>One command</source>
        <translation>One command</translation>
    </message>
    <message id="trial scan button">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="trial try">
        <source>Try</source>
        <translation>Try</translation>
    </message>
    <message id="trial stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="trial close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="trial step">
        <source>Step</source>
        <translation>Step</translation>
    </message>
    <message id="trial outcome">
        <source>Outcome</source>
        <translation>Outcome</translation>
    </message>
    <message id="trial time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="trial waiting">
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message id="trial running">
        <source>running</source>
        <translation>running</translation>
    </message>
    <message id="trial passed">
        <source>passed</source>
        <translation>passed</translation>
    </message>
    <message id="trial failed">
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message id="trial timed out">
        <source>timed out</source>
        <translation>timed out</translation>
    </message>
    <message id="trial link dropped">
        <source>link dropped</source>
        <translation>link dropped</translation>
    </message>
    <message id="trial wrong answer">
        <source>wrong answer</source>
        <translation>wrong answer</translation>
    </message>
    <message id="trial stopped">
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message id="trial not ours">
        <source>not ours</source>
        <translation>not ours</translation>
    </message>
    <message id="trial device said">
        <source>The device:</source>
        <translation>The device:</translation>
    </message>
    <message id="audit title">
        <source>Audit trail</source>
        <translation>Audit trail</translation>
    </message>
    <message id="audit open">
        <source>Audit trail…</source>
        <translation>Audit trail…</translation>
    </message>
    <message id="audit from">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="audit to">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="audit operator">
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message id="audit device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="audit test">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="audit filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="audit export csv">
        <source>Export CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message id="audit export pdf">
        <source>Export PDF…</source>
        <translation>Export PDF…</translation>
    </message>
    <message id="audit close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="audit any">
        <source>Any</source>
        <translation>Any</translation>
    </message>
    <message id="audit time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="audit workstation">
        <source>Workstation</source>
        <translation>Workstation</translation>
    </message>
    <message id="audit action">
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message id="audit object">
        <source>Object</source>
        <translation>Object</translation>
    </message>
    <message id="audit before">
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message id="audit after">
        <source>After</source>
        <translation>After</translation>
    </message>
    <message id="audit chain intact">
        <source>Chain intact: %1 entries, none altered, removed or reordered</source>
        <translation>Chain intact: %1 entries, none altered, removed or reordered</translation>
    </message>
    <message id="audit chain broken">
        <source>Chain broken at entry %1</source>
        <translation>Chain broken at entry %1</translation>
    </message>
    <message id="audit no trail">
        <source>No audit trail is kept on this workstation</source>
        <translation>No audit trail is kept on this workstation</translation>
    </message>
    <message id="audit administrators only">
        <source>Only administrators may see the audit trail</source>
        <translation>Only administrators may see the audit trail</translation>
    </message>
    <message id="audit exported">
        <source>Written to %1</source>
        <translation>Written to %1</translation>
    </message>
    <message id="details audit trail">
        <source>Audit trail of this test</source>
        <translation>Audit trail of this test</translation>
    </message>
    <message id="Outbox">
        <source>Outbox</source>
        <translation>Outbox</translation>
    </message>
    <message id="Outbox off">
        <source>No delivery</source>
        <translation>No delivery</translation>
    </message>
    <message id="No laboratory system is configured">
        <source>No laboratory system is configured</source>
        <translation>No laboratory system is configured</translation>
    </message>
    <message id="Outbox delivered">
        <source>delivered</source>
        <translation>delivered</translation>
    </message>
    <message id="Outbox waiting">
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message id="Outbox refused">
        <source>refused</source>
        <translation>refused</translation>
    </message>
    <message id="Outbox retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="Outbox hold">
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message id="Outbox destination">
        <source>Destination</source>
        <translation>Destination</translation>
    </message>
    <message id="Outbox test">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="Outbox state">
        <source>State</source>
        <translation>State</translation>
    </message>
    <message id="Outbox attempts">
        <source>Attempts</source>
        <translation>Attempts</translation>
    </message>
    <message id="Outbox last error">
        <source>Last error</source>
        <translation>Last error</translation>
    </message>
    <message id="Laboratory systems">
        <source>Laboratory systems</source>
        <translation>Laboratory systems</translation>
    </message>
    <message id="Outbox state pending">
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message id="Outbox state held">
        <source>Held</source>
        <translation>Held</translation>
    </message>
    <message id="Outbox state delivered">
        <source>Delivered</source>
        <translation>Delivered</translation>
    </message>
    <message id="Outbox state refused">
        <source>Refused</source>
        <translation>Refused</translation>
    </message>
    <message id="console close">
        <source>Back to the device</source>
        <translation>Back to the device</translation>
    </message>
</context>
</TS>
