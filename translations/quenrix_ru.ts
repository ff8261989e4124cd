<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Scan">
        <source>Scan</source>
        <translation>Поиск</translation>
    </message>
    <message id="Scanning">
        <source>Scanning…</source>
        <translation>Идёт поиск…</translation>
    </message>
    <message id="Connect_bt">
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message id="trying to connect">
        <source>Connecting…</source>
        <translation>Подключение…</translation>
    </message>
    <message id="intro 2 found">
        <source>Device found</source>
        <translation>Устройство найдено</translation>
    </message>
    <message id="intro 2 searching">
        <source>Searching for devices…</source>
        <translation>Поиск устройств…</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message id="errorLoadingFile">
        <source>The file could not be loaded.</source>
        <translation>Не удалось загрузить файл.</translation>
    </message>
    <message id="Not set">
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message id="Offline">
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message id="Unassigned">
        <source>Unassigned</source>
        <translation>Не назначено</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>Доступно</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message id="In progress">
        <source>In progress</source>
        <translation>Выполняется</translation>
    </message>
    <message id="Completed">
        <source>Completed</source>
        <translation>Завершено</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message id="Warning">
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message id="Busy">
        <source>Busy</source>
        <translation>Занято</translation>
    </message>
    <message id="short warming up">
        <source>Warming up</source>
        <translation>Прогрев</translation>
    </message>
    <message id="status warming up">
        <source>Warming up</source>
        <translation>Прогрев</translation>
    </message>
    <message id="status">
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message id="test is working">
        <source>Test running</source>
        <translation>Идёт тест</translation>
    </message>
    <message id="Probopodgotovka">
        <source>Sample preparation</source>
        <translation>Пробоподготовка</translation>
    </message>
    <message id="min left">
        <source>min left</source>
        <translation>мин осталось</translation>
    </message>
    <message id="one minute left">
        <source>min left</source>
        <translation>минута осталась</translation>
    </message>
    <message id="completed">
        <source>completed</source>
        <translation>выполнено</translation>
    </message>
    <message id="assay id">
        <source>Sample ID</source>
        <translation>ID образца</translation>
    </message>
    <message id="device id">
        <source>Device ID</source>
        <translation>ID устройства</translation>
    </message>
    <message id="tested user name">
        <source>Sample name</source>
        <translation>Название образца</translation>
    </message>
    <message id="W301">
        <source>Check the cartridge (W301), then confirm to continue.</source>
        <translation>Проверьте картридж (W301) и подтвердите продолжение.</translation>
    </message>
    <message id="W302">
        <source>Check the cartridge (W302), then confirm to continue.</source>
        <translation>Проверьте картридж (W302) и подтвердите продолжение.</translation>
    </message>
    <message id="W303">
        <source>Remove the protective sticker from the cartridge, then confirm.</source>
        <translation>Снимите защитную наклейку с картриджа и подтвердите.</translation>
    </message>
    <message id="W303h">
        <source>Pierce the cartridge seal, then confirm.</source>
        <translation>Проколите защитную плёнку картриджа и подтвердите.</translation>
    </message>
    <message id="W304">
        <source>Check the cartridge (W304), then confirm to continue.</source>
        <translation>Проверьте картридж (W304) и подтвердите продолжение.</translation>
    </message>
    <message id="_result">
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message id="finalMinus">
        <source>Negative result</source>
        <translation>Отрицательный результат</translation>
    </message>
    <message id="finalPlus">
        <source>Positive result</source>
        <translation>Положительный результат</translation>
    </message>
    <message id="covid19invalid">
        <source>Invalid result</source>
        <translation>Недействительный результат</translation>
    </message>
    <message id="final Invalid">
        <source>Repeat the test with a new cartridge.</source>
        <translation>Повторите тест с новым картриджем.</translation>
    </message>
    <message id="covid19plus">
        <source>SARS-CoV-2 detected</source>
        <translation>Обнаружен SARS-CoV-2</translation>
    </message>
    <message id="fluAplus">
        <source>Influenza A detected</source>
        <translation>Обнаружен грипп A</translation>
    </message>
    <message id="fluBplus">
        <source>Influenza B detected</source>
        <translation>Обнаружен грипп B</translation>
    </message>
    <message id="GBSPlus">
        <source>GBS detected</source>
        <translation>Обнаружен GBS</translation>
    </message>
    <message id="ctPlus">
        <source>CT detected</source>
        <translation>Обнаружен CT</translation>
    </message>
    <message id="ngPlus">
        <source>NG detected</source>
        <translation>Обнаружен NG</translation>
    </message>
    <message id="mtbPlus">
        <source>MTB detected</source>
        <translation>Обнаружен MTB</translation>
    </message>
    <message id="MGPlus">
        <source>MG detected</source>
        <translation>Обнаружен MG</translation>
    </message>
    <message id="No virus detected plask">
        <source>Not detected</source>
        <translation>Не обнаружено</translation>
    </message>
    <message id="Virus detected plask">
        <source>Detected</source>
        <translation>Обнаружено</translation>
    </message>
    <message id="negative">
        <source>Negative</source>
        <translation>Отрицательно</translation>
    </message>
    <message id="positive">
        <source>Positive</source>
        <translation>Положительно</translation>
    </message>
    <message id="Valid">
        <source>Valid</source>
        <translation>Действительно</translation>
    </message>
    <message id="Invalid">
        <source>Invalid</source>
        <translation>Недействительно</translation>
    </message>
    <message id="unknown">
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message id="IPC_Valid">
        <source>IPC valid</source>
        <translation>ВПК действителен</translation>
    </message>
    <message id="IPC_Invalid">
        <source>IPC invalid</source>
        <translation>ВПК недействителен</translation>
    </message>
    <message id="IPC_Unknown">
        <source>IPC unknown</source>
        <translation>ВПК: неизвестно</translation>
    </message>
    <message id="none">
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message id="fluA">
        <source>Influenza A</source>
        <translation>Грипп A</translation>
    </message>
    <message id="fluB">
        <source>Influenza B</source>
        <translation>Грипп B</translation>
    </message>
    <message id="covid">
        <source>SARS-CoV-2</source>
        <translation>SARS-CoV-2</translation>
    </message>
    <message id="ipc">
        <source>IPC</source>
        <translation>ВПК</translation>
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
        <translation>Скрыть графики</translation>
    </message>
    <message id="Show charts">
        <source>Show charts</source>
        <translation>Показать графики</translation>
    </message>
    <message id="Saved">
        <source>Saved</source>
        <translation>Сохранено</translation>
    </message>
    <message id="error aborted">
        <source>Aborted by the operator</source>
        <translation>Прервано оператором</translation>
    </message>
    <message id="Simply error">
        <source>Test error</source>
        <translation>Ошибка теста</translation>
    </message>
    <message id="channel 1">
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message id="channel 2">
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message id="channel 3">
        <source>Channel 3</source>
        <translation>Канал 3</translation>
    </message>
    <message id="channel 4">
        <source>Channel 4</source>
        <translation>Канал 4</translation>
    </message>
    <message id="_quest">
        <source>Threshold crossing</source>
        <translation>Пороговый метод</translation>
    </message>
    <message id="_math">
        <source>Curve shape</source>
        <translation>Анализ формы кривой</translation>
    </message>
    <message id="database connecting">
        <source>Checking for test code updates…</source>
        <translation>Проверка обновлений кодов тестов…</translation>
    </message>
    <message id="database is actual">
        <source>Test codes are up to date</source>
        <translation>Коды тестов актуальны</translation>
    </message>
    <message id="database updated">
        <source>Test codes updated</source>
        <translation>Коды тестов обновлены</translation>
    </message>
    <message id="database cant connect">
        <source>Code server not reachable; using the stored test codes</source>
        <translation>Сервер недоступен; используются сохранённые коды тестов</translation>
    </message>
    <message id="database version">
        <source>Code table version</source>
        <translation>Версия таблицы кодов</translation>
    </message>
    <message id="error wrong code">
        <source>Invalid test code. Check the code and try again.</source>
        <translation>Неверный код теста. Проверьте код и повторите попытку.</translation>
    </message>
    <message id="Please type sample name">
        <source>Please enter a sample name.</source>
        <translation>Введите название образца.</translation>
    </message>
    <message id="ERROR: Battery power too low">
        <source>ERROR: Battery charge too low. Charge the device.</source>
        <translation>ОШИБКА: низкий заряд батареи. Зарядите устройство.</translation>
    </message>
    <message id="ERROR: Cartridge is not ready!">
        <source>ERROR: The cartridge is not ready. Check that it is inserted.</source>
        <translation>ОШИБКА: картридж не готов. Проверьте, что он вставлен.</translation>
    </message>
    <message id="Default test code">
        <source>Default test code</source>
        <translation>Код теста по умолчанию</translation>
    </message>
    <message id="lims">
        <source>LIMS folder</source>
        <translation>Папка LIMS</translation>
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
        <translation>Введите имя пользователя.</translation>
    </message>
    <message id="password not null">
        <source>Please enter a password.</source>
        <translation>Введите пароль.</translation>
    </message>
    <message id="Username already exists">
        <source>This user name already exists.</source>
        <translation>Пользователь с таким именем уже существует.</translation>
    </message>
    <message id="Use latin">
        <source>Use Latin letters, digits and symbols only.</source>
        <translation>Используйте только латинские буквы, цифры и символы.</translation>
    </message>
    <message id="Auth error">
        <source>Wrong user name or password.</source>
        <translation>Неверное имя пользователя или пароль.</translation>
    </message>
    <message id="user added">
        <source>User added.</source>
        <translation>Пользователь добавлен.</translation>
    </message>
    <message id="data updated">
        <source>Changes saved.</source>
        <translation>Изменения сохранены.</translation>
    </message>
    <message id="New user">
        <source>New user</source>
        <translation>Новый пользователь</translation>
    </message>
    <message id="Modify user">
        <source>Edit user</source>
        <translation>Изменить пользователя</translation>
    </message>
    <message id="ErrorNoConnectServomotor">
        <source>No connection to the servo motor</source>
        <translation>Нет связи с сервоприводом</translation>
    </message>
    <message id="ErrorNoConnectHeater">
        <source>No connection to the heater</source>
        <translation>Нет связи с нагревателем</translation>
    </message>
    <message id="ErrorNoConnectOptical">
        <source>No connection to the optical unit</source>
        <translation>Нет связи с оптическим блоком</translation>
    </message>
    <message id="ErrorNoConnectRFID">
        <source>No connection to the RFID reader</source>
        <translation>Нет связи с считывателем RFID</translation>
    </message>
    <message id="ErrorNoConnectTemperatureSensor">
        <source>No connection to the temperature sensor</source>
        <translation>Нет связи с датчиком температуры</translation>
    </message>
    <message id="ErrorNoConnectPressureSensor">
        <source>No connection to the pressure sensor</source>
        <translation>Нет связи с датчиком давления</translation>
    </message>
    <message id="ErrorNoConnectChargeCircuit">
        <source>No connection to the charging circuit</source>
        <translation>Нет связи с схемой зарядки</translation>
    </message>
    <message id="ErrorNoConnectPowerSupply">
        <source>No connection to the power supply</source>
        <translation>Нет связи с блоком питания</translation>
    </message>
    <message id="ErrorNoConnectAccelerometer">
        <source>No connection to the accelerometer</source>
        <translation>Нет связи с акселерометром</translation>
    </message>
    <message id="ErrorNoConnectDisplay">
        <source>No connection to the display</source>
        <translation>Нет связи с дисплеем</translation>
    </message>
    <message id="ErrorCurrentServomotor">
        <source>Servo motor current out of range</source>
        <translation>Ток сервопривода вне допустимого диапазона</translation>
    </message>
    <message id="ErrorCurrentAccumulator">
        <source>Battery current out of range</source>
        <translation>Ток аккумулятора вне допустимого диапазона</translation>
    </message>
    <message id="ErrorCurrentCommonLine">
        <source>Supply line current out of range</source>
        <translation>Ток линии питания вне допустимого диапазона</translation>
    </message>
    <message id="ErrorOverheatServomotor">
        <source>Servo motor overheated</source>
        <translation>Перегрев сервопривода</translation>
    </message>
    <message id="ErrorOverheatHeater">
        <source>Heater overheated</source>
        <translation>Перегрев нагревателя</translation>
    </message>
    <message id="ErrorOverheatHeaterAnalyse">
        <source>Heater overheated during the analysis</source>
        <translation>Перегрев нагревателя во время анализа</translation>
    </message>
    <message id="ErrorStartPositionServomotor">
        <source>Servo motor not in its start position</source>
        <translation>Сервопривод не в начальном положении</translation>
    </message>
    <message id="ErrorStartPositionAccelerometer">
        <source>Wrong device position at the start (accelerometer)</source>
        <translation>Неправильное положение устройства при запуске (акселерометр)</translation>
    </message>
    <message id="ErrorStartPositionRFID">
        <source>RFID check failed at the start</source>
        <translation>Ошибка проверки RFID при запуске</translation>
    </message>
    <message id="ErrorUnreachServomotor">
        <source>Servo motor did not reach its position</source>
        <translation>Сервопривод не достиг заданного положения</translation>
    </message>
    <message id="ErrorWrongPositionAccelerometer">
        <source>Device moved or tilted during the test</source>
        <translation>Устройство сдвинули или наклонили во время теста</translation>
    </message>
    <message id="ErrorAssayRejectDuringTest">
        <source>Cartridge removed during the test</source>
        <translation>Картридж извлечён во время теста</translation>
    </message>
    <message id="ErrorPressureNotChanging">
        <source>Pressure does not change</source>
        <translation>Давление не изменяется</translation>
    </message>
    <message id="ErrorPressureAreInsufficient">
        <source>Pressure too low</source>
        <translation>Недостаточное давление</translation>
    </message>
    <message id="ErrorLowTemperatureOnChannel">
        <source>Channel temperature too low</source>
        <translation>Низкая температура канала</translation>
    </message>
    <message id="ErrorIncorrectValuesOptical">
        <source>Optical readings out of range</source>
        <translation>Показания оптического блока вне допустимого диапазона</translation>
    </message>
    <message id="ErrorAssayRead">
        <source>Cartridge memory cannot be read</source>
        <translation>Не удаётся прочитать память картриджа</translation>
    </message>
    <message id="ErrorAssayWrite">
        <source>Cartridge memory cannot be written</source>
        <translation>Не удаётся записать память картриджа</translation>
    </message>
    <message id="ErrorUpdate">
        <source>Firmware update failed</source>
        <translation>Ошибка обновления прошивки</translation>
    </message>
    <message id="ErrorBatteryOvervoltage">
        <source>Battery voltage too high</source>
        <translation>Слишком высокое напряжение батареи</translation>
    </message>
    <message id="ErrorBatteryUndervoltage">
        <source>Battery voltage too low</source>
        <translation>Слишком низкое напряжение батареи</translation>
    </message>
    <message id="ErrorBatteryState">
        <source>Battery fault</source>
        <translation>Неисправность батареи</translation>
    </message>
    <message id="ErrorUnknown">
        <source>Unknown device error</source>
        <translation>Неизвестная ошибка устройства</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message id="Select all devices (Control: finished runs only)">
        <source>Select all devices (Control: finished runs only)</source>
        <translation>Выбрать все устройства (Control: только завершённые тесты)</translation>
    </message>
    <message id="Select this row">
        <source>Select this row</source>
        <translation>Выбрать эту строку</translation>
    </message>
    <message id="Select this column">
        <source>Select this column</source>
        <translation>Выбрать этот столбец</translation>
    </message>
    <message id="Log in">
        <source>Log in</source>
        <translation>Войти</translation>
    </message>
    <message id="User name">
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message id="Battery">
        <source>Battery</source>
        <translation>Батарея</translation>
    </message>
    <message id="Selected devices">
        <source>Selected devices</source>
        <translation>Выбранные устройства</translation>
    </message>
    <message id="New account">
        <source>New account</source>
        <translation>Новая учётная запись</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message id="Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.">
        <source>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</source>
        <translation>Щёлкните устройство, чтобы следить за ним. Щелчок с Control добавляет устройства; буква столбца или номер строки выбирает их вместе.</translation>
    </message>
    <message id="Low battery">
        <source>Low battery</source>
        <translation>Низкий заряд батареи</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message id="No cartridge">
        <source>No cartridge</source>
        <translation>Нет картриджа</translation>
    </message>
    <message id="Firmware update required">
        <source>Firmware update required</source>
        <translation>Требуется обновление прошивки</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message id="Sure? Continue">
        <source>Sure? Continue</source>
        <translation>Уверены? Продолжить</translation>
    </message>
    <message id="Stop the test">
        <source>Stop the test</source>
        <translation>Остановить тест</translation>
    </message>
    <message id="New test">
        <source>New test</source>
        <translation>Новый тест</translation>
    </message>
    <message id="Rename">
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message id="Results">
        <source>Results</source>
        <translation>Результаты</translation>
    </message>
    <message id="Previous result">
        <source>Previous result</source>
        <translation>Предыдущий результат</translation>
    </message>
    <message id="Abort test">
        <source>Abort test</source>
        <translation>Прервать тест</translation>
    </message>
    <message id="Confirm abort">
        <source>Confirm abort</source>
        <translation>Подтвердить прерывание</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="Click a curve to follow its device.">
        <source>Click a curve to follow its device.</source>
        <translation>Щёлкните кривую, чтобы следить за её устройством.</translation>
    </message>
    <message id="No points received yet">
        <source>No points received yet</source>
        <translation>Точки измерений ещё не получены</translation>
    </message>
    <message id="Check the cartridge">
        <source>Check the cartridge</source>
        <translation>Проверьте картридж</translation>
    </message>
    <message id="Remove the sticker from the cartridge">
        <source>Remove the sticker from the cartridge</source>
        <translation>Снимите наклейку с картриджа</translation>
    </message>
    <message id="Prepare again">
        <source>Prepare again</source>
        <translation>Подготовить заново</translation>
    </message>
    <message id="When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.">
        <source>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</source>
        <translation>По окончании теста результат появится здесь и будет сохранён в папку результатов. Чтобы начать снова, извлеките картридж.</translation>
    </message>
    <message id="Insert a new cartridge, then press New test to name the sample and enter the cartridge code.">
        <source>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</source>
        <translation>Вставьте новый картридж и нажмите «Новый тест», чтобы задать название образца и ввести код картриджа.</translation>
    </message>
    <message id="Operator">
        <source>Operator</source>
        <translation>Оператор</translation>
    </message>
    <message id="Start all">
        <source>Start all</source>
        <translation>Запустить все</translation>
    </message>
    <message id="Stop all">
        <source>Stop all</source>
        <translation>Остановить все</translation>
    </message>
    <message id="Confirm stop">
        <source>Confirm stop</source>
        <translation>Подтвердить остановку</translation>
    </message>
    <message id="Stops every run in progress">
        <source>Stops every run in progress</source>
        <translation>Останавливает все выполняемые измерения</translation>
    </message>
    <message id="Click Confirm stop to stop every run in progress">
        <source>Click Confirm stop to stop every run in progress</source>
        <translation>Нажмите «Подтвердить остановку», чтобы остановить все выполняемые измерения</translation>
    </message>
    <message id="Full screen">
        <source>Full screen</source>
        <translation>Полный экран</translation>
    </message>
    <message id="Windowed">
        <source>Windowed</source>
        <translation>В окне</translation>
    </message>
    <message id="masters">
        <source>masters</source>
        <translation>мастеров</translation>
    </message>
    <message id="devices">
        <source>devices</source>
        <translation>устройств</translation>
    </message>
    <message id="No devices connected">
        <source>No devices connected</source>
        <translation>Устройства не подключены</translation>
    </message>
    <message id="Masters / devices online">
        <source>Masters / devices online</source>
        <translation>Мастеры / устройства в сети</translation>
    </message>
    <message id="Interface language">
        <source>Interface language</source>
        <translation>Язык интерфейса</translation>
    </message>
    <message id="Folder not usable">
        <source>This folder cannot be used for results. Choose an existing folder you can write to.</source>
        <translation>Эту папку нельзя использовать для результатов. Выберите существующую папку с правом записи.</translation>
    </message>
    <message id="wizard header prepare">
        <source>Prepare the test</source>
        <translation>Подготовка теста</translation>
    </message>
    <message id="wizard header sample name">
        <source>Sample name</source>
        <translation>Имя образца</translation>
    </message>
    <message id="wizard header code">
        <source>Test code</source>
        <translation>Код теста</translation>
    </message>
    <message id="wizard header sample">
        <source>Sample</source>
        <translation>Образец</translation>
    </message>
    <message id="wizard header sample kind">
        <source>Sample type</source>
        <translation>Тип образца</translation>
    </message>
    <message id="wizard header cartridge">
        <source>Load the device</source>
        <translation>Установка в прибор</translation>
    </message>
    <message id="wizard header start">
        <source>Start the test</source>
        <translation>Запуск теста</translation>
    </message>
    <message id="wizard unpack">
        <source>Open the pouch and take out the cartridge. Do not touch its optical window.</source>
        <translation>Вскройте пакет и достаньте картридж. Не касайтесь оптического окна.</translation>
    </message>
    <message id="wizard remove foil">
        <source>Peel the foil off the sample well of the cartridge.</source>
        <translation>Снимите плёнку с лунки для образца на картридже.</translation>
    </message>
    <message id="wizard pierce">
        <source>Pierce the seal of the sample well with the piercing tool.</source>
        <translation>Проколите мембрану лунки для образца инструментом для прокола.</translation>
    </message>
    <message id="wizard enter name">
        <source>Type a name for the sample, then press Next.</source>
        <translation>Введите имя образца и нажмите «Далее».</translation>
    </message>
    <message id="wizard enter code">
        <source>Type the code printed on the cartridge pack or scan its label.</source>
        <translation>Введите код с упаковки картриджа или отсканируйте его этикетку.</translation>
    </message>
    <message id="wizard nasal swab">
        <source>Insert the swab about 2 cm into each nostril and rotate it five times.</source>
        <translation>Введите тампон примерно на 2 см в каждую ноздрю и поверните его пять раз.</translation>
    </message>
    <message id="wizard saliva">
        <source>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</source>
        <translation>Соберите слюну в стаканчик. За 30 минут до этого не ешьте и не пейте.</translation>
    </message>
    <message id="wizard nasopharyngeal swab">
        <source>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</source>
        <translation>Возьмите мазок из носоглотки: введите тампон вдоль дна носовой полости до задней стенки глотки и поверните его.</translation>
    </message>
    <message id="wizard transport tube">
        <source>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</source>
        <translation>Перемешайте пробирку с транспортной средой, переворачивая её, и наберите образец пипеткой.</translation>
    </message>
    <message id="wizard sputum">
        <source>Collect sputum in the sputum cup, then draw it with the pipette.</source>
        <translation>Соберите мокроту в контейнер и наберите её пипеткой.</translation>
    </message>
    <message id="wizard direct">
        <source>Put the sample directly into the sample well of the cartridge.</source>
        <translation>Поместите образец непосредственно в лунку для образца картриджа.</translation>
    </message>
    <message id="wizard indirect">
        <source>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</source>
        <translation>Поместите образец в пробирку с буфером, перемешайте десять раз и внесите буфер в лунку для образца.</translation>
    </message>
    <message id="wizard insert cartridge">
        <source>Close the cartridge lid until it clicks and insert the cartridge into the device.</source>
        <translation>Закройте крышку картриджа до щелчка и вставьте картридж в прибор.</translation>
    </message>
    <message id="wizard choose sample kind">
        <source>Choose the type of sample: swab, transport medium or sputum.</source>
        <translation>Выберите тип образца: мазок, транспортная среда или мокрота.</translation>
    </message>
    <message id="wizard check and start">
        <source>Check the targets, threshold and time, then press Next to start the test.</source>
        <translation>Проверьте мишени, порог и время, затем нажмите «Далее», чтобы начать тест.</translation>
    </message>
    <message id="wizard kind swab">
        <source>Swab</source>
        <translation>Мазок</translation>
    </message>
    <message id="wizard kind utm">
        <source>Transport medium</source>
        <translation>Транспортная среда</translation>
    </message>
    <message id="wizard kind sputum">
        <source>Sputum</source>
        <translation>Мокрота</translation>
    </message>
    <message id="wizard threshold">
        <source>Threshold</source>
        <translation>Порог</translation>
    </message>
    <message id="wizard time">
        <source>Amplification time, min</source>
        <translation>Время амплификации, мин</translation>
    </message>
    <message id="wizard pause">
        <source>Read this step first: Next is available in a few seconds.</source>
        <translation>Сначала прочитайте этот шаг: кнопка «Далее» станет доступна через несколько секунд.</translation>
    </message>
    <message id="details title">
        <source>Test result</source>
        <translation>Результат теста</translation>
    </message>
    <message id="details save">
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message id="details report">
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message id="details email">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="details delete">
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message id="details confirm delete">
        <source>Confirm delete</source>
        <translation>Подтвердить удаление</translation>
    </message>
    <message id="details delete hint">
        <source>Click Confirm delete to remove this result from the archive</source>
        <translation>Нажмите «Подтвердить удаление», чтобы удалить этот результат из архива</translation>
    </message>
    <message id="details previous">
        <source>Previous</source>
        <translation>Предыдущий</translation>
    </message>
    <message id="details next">
        <source>Next</source>
        <translation>Следующий</translation>
    </message>
    <message id="details raw">
        <source>Raw data</source>
        <translation>Исходные данные</translation>
    </message>
    <message id="details sending">
        <source>Sending the report…</source>
        <translation>Отправка отчёта…</translation>
    </message>
    <message id="details no points">
        <source>No points were recorded for this test</source>
        <translation>Для этого теста нет точек измерения</translation>
    </message>
    <message id="details save failed">
        <source>The results could not be saved. Check the results folder in the options.</source>
        <translation>Не удалось сохранить результаты. Проверьте папку результатов в настройках.</translation>
    </message>
    <message id="details mail failed">
        <source>The report was not sent</source>
        <translation>Отчёт не отправлен</translation>
    </message>
    <message id="details delete not saved">
        <source>The archive could not be saved; the result was kept</source>
        <translation>Не удалось сохранить архив; результат сохранён</translation>
    </message>
    <message id="report title">
        <source>Test result</source>
        <translation>Результат теста</translation>
    </message>
    <message id="report no points">
        <source>No measurement points</source>
        <translation>Нет точек измерения</translation>
    </message>
    <message id="report form title">
        <source>Personal data</source>
        <translation>Личные данные</translation>
    </message>
    <message id="report form name">
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message id="report form sex">
        <source>Sex</source>
        <translation>Пол</translation>
    </message>
    <message id="report form passport">
        <source>Passport No.</source>
        <translation>Номер паспорта</translation>
    </message>
    <message id="report form birth">
        <source>Date of birth</source>
        <translation>Дата рождения</translation>
    </message>
    <message id="report form result">
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message id="report form swab time">
        <source>Sampling date and time</source>
        <translation>Дата и время взятия пробы</translation>
    </message>
    <message id="report form clinic">
        <source>Medical institution</source>
        <translation>Медицинское учреждение</translation>
    </message>
    <message id="report form address">
        <source>Address of the institution</source>
        <translation>Адрес учреждения</translation>
    </message>
    <message id="report form doctor">
        <source>Doctor</source>
        <translation>Врач</translation>
    </message>
    <message id="Archive">
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
    <message id="Import">
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message id="Back to devices">
        <source>Back to devices</source>
        <translation>Назад к устройствам</translation>
    </message>
    <message id="archive empty">
        <source>No results in the archive yet</source>
        <translation>В архиве пока нет результатов</translation>
    </message>
    <message id="archive hint">
        <source>Double-click a result or press Enter to open it</source>
        <translation>Двойной щелчок или Enter открывает результат</translation>
    </message>
    <message id="archive unopened">
        <source>new</source>
        <translation>новых</translation>
    </message>
    <message id="scanner title">
        <source>Scan the cartridge code</source>
        <translation>Сканирование кода картриджа</translation>
    </message>
    <message id="scanner scan code">
        <source>Scan code</source>
        <translation>Сканировать код</translation>
    </message>
    <message id="scanner from image file">
        <source>Scan from image file…</source>
        <translation>Из файла изображения…</translation>
    </message>
    <message id="scanner scan again">
        <source>Scan again</source>
        <translation>Повторить</translation>
    </message>
    <message id="scanner no camera">
        <source>No camera found. Choose a picture of the code instead.</source>
        <translation>Камера не найдена. Выберите изображение кода.</translation>
    </message>
    <message id="scanner no permission">
        <source>Camera access was refused. Allow the camera for this application, then scan again.</source>
        <translation>Доступ к камере запрещён. Разрешите камеру для приложения и повторите.</translation>
    </message>
    <message id="scanner camera not running">
        <source>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</source>
        <translation>Камера не передаёт изображение. Проверьте подключение и что она не занята другой программой, затем повторите.</translation>
    </message>
    <message id="scanner hold code">
        <source>Hold the code on the cartridge pack in front of the camera.</source>
        <translation>Поднесите код на упаковке картриджа к камере.</translation>
    </message>
    <message id="scanner no code in picture">
        <source>No QR or Data Matrix code was found in this picture.</source>
        <translation>На изображении не найден QR-код или код Data Matrix.</translation>
    </message>
    <message id="scanner picture unreadable">
        <source>This file could not be opened as a picture.</source>
        <translation>Не удалось открыть файл как изображение.</translation>
    </message>
    <message id="scanner choose picture">
        <source>Picture of the cartridge code</source>
        <translation>Изображение кода картриджа</translation>
    </message>
    <message id="scanner picture files">
        <source>Pictures</source>
        <translation>Изображения</translation>
    </message>
    <message id="video play">
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message id="video pause">
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message id="Options">
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message id="Manual distribution">
        <source>Manual distribution</source>
        <translation>Ручное распределение</translation>
    </message>
    <message id="Drag a master's column from below onto a column above. Drag a device up or down to change its row.">
        <source>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</source>
        <translation>Перетащите столбец мастера снизу на столбец сверху. Перетащите устройство вверх или вниз, чтобы изменить его строку.</translation>
    </message>
    <message id="Automatic distribution">
        <source>Automatic distribution</source>
        <translation>Автораспределение</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message id="Unassigned devices">
        <source>Unassigned devices</source>
        <translation>Неназначенные устройства</translation>
    </message>
    <message id="Remove assignment">
        <source>Remove assignment</source>
        <translation>Снять назначение</translation>
    </message>
    <message id="three covid 0">
        <source>Report each channel</source>
        <translation>Каждый канал отдельно</translation>
    </message>
    <message id="three covid 1">
        <source>Covid: 2 of 3 positive</source>
        <translation>Covid: 2 из 3 положительны</translation>
    </message>
    <message id="three covid 2">
        <source>Covid: 3 of 3 positive</source>
        <translation>Covid: 3 из 3 положительны</translation>
    </message>
    <message id="Save and close">
        <source>Save and close</source>
        <translation>Сохранить и закрыть</translation>
    </message>
    <message id="Test wizard">
        <source>Test wizard</source>
        <translation>Мастер теста</translation>
    </message>
    <message id="Show the introduction">
        <source>Show the introduction</source>
        <translation>Показывать введение</translation>
    </message>
    <message id="Offer the indirect test">
        <source>Offer the indirect test</source>
        <translation>Предлагать непрямой тест</translation>
    </message>
    <message id="Tutorial in the wizard">
        <source>Tutorial in the wizard</source>
        <translation>Обучение в мастере</translation>
    </message>
    <message id="Download the code table at start">
        <source>Download the code table at start</source>
        <translation>Загружать таблицу кодов при запуске</translation>
    </message>
    <message id="Enter the default test code">
        <source>Enter the default test code</source>
        <translation>Введите код теста по умолчанию</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message id="Manual mode">
        <source>Manual mode</source>
        <translation>Ручной режим</translation>
    </message>
    <message id="Enter the manual mode code">
        <source>Enter the manual mode code</source>
        <translation>Введите код ручного режима</translation>
    </message>
    <message id="Wrong code">
        <source>Wrong code</source>
        <translation>Неверный код</translation>
    </message>
    <message id="Apply">
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message id="Manual mode parameters">
        <source>Manual mode parameters</source>
        <translation>Параметры ручного режима</translation>
    </message>
    <message id="Threshold">
        <source>Threshold</source>
        <translation>Порог</translation>
    </message>
    <message id="Amplification time, min">
        <source>Amplification time, min</source>
        <translation>Время амплификации, мин</translation>
    </message>
    <message id="Direct sample">
        <source>Direct sample</source>
        <translation>Прямой образец</translation>
    </message>
    <message id="Puncture">
        <source>Puncture</source>
        <translation>Прокол</translation>
    </message>
    <message id="Saliva">
        <source>Saliva</source>
        <translation>Слюна</translation>
    </message>
    <message id="Results and export">
        <source>Results and export</source>
        <translation>Результаты и экспорт</translation>
    </message>
    <message id="Save every finished test">
        <source>Save every finished test</source>
        <translation>Сохранять каждый завершённый тест</translation>
    </message>
    <message id="Export to LIS">
        <source>Export to LIS</source>
        <translation>Экспорт в ЛИС</translation>
    </message>
    <message id="Results folder">
        <source>Results folder</source>
        <translation>Папка результатов</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>Выбрать…</translation>
    </message>
    <message id="Analysis">
        <source>Analysis</source>
        <translation>Анализ</translation>
    </message>
    <message id="Smoothing algorithm">
        <source>Smoothing algorithm</source>
        <translation>Алгоритм сглаживания</translation>
    </message>
    <message id="Three-covid rule">
        <source>Three-covid rule</source>
        <translation>Правило трёх covid</translation>
    </message>
    <message id="NG multiplier">
        <source>NG multiplier</source>
        <translation>Множитель NG</translation>
    </message>
    <message id="Three-covid tests">
        <source>Three-covid tests</source>
        <translation>Тесты с тремя covid</translation>
    </message>
    <message id="Devices">
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message id="Number of columns">
        <source>Number of columns</source>
        <translation>Число столбцов</translation>
    </message>
    <message id="Place devices automatically">
        <source>Place devices automatically</source>
        <translation>Размещать устройства автоматически</translation>
    </message>
    <message id="Anti-aliasing">
        <source>Anti-aliasing</source>
        <translation>Сглаживание краёв</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message id="Accounts">
        <source>Accounts</source>
        <translation>Учётные записи</translation>
    </message>
    <message id="Manage accounts">
        <source>Manage accounts</source>
        <translation>Управление учётными записями</translation>
    </message>
    <message id="Debug">
        <source>Debug</source>
        <translation>Отладка</translation>
    </message>
    <message id="New distribution algorithm">
        <source>New distribution algorithm</source>
        <translation>Новый алгоритм распределения</translation>
    </message>
    <message id="Administrator">
        <source>Administrator</source>
        <translation>Администратор</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message id="Not a whole number">
        <source>Not a whole number</source>
        <translation>Не целое число</translation>
    </message>
    <message id="Modify">
        <source>Modify</source>
        <translation>Изменить</translation>
    </message>
    <message id="Delete this account?">
        <source>Delete this account?</source>
        <translation>Удалить эту учётную запись?</translation>
    </message>
    <message id="No unassigned devices online">
        <source>No unassigned devices online</source>
        <translation>Нет неназначенных устройств в сети</translation>
    </message>
    <message id="scanner close">
        <source>Close scanner</source>
        <translation>Закрыть сканер</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>Выйти</translation>
    </message>
    <message id="Log out tip">
        <source>Locks the window for the next operator; the devices stay supervised</source>
        <translation>Блокирует окно для следующего оператора; наблюдение за приборами продолжается</translation>
    </message>
    <message id="Password too short">
        <source>The password needs at least %1 characters</source>
        <translation>Пароль должен содержать не менее %1 символов</translation>
    </message>
    <message id="Administrators only note">
        <source>Settings that change results or where they go can be changed by an administrator only.</source>
        <translation>Настройки, влияющие на результаты или место их сохранения, может менять только администратор.</translation>
    </message>
    <message id="Administrators only">
        <source>Administrators only</source>
        <translation>Только для администраторов</translation>
    </message>
    <message id="details save pdf">
        <source>Save as PDF…</source>
        <translation>Сохранить как PDF…</translation>
    </message>
    <message id="details print">
        <source>Print…</source>
        <translation>Печать…</translation>
    </message>
    <message id="details certificate dialog">
        <source>Save the certificate</source>
        <translation>Сохранить сертификат</translation>
    </message>
    <message id="details certificate files">
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message id="details certificate made">
        <source>Certificate</source>
        <translation>Сертификат</translation>
    </message>
    <message id="details certificate printer">
        <source>sent to the printer</source>
        <translation>отправлен на принтер</translation>
    </message>
    <message id="details certificate failed">
        <source>The certificate could not be made</source>
        <translation>Не удалось создать сертификат</translation>
    </message>
    <message id="Run stopped: partial curves">
        <source>Run stopped: partial curves</source>
        <translation>Запуск остановлен: неполные кривые</translation>
    </message>
    <message id="Run failed: partial curves">
        <source>Run ended by a device error: partial curves</source>
        <translation>Запуск прерван ошибкой прибора: неполные кривые</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>Остановлен</translation>
    </message>
    <message id="details no result">
        <source>No result: the run did not complete</source>
        <translation>Нет результата: анализ не завершён</translation>
    </message>
    <message id="details partial curves">
        <source>Partial curves: measured until the run ended early</source>
        <translation>Неполные кривые: измерено до досрочного окончания анализа</translation>
    </message>
    <message id="Time, min">
        <source>Time, min</source>
        <translation>Время, мин</translation>
    </message>
    <message id="Fluorescence, a.u.">
        <source>Fluorescence, a.u.</source>
        <translation>Флуоресценция, отн. ед.</translation>
    </message>
    <message id="Threshold %1">
        <source>Threshold %1</source>
        <translation>Порог %1</translation>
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
        <translation>Сервер кодов не настроен; используются сохранённые коды тестов</translation>
    </message>
    <message id="error help 1">
        <source>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</source>
        <translation>Узел внутри прибора не отвечает. Извлеките картридж и нажмите «Сбросить ошибки». Если ошибка повторится, выключите и включите прибор; если снова — вызовите сервис.</translation>
    </message>
    <message id="error help 2">
        <source>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</source>
        <translation>Прибор зафиксировал недопустимый ток. Извлеките картридж и нажмите «Сбросить ошибки». Если ошибка повторится, вызовите сервис.</translation>
    </message>
    <message id="error help 3">
        <source>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</source>
        <translation>Прибор перегрелся. Извлеките картридж, дайте прибору остыть 10 минут вдали от тепла и солнца, затем нажмите «Сбросить ошибки».</translation>
    </message>
    <message id="error help 4">
        <source>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</source>
        <translation>Механизм не вышел в исходное положение. Извлеките картридж, убедитесь, что гнездо свободно и прибор стоит ровно, затем нажмите «Сбросить ошибки».</translation>
    </message>
    <message id="error help 5">
        <source>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</source>
        <translation>Во время теста прибор сдвинули или извлекли картридж. Результата нет: извлеките картридж, нажмите «Сбросить ошибки» и повторите тест с новым картриджем. Не трогайте прибор во время теста.</translation>
    </message>
    <message id="error help 6">
        <source>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</source>
        <translation>В картридже не создалось давление. Результата нет: извлеките картридж, нажмите «Сбросить ошибки» и повторите тест с новым, правильно закрытым картриджем.</translation>
    </message>
    <message id="error help 7">
        <source>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</source>
        <translation>Прибор не набрал температуру теста. Убедитесь, что в помещении не слишком холодно, извлеките картридж, нажмите «Сбросить ошибки» и повторите тест с новым картриджем.</translation>
    </message>
    <message id="error help 8">
        <source>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</source>
        <translation>Оптические измерения недостоверны. Извлеките картридж, нажмите «Сбросить ошибки» и повторите тест с новым картриджем. Если ошибка повторится, вызовите сервис.</translation>
    </message>
    <message id="error help 9">
        <source>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</source>
        <translation>Не удалось прочитать или записать метку картриджа. Извлеките картридж, нажмите «Сбросить ошибки» и используйте новый картридж.</translation>
    </message>
    <message id="error help 10">
        <source>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</source>
        <translation>Обновление прошивки не удалось. Нажмите «Сбросить ошибки» и повторите обновление; не отключайте прибор во время обновления.</translation>
    </message>
    <message id="error help 11">
        <source>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</source>
        <translation>Аккумулятор сообщает о неисправности. Подключите зарядное устройство и нажмите «Сбросить ошибки». Если ошибка повторится, вызовите сервис.</translation>
    </message>
    <message id="error help unknown">
        <source>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</source>
        <translation>Прибор сообщает неизвестную приложению ошибку. Извлеките картридж и нажмите «Сбросить ошибки». Если ошибка повторится, запишите код, показанный выше, и вызовите сервис.</translation>
    </message>
    <message id="error help stopped">
        <source>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</source>
        <translation>Тест остановлен до завершения, результата нет. Извлеките картридж и нажмите «Сбросить ошибки»; повторите тест с новым картриджем.</translation>
    </message>
    <message id="warning unknown reason">
        <source>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</source>
        <translation>Прибор просит проверки (%1). Осмотрите прибор и картридж, затем нажмите «Продолжить» или «Остановить тест».</translation>
    </message>
    <message id="warning answer sent">
        <source>answer sent, waiting for the device</source>
        <translation>ответ отправлен, ждём прибор</translation>
    </message>
    <message id="Reset errors">
        <source>Reset errors</source>
        <translation>Сбросить ошибки</translation>
    </message>
    <message id="Start this test">
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
    <message id="What to do">
        <source>What to do</source>
        <translation>Что делать</translation>
    </message>
    <message id="wizard check and prepare">
        <source>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</source>
        <translation>Проверьте мишени, порог и время и нажмите «Далее»: прибор будет подготовлен к этому тесту. Запустите его кнопкой «Запустить» на панели прибора или «Запустить все».</translation>
    </message>
    <message id="Connection lost">
        <source>Connection lost</source>
        <translation>Связь потеряна</translation>
    </message>
    <message id="Master %1 lost since %2">
        <source>Master %1 lost since %2</source>
        <translation>Мастер %1 потерян с %2</translation>
    </message>
    <message id="master">
        <source>master</source>
        <translation>мастер</translation>
    </message>
    <message id="device">
        <source>device</source>
        <translation>устройство</translation>
    </message>
    <message id="database refused">
        <source>Downloaded code table not used; using the stored test codes</source>
        <translation>Загруженная таблица кодов не принята; используются сохранённые коды тестов</translation>
    </message>
    <message id="details export">
        <source>Export…</source>
        <translation>Экспорт…</translation>
    </message>
    <message id="details export dialog">
        <source>Export the test</source>
        <translation>Экспортировать тест</translation>
    </message>
    <message id="details export rdml">
        <source>RDML 1.3 curves</source>
        <translation>Кривые RDML 1.3</translation>
    </message>
    <message id="details export hl7">
        <source>HL7 v2.5.1 results</source>
        <translation>Результаты HL7 v2.5.1</translation>
    </message>
    <message id="details export fhir">
        <source>FHIR R4 bundle</source>
        <translation>Пакет FHIR R4</translation>
    </message>
    <message id="details export made">
        <source>Exported</source>
        <translation>Экспортировано</translation>
    </message>
    <message id="details export failed">
        <source>The export could not be written</source>
        <translation>Не удалось записать экспорт</translation>
    </message>
    <message id="archive export">
        <source>Export…</source>
        <translation>Экспорт…</translation>
    </message>
    <message id="archive export made">
        <source>%1 tests exported: %2</source>
        <translation>Экспортировано тестов: %1: %2</translation>
    </message>
    <message id="archive export failed">
        <source>The export could not be written</source>
        <translation>Не удалось записать экспорт</translation>
    </message>
    <message id="phone intro welcome">
        <source>Follow a test from your phone: connect a device, start the test and read its result.</source>
        <translation>Следите за тестом с телефона: подключите прибор, запустите тест и прочитайте результат.</translation>
    </message>
    <message id="phone intro start hint">
        <source>Accept the privacy policy, then tap Start to look for devices nearby.</source>
        <translation>Примите политику конфиденциальности и нажмите «Начать», чтобы найти приборы рядом.</translation>
    </message>
    <message id="phone consent">
        <source>I have read and accept the privacy policy</source>
        <translation>Я прочитал(а) и принимаю политику конфиденциальности</translation>
    </message>
    <message id="phone privacy policy">
        <source>Privacy policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message id="phone privacy text">
        <source>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</source>
        <translation>Приложение хранит выполненные тесты, их кривые и результаты на этом телефоне. Если почта настроена, каждый сохранённый результат отправляется в почтовый ящик службы вместе с моделью телефона, версией приложения и, если вы разрешите, местоположением телефона. Bluetooth используется только для связи с приборами. Больше ничего не покидает телефон.</translation>
    </message>
    <message id="phone start">
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message id="phone permissions title">
        <source>Bluetooth access</source>
        <translation>Доступ к Bluetooth</translation>
    </message>
    <message id="phone permissions text">
        <source>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</source>
        <translation>Чтобы найти прибор и следить за ним, приложению нужно разрешение на Bluetooth (на старых телефонах и на местоположение). Нажмите «Далее» и разрешите то, что спросит телефон.</translation>
    </message>
    <message id="phone permissions waiting">
        <source>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</source>
        <translation>Ожидание разрешений: телефон будет спрашивать снова каждые несколько секунд, пока они не будут даны.</translation>
    </message>
    <message id="phone found devices">
        <source>Devices found</source>
        <translation>Найденные приборы</translation>
    </message>
    <message id="phone location off">
        <source>Location is off: switch it on so that the phone can find devices.</source>
        <translation>Местоположение выключено: включите его, чтобы телефон мог найти приборы.</translation>
    </message>
    <message id="phone tab device">
        <source>Device</source>
        <translation>Прибор</translation>
    </message>
    <message id="phone bluetooth unavailable">
        <source>Bluetooth is not available (%1). Trying again…</source>
        <translation>Bluetooth недоступен (%1). Повторная попытка…</translation>
    </message>
    <message id="details share failed">
        <source>The files were not shared</source>
        <translation>Файлы не отправлены</translation>
    </message>
    <message id="location unavailable">
        <source>Location unavailable</source>
        <translation>Местоположение недоступно</translation>
    </message>
    <message id="corporate wrong password">
        <source>Wrong corporate password</source>
        <translation>Неверный корпоративный пароль</translation>
    </message>
    <message id="Master %1 has no free column: %2 devices followed off the grid">
        <source>Master %1 has no free column: %2 devices followed off the grid</source>
        <translation>Для мастера %1 нет свободного столбца: %2 устройств отслеживаются вне сетки</translation>
    </message>
    <message id="corporate password">
        <source>Corporate password</source>
        <translation>Корпоративный пароль</translation>
    </message>
    <message id="corporate full name">
        <source>Full name</source>
        <translation>Полное имя</translation>
    </message>
    <message id="corporate passport">
        <source>Passport number</source>
        <translation>Номер паспорта</translation>
    </message>
    <message id="corporate birth">
        <source>Date of birth</source>
        <translation>Дата рождения</translation>
    </message>
    <message id="corporate email">
        <source>E-mail address</source>
        <translation>Адрес эл. почты</translation>
    </message>
    <message id="corporate phone">
        <source>Phone number</source>
        <translation>Номер телефона</translation>
    </message>
    <message id="corporate doctor">
        <source>Doctor's name</source>
        <translation>Имя врача</translation>
    </message>
    <message id="corporate doctors email">
        <source>Doctor's e-mail address</source>
        <translation>Адрес эл. почты врача</translation>
    </message>
    <message id="corporate address">
        <source>Clinic address</source>
        <translation>Адрес клиники</translation>
    </message>
    <message id="corporate gender">
        <source>Gender</source>
        <translation>Пол</translation>
    </message>
    <message id="corporate setup title">
        <source>Corporate profile</source>
        <translation>Корпоративный профиль</translation>
    </message>
    <message id="corporate done">
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message id="corporate complete">
        <source>The profile is complete</source>
        <translation>Профиль заполнен</translation>
    </message>
    <message id="corporate incomplete">
        <source>Fill in every field to use the profile</source>
        <translation>Заполните все поля, чтобы использовать профиль</translation>
    </message>
    <message id="corporate login title">
        <source>Corporate login</source>
        <translation>Корпоративный вход</translation>
    </message>
    <message id="corporate login text">
        <source>Enter the corporate password to start.</source>
        <translation>Введите корпоративный пароль, чтобы начать.</translation>
    </message>
    <message id="corporate login">
        <source>Log in</source>
        <translation>Войти</translation>
    </message>
    <message id="corporate disable">
        <source>Leave corporate mode</source>
        <translation>Выйти из корпоративного режима</translation>
    </message>
    <message id="corporate disable sure">
        <source>Yes, leave and clear the profile</source>
        <translation>Да, выйти и очистить профиль</translation>
    </message>
    <message id="phone options group">
        <source>Phone</source>
        <translation>Телефон</translation>
    </message>
    <message id="phone doctor toggle">
        <source>Send my results to my doctor</source>
        <translation>Отправлять результаты моему врачу</translation>
    </message>
    <message id="phone doctor address">
        <source>Doctor's e-mail address</source>
        <translation>Адрес эл. почты врача</translation>
    </message>
    <message id="phone corporate toggle">
        <source>Corporate profile</source>
        <translation>Корпоративный профиль</translation>
    </message>
    <message id="phone corporate setup">
        <source>Set up the corporate profile</source>
        <translation>Настроить корпоративный профиль</translation>
    </message>
    <message id="phone share store">
        <source>Share the data files</source>
        <translation>Отправить файлы данных</translation>
    </message>
    <message id="phone share store done">
        <source>Shared</source>
        <translation>Отправлено</translation>
    </message>
    <message id="phone location searching">
        <source>Looking for the phone's location…</source>
        <translation>Определяется местоположение телефона…</translation>
    </message>
    <message id="details share">
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message id="details share points">
        <source>Share points</source>
        <translation>Поделиться точками</translation>
    </message>
    <message id="details shared">
        <source>Shared</source>
        <translation>Отправлено</translation>
    </message>
    <message id="why.title">
        <source>Why this result?</source>
        <translation>Почему такой результат?</translation>
    </message>
    <message id="why.algorithm">
        <source>Smoothing: %1, version %2</source>
        <translation>Сглаживание: %1, версия %2</translation>
    </message>
    <message id="why.algorithm.stored">
        <source>Smoothing: none, the results as the file stores them</source>
        <translation>Сглаживание: нет, результаты в том виде, как они сохранены в файле</translation>
    </message>
    <message id="why.channel">
        <source>Channel %1 (%2): %3</source>
        <translation>Канал %1 (%2): %3</translation>
    </message>
    <message id="why.rule.noTarget">
        <source>no target on this channel, not interpreted</source>
        <translation>на этом канале нет мишени, не оценивается</translation>
    </message>
    <message id="why.rule.stored">
        <source>the result as the file stores it</source>
        <translation>результат в том виде, как он сохранён в файле</translation>
    </message>
    <message id="why.rule.kept">
        <source>this smoother keeps the result the file stores</source>
        <translation>это сглаживание сохраняет результат из файла</translation>
    </message>
    <message id="why.rule.mismatch">
        <source>the stored result does not follow from the measured points with this smoother, which gives %1</source>
        <translation>сохранённый результат не следует из измеренных точек при этом сглаживании, оно даёт %1</translation>
    </message>
    <message id="why.rule.aboveThreshold">
        <source>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</source>
        <translation>устойчивый рост превысил порог %1 на %2 с (Cq %3 мин); его максимум %4</translation>
    </message>
    <message id="why.rule.notAboveThreshold">
        <source>the sustained rise reached %1, not above the threshold %2: no crossing</source>
        <translation>устойчивый рост достиг %1, не выше порога %2: пересечения нет</translation>
    </message>
    <message id="why.rule.shortRun">
        <source>no crossing in a run of %1 s, which is at most %2 s: negative</source>
        <translation>нет пересечения за прогон %1 с, не длиннее %2 с: отрицательно</translation>
    </message>
    <message id="why.rule.crossingEarly">
        <source>crossing at %1 s, earlier than %2 s: invalid</source>
        <translation>пересечение на %1 с, раньше %2 с: недействительно</translation>
    </message>
    <message id="why.rule.crossingInWindow">
        <source>crossing at %1 s, from %2 s to %3 s: positive</source>
        <translation>пересечение на %1 с, в пределах от %2 с до %3 с: положительно</translation>
    </message>
    <message id="why.rule.crossingLate">
        <source>crossing at %1 s, later than %2 s: invalid</source>
        <translation>пересечение на %1 с, позже %2 с: недействительно</translation>
    </message>
    <message id="why.rule.noCrossingRising">
        <source>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</source>
        <translation>нет пересечения за %1 с, но кривая ещё растёт в конце прогона (наклон %2): недействительно</translation>
    </message>
    <message id="why.rule.noCrossingFlat">
        <source>no crossing in %1 s and no late rise: negative</source>
        <translation>нет пересечения за %1 с и нет позднего роста: отрицательно</translation>
    </message>
    <message id="why.maximum">
        <source>curve maximum %1</source>
        <translation>максимум кривой %1</translation>
    </message>
    <message id="why.belowFloor">
        <source>the curve stays at or below %1, so no crossing is searched</source>
        <translation>кривая не выше %1, поэтому пересечение не ищется</translation>
    </message>
    <message id="why.ignored.noTarget">
        <source>Channel %1 is positive but has no target: not counted</source>
        <translation>Канал %1 положителен, но без мишени: не учитывается</translation>
    </message>
    <message id="why.ignored.threeTarget">
        <source>Channel %1 (%2) is positive but not reported: the three-target rule decides</source>
        <translation>Канал %1 (%2) положителен, но не сообщается: решает правило трёх мишеней</translation>
    </message>
    <message id="why.control.positive">
        <source>Internal control: channel %1 is positive, the run is valid</source>
        <translation>Внутренний контроль: канал %1 положителен, прогон действителен</translation>
    </message>
    <message id="why.control.notPositive">
        <source>Internal control: no control channel is positive, the run is not valid</source>
        <translation>Внутренний контроль: ни один контрольный канал не положителен, прогон недействителен</translation>
    </message>
    <message id="why.control.none">
        <source>Internal control: no channel carries it, the run is not valid</source>
        <translation>Внутренний контроль: ни один канал его не несёт, прогон недействителен</translation>
    </message>
    <message id="why.three.off">
        <source>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</source>
        <translation>Правило трёх мишеней: %1 каналов covid, K = 0: учитывается каждый положительный канал covid</translation>
    </message>
    <message id="why.three.reported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</source>
        <translation>Правило трёх мишеней: K = %1, положительны %2 из %3 каналов covid, нужно %4: covid сообщается один раз, другие мишени нет</translation>
    </message>
    <message id="why.three.notReported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</source>
        <translation>Правило трёх мишеней: K = %1, положительны %2 из %3 каналов covid, нужно %4: covid не сообщается, другие мишени нет</translation>
    </message>
    <message id="why.three.never">
        <source>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</source>
        <translation>Правило трёх мишеней: при K = %1 мишени не сообщаются (положительны %2 из %3 каналов covid)</translation>
    </message>
    <message id="why.verdict.detected">
        <source>Verdict: positive, detected: %1</source>
        <translation>Заключение: положительно, обнаружено: %1</translation>
    </message>
    <message id="why.verdict.negative">
        <source>Verdict: negative, nothing detected and the control is valid</source>
        <translation>Заключение: отрицательно, ничего не обнаружено, контроль действителен</translation>
    </message>
    <message id="why.verdict.invalid">
        <source>Verdict: invalid, nothing detected and the control is not valid</source>
        <translation>Заключение: недействительно, ничего не обнаружено, контроль недействителен</translation>
    </message>
    <message id="why.verdict.noSample">
        <source>No measurement: no verdict</source>
        <translation>Нет измерения: нет заключения</translation>
    </message>
    <message id="why.run.aborted">
        <source>The run was stopped before its end: its curves are partial and give no result</source>
        <translation>Прогон остановлен до конца: кривые неполные и не дают результата</translation>
    </message>
    <message id="why.run.error">
        <source>The run ended in a device error: its curves are partial and give no result</source>
        <translation>Прогон завершился ошибкой прибора: кривые неполные и не дают результата</translation>
    </message>
    <message id="why.run.inProgress">
        <source>The run is still in progress: no final verdict yet</source>
        <translation>Прогон ещё идёт: окончательного заключения пока нет</translation>
    </message>
    <message id="why.hide">
        <source>Hide the reasons</source>
        <translation>Скрыть объяснение</translation>
    </message>
    <message id="why.page.title">
        <source>Why this result? (%1)</source>
        <translation>Почему такой результат? (%1)</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message id="Operator application for %1 test devices">
        <source>Operator application for %1 test devices</source>
        <translation>Приложение оператора для тестовых устройств %1</translation>
    </message>
    <message id="About %1">
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message id="console title">
        <source>Service console</source>
        <translation>Сервисная консоль</translation>
    </message>
    <message id="console device">
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message id="console command">
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message id="console send">
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message id="console confirm">
        <source>Confirm and send</source>
        <translation>Подтвердить и отправить</translation>
    </message>
    <message id="console cancel">
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message id="console confirm question">
        <source>This command changes the device:</source>
        <translation>Эта команда изменяет устройство:</translation>
    </message>
    <message id="console waiting">
        <source>Waiting for the answer…</source>
        <translation>Ожидание ответа…</translation>
    </message>
    <message id="console result">
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message id="console field">
        <source>Field</source>
        <translation>Поле</translation>
    </message>
    <message id="console value">
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message id="console trace">
        <source>Trace</source>
        <translation>Трассировка</translation>
    </message>
    <message id="console pause">
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message id="console all devices">
        <source>All masters</source>
        <translation>Все мастеры</translation>
    </message>
    <message id="console save text">
        <source>Save as text</source>
        <translation>Сохранить как текст</translation>
    </message>
    <message id="console save json">
        <source>Save as JSON lines</source>
        <translation>Сохранить как JSON-строки</translation>
    </message>
    <message id="console save trace">
        <source>Save the trace</source>
        <translation>Сохранить трассировку</translation>
    </message>
    <message id="console save failed">
        <source>Could not write</source>
        <translation>Не удалось записать</translation>
    </message>
    <message id="console no device">
        <source>Choose a device first.</source>
        <translation>Сначала выберите устройство.</translation>
    </message>
    <message id="console unreachable">
        <source>The device's master is not reached.</source>
        <translation>Мастер устройства недоступен.</translation>
    </message>
    <message id="console no answer">
        <source>No answer came from the device.</source>
        <translation>Устройство не ответило.</translation>
    </message>
    <message id="trial title">
        <source>Link trial</source>
        <translation>Проверка связи</translation>
    </message>
    <message id="trial scan">
        <source>Scan</source>
        <translation>Поиск</translation>
    </message>
    <message id="trial connect">
        <source>Connect</source>
        <translation>Подключение</translation>
    </message>
    <message id="trial subscribe">
        <source>Subscribe</source>
        <translation>Подписка</translation>
    </message>
    <message id="trial command">
        <source>One command</source>
        <translation>Одна команда</translation>
    </message>
    <message id="trial scan button">
        <source>Scan</source>
        <translation>Искать</translation>
    </message>
    <message id="trial try">
        <source>Try</source>
        <translation>Проверить</translation>
    </message>
    <message id="trial stop">
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message id="trial close">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="trial step">
        <source>Step</source>
        <translation>Шаг</translation>
    </message>
    <message id="trial outcome">
        <source>Outcome</source>
        <translation>Итог</translation>
    </message>
    <message id="trial time">
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message id="trial waiting">
        <source>waiting</source>
        <translation>ожидает</translation>
    </message>
    <message id="trial running">
        <source>running</source>
        <translation>выполняется</translation>
    </message>
    <message id="trial passed">
        <source>passed</source>
        <translation>успешно</translation>
    </message>
    <message id="trial failed">
        <source>failed</source>
        <translation>ошибка</translation>
    </message>
    <message id="trial timed out">
        <source>timed out</source>
        <translation>истекло время</translation>
    </message>
    <message id="trial link dropped">
        <source>link dropped</source>
        <translation>связь потеряна</translation>
    </message>
    <message id="trial wrong answer">
        <source>wrong answer</source>
        <translation>неверный ответ</translation>
    </message>
    <message id="trial stopped">
        <source>stopped</source>
        <translation>остановлено</translation>
    </message>
    <message id="trial not ours">
        <source>not ours</source>
        <translation>чужое</translation>
    </message>
    <message id="trial device said">
        <source>The device:</source>
        <translation>Устройство:</translation>
    </message>
    <message id="audit title">
        <source>Audit trail</source>
        <translation>Журнал аудита</translation>
    </message>
    <message id="audit open">
        <source>Audit trail…</source>
        <translation>Журнал аудита…</translation>
    </message>
    <message id="audit from">
        <source>From</source>
        <translation>С</translation>
    </message>
    <message id="audit to">
        <source>To</source>
        <translation>По</translation>
    </message>
    <message id="audit operator">
        <source>Operator</source>
        <translation>Оператор</translation>
    </message>
    <message id="audit device">
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message id="audit test">
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message id="audit filter">
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message id="audit export csv">
        <source>Export CSV…</source>
        <translation>Экспорт CSV…</translation>
    </message>
    <message id="audit export pdf">
        <source>Export PDF…</source>
        <translation>Экспорт PDF…</translation>
    </message>
    <message id="audit close">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="audit any">
        <source>Any</source>
        <translation>Любой</translation>
    </message>
    <message id="audit time">
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message id="audit workstation">
        <source>Workstation</source>
        <translation>Рабочее место</translation>
    </message>
    <message id="audit action">
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message id="audit object">
        <source>Object</source>
        <translation>Объект</translation>
    </message>
    <message id="audit before">
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message id="audit after">
        <source>After</source>
        <translation>После</translation>
    </message>
    <message id="audit chain intact">
        <source>Chain intact: %1 entries, none altered, removed or reordered</source>
        <translation>Цепочка цела: записей %1, ни одна не изменена, не удалена и не переставлена</translation>
    </message>
    <message id="audit chain broken">
        <source>Chain broken at entry %1</source>
        <translation>Цепочка нарушена на записи %1</translation>
    </message>
    <message id="audit no trail">
        <source>No audit trail is kept on this workstation</source>
        <translation>На этом рабочем месте журнал аудита не ведётся</translation>
    </message>
    <message id="audit administrators only">
        <source>Only administrators may see the audit trail</source>
        <translation>Журнал аудита доступен только администраторам</translation>
    </message>
    <message id="audit exported">
        <source>Written to %1</source>
        <translation>Записано в %1</translation>
    </message>
    <message id="details audit trail">
        <source>Audit trail of this test</source>
        <translation>Журнал аудита этого теста</translation>
    </message>
    <message id="Outbox">
        <source>Outbox</source>
        <translation>Исходящие</translation>
    </message>
    <message id="Outbox off">
        <source>No delivery</source>
        <translation>Без отправки</translation>
    </message>
    <message id="No laboratory system is configured">
        <source>No laboratory system is configured</source>
        <translation>Лабораторная система не настроена</translation>
    </message>
    <message id="Outbox delivered">
        <source>delivered</source>
        <translation>доставлено</translation>
    </message>
    <message id="Outbox waiting">
        <source>waiting</source>
        <translation>ожидают</translation>
    </message>
    <message id="Outbox refused">
        <source>refused</source>
        <translation>отклонено</translation>
    </message>
    <message id="Outbox retry">
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message id="Outbox hold">
        <source>Hold</source>
        <translation>Задержать</translation>
    </message>
    <message id="Outbox destination">
        <source>Destination</source>
        <translation>Получатель</translation>
    </message>
    <message id="Outbox test">
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message id="Outbox state">
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message id="Outbox attempts">
        <source>Attempts</source>
        <translation>Попытки</translation>
    </message>
    <message id="Outbox last error">
        <source>Last error</source>
        <translation>Последняя ошибка</translation>
    </message>
    <message id="Laboratory systems">
        <source>Laboratory systems</source>
        <translation>Лабораторные системы</translation>
    </message>
    <message id="Outbox state pending">
        <source>Waiting</source>
        <translation>Ожидает</translation>
    </message>
    <message id="Outbox state held">
        <source>Held</source>
        <translation>Задержано</translation>
    </message>
    <message id="Outbox state delivered">
        <source>Delivered</source>
        <translation>Доставлено</translation>
    </message>
    <message id="Outbox state refused">
        <source>Refused</source>
        <translation>Отклонено</translation>
    </message>
    <message id="console close">
        <source>Back to the device</source>
        <translation>Назад к устройству</translation>
    </message>
</context>
</TS>
