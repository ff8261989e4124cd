<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Scan">
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message id="Scanning">
        <source>Scanning…</source>
        <translation>Suche läuft…</translation>
    </message>
    <message id="Connect_bt">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="trying to connect">
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message id="intro 2 found">
        <source>Device found</source>
        <translation>Gerät gefunden</translation>
    </message>
    <message id="intro 2 searching">
        <source>Searching for devices…</source>
        <translation>Suche nach Geräten…</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message id="errorLoadingFile">
        <source>The file could not be loaded.</source>
        <translation>Die Datei konnte nicht geladen werden.</translation>
    </message>
    <message id="Not set">
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message id="Offline">
        <source>Offline</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message id="Unassigned">
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>Verfügbar</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message id="In progress">
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
    <message id="Completed">
        <source>Completed</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="Warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="Busy">
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message id="short warming up">
        <source>Warming up</source>
        <translation>Aufwärmphase</translation>
    </message>
    <message id="status warming up">
        <source>Warming up</source>
        <translation>Aufwärmphase</translation>
    </message>
    <message id="status">
        <source>Status</source>
        <translation>Zustand</translation>
    </message>
    <message id="test is working">
        <source>Test running</source>
        <translation>Test läuft</translation>
    </message>
    <message id="Probopodgotovka">
        <source>Sample preparation</source>
        <translation>Probenvorbereitung</translation>
    </message>
    <message id="min left">
        <source>min left</source>
        <translation>Min. verbleibend</translation>
    </message>
    <message id="one minute left">
        <source>min left</source>
        <translation>Min. verbleibend</translation>
    </message>
    <message id="completed">
        <source>completed</source>
        <translation>abgeschlossen</translation>
    </message>
    <message id="assay id">
        <source>Sample ID</source>
        <translation>Proben-ID</translation>
    </message>
    <message id="device id">
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message id="tested user name">
        <source>Sample name</source>
        <translation>Probenname</translation>
    </message>
    <message id="W301">
        <source>Check the cartridge (W301), then confirm to continue.</source>
        <translation>Kartusche prüfen (W301) und dann zum Fortfahren bestätigen.</translation>
    </message>
    <message id="W302">
        <source>Check the cartridge (W302), then confirm to continue.</source>
        <translation>Kartusche prüfen (W302) und dann zum Fortfahren bestätigen.</translation>
    </message>
    <message id="W303">
        <source>Remove the protective sticker from the cartridge, then confirm.</source>
        <translation>Schutzfolie von der Kartusche abziehen und dann bestätigen.</translation>
    </message>
    <message id="W303h">
        <source>Pierce the cartridge seal, then confirm.</source>
        <translation>Versiegelung der Kartusche durchstechen und dann bestätigen.</translation>
    </message>
    <message id="W304">
        <source>Check the cartridge (W304), then confirm to continue.</source>
        <translation>Kartusche prüfen (W304) und dann zum Fortfahren bestätigen.</translation>
    </message>
    <message id="_result">
        <source>Result:</source>
        <translation>Ergebnis:</translation>
    </message>
    <message id="finalMinus">
        <source>Negative result</source>
        <translation>Negatives Ergebnis</translation>
    </message>
    <message id="finalPlus">
        <source>Positive result</source>
        <translation>Positives Ergebnis</translation>
    </message>
    <message id="covid19invalid">
        <source>Invalid result</source>
        <translation>Ungültiges Ergebnis</translation>
    </message>
    <message id="final Invalid">
        <source>Repeat the test with a new cartridge.</source>
        <translation>Test mit einer neuen Kartusche wiederholen.</translation>
    </message>
    <message id="covid19plus">
        <source>SARS-CoV-2 detected</source>
        <translation>SARS-CoV-2 nachgewiesen</translation>
    </message>
    <message id="fluAplus">
        <source>Influenza A detected</source>
        <translation>Influenza A nachgewiesen</translation>
    </message>
    <message id="fluBplus">
        <source>Influenza B detected</source>
        <translation>Influenza B nachgewiesen</translation>
    </message>
    <message id="GBSPlus">
        <source>GBS detected</source>
        <translation>GBS nachgewiesen</translation>
    </message>
    <message id="ctPlus">
        <source>CT detected</source>
        <translation>CT nachgewiesen</translation>
    </message>
    <message id="ngPlus">
        <source>NG detected</source>
        <translation>NG nachgewiesen</translation>
    </message>
    <message id="mtbPlus">
        <source>MTB detected</source>
        <translation>MTB nachgewiesen</translation>
    </message>
    <message id="MGPlus">
        <source>MG detected</source>
        <translation>MG nachgewiesen</translation>
    </message>
    <message id="No virus detected plask">
        <source>Not detected</source>
        <translation>Nicht nachgewiesen</translation>
    </message>
    <message id="Virus detected plask">
        <source>Detected</source>
        <translation>Nachgewiesen</translation>
    </message>
    <message id="negative">
        <source>Negative</source>
        <translation>Negativ</translation>
    </message>
    <message id="positive">
        <source>Positive</source>
        <translation>Positiv</translation>
    </message>
    <message id="Valid">
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message id="Invalid">
        <source>Invalid</source>
        <translation>Ungültig</translation>
    </message>
    <message id="unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="IPC_Valid">
        <source>IPC valid</source>
        <translation>IPC gültig</translation>
    </message>
    <message id="IPC_Invalid">
        <source>IPC invalid</source>
        <translation>IPC ungültig</translation>
    </message>
    <message id="IPC_Unknown">
        <source>IPC unknown</source>
        <translation>IPC unbekannt</translation>
    </message>
    <message id="none">
        <source>None</source>
        <translation>Keines</translation>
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
        <translation>Diagramme ausblenden</translation>
    </message>
    <message id="Show charts">
        <source>Show charts</source>
        <translation>Diagramme anzeigen</translation>
    </message>
    <message id="Saved">
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message id="error aborted">
        <source>Aborted by the operator</source>
        <translation>Vom Bediener abgebrochen</translation>
    </message>
    <message id="Simply error">
        <source>Test error</source>
        <translation>Testfehler</translation>
    </message>
    <message id="channel 1">
        <source>Channel 1</source>
        <translation>Kanal 1</translation>
    </message>
    <message id="channel 2">
        <source>Channel 2</source>
        <translation>Kanal 2</translation>
    </message>
    <message id="channel 3">
        <source>Channel 3</source>
        <translation>Kanal 3</translation>
    </message>
    <message id="channel 4">
        <source>Channel 4</source>
        <translation>Kanal 4</translation>
    </message>
    <message id="_quest">
        <source>Threshold crossing</source>
        <translation>Schwellenwertmethode</translation>
    </message>
    <message id="_math">
        <source>Curve shape</source>
        <translation>Kurvenformmethode</translation>
    </message>
    <message id="database connecting">
        <source>Checking for test code updates…</source>
        <translation>Suche nach Testcode-Aktualisierungen…</translation>
    </message>
    <message id="database is actual">
        <source>Test codes are up to date</source>
        <translation>Testcodes sind aktuell</translation>
    </message>
    <message id="database updated">
        <source>Test codes updated</source>
        <translation>Testcodes aktualisiert</translation>
    </message>
    <message id="database cant connect">
        <source>Code server not reachable; using the stored test codes</source>
        <translation>Server nicht erreichbar; gespeicherte Testcodes werden verwendet</translation>
    </message>
    <message id="database version">
        <source>Code table version</source>
        <translation>Version der Codetabelle</translation>
    </message>
    <message id="error wrong code">
        <source>Invalid test code. Check the code and try again.</source>
        <translation>Ungültiger Testcode. Bitte Code prüfen und erneut versuchen.</translation>
    </message>
    <message id="Please type sample name">
        <source>Please enter a sample name.</source>
        <translation>Bitte einen Probennamen eingeben.</translation>
    </message>
    <message id="ERROR: Battery power too low">
        <source>ERROR: Battery charge too low. Charge the device.</source>
        <translation>FEHLER: Akkuladung zu gering. Bitte das Gerät laden.</translation>
    </message>
    <message id="ERROR: Cartridge is not ready!">
        <source>ERROR: The cartridge is not ready. Check that it is inserted.</source>
        <translation>FEHLER: Die Kartusche ist nicht bereit. Bitte prüfen, ob sie eingesetzt ist.</translation>
    </message>
    <message id="Default test code">
        <source>Default test code</source>
        <translation>Standard-Testcode</translation>
    </message>
    <message id="lims">
        <source>LIMS folder</source>
        <translation>LIMS-Ordner</translation>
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
        <translation>Bitte einen Benutzernamen eingeben.</translation>
    </message>
    <message id="password not null">
        <source>Please enter a password.</source>
        <translation>Bitte ein Passwort eingeben.</translation>
    </message>
    <message id="Username already exists">
        <source>This user name already exists.</source>
        <translation>Dieser Benutzername ist bereits vergeben.</translation>
    </message>
    <message id="Use latin">
        <source>Use Latin letters, digits and symbols only.</source>
        <translation>Nur lateinische Buchstaben, Ziffern und Sonderzeichen verwenden.</translation>
    </message>
    <message id="Auth error">
        <source>Wrong user name or password.</source>
        <translation>Benutzername oder Passwort ist falsch.</translation>
    </message>
    <message id="user added">
        <source>User added.</source>
        <translation>Benutzer hinzugefügt.</translation>
    </message>
    <message id="data updated">
        <source>Changes saved.</source>
        <translation>Änderungen gespeichert.</translation>
    </message>
    <message id="New user">
        <source>New user</source>
        <translation>Neuer Benutzer</translation>
    </message>
    <message id="Modify user">
        <source>Edit user</source>
        <translation>Benutzer bearbeiten</translation>
    </message>
    <message id="ErrorNoConnectServomotor">
        <source>No connection to the servo motor</source>
        <translation>Keine Verbindung zum Servomotor</translation>
    </message>
    <message id="ErrorNoConnectHeater">
        <source>No connection to the heater</source>
        <translation>Keine Verbindung zur Heizung</translation>
    </message>
    <message id="ErrorNoConnectOptical">
        <source>No connection to the optical unit</source>
        <translation>Keine Verbindung zur Optikeinheit</translation>
    </message>
    <message id="ErrorNoConnectRFID">
        <source>No connection to the RFID reader</source>
        <translation>Keine Verbindung zum RFID-Leser</translation>
    </message>
    <message id="ErrorNoConnectTemperatureSensor">
        <source>No connection to the temperature sensor</source>
        <translation>Keine Verbindung zum Temperatursensor</translation>
    </message>
    <message id="ErrorNoConnectPressureSensor">
        <source>No connection to the pressure sensor</source>
        <translation>Keine Verbindung zum Drucksensor</translation>
    </message>
    <message id="ErrorNoConnectChargeCircuit">
        <source>No connection to the charging circuit</source>
        <translation>Keine Verbindung zur Ladeschaltung</translation>
    </message>
    <message id="ErrorNoConnectPowerSupply">
        <source>No connection to the power supply</source>
        <translation>Keine Verbindung zur Stromversorgung</translation>
    </message>
    <message id="ErrorNoConnectAccelerometer">
        <source>No connection to the accelerometer</source>
        <translation>Keine Verbindung zum Beschleunigungssensor</translation>
    </message>
    <message id="ErrorNoConnectDisplay">
        <source>No connection to the display</source>
        <translation>Keine Verbindung zum Display</translation>
    </message>
    <message id="ErrorCurrentServomotor">
        <source>Servo motor current out of range</source>
        <translation>Servomotorstrom außerhalb des zulässigen Bereichs</translation>
    </message>
    <message id="ErrorCurrentAccumulator">
        <source>Battery current out of range</source>
        <translation>Akkustrom außerhalb des zulässigen Bereichs</translation>
    </message>
    <message id="ErrorCurrentCommonLine">
        <source>Supply line current out of range</source>
        <translation>Strom der Versorgungsleitung außerhalb des zulässigen Bereichs</translation>
    </message>
    <message id="ErrorOverheatServomotor">
        <source>Servo motor overheated</source>
        <translation>Servomotor überhitzt</translation>
    </message>
    <message id="ErrorOverheatHeater">
        <source>Heater overheated</source>
        <translation>Heizung überhitzt</translation>
    </message>
    <message id="ErrorOverheatHeaterAnalyse">
        <source>Heater overheated during the analysis</source>
        <translation>Heizung während der Analyse überhitzt</translation>
    </message>
    <message id="ErrorStartPositionServomotor">
        <source>Servo motor not in its start position</source>
        <translation>Servomotor nicht in Startposition</translation>
    </message>
    <message id="ErrorStartPositionAccelerometer">
        <source>Wrong device position at the start (accelerometer)</source>
        <translation>Falsche Gerätelage beim Start (Beschleunigungssensor)</translation>
    </message>
    <message id="ErrorStartPositionRFID">
        <source>RFID check failed at the start</source>
        <translation>RFID-Prüfung beim Start fehlgeschlagen</translation>
    </message>
    <message id="ErrorUnreachServomotor">
        <source>Servo motor did not reach its position</source>
        <translation>Servomotor hat seine Position nicht erreicht</translation>
    </message>
    <message id="ErrorWrongPositionAccelerometer">
        <source>Device moved or tilted during the test</source>
        <translation>Gerät während des Tests bewegt oder gekippt</translation>
    </message>
    <message id="ErrorAssayRejectDuringTest">
        <source>Cartridge removed during the test</source>
        <translation>Kartusche während des Tests entnommen</translation>
    </message>
    <message id="ErrorPressureNotChanging">
        <source>Pressure does not change</source>
        <translation>Druck ändert sich nicht</translation>
    </message>
    <message id="ErrorPressureAreInsufficient">
        <source>Pressure too low</source>
        <translation>Druck zu niedrig</translation>
    </message>
    <message id="ErrorLowTemperatureOnChannel">
        <source>Channel temperature too low</source>
        <translation>Kanaltemperatur zu niedrig</translation>
    </message>
    <message id="ErrorIncorrectValuesOptical">
        <source>Optical readings out of range</source>
        <translation>Optische Messwerte außerhalb des zulässigen Bereichs</translation>
    </message>
    <message id="ErrorAssayRead">
        <source>Cartridge memory cannot be read</source>
        <translation>Kartuschenspeicher kann nicht gelesen werden</translation>
    </message>
    <message id="ErrorAssayWrite">
        <source>Cartridge memory cannot be written</source>
        <translation>Kartuschenspeicher kann nicht beschrieben werden</translation>
    </message>
    <message id="ErrorUpdate">
        <source>Firmware update failed</source>
        <translation>Firmware-Aktualisierung fehlgeschlagen</translation>
    </message>
    <message id="ErrorBatteryOvervoltage">
        <source>Battery voltage too high</source>
        <translation>Akkuspannung zu hoch</translation>
    </message>
    <message id="ErrorBatteryUndervoltage">
        <source>Battery voltage too low</source>
        <translation>Akkuspannung zu niedrig</translation>
    </message>
    <message id="ErrorBatteryState">
        <source>Battery fault</source>
        <translation>Akkustörung</translation>
    </message>
    <message id="ErrorUnknown">
        <source>Unknown device error</source>
        <translation>Unbekannter Gerätefehler</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message id="Select all devices (Control: finished runs only)">
        <source>Select all devices (Control: finished runs only)</source>
        <translation>Alle Geräte auswählen (Strg: nur beendete Läufe)</translation>
    </message>
    <message id="Select this row">
        <source>Select this row</source>
        <translation>Diese Zeile auswählen</translation>
    </message>
    <message id="Select this column">
        <source>Select this column</source>
        <translation>Diese Spalte auswählen</translation>
    </message>
    <message id="Log in">
        <source>Log in</source>
        <translation>Anmelden</translation>
    </message>
    <message id="User name">
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message id="Battery">
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message id="Selected devices">
        <source>Selected devices</source>
        <translation>Ausgewählte Geräte</translation>
    </message>
    <message id="New account">
        <source>New account</source>
        <translation>Neues Konto</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message id="Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.">
        <source>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</source>
        <translation>Ein Gerät anklicken, um es zu verfolgen. Strg-Klick fügt Geräte hinzu; ein Spaltenbuchstabe oder eine Zeilennummer wählt sie gemeinsam aus.</translation>
    </message>
    <message id="Low battery">
        <source>Low battery</source>
        <translation>Akku schwach</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message id="No cartridge">
        <source>No cartridge</source>
        <translation>Keine Kartusche</translation>
    </message>
    <message id="Firmware update required">
        <source>Firmware update required</source>
        <translation>Firmware-Aktualisierung erforderlich</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message id="Sure? Continue">
        <source>Sure? Continue</source>
        <translation>Sicher? Fortfahren</translation>
    </message>
    <message id="Stop the test">
        <source>Stop the test</source>
        <translation>Test stoppen</translation>
    </message>
    <message id="New test">
        <source>New test</source>
        <translation>Neuer Test</translation>
    </message>
    <message id="Rename">
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message id="Results">
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message id="Previous result">
        <source>Previous result</source>
        <translation>Vorheriges Ergebnis</translation>
    </message>
    <message id="Abort test">
        <source>Abort test</source>
        <translation>Test abbrechen</translation>
    </message>
    <message id="Confirm abort">
        <source>Confirm abort</source>
        <translation>Abbruch bestätigen</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="Click a curve to follow its device.">
        <source>Click a curve to follow its device.</source>
        <translation>Eine Kurve anklicken, um ihr Gerät zu verfolgen.</translation>
    </message>
    <message id="No points received yet">
        <source>No points received yet</source>
        <translation>Noch keine Messpunkte empfangen</translation>
    </message>
    <message id="Check the cartridge">
        <source>Check the cartridge</source>
        <translation>Kartusche prüfen</translation>
    </message>
    <message id="Remove the sticker from the cartridge">
        <source>Remove the sticker from the cartridge</source>
        <translation>Schutzfolie von der Kartusche abziehen</translation>
    </message>
    <message id="Prepare again">
        <source>Prepare again</source>
        <translation>Erneut vorbereiten</translation>
    </message>
    <message id="When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.">
        <source>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</source>
        <translation>Nach Ende eines Laufs erscheint das Ergebnis hier und wird im Ergebnisordner gespeichert. Zum erneuten Start die Kartusche entnehmen.</translation>
    </message>
    <message id="Insert a new cartridge, then press New test to name the sample and enter the cartridge code.">
        <source>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</source>
        <translation>Eine neue Kartusche einsetzen und dann „Neuer Test“ drücken, um die Probe zu benennen und den Kartuschencode einzugeben.</translation>
    </message>
    <message id="Operator">
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message id="Start all">
        <source>Start all</source>
        <translation>Alle starten</translation>
    </message>
    <message id="Stop all">
        <source>Stop all</source>
        <translation>Alle stoppen</translation>
    </message>
    <message id="Confirm stop">
        <source>Confirm stop</source>
        <translation>Stopp bestätigen</translation>
    </message>
    <message id="Stops every run in progress">
        <source>Stops every run in progress</source>
        <translation>Stoppt alle laufenden Messungen</translation>
    </message>
    <message id="Click Confirm stop to stop every run in progress">
        <source>Click Confirm stop to stop every run in progress</source>
        <translation>„Stopp bestätigen“ klicken, um alle laufenden Messungen zu stoppen</translation>
    </message>
    <message id="Full screen">
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message id="Windowed">
        <source>Windowed</source>
        <translation>Fenster</translation>
    </message>
    <message id="masters">
        <source>masters</source>
        <translation>Master</translation>
    </message>
    <message id="devices">
        <source>devices</source>
        <translation>Geräte</translation>
    </message>
    <message id="No devices connected">
        <source>No devices connected</source>
        <translation>Keine Geräte verbunden</translation>
    </message>
    <message id="Masters / devices online">
        <source>Masters / devices online</source>
        <translation>Master / Geräte online</translation>
    </message>
    <message id="Interface language">
        <source>Interface language</source>
        <translation>Sprache der Oberfläche</translation>
    </message>
    <message id="Folder not usable">
        <source>This folder cannot be used for results. Choose an existing folder you can write to.</source>
        <translation>Dieser Ordner kann nicht für Ergebnisse verwendet werden. Wählen Sie einen vorhandenen Ordner mit Schreibrechten.</translation>
    </message>
    <message id="wizard header prepare">
        <source>Prepare the test</source>
        <translation>Test vorbereiten</translation>
    </message>
    <message id="wizard header sample name">
        <source>Sample name</source>
        <translation>Probenname</translation>
    </message>
    <message id="wizard header code">
        <source>Test code</source>
        <translation>Testcode</translation>
    </message>
    <message id="wizard header sample">
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message id="wizard header sample kind">
        <source>Sample type</source>
        <translation>Probenart</translation>
    </message>
    <message id="wizard header cartridge">
        <source>Load the device</source>
        <translation>Gerät beladen</translation>
    </message>
    <message id="wizard header start">
        <source>Start the test</source>
        <translation>Test starten</translation>
    </message>
    <message id="wizard unpack">
        <source>Open the pouch and take out the cartridge. Do not touch its optical window.</source>
        <translation>Beutel öffnen und die Kartusche entnehmen. Das optische Fenster nicht berühren.</translation>
    </message>
    <message id="wizard remove foil">
        <source>Peel the foil off the sample well of the cartridge.</source>
        <translation>Die Folie von der Probenkammer der Kartusche abziehen.</translation>
    </message>
    <message id="wizard pierce">
        <source>Pierce the seal of the sample well with the piercing tool.</source>
        <translation>Die Versiegelung der Probenkammer mit dem Stechwerkzeug durchstechen.</translation>
    </message>
    <message id="wizard enter name">
        <source>Type a name for the sample, then press Next.</source>
        <translation>Einen Namen für die Probe eingeben und dann Weiter drücken.</translation>
    </message>
    <message id="wizard enter code">
        <source>Type the code printed on the cartridge pack or scan its label.</source>
        <translation>Den Code von der Kartuschenpackung eingeben oder das Etikett scannen.</translation>
    </message>
    <message id="wizard nasal swab">
        <source>Insert the swab about 2 cm into each nostril and rotate it five times.</source>
        <translation>Den Tupfer etwa 2 cm in jedes Nasenloch einführen und fünfmal drehen.</translation>
    </message>
    <message id="wizard saliva">
        <source>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</source>
        <translation>Speichel im Becher sammeln. 30 Minuten vorher nicht essen oder trinken.</translation>
    </message>
    <message id="wizard nasopharyngeal swab">
        <source>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</source>
        <translation>Nasen-Rachen-Abstrich nehmen: den Tupfer am Nasenboden entlang bis zur Rachenhinterwand einführen und drehen.</translation>
    </message>
    <message id="wizard transport tube">
        <source>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</source>
        <translation>Das Transportmedium-Röhrchen durch Umdrehen mischen und die Probe mit der Pipette aufziehen.</translation>
    </message>
    <message id="wizard sputum">
        <source>Collect sputum in the sputum cup, then draw it with the pipette.</source>
        <translation>Sputum im Sputumbecher sammeln und mit der Pipette aufziehen.</translation>
    </message>
    <message id="wizard direct">
        <source>Put the sample directly into the sample well of the cartridge.</source>
        <translation>Die Probe direkt in die Probenkammer der Kartusche geben.</translation>
    </message>
    <message id="wizard indirect">
        <source>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</source>
        <translation>Die Probe in das Pufferröhrchen geben, zehnmal mischen und den Puffer in die Probenkammer füllen.</translation>
    </message>
    <message id="wizard insert cartridge">
        <source>Close the cartridge lid until it clicks and insert the cartridge into the device.</source>
        <translation>Den Kartuschendeckel schließen, bis er einrastet, und die Kartusche in das Gerät einsetzen.</translation>
    </message>
    <message id="wizard choose sample kind">
        <source>Choose the type of sample: swab, transport medium or sputum.</source>
        <translation>Die Probenart wählen: Tupfer, Transportmedium oder Sputum.</translation>
    </message>
    <message id="wizard check and start">
        <source>Check the targets, threshold and time, then press Next to start the test.</source>
        <translation>Ziele, Schwellenwert und Zeit prüfen und dann Weiter drücken, um den Test zu starten.</translation>
    </message>
    <message id="wizard kind swab">
        <source>Swab</source>
        <translation>Tupfer</translation>
    </message>
    <message id="wizard kind utm">
        <source>Transport medium</source>
        <translation>Transportmedium</translation>
    </message>
    <message id="wizard kind sputum">
        <source>Sputum</source>
        <translation>Sputum</translation>
    </message>
    <message id="wizard threshold">
        <source>Threshold</source>
        <translation>Schwellenwert</translation>
    </message>
    <message id="wizard time">
        <source>Amplification time, min</source>
        <translation>Amplifikationszeit, min</translation>
    </message>
    <message id="wizard pause">
        <source>Read this step first: Next is available in a few seconds.</source>
        <translation>Lesen Sie zuerst diesen Schritt: „Weiter“ ist in wenigen Sekunden verfügbar.</translation>
    </message>
    <message id="details title">
        <source>Test result</source>
        <translation>Testergebnis</translation>
    </message>
    <message id="details save">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="details report">
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message id="details email">
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message id="details delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="details confirm delete">
        <source>Confirm delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message id="details delete hint">
        <source>Click Confirm delete to remove this result from the archive</source>
        <translation>Klicken Sie auf Löschen bestätigen, um dieses Ergebnis aus dem Archiv zu entfernen</translation>
    </message>
    <message id="details previous">
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message id="details next">
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message id="details raw">
        <source>Raw data</source>
        <translation>Rohdaten</translation>
    </message>
    <message id="details sending">
        <source>Sending the report…</source>
        <translation>Bericht wird gesendet…</translation>
    </message>
    <message id="details no points">
        <source>No points were recorded for this test</source>
        <translation>Für diesen Test wurden keine Messpunkte aufgezeichnet</translation>
    </message>
    <message id="details save failed">
        <source>The results could not be saved. Check the results folder in the options.</source>
        <translation>Die Ergebnisse konnten nicht gespeichert werden. Prüfen Sie den Ergebnisordner in den Optionen.</translation>
    </message>
    <message id="details mail failed">
        <source>The report was not sent</source>
        <translation>Der Bericht wurde nicht gesendet</translation>
    </message>
    <message id="details delete not saved">
        <source>The archive could not be saved; the result was kept</source>
        <translation>Das Archiv konnte nicht gespeichert werden; das Ergebnis bleibt erhalten</translation>
    </message>
    <message id="report title">
        <source>Test result</source>
        <translation>Testergebnis</translation>
    </message>
    <message id="report no points">
        <source>No measurement points</source>
        <translation>Keine Messpunkte</translation>
    </message>
    <message id="report form title">
        <source>Personal data</source>
        <translation>Persönliche Daten</translation>
    </message>
    <message id="report form name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="report form sex">
        <source>Sex</source>
        <translation>Geschlecht</translation>
    </message>
    <message id="report form passport">
        <source>Passport No.</source>
        <translation>Reisepass-Nr.</translation>
    </message>
    <message id="report form birth">
        <source>Date of birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message id="report form result">
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message id="report form swab time">
        <source>Sampling date and time</source>
        <translation>Probenahme (Datum, Uhrzeit)</translation>
    </message>
    <message id="report form clinic">
        <source>Medical institution</source>
        <translation>Medizinische Einrichtung</translation>
    </message>
    <message id="report form address">
        <source>Address of the institution</source>
        <translation>Adresse der Einrichtung</translation>
    </message>
    <message id="report form doctor">
        <source>Doctor</source>
        <translation>Arzt</translation>
    </message>
    <message id="Archive">
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message id="Import">
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message id="Back to devices">
        <source>Back to devices</source>
        <translation>Zurück zu den Geräten</translation>
    </message>
    <message id="archive empty">
        <source>No results in the archive yet</source>
        <translation>Noch keine Ergebnisse im Archiv</translation>
    </message>
    <message id="archive hint">
        <source>Double-click a result or press Enter to open it</source>
        <translation>Doppelklick oder Eingabetaste öffnet ein Ergebnis</translation>
    </message>
    <message id="archive unopened">
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message id="scanner title">
        <source>Scan the cartridge code</source>
        <translation>Kartuschencode scannen</translation>
    </message>
    <message id="scanner scan code">
        <source>Scan code</source>
        <translation>Code scannen</translation>
    </message>
    <message id="scanner from image file">
        <source>Scan from image file…</source>
        <translation>Aus Bilddatei scannen…</translation>
    </message>
    <message id="scanner scan again">
        <source>Scan again</source>
        <translation>Erneut scannen</translation>
    </message>
    <message id="scanner no camera">
        <source>No camera found. Choose a picture of the code instead.</source>
        <translation>Keine Kamera gefunden. Wählen Sie stattdessen ein Bild des Codes.</translation>
    </message>
    <message id="scanner no permission">
        <source>Camera access was refused. Allow the camera for this application, then scan again.</source>
        <translation>Der Kamerazugriff wurde verweigert. Erlauben Sie die Kamera für diese Anwendung und scannen Sie erneut.</translation>
    </message>
    <message id="scanner camera not running">
        <source>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</source>
        <translation>Die Kamera liefert keine Bilder. Prüfen Sie, ob sie angeschlossen ist und von keinem anderen Programm benutzt wird, und scannen Sie erneut.</translation>
    </message>
    <message id="scanner hold code">
        <source>Hold the code on the cartridge pack in front of the camera.</source>
        <translation>Halten Sie den Code der Kartuschenpackung vor die Kamera.</translation>
    </message>
    <message id="scanner no code in picture">
        <source>No QR or Data Matrix code was found in this picture.</source>
        <translation>In diesem Bild wurde kein QR- oder Data-Matrix-Code gefunden.</translation>
    </message>
    <message id="scanner picture unreadable">
        <source>This file could not be opened as a picture.</source>
        <translation>Diese Datei kann nicht als Bild geöffnet werden.</translation>
    </message>
    <message id="scanner choose picture">
        <source>Picture of the cartridge code</source>
        <translation>Bild des Kartuschencodes</translation>
    </message>
    <message id="scanner picture files">
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message id="video play">
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message id="video pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="Options">
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="Manual distribution">
        <source>Manual distribution</source>
        <translation>Manuelle Verteilung</translation>
    </message>
    <message id="Drag a master's column from below onto a column above. Drag a device up or down to change its row.">
        <source>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</source>
        <translation>Ziehen Sie die Spalte eines Masters von unten auf eine Spalte oben. Ziehen Sie ein Gerät nach oben oder unten, um seine Zeile zu ändern.</translation>
    </message>
    <message id="Automatic distribution">
        <source>Automatic distribution</source>
        <translation>Automatisch verteilen</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message id="Unassigned devices">
        <source>Unassigned devices</source>
        <translation>Nicht zugeordnete Geräte</translation>
    </message>
    <message id="Remove assignment">
        <source>Remove assignment</source>
        <translation>Zuordnung entfernen</translation>
    </message>
    <message id="three covid 0">
        <source>Report each channel</source>
        <translation>Jeden Kanal melden</translation>
    </message>
    <message id="three covid 1">
        <source>Covid: 2 of 3 positive</source>
        <translation>Covid: 2 von 3 positiv</translation>
    </message>
    <message id="three covid 2">
        <source>Covid: 3 of 3 positive</source>
        <translation>Covid: 3 von 3 positiv</translation>
    </message>
    <message id="Save and close">
        <source>Save and close</source>
        <translation>Speichern und schließen</translation>
    </message>
    <message id="Test wizard">
        <source>Test wizard</source>
        <translation>Testassistent</translation>
    </message>
    <message id="Show the introduction">
        <source>Show the introduction</source>
        <translation>Einführung anzeigen</translation>
    </message>
    <message id="Offer the indirect test">
        <source>Offer the indirect test</source>
        <translation>Indirekten Test anbieten</translation>
    </message>
    <message id="Tutorial in the wizard">
        <source>Tutorial in the wizard</source>
        <translation>Anleitung im Assistenten</translation>
    </message>
    <message id="Download the code table at start">
        <source>Download the code table at start</source>
        <translation>Codetabelle beim Start laden</translation>
    </message>
    <message id="Enter the default test code">
        <source>Enter the default test code</source>
        <translation>Standard-Testcode eingeben</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="Manual mode">
        <source>Manual mode</source>
        <translation>Manueller Modus</translation>
    </message>
    <message id="Enter the manual mode code">
        <source>Enter the manual mode code</source>
        <translation>Code für den manuellen Modus eingeben</translation>
    </message>
    <message id="Wrong code">
        <source>Wrong code</source>
        <translation>Falscher Code</translation>
    </message>
    <message id="Apply">
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message id="Manual mode parameters">
        <source>Manual mode parameters</source>
        <translation>Parameter des manuellen Modus</translation>
    </message>
    <message id="Threshold">
        <source>Threshold</source>
        <translation>Schwelle</translation>
    </message>
    <message id="Amplification time, min">
        <source>Amplification time, min</source>
        <translation>Amplifikationszeit, min</translation>
    </message>
    <message id="Direct sample">
        <source>Direct sample</source>
        <translation>Direkte Probe</translation>
    </message>
    <message id="Puncture">
        <source>Puncture</source>
        <translation>Punktion</translation>
    </message>
    <message id="Saliva">
        <source>Saliva</source>
        <translation>Speichel</translation>
    </message>
    <message id="Results and export">
        <source>Results and export</source>
        <translation>Ergebnisse und Export</translation>
    </message>
    <message id="Save every finished test">
        <source>Save every finished test</source>
        <translation>Jeden beendeten Test speichern</translation>
    </message>
    <message id="Export to LIS">
        <source>Export to LIS</source>
        <translation>In das LIS exportieren</translation>
    </message>
    <message id="Results folder">
        <source>Results folder</source>
        <translation>Ergebnisordner</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
    <message id="Analysis">
        <source>Analysis</source>
        <translation>Auswertung</translation>
    </message>
    <message id="Smoothing algorithm">
        <source>Smoothing algorithm</source>
        <translation>Glättungsalgorithmus</translation>
    </message>
    <message id="Three-covid rule">
        <source>Three-covid rule</source>
        <translation>Drei-Covid-Regel</translation>
    </message>
    <message id="NG multiplier">
        <source>NG multiplier</source>
        <translation>NG-Faktor</translation>
    </message>
    <message id="Three-covid tests">
        <source>Three-covid tests</source>
        <translation>Drei-Covid-Tests</translation>
    </message>
    <message id="Devices">
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message id="Number of columns">
        <source>Number of columns</source>
        <translation>Anzahl der Spalten</translation>
    </message>
    <message id="Place devices automatically">
        <source>Place devices automatically</source>
        <translation>Geräte automatisch anordnen</translation>
    </message>
    <message id="Anti-aliasing">
        <source>Anti-aliasing</source>
        <translation>Kantenglättung</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="Accounts">
        <source>Accounts</source>
        <translation>Benutzerkonten</translation>
    </message>
    <message id="Manage accounts">
        <source>Manage accounts</source>
        <translation>Konten verwalten</translation>
    </message>
    <message id="Debug">
        <source>Debug</source>
        <translation>Fehlersuche</translation>
    </message>
    <message id="New distribution algorithm">
        <source>New distribution algorithm</source>
        <translation>Neuer Verteilungsalgorithmus</translation>
    </message>
    <message id="Administrator">
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="Not a whole number">
        <source>Not a whole number</source>
        <translation>Keine ganze Zahl</translation>
    </message>
    <message id="Modify">
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message id="Delete this account?">
        <source>Delete this account?</source>
        <translation>Dieses Konto löschen?</translation>
    </message>
    <message id="No unassigned devices online">
        <source>No unassigned devices online</source>
        <translation>Keine nicht zugeordneten Geräte online</translation>
    </message>
    <message id="scanner close">
        <source>Close scanner</source>
        <translation>Scanner schließen</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message id="Log out tip">
        <source>Locks the window for the next operator; the devices stay supervised</source>
        <translation>Sperrt das Fenster für die nächste Bedienperson; die Geräte werden weiter überwacht</translation>
    </message>
    <message id="Password too short">
        <source>The password needs at least %1 characters</source>
        <translation>Das Passwort braucht mindestens %1 Zeichen</translation>
    </message>
    <message id="Administrators only note">
        <source>Settings that change results or where they go can be changed by an administrator only.</source>
        <translation>Einstellungen, die Ergebnisse oder deren Ablage ändern, kann nur ein Administrator ändern.</translation>
    </message>
    <message id="Administrators only">
        <source>Administrators only</source>
        <translation>Nur für Administratoren</translation>
    </message>
    <message id="details save pdf">
        <source>Save as PDF…</source>
        <translation>Als PDF speichern…</translation>
    </message>
    <message id="details print">
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message id="details certificate dialog">
        <source>Save the certificate</source>
        <translation>Zertifikat speichern</translation>
    </message>
    <message id="details certificate files">
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message id="details certificate made">
        <source>Certificate</source>
        <translation>Zertifikat</translation>
    </message>
    <message id="details certificate printer">
        <source>sent to the printer</source>
        <translation>an den Drucker gesendet</translation>
    </message>
    <message id="details certificate failed">
        <source>The certificate could not be made</source>
        <translation>Das Zertifikat konnte nicht erstellt werden</translation>
    </message>
    <message id="Run stopped: partial curves">
        <source>Run stopped: partial curves</source>
        <translation>Lauf gestoppt: unvollständige Kurven</translation>
    </message>
    <message id="Run failed: partial curves">
        <source>Run ended by a device error: partial curves</source>
        <translation>Lauf durch Gerätefehler beendet: unvollständige Kurven</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message id="details no result">
        <source>No result: the run did not complete</source>
        <translation>Kein Ergebnis: Der Lauf wurde nicht abgeschlossen</translation>
    </message>
    <message id="details partial curves">
        <source>Partial curves: measured until the run ended early</source>
        <translation>Unvollständige Kurven: gemessen bis zum vorzeitigen Ende des Laufs</translation>
    </message>
    <message id="Time, min">
        <source>Time, min</source>
        <translation>Zeit, min</translation>
    </message>
    <message id="Fluorescence, a.u.">
        <source>Fluorescence, a.u.</source>
        <translation>Fluoreszenz, w. E.</translation>
    </message>
    <message id="Threshold %1">
        <source>Threshold %1</source>
        <translation>Schwelle %1</translation>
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
        <translation>Kein Codeserver eingerichtet; gespeicherte Testcodes werden verwendet</translation>
    </message>
    <message id="error help 1">
        <source>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</source>
        <translation>Ein Bauteil im Gerät antwortet nicht. Kartusche entnehmen und „Fehler zurücksetzen“ drücken. Tritt der Fehler erneut auf, Gerät aus- und einschalten; bleibt er, den Service rufen.</translation>
    </message>
    <message id="error help 2">
        <source>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</source>
        <translation>Das Gerät hat einen unzulässigen Strom gemessen. Kartusche entnehmen und „Fehler zurücksetzen“ drücken. Tritt der Fehler erneut auf, den Service rufen.</translation>
    </message>
    <message id="error help 3">
        <source>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</source>
        <translation>Das Gerät ist überhitzt. Kartusche entnehmen, das Gerät 10 Minuten fern von Wärme und Sonne abkühlen lassen, dann „Fehler zurücksetzen“ drücken.</translation>
    </message>
    <message id="error help 4">
        <source>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</source>
        <translation>Die Mechanik hat ihre Startposition nicht erreicht. Kartusche entnehmen, prüfen, dass nichts den Schacht blockiert und das Gerät waagerecht steht, dann „Fehler zurücksetzen“ drücken.</translation>
    </message>
    <message id="error help 5">
        <source>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</source>
        <translation>Das Gerät wurde während des Tests bewegt oder die Kartusche entnommen. Der Lauf hat kein Ergebnis: Kartusche entnehmen, „Fehler zurücksetzen“ drücken und die Probe mit einer neuen Kartusche erneut testen. Das Gerät während des Laufs nicht bewegen.</translation>
    </message>
    <message id="error help 6">
        <source>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</source>
        <translation>In der Kartusche hat sich kein Druck aufgebaut. Der Lauf hat kein Ergebnis: Kartusche entnehmen, „Fehler zurücksetzen“ drücken und die Probe mit einer neuen, richtig verschlossenen Kartusche erneut testen.</translation>
    </message>
    <message id="error help 7">
        <source>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</source>
        <translation>Das Gerät hat seine Testtemperatur nicht erreicht. Prüfen, dass der Raum nicht zu kalt ist, Kartusche entnehmen, „Fehler zurücksetzen“ drücken und die Probe mit einer neuen Kartusche erneut testen.</translation>
    </message>
    <message id="error help 8">
        <source>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</source>
        <translation>Die optischen Messwerte sind ungültig. Kartusche entnehmen, „Fehler zurücksetzen“ drücken und die Probe mit einer neuen Kartusche erneut testen. Tritt der Fehler erneut auf, den Service rufen.</translation>
    </message>
    <message id="error help 9">
        <source>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</source>
        <translation>Das Etikett der Kartusche konnte nicht gelesen oder beschrieben werden. Kartusche entnehmen, „Fehler zurücksetzen“ drücken und eine neue Kartusche verwenden.</translation>
    </message>
    <message id="error help 10">
        <source>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</source>
        <translation>Das Firmware-Update ist fehlgeschlagen. „Fehler zurücksetzen“ drücken und das Update erneut ausführen; das Gerät währenddessen nicht trennen.</translation>
    </message>
    <message id="error help 11">
        <source>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</source>
        <translation>Der Akku meldet einen Fehler. Ladegerät anschließen und „Fehler zurücksetzen“ drücken. Tritt der Fehler erneut auf, den Service rufen.</translation>
    </message>
    <message id="error help unknown">
        <source>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</source>
        <translation>Das Gerät meldet einen dieser Anwendung unbekannten Fehler. Kartusche entnehmen und „Fehler zurücksetzen“ drücken. Tritt er erneut auf, den oben angezeigten Code notieren und den Service rufen.</translation>
    </message>
    <message id="error help stopped">
        <source>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</source>
        <translation>Der Lauf wurde vor seinem Ende gestoppt und hat kein Ergebnis. Kartusche entnehmen und „Fehler zurücksetzen“ drücken; die Probe mit einer neuen Kartusche erneut testen.</translation>
    </message>
    <message id="warning unknown reason">
        <source>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</source>
        <translation>Das Gerät verlangt eine Prüfung (%1). Gerät und Kartusche ansehen, dann „Fortfahren“ drücken oder „Test stoppen“.</translation>
    </message>
    <message id="warning answer sent">
        <source>answer sent, waiting for the device</source>
        <translation>Antwort gesendet, warte auf das Gerät</translation>
    </message>
    <message id="Reset errors">
        <source>Reset errors</source>
        <translation>Fehler zurücksetzen</translation>
    </message>
    <message id="Start this test">
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message id="What to do">
        <source>What to do</source>
        <translation>Was tun</translation>
    </message>
    <message id="wizard check and prepare">
        <source>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</source>
        <translation>Ziele, Schwellenwert und Zeit prüfen, dann Weiter drücken: Das Gerät wird für diesen Test vorbereitet. Gestartet wird er mit „Starten“ im Feld des Geräts oder mit „Alle starten“.</translation>
    </message>
    <message id="Connection lost">
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message id="Master %1 lost since %2">
        <source>Master %1 lost since %2</source>
        <translation>Master %1 weg seit %2</translation>
    </message>
    <message id="master">
        <source>master</source>
        <translation>Master</translation>
    </message>
    <message id="device">
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message id="database refused">
        <source>Downloaded code table not used; using the stored test codes</source>
        <translation>Heruntergeladene Codetabelle nicht verwendet; die gespeicherten Testcodes werden verwendet</translation>
    </message>
    <message id="details export">
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message id="details export dialog">
        <source>Export the test</source>
        <translation>Test exportieren</translation>
    </message>
    <message id="details export rdml">
        <source>RDML 1.3 curves</source>
        <translation>RDML 1.3 Kurven</translation>
    </message>
    <message id="details export hl7">
        <source>HL7 v2.5.1 results</source>
        <translation>HL7 v2.5.1 Ergebnisse</translation>
    </message>
    <message id="details export fhir">
        <source>FHIR R4 bundle</source>
        <translation>FHIR R4 Bundle</translation>
    </message>
    <message id="details export made">
        <source>Exported</source>
        <translation>Exportiert</translation>
    </message>
    <message id="details export failed">
        <source>The export could not be written</source>
        <translation>Der Export konnte nicht geschrieben werden</translation>
    </message>
    <message id="archive export">
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message id="archive export made">
        <source>%1 tests exported: %2</source>
        <translation>%1 Tests exportiert: %2</translation>
    </message>
    <message id="archive export failed">
        <source>The export could not be written</source>
        <translation>Der Export konnte nicht geschrieben werden</translation>
    </message>
    <message id="phone intro welcome">
        <source>Follow a test from your phone: connect a device, start the test and read its result.</source>
        <translation>Verfolgen Sie einen Test auf dem Telefon: Gerät verbinden, Test starten, Ergebnis lesen.</translation>
    </message>
    <message id="phone intro start hint">
        <source>Accept the privacy policy, then tap Start to look for devices nearby.</source>
        <translation>Stimmen Sie der Datenschutzerklärung zu und tippen Sie auf Start, um Geräte in der Nähe zu suchen.</translation>
    </message>
    <message id="phone consent">
        <source>I have read and accept the privacy policy</source>
        <translation>Ich habe die Datenschutzerklärung gelesen und stimme zu</translation>
    </message>
    <message id="phone privacy policy">
        <source>Privacy policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message id="phone privacy text">
        <source>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</source>
        <translation>Die Anwendung speichert Ihre Tests, deren Kurven und Ergebnisse auf diesem Telefon. Ist E-Mail eingerichtet, wird jedes gespeicherte Ergebnis mit dem Telefonmodell, der Anwendungsversion und, wenn Sie es erlauben, dem Standort an das Ergebnispostfach des Dienstes gesendet. Bluetooth dient nur der Verbindung zu Ihren Geräten. Sonst verlässt nichts das Telefon.</translation>
    </message>
    <message id="phone start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="phone permissions title">
        <source>Bluetooth access</source>
        <translation>Bluetooth-Zugriff</translation>
    </message>
    <message id="phone permissions text">
        <source>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</source>
        <translation>Um Ihr Gerät zu finden und zu verfolgen, braucht die Anwendung die Erlaubnis für Bluetooth (auf älteren Telefonen auch für den Standort). Tippen Sie auf Weiter und erlauben Sie, was das Telefon fragt.</translation>
    </message>
    <message id="phone permissions waiting">
        <source>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</source>
        <translation>Warten auf die Berechtigungen: Das Telefon wird alle paar Sekunden erneut gefragt, bis sie erteilt sind.</translation>
    </message>
    <message id="phone found devices">
        <source>Devices found</source>
        <translation>Gefundene Geräte</translation>
    </message>
    <message id="phone location off">
        <source>Location is off: switch it on so that the phone can find devices.</source>
        <translation>Der Standort ist aus: Schalten Sie ihn ein, damit das Telefon Geräte findet.</translation>
    </message>
    <message id="phone tab device">
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message id="phone bluetooth unavailable">
        <source>Bluetooth is not available (%1). Trying again…</source>
        <translation>Bluetooth ist nicht verfügbar (%1). Neuer Versuch…</translation>
    </message>
    <message id="details share failed">
        <source>The files were not shared</source>
        <translation>Die Dateien wurden nicht geteilt</translation>
    </message>
    <message id="location unavailable">
        <source>Location unavailable</source>
        <translation>Standort nicht verfügbar</translation>
    </message>
    <message id="corporate wrong password">
        <source>Wrong corporate password</source>
        <translation>Falsches Firmenpasswort</translation>
    </message>
    <message id="Master %1 has no free column: %2 devices followed off the grid">
        <source>Master %1 has no free column: %2 devices followed off the grid</source>
        <translation>Master %1 hat keine freie Spalte: %2 Geräte werden außerhalb des Rasters verfolgt</translation>
    </message>
    <message id="corporate password">
        <source>Corporate password</source>
        <translation>Firmenpasswort</translation>
    </message>
    <message id="corporate full name">
        <source>Full name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message id="corporate passport">
        <source>Passport number</source>
        <translation>Passnummer</translation>
    </message>
    <message id="corporate birth">
        <source>Date of birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message id="corporate email">
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message id="corporate phone">
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message id="corporate doctor">
        <source>Doctor's name</source>
        <translation>Name des Arztes</translation>
    </message>
    <message id="corporate doctors email">
        <source>Doctor's e-mail address</source>
        <translation>E-Mail-Adresse des Arztes</translation>
    </message>
    <message id="corporate address">
        <source>Clinic address</source>
        <translation>Adresse der Klinik</translation>
    </message>
    <message id="corporate gender">
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message id="corporate setup title">
        <source>Corporate profile</source>
        <translation>Firmenprofil</translation>
    </message>
    <message id="corporate done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="corporate complete">
        <source>The profile is complete</source>
        <translation>Das Profil ist vollständig</translation>
    </message>
    <message id="corporate incomplete">
        <source>Fill in every field to use the profile</source>
        <translation>Füllen Sie alle Felder aus, um das Profil zu nutzen</translation>
    </message>
    <message id="corporate login title">
        <source>Corporate login</source>
        <translation>Firmenanmeldung</translation>
    </message>
    <message id="corporate login text">
        <source>Enter the corporate password to start.</source>
        <translation>Geben Sie zum Starten das Firmenpasswort ein.</translation>
    </message>
    <message id="corporate login">
        <source>Log in</source>
        <translation>Anmelden</translation>
    </message>
    <message id="corporate disable">
        <source>Leave corporate mode</source>
        <translation>Firmenmodus verlassen</translation>
    </message>
    <message id="corporate disable sure">
        <source>Yes, leave and clear the profile</source>
        <translation>Ja, verlassen und Profil löschen</translation>
    </message>
    <message id="phone options group">
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message id="phone doctor toggle">
        <source>Send my results to my doctor</source>
        <translation>Ergebnisse an meinen Arzt senden</translation>
    </message>
    <message id="phone doctor address">
        <source>Doctor's e-mail address</source>
        <translation>E-Mail-Adresse des Arztes</translation>
    </message>
    <message id="phone corporate toggle">
        <source>Corporate profile</source>
        <translation>Firmenprofil</translation>
    </message>
    <message id="phone corporate setup">
        <source>Set up the corporate profile</source>
        <translation>Firmenprofil einrichten</translation>
    </message>
    <message id="phone share store">
        <source>Share the data files</source>
        <translation>Datendateien teilen</translation>
    </message>
    <message id="phone share store done">
        <source>Shared</source>
        <translation>Geteilt</translation>
    </message>
    <message id="phone location searching">
        <source>Looking for the phone's location…</source>
        <translation>Standort des Telefons wird gesucht …</translation>
    </message>
    <message id="details share">
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message id="details share points">
        <source>Share points</source>
        <translation>Messpunkte teilen</translation>
    </message>
    <message id="details shared">
        <source>Shared</source>
        <translation>Geteilt</translation>
    </message>
    <message id="why.title">
        <source>Why this result?</source>
        <translation>Warum dieses Ergebnis?</translation>
    </message>
    <message id="why.algorithm">
        <source>Smoothing: %1, version %2</source>
        <translation>Glättung: %1, Version %2</translation>
    </message>
    <message id="why.algorithm.stored">
        <source>Smoothing: none, the results as the file stores them</source>
        <translation>Glättung: keine, die Ergebnisse wie in der Datei gespeichert</translation>
    </message>
    <message id="why.channel">
        <source>Channel %1 (%2): %3</source>
        <translation>Kanal %1 (%2): %3</translation>
    </message>
    <message id="why.rule.noTarget">
        <source>no target on this channel, not interpreted</source>
        <translation>kein Ziel auf diesem Kanal, nicht ausgewertet</translation>
    </message>
    <message id="why.rule.stored">
        <source>the result as the file stores it</source>
        <translation>das Ergebnis, wie die Datei es speichert</translation>
    </message>
    <message id="why.rule.kept">
        <source>this smoother keeps the result the file stores</source>
        <translation>diese Glättung behält das gespeicherte Ergebnis der Datei</translation>
    </message>
    <message id="why.rule.mismatch">
        <source>the stored result does not follow from the measured points with this smoother, which gives %1</source>
        <translation>das gespeicherte Ergebnis folgt mit dieser Glättung nicht aus den Messpunkten, sie ergibt %1</translation>
    </message>
    <message id="why.rule.aboveThreshold">
        <source>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</source>
        <translation>der anhaltende Anstieg überschritt den Schwellenwert %1 bei %2 s (Cq %3 min); sein Maximum ist %4</translation>
    </message>
    <message id="why.rule.notAboveThreshold">
        <source>the sustained rise reached %1, not above the threshold %2: no crossing</source>
        <translation>der anhaltende Anstieg erreichte %1, nicht über dem Schwellenwert %2: keine Überschreitung</translation>
    </message>
    <message id="why.rule.shortRun">
        <source>no crossing in a run of %1 s, which is at most %2 s: negative</source>
        <translation>keine Überschreitung in einem Lauf von %1 s, höchstens %2 s: negativ</translation>
    </message>
    <message id="why.rule.crossingEarly">
        <source>crossing at %1 s, earlier than %2 s: invalid</source>
        <translation>Überschreitung bei %1 s, früher als %2 s: ungültig</translation>
    </message>
    <message id="why.rule.crossingInWindow">
        <source>crossing at %1 s, from %2 s to %3 s: positive</source>
        <translation>Überschreitung bei %1 s, zwischen %2 s und %3 s: positiv</translation>
    </message>
    <message id="why.rule.crossingLate">
        <source>crossing at %1 s, later than %2 s: invalid</source>
        <translation>Überschreitung bei %1 s, später als %2 s: ungültig</translation>
    </message>
    <message id="why.rule.noCrossingRising">
        <source>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</source>
        <translation>keine Überschreitung in %1 s, aber die Kurve steigt spät im Lauf noch (Steigung %2): ungültig</translation>
    </message>
    <message id="why.rule.noCrossingFlat">
        <source>no crossing in %1 s and no late rise: negative</source>
        <translation>keine Überschreitung in %1 s und kein später Anstieg: negativ</translation>
    </message>
    <message id="why.maximum">
        <source>curve maximum %1</source>
        <translation>Kurvenmaximum %1</translation>
    </message>
    <message id="why.belowFloor">
        <source>the curve stays at or below %1, so no crossing is searched</source>
        <translation>die Kurve bleibt bei oder unter %1, daher wird keine Überschreitung gesucht</translation>
    </message>
    <message id="why.ignored.noTarget">
        <source>Channel %1 is positive but has no target: not counted</source>
        <translation>Kanal %1 ist positiv, hat aber kein Ziel: nicht gezählt</translation>
    </message>
    <message id="why.ignored.threeTarget">
        <source>Channel %1 (%2) is positive but not reported: the three-target rule decides</source>
        <translation>Kanal %1 (%2) ist positiv, wird aber nicht gemeldet: die Drei-Ziel-Regel entscheidet</translation>
    </message>
    <message id="why.control.positive">
        <source>Internal control: channel %1 is positive, the run is valid</source>
        <translation>Interne Kontrolle: Kanal %1 ist positiv, der Lauf ist gültig</translation>
    </message>
    <message id="why.control.notPositive">
        <source>Internal control: no control channel is positive, the run is not valid</source>
        <translation>Interne Kontrolle: kein Kontrollkanal ist positiv, der Lauf ist nicht gültig</translation>
    </message>
    <message id="why.control.none">
        <source>Internal control: no channel carries it, the run is not valid</source>
        <translation>Interne Kontrolle: kein Kanal trägt sie, der Lauf ist nicht gültig</translation>
    </message>
    <message id="why.three.off">
        <source>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</source>
        <translation>Drei-Ziel-Regel: %1 Covid-Kanäle, K = 0: jeder positive Covid-Kanal zählt</translation>
    </message>
    <message id="why.three.reported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</source>
        <translation>Drei-Ziel-Regel: K = %1, %2 von %3 Covid-Kanälen positiv, %4 nötig: Covid einmal gemeldet, kein anderes Ziel</translation>
    </message>
    <message id="why.three.notReported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</source>
        <translation>Drei-Ziel-Regel: K = %1, %2 von %3 Covid-Kanälen positiv, %4 nötig: Covid nicht gemeldet, kein anderes Ziel</translation>
    </message>
    <message id="why.three.never">
        <source>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</source>
        <translation>Drei-Ziel-Regel: K = %1 meldet kein Ziel (%2 von %3 Covid-Kanälen positiv)</translation>
    </message>
    <message id="why.verdict.detected">
        <source>Verdict: positive, detected: %1</source>
        <translation>Befund: positiv, nachgewiesen: %1</translation>
    </message>
    <message id="why.verdict.negative">
        <source>Verdict: negative, nothing detected and the control is valid</source>
        <translation>Befund: negativ, nichts nachgewiesen und die Kontrolle ist gültig</translation>
    </message>
    <message id="why.verdict.invalid">
        <source>Verdict: invalid, nothing detected and the control is not valid</source>
        <translation>Befund: ungültig, nichts nachgewiesen und die Kontrolle ist nicht gültig</translation>
    </message>
    <message id="why.verdict.noSample">
        <source>No measurement: no verdict</source>
        <translation>Keine Messung: kein Befund</translation>
    </message>
    <message id="why.run.aborted">
        <source>The run was stopped before its end: its curves are partial and give no result</source>
        <translation>Der Lauf wurde vor seinem Ende gestoppt: seine Kurven sind unvollständig und ergeben kein Ergebnis</translation>
    </message>
    <message id="why.run.error">
        <source>The run ended in a device error: its curves are partial and give no result</source>
        <translation>Der Lauf endete mit einem Gerätefehler: seine Kurven sind unvollständig und ergeben kein Ergebnis</translation>
    </message>
    <message id="why.run.inProgress">
        <source>The run is still in progress: no final verdict yet</source>
        <translation>Der Lauf ist noch im Gange: noch kein endgültiger Befund</translation>
    </message>
    <message id="why.hide">
        <source>Hide the reasons</source>
        <translation>Begründung ausblenden</translation>
    </message>
    <message id="why.page.title">
        <source>Why this result? (%1)</source>
        <translation>Warum dieses Ergebnis? (%1)</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="Operator application for %1 test devices">
        <source>Operator application for %1 test devices</source>
        <translation>Bedienanwendung für %1-Testgeräte</translation>
    </message>
    <message id="About %1">
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message id="console title">
        <source>Service console</source>
        <translation>Servicekonsole</translation>
    </message>
    <message id="console device">
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message id="console command">
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message id="console send">
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message id="console confirm">
        <source>Confirm and send</source>
        <translation>Bestätigen und senden</translation>
    </message>
    <message id="console cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="console confirm question">
        <source>This command changes the device:</source>
        <translation>Dieser Befehl verändert das Gerät:</translation>
    </message>
    <message id="console waiting">
        <source>Waiting for the answer…</source>
        <translation>Warte auf die Antwort…</translation>
    </message>
    <message id="console result">
        <source>Result:</source>
        <translation>Ergebnis:</translation>
    </message>
    <message id="console field">
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message id="console value">
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message id="console trace">
        <source>Trace</source>
        <translation>Mitschnitt</translation>
    </message>
    <message id="console pause">
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message id="console all devices">
        <source>All masters</source>
        <translation>Alle Master</translation>
    </message>
    <message id="console save text">
        <source>Save as text</source>
        <translation>Als Text speichern</translation>
    </message>
    <message id="console save json">
        <source>Save as JSON lines</source>
        <translation>Als JSON-Zeilen speichern</translation>
    </message>
    <message id="console save trace">
        <source>Save the trace</source>
        <translation>Mitschnitt speichern</translation>
    </message>
    <message id="console save failed">
        <source>Could not write</source>
        <translation>Konnte nicht schreiben:</translation>
    </message>
    <message id="console no device">
        <source>Choose a device first.</source>
        <translation>Zuerst ein Gerät wählen.</translation>
    </message>
    <message id="console unreachable">
        <source>The device's master is not reached.</source>
        <translation>Der Master des Geräts ist nicht erreichbar.</translation>
    </message>
    <message id="console no answer">
        <source>No answer came from the device.</source>
        <translation>Das Gerät hat nicht geantwortet.</translation>
    </message>
    <message id="trial title">
        <source>Link trial</source>
        <translation>Verbindungstest</translation>
    </message>
    <message id="trial scan">
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message id="trial connect">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="trial subscribe">
        <source>Subscribe</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message id="trial command">
        <source>One command</source>
        <translation>Ein Befehl</translation>
    </message>
    <message id="trial scan button">
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message id="trial try">
        <source>Try</source>
        <translation>Testen</translation>
    </message>
    <message id="trial stop">
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message id="trial close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="trial step">
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message id="trial outcome">
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message id="trial time">
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message id="trial waiting">
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message id="trial running">
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message id="trial passed">
        <source>passed</source>
        <translation>bestanden</translation>
    </message>
    <message id="trial failed">
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message id="trial timed out">
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message id="trial link dropped">
        <source>link dropped</source>
        <translation>Verbindung abgebrochen</translation>
    </message>
    <message id="trial wrong answer">
        <source>wrong answer</source>
        <translation>falsche Antwort</translation>
    </message>
    <message id="trial stopped">
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message id="trial not ours">
        <source>not ours</source>
        <translation>fremd</translation>
    </message>
    <message id="trial device said">
        <source>The device:</source>
        <translation>Das Gerät:</translation>
    </message>
    <message id="audit title">
        <source>Audit trail</source>
        <translation>Prüfpfad</translation>
    </message>
    <message id="audit open">
        <source>Audit trail…</source>
        <translation>Prüfpfad…</translation>
    </message>
    <message id="audit from">
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message id="audit to">
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message id="audit operator">
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message id="audit device">
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message id="audit test">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="audit filter">
        <source>Filter</source>
        <translation>Filtern</translation>
    </message>
    <message id="audit export csv">
        <source>Export CSV…</source>
        <translation>CSV exportieren…</translation>
    </message>
    <message id="audit export pdf">
        <source>Export PDF…</source>
        <translation>PDF exportieren…</translation>
    </message>
    <message id="audit close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="audit any">
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message id="audit time">
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message id="audit workstation">
        <source>Workstation</source>
        <translation>Arbeitsplatz</translation>
    </message>
    <message id="audit action">
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message id="audit object">
        <source>Object</source>
        <translation>Objekt</translation>
    </message>
    <message id="audit before">
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message id="audit after">
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message id="audit chain intact">
        <source>Chain intact: %1 entries, none altered, removed or reordered</source>
        <translation>Kette intakt: %1 Einträge, keiner verändert, entfernt oder umgestellt</translation>
    </message>
    <message id="audit chain broken">
        <source>Chain broken at entry %1</source>
        <translation>Kette unterbrochen bei Eintrag %1</translation>
    </message>
    <message id="audit no trail">
        <source>No audit trail is kept on this workstation</source>
        <translation>An diesem Arbeitsplatz wird kein Prüfpfad geführt</translation>
    </message>
    <message id="audit administrators only">
        <source>Only administrators may see the audit trail</source>
        <translation>Nur Administratoren dürfen den Prüfpfad sehen</translation>
    </message>
    <message id="audit exported">
        <source>Written to %1</source>
        <translation>Geschrieben nach %1</translation>
    </message>
    <message id="details audit trail">
        <source>Audit trail of this test</source>
        <translation>Prüfpfad dieses Tests</translation>
    </message>
    <message id="Outbox">
        <source>Outbox</source>
        <translation>Postausgang</translation>
    </message>
    <message id="Outbox off">
        <source>No delivery</source>
        <translation>Kein Versand</translation>
    </message>
    <message id="No laboratory system is configured">
        <source>No laboratory system is configured</source>
        <translation>Kein Laborsystem eingerichtet</translation>
    </message>
    <message id="Outbox delivered">
        <source>delivered</source>
        <translation>zugestellt</translation>
    </message>
    <message id="Outbox waiting">
        <source>waiting</source>
        <translation>wartend</translation>
    </message>
    <message id="Outbox refused">
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message id="Outbox retry">
        <source>Retry</source>
        <translation>Erneut senden</translation>
    </message>
    <message id="Outbox hold">
        <source>Hold</source>
        <translation>Anhalten</translation>
    </message>
    <message id="Outbox destination">
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message id="Outbox test">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="Outbox state">
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message id="Outbox attempts">
        <source>Attempts</source>
        <translation>Versuche</translation>
    </message>
    <message id="Outbox last error">
        <source>Last error</source>
        <translation>Letzter Fehler</translation>
    </message>
    <message id="Laboratory systems">
        <source>Laboratory systems</source>
        <translation>Laborsysteme</translation>
    </message>
    <message id="Outbox state pending">
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message id="Outbox state held">
        <source>Held</source>
        <translation>Angehalten</translation>
    </message>
    <message id="Outbox state delivered">
        <source>Delivered</source>
        <translation>Zugestellt</translation>
    </message>
    <message id="Outbox state refused">
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message id="console close">
        <source>Back to the device</source>
        <translation>Zurück zum Gerät</translation>
    </message>
</context>
</TS>
