<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Scan">
        <source>Scan</source>
        <translation>Procurar</translation>
    </message>
    <message id="Scanning">
        <source>Scanning…</source>
        <translation>A procurar…</translation>
    </message>
    <message id="Connect_bt">
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message id="trying to connect">
        <source>Connecting…</source>
        <translation>A ligar…</translation>
    </message>
    <message id="intro 2 found">
        <source>Device found</source>
        <translation>Dispositivo encontrado</translation>
    </message>
    <message id="intro 2 searching">
        <source>Searching for devices…</source>
        <translation>A procurar dispositivos…</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>A carregar…</translation>
    </message>
    <message id="errorLoadingFile">
        <source>The file could not be loaded.</source>
        <translation>Não foi possível carregar o ficheiro.</translation>
    </message>
    <message id="Not set">
        <source>Not set</source>
        <translation>Não definido</translation>
    </message>
    <message id="Offline">
        <source>Offline</source>
        <translation>Desligado</translation>
    </message>
    <message id="Unassigned">
        <source>Unassigned</source>
        <translation>Não atribuído</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>Disponível</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message id="In progress">
        <source>In progress</source>
        <translation>Em curso</translation>
    </message>
    <message id="Completed">
        <source>Completed</source>
        <translation>Concluído</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message id="Warning">
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message id="Busy">
        <source>Busy</source>
        <translation>Ocupado</translation>
    </message>
    <message id="short warming up">
        <source>Warming up</source>
        <translation>Aquecimento</translation>
    </message>
    <message id="status warming up">
        <source>Warming up</source>
        <translation>Em aquecimento</translation>
    </message>
    <message id="status">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="test is working">
        <source>Test running</source>
        <translation>Teste em curso</translation>
    </message>
    <message id="Probopodgotovka">
        <source>Sample preparation</source>
        <translation>Preparação da amostra</translation>
    </message>
    <message id="min left">
        <source>min left</source>
        <translation>min restantes</translation>
    </message>
    <message id="one minute left">
        <source>min left</source>
        <translation>min restante</translation>
    </message>
    <message id="completed">
        <source>completed</source>
        <translation>concluído</translation>
    </message>
    <message id="assay id">
        <source>Sample ID</source>
        <translation>ID da amostra</translation>
    </message>
    <message id="device id">
        <source>Device ID</source>
        <translation>ID do dispositivo</translation>
    </message>
    <message id="tested user name">
        <source>Sample name</source>
        <translation>Nome da amostra</translation>
    </message>
    <message id="W301">
        <source>Check the cartridge (W301), then confirm to continue.</source>
        <translation>Verifique o cartucho (W301) e confirme para continuar.</translation>
    </message>
    <message id="W302">
        <source>Check the cartridge (W302), then confirm to continue.</source>
        <translation>Verifique o cartucho (W302) e confirme para continuar.</translation>
    </message>
    <message id="W303">
        <source>Remove the protective sticker from the cartridge, then confirm.</source>
        <translation>Retire o autocolante de proteção do cartucho e confirme.</translation>
    </message>
    <message id="W303h">
        <source>Pierce the cartridge seal, then confirm.</source>
        <translation>Perfure o selo do cartucho e confirme.</translation>
    </message>
    <message id="W304">
        <source>Check the cartridge (W304), then confirm to continue.</source>
        <translation>Verifique o cartucho (W304) e confirme para continuar.</translation>
    </message>
    <message id="_result">
        <source>Result:</source>
        <translation>Resultado:</translation>
    </message>
    <message id="finalMinus">
        <source>Negative result</source>
        <translation>Resultado negativo</translation>
    </message>
    <message id="finalPlus">
        <source>Positive result</source>
        <translation>Resultado positivo</translation>
    </message>
    <message id="covid19invalid">
        <source>Invalid result</source>
        <translation>Resultado inválido</translation>
    </message>
    <message id="final Invalid">
        <source>Repeat the test with a new cartridge.</source>
        <translation>Repita o teste com um cartucho novo.</translation>
    </message>
    <message id="covid19plus">
        <source>SARS-CoV-2 detected</source>
        <translation>SARS-CoV-2 detetado</translation>
    </message>
    <message id="fluAplus">
        <source>Influenza A detected</source>
        <translation>Influenza A detetada</translation>
    </message>
    <message id="fluBplus">
        <source>Influenza B detected</source>
        <translation>Influenza B detetada</translation>
    </message>
    <message id="GBSPlus">
        <source>GBS detected</source>
        <translation>GBS detetado</translation>
    </message>
    <message id="ctPlus">
        <source>CT detected</source>
        <translation>CT detetado</translation>
    </message>
    <message id="ngPlus">
        <source>NG detected</source>
        <translation>NG detetado</translation>
    </message>
    <message id="mtbPlus">
        <source>MTB detected</source>
        <translation>MTB detetado</translation>
    </message>
    <message id="MGPlus">
        <source>MG detected</source>
        <translation>MG detetado</translation>
    </message>
    <message id="No virus detected plask">
        <source>Not detected</source>
        <translation>Não detetado</translation>
    </message>
    <message id="Virus detected plask">
        <source>Detected</source>
        <translation>Detetado</translation>
    </message>
    <message id="negative">
        <source>Negative</source>
        <translation>Negativo</translation>
    </message>
    <message id="positive">
        <source>Positive</source>
        <translation>Positivo</translation>
    </message>
    <message id="Valid">
        <source>Valid</source>
        <translation>Válido</translation>
    </message>
    <message id="Invalid">
        <source>Invalid</source>
        <translation>Inválido</translation>
    </message>
    <message id="unknown">
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message id="IPC_Valid">
        <source>IPC valid</source>
        <translation>Controlo interno válido</translation>
    </message>
    <message id="IPC_Invalid">
        <source>IPC invalid</source>
        <translation>Controlo interno inválido</translation>
    </message>
    <message id="IPC_Unknown">
        <source>IPC unknown</source>
        <translation>Controlo interno desconhecido</translation>
    </message>
    <message id="none">
        <source>None</source>
        <translation>Nenhum</translation>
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
        <translation>CI</translation>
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
        <translation>Ocultar gráficos</translation>
    </message>
    <message id="Show charts">
        <source>Show charts</source>
        <translation>Mostrar gráficos</translation>
    </message>
    <message id="Saved">
        <source>Saved</source>
        <translation>Guardado</translation>
    </message>
    <message id="error aborted">
        <source>Aborted by the operator</source>
        <translation>Interrompido pelo operador</translation>
    </message>
    <message id="Simply error">
        <source>Test error</source>
        <translation>Erro do teste</translation>
    </message>
    <message id="channel 1">
        <source>Channel 1</source>
        <translation>Canal 1</translation>
    </message>
    <message id="channel 2">
        <source>Channel 2</source>
        <translation>Canal 2</translation>
    </message>
    <message id="channel 3">
        <source>Channel 3</source>
        <translation>Canal 3</translation>
    </message>
    <message id="channel 4">
        <source>Channel 4</source>
        <translation>Canal 4</translation>
    </message>
    <message id="_quest">
        <source>Threshold crossing</source>
        <translation>Cruzamento do limiar</translation>
    </message>
    <message id="_math">
        <source>Curve shape</source>
        <translation>Forma da curva</translation>
    </message>
    <message id="database connecting">
        <source>Checking for test code updates…</source>
        <translation>A verificar atualizações dos códigos de teste…</translation>
    </message>
    <message id="database is actual">
        <source>Test codes are up to date</source>
        <translation>Os códigos de teste estão atualizados</translation>
    </message>
    <message id="database updated">
        <source>Test codes updated</source>
        <translation>Códigos de teste atualizados</translation>
    </message>
    <message id="database cant connect">
        <source>Code server not reachable; using the stored test codes</source>
        <translation>Servidor de códigos inacessível; são usados os códigos de teste guardados</translation>
    </message>
    <message id="database version">
        <source>Code table version</source>
        <translation>Versão da tabela de códigos</translation>
    </message>
    <message id="error wrong code">
        <source>Invalid test code. Check the code and try again.</source>
        <translation>Código de teste inválido. Verifique o código e tente novamente.</translation>
    </message>
    <message id="Please type sample name">
        <source>Please enter a sample name.</source>
        <translation>Introduza um nome para a amostra.</translation>
    </message>
    <message id="ERROR: Battery power too low">
        <source>ERROR: Battery charge too low. Charge the device.</source>
        <translation>ERRO: Carga da bateria demasiado baixa. Carregue o dispositivo.</translation>
    </message>
    <message id="ERROR: Cartridge is not ready!">
        <source>ERROR: The cartridge is not ready. Check that it is inserted.</source>
        <translation>ERRO: O cartucho não está pronto. Verifique se está inserido.</translation>
    </message>
    <message id="Default test code">
        <source>Default test code</source>
        <translation>Código de teste predefinido</translation>
    </message>
    <message id="lims">
        <source>LIMS folder</source>
        <translation>Pasta LIMS</translation>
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
        <translation>Introduza um nome de utilizador.</translation>
    </message>
    <message id="password not null">
        <source>Please enter a password.</source>
        <translation>Introduza uma palavra-passe.</translation>
    </message>
    <message id="Username already exists">
        <source>This user name already exists.</source>
        <translation>Este nome de utilizador já existe.</translation>
    </message>
    <message id="Use latin">
        <source>Use Latin letters, digits and symbols only.</source>
        <translation>Utilize apenas letras latinas, algarismos e símbolos.</translation>
    </message>
    <message id="Auth error">
        <source>Wrong user name or password.</source>
        <translation>Nome de utilizador ou palavra-passe incorretos.</translation>
    </message>
    <message id="user added">
        <source>User added.</source>
        <translation>Utilizador adicionado.</translation>
    </message>
    <message id="data updated">
        <source>Changes saved.</source>
        <translation>Alterações guardadas.</translation>
    </message>
    <message id="New user">
        <source>New user</source>
        <translation>Novo utilizador</translation>
    </message>
    <message id="Modify user">
        <source>Edit user</source>
        <translation>Editar utilizador</translation>
    </message>
    <message id="ErrorNoConnectServomotor">
        <source>No connection to the servo motor</source>
        <translation>Sem ligação ao servomotor</translation>
    </message>
    <message id="ErrorNoConnectHeater">
        <source>No connection to the heater</source>
        <translation>Sem ligação ao aquecedor</translation>
    </message>
    <message id="ErrorNoConnectOptical">
        <source>No connection to the optical unit</source>
        <translation>Sem ligação à unidade ótica</translation>
    </message>
    <message id="ErrorNoConnectRFID">
        <source>No connection to the RFID reader</source>
        <translation>Sem ligação ao leitor RFID</translation>
    </message>
    <message id="ErrorNoConnectTemperatureSensor">
        <source>No connection to the temperature sensor</source>
        <translation>Sem ligação ao sensor de temperatura</translation>
    </message>
    <message id="ErrorNoConnectPressureSensor">
        <source>No connection to the pressure sensor</source>
        <translation>Sem ligação ao sensor de pressão</translation>
    </message>
    <message id="ErrorNoConnectChargeCircuit">
        <source>No connection to the charging circuit</source>
        <translation>Sem ligação ao circuito de carga</translation>
    </message>
    <message id="ErrorNoConnectPowerSupply">
        <source>No connection to the power supply</source>
        <translation>Sem ligação à fonte de alimentação</translation>
    </message>
    <message id="ErrorNoConnectAccelerometer">
        <source>No connection to the accelerometer</source>
        <translation>Sem ligação ao acelerómetro</translation>
    </message>
    <message id="ErrorNoConnectDisplay">
        <source>No connection to the display</source>
        <translation>Sem ligação ao ecrã</translation>
    </message>
    <message id="ErrorCurrentServomotor">
        <source>Servo motor current out of range</source>
        <translation>Corrente do servomotor fora dos limites</translation>
    </message>
    <message id="ErrorCurrentAccumulator">
        <source>Battery current out of range</source>
        <translation>Corrente da bateria fora dos limites</translation>
    </message>
    <message id="ErrorCurrentCommonLine">
        <source>Supply line current out of range</source>
        <translation>Corrente da linha de alimentação fora dos limites</translation>
    </message>
    <message id="ErrorOverheatServomotor">
        <source>Servo motor overheated</source>
        <translation>Sobreaquecimento do servomotor</translation>
    </message>
    <message id="ErrorOverheatHeater">
        <source>Heater overheated</source>
        <translation>Sobreaquecimento do aquecedor</translation>
    </message>
    <message id="ErrorOverheatHeaterAnalyse">
        <source>Heater overheated during the analysis</source>
        <translation>Sobreaquecimento do aquecedor durante a análise</translation>
    </message>
    <message id="ErrorStartPositionServomotor">
        <source>Servo motor not in its start position</source>
        <translation>Servomotor fora da posição inicial</translation>
    </message>
    <message id="ErrorStartPositionAccelerometer">
        <source>Wrong device position at the start (accelerometer)</source>
        <translation>Posição incorreta do dispositivo no início (acelerómetro)</translation>
    </message>
    <message id="ErrorStartPositionRFID">
        <source>RFID check failed at the start</source>
        <translation>Falha na verificação RFID no início</translation>
    </message>
    <message id="ErrorUnreachServomotor">
        <source>Servo motor did not reach its position</source>
        <translation>O servomotor não atingiu a posição</translation>
    </message>
    <message id="ErrorWrongPositionAccelerometer">
        <source>Device moved or tilted during the test</source>
        <translation>Dispositivo deslocado ou inclinado durante o teste</translation>
    </message>
    <message id="ErrorAssayRejectDuringTest">
        <source>Cartridge removed during the test</source>
        <translation>Cartucho retirado durante o teste</translation>
    </message>
    <message id="ErrorPressureNotChanging">
        <source>Pressure does not change</source>
        <translation>A pressão não varia</translation>
    </message>
    <message id="ErrorPressureAreInsufficient">
        <source>Pressure too low</source>
        <translation>Pressão demasiado baixa</translation>
    </message>
    <message id="ErrorLowTemperatureOnChannel">
        <source>Channel temperature too low</source>
        <translation>Temperatura do canal demasiado baixa</translation>
    </message>
    <message id="ErrorIncorrectValuesOptical">
        <source>Optical readings out of range</source>
        <translation>Leituras óticas fora dos limites</translation>
    </message>
    <message id="ErrorAssayRead">
        <source>Cartridge memory cannot be read</source>
        <translation>Não é possível ler a memória do cartucho</translation>
    </message>
    <message id="ErrorAssayWrite">
        <source>Cartridge memory cannot be written</source>
        <translation>Não é possível gravar a memória do cartucho</translation>
    </message>
    <message id="ErrorUpdate">
        <source>Firmware update failed</source>
        <translation>Falha na atualização do firmware</translation>
    </message>
    <message id="ErrorBatteryOvervoltage">
        <source>Battery voltage too high</source>
        <translation>Tensão da bateria demasiado alta</translation>
    </message>
    <message id="ErrorBatteryUndervoltage">
        <source>Battery voltage too low</source>
        <translation>Tensão da bateria demasiado baixa</translation>
    </message>
    <message id="ErrorBatteryState">
        <source>Battery fault</source>
        <translation>Avaria da bateria</translation>
    </message>
    <message id="ErrorUnknown">
        <source>Unknown device error</source>
        <translation>Erro desconhecido do dispositivo</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message id="Select all devices (Control: finished runs only)">
        <source>Select all devices (Control: finished runs only)</source>
        <translation>Selecionar todos os dispositivos (Control: só ensaios concluídos)</translation>
    </message>
    <message id="Select this row">
        <source>Select this row</source>
        <translation>Selecionar esta linha</translation>
    </message>
    <message id="Select this column">
        <source>Select this column</source>
        <translation>Selecionar esta coluna</translation>
    </message>
    <message id="Log in">
        <source>Log in</source>
        <translation>Iniciar sessão</translation>
    </message>
    <message id="User name">
        <source>User name</source>
        <translation>Nome de utilizador</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>Desligar</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>Ligado</translation>
    </message>
    <message id="Battery">
        <source>Battery</source>
        <translation>Bateria</translation>
    </message>
    <message id="Selected devices">
        <source>Selected devices</source>
        <translation>Dispositivos selecionados</translation>
    </message>
    <message id="New account">
        <source>New account</source>
        <translation>Nova conta</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>Saltar</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message id="Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.">
        <source>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</source>
        <translation>Clique num dispositivo para o acompanhar. Control-clique adiciona dispositivos; a letra de uma coluna ou o número de uma linha seleciona-os em conjunto.</translation>
    </message>
    <message id="Low battery">
        <source>Low battery</source>
        <translation>Bateria fraca</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>Tempo</translation>
    </message>
    <message id="No cartridge">
        <source>No cartridge</source>
        <translation>Sem cartucho</translation>
    </message>
    <message id="Firmware update required">
        <source>Firmware update required</source>
        <translation>Atualização do firmware necessária</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="Sure? Continue">
        <source>Sure? Continue</source>
        <translation>Tem a certeza? Continuar</translation>
    </message>
    <message id="Stop the test">
        <source>Stop the test</source>
        <translation>Parar o teste</translation>
    </message>
    <message id="New test">
        <source>New test</source>
        <translation>Novo teste</translation>
    </message>
    <message id="Rename">
        <source>Rename</source>
        <translation>Mudar nome</translation>
    </message>
    <message id="Results">
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message id="Previous result">
        <source>Previous result</source>
        <translation>Resultado anterior</translation>
    </message>
    <message id="Abort test">
        <source>Abort test</source>
        <translation>Interromper teste</translation>
    </message>
    <message id="Confirm abort">
        <source>Confirm abort</source>
        <translation>Confirmar interrupção</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>Seguinte</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message id="Click a curve to follow its device.">
        <source>Click a curve to follow its device.</source>
        <translation>Clique numa curva para acompanhar o seu dispositivo.</translation>
    </message>
    <message id="No points received yet">
        <source>No points received yet</source>
        <translation>Ainda sem pontos recebidos</translation>
    </message>
    <message id="Check the cartridge">
        <source>Check the cartridge</source>
        <translation>Verifique o cartucho</translation>
    </message>
    <message id="Remove the sticker from the cartridge">
        <source>Remove the sticker from the cartridge</source>
        <translation>Retire o autocolante do cartucho</translation>
    </message>
    <message id="Prepare again">
        <source>Prepare again</source>
        <translation>Preparar de novo</translation>
    </message>
    <message id="When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.">
        <source>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</source>
        <translation>Quando um ensaio termina, o resultado aparece aqui e é guardado na pasta de resultados. Retire o cartucho para recomeçar.</translation>
    </message>
    <message id="Insert a new cartridge, then press New test to name the sample and enter the cartridge code.">
        <source>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</source>
        <translation>Insira um cartucho novo e prima Novo teste para dar nome à amostra e introduzir o código do cartucho.</translation>
    </message>
    <message id="Operator">
        <source>Operator</source>
        <translation>Operador</translation>
    </message>
    <message id="Start all">
        <source>Start all</source>
        <translation>Iniciar todos</translation>
    </message>
    <message id="Stop all">
        <source>Stop all</source>
        <translation>Parar todos</translation>
    </message>
    <message id="Confirm stop">
        <source>Confirm stop</source>
        <translation>Confirmar paragem</translation>
    </message>
    <message id="Stops every run in progress">
        <source>Stops every run in progress</source>
        <translation>Para todos os ensaios em curso</translation>
    </message>
    <message id="Click Confirm stop to stop every run in progress">
        <source>Click Confirm stop to stop every run in progress</source>
        <translation>Clique em Confirmar paragem para parar todos os ensaios em curso</translation>
    </message>
    <message id="Full screen">
        <source>Full screen</source>
        <translation>Ecrã inteiro</translation>
    </message>
    <message id="Windowed">
        <source>Windowed</source>
        <translation>Janela</translation>
    </message>
    <message id="masters">
        <source>masters</source>
        <translation>mestres</translation>
    </message>
    <message id="devices">
        <source>devices</source>
        <translation>dispositivos</translation>
    </message>
    <message id="No devices connected">
        <source>No devices connected</source>
        <translation>Nenhum dispositivo ligado</translation>
    </message>
    <message id="Masters / devices online">
        <source>Masters / devices online</source>
        <translation>Mestres / dispositivos ligados</translation>
    </message>
    <message id="Interface language">
        <source>Interface language</source>
        <translation>Idioma da interface</translation>
    </message>
    <message id="Folder not usable">
        <source>This folder cannot be used for results. Choose an existing folder you can write to.</source>
        <translation>Esta pasta não pode ser usada para os resultados. Escolha uma pasta existente com permissão de escrita.</translation>
    </message>
    <message id="wizard header prepare">
        <source>Prepare the cartridge</source>
        <translation>Preparar o cartucho</translation>
    </message>
    <message id="wizard header sample name">
        <source>Sample name</source>
        <translation>Nome da amostra</translation>
    </message>
    <message id="wizard header code">
        <source>Test code</source>
        <translation>Código de teste</translation>
    </message>
    <message id="wizard header sample">
        <source>Sample</source>
        <translation>Amostra</translation>
    </message>
    <message id="wizard header sample kind">
        <source>Sample type</source>
        <translation>Tipo de amostra</translation>
    </message>
    <message id="wizard header cartridge">
        <source>Load the device</source>
        <translation>Carregar o dispositivo</translation>
    </message>
    <message id="wizard header start">
        <source>Start the test</source>
        <translation>Iniciar o teste</translation>
    </message>
    <message id="wizard unpack">
        <source>Open the pouch and take out the cartridge. Do not touch its optical window.</source>
        <translation>Abra a embalagem e retire o cartucho. Não toque na janela ótica.</translation>
    </message>
    <message id="wizard remove foil">
        <source>Peel the foil off the sample well of the cartridge.</source>
        <translation>Retire a película do poço de amostra do cartucho.</translation>
    </message>
    <message id="wizard pierce">
        <source>Pierce the seal of the sample well with the piercing tool.</source>
        <translation>Perfure o selo do poço de amostra com a ferramenta de perfuração.</translation>
    </message>
    <message id="wizard enter name">
        <source>Type a name for the sample, then press Next.</source>
        <translation>Escreva um nome para a amostra e prima Seguinte.</translation>
    </message>
    <message id="wizard enter code">
        <source>Type the code printed on the cartridge pack or scan its label.</source>
        <translation>Escreva o código impresso na embalagem do cartucho ou leia a etiqueta.</translation>
    </message>
    <message id="wizard nasal swab">
        <source>Insert the swab about 2 cm into each nostril and rotate it five times.</source>
        <translation>Introduza a zaragatoa cerca de 2 cm em cada narina e rode-a cinco vezes.</translation>
    </message>
    <message id="wizard saliva">
        <source>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</source>
        <translation>Recolha a saliva no copo. Não coma nem beba nos 30 minutos anteriores.</translation>
    </message>
    <message id="wizard nasopharyngeal swab">
        <source>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</source>
        <translation>Colha uma zaragatoa nasofaríngea: introduza a zaragatoa ao longo do pavimento nasal até à nasofaringe e rode-a.</translation>
    </message>
    <message id="wizard transport tube">
        <source>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</source>
        <translation>Misture o tubo de meio de transporte por inversão e aspire a amostra com a pipeta.</translation>
    </message>
    <message id="wizard sputum">
        <source>Collect sputum in the sputum cup, then draw it with the pipette.</source>
        <translation>Recolha a expetoração no copo de expetoração e aspire-a com a pipeta.</translation>
    </message>
    <message id="wizard direct">
        <source>Put the sample directly into the sample well of the cartridge.</source>
        <translation>Coloque a amostra diretamente no poço de amostra do cartucho.</translation>
    </message>
    <message id="wizard indirect">
        <source>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</source>
        <translation>Coloque a amostra no tubo de tampão e misture dez vezes; depois encha o poço de amostra com o tampão.</translation>
    </message>
    <message id="wizard insert cartridge">
        <source>Close the cartridge lid until it clicks and insert the cartridge into the device.</source>
        <translation>Feche a tampa do cartucho até ouvir um clique e insira o cartucho no dispositivo.</translation>
    </message>
    <message id="wizard choose sample kind">
        <source>Choose the type of sample: swab, transport medium or sputum.</source>
        <translation>Escolha o tipo de amostra: zaragatoa, meio de transporte ou expetoração.</translation>
    </message>
    <message id="wizard check and start">
        <source>Check the targets, threshold and time, then press Next to start the test.</source>
        <translation>Verifique os alvos, o limiar e o tempo e prima Seguinte para iniciar o teste.</translation>
    </message>
    <message id="wizard kind swab">
        <source>Swab</source>
        <translation>Zaragatoa</translation>
    </message>
    <message id="wizard kind utm">
        <source>Transport medium</source>
        <translation>Meio de transporte</translation>
    </message>
    <message id="wizard kind sputum">
        <source>Sputum</source>
        <translation>Expetoração</translation>
    </message>
    <message id="wizard threshold">
        <source>Threshold</source>
        <translation>Limiar</translation>
    </message>
    <message id="wizard time">
        <source>Amplification time, min</source>
        <translation>Tempo de amplificação, min</translation>
    </message>
    <message id="wizard pause">
        <source>Read this step first: Next is available in a few seconds.</source>
        <translation>Leia primeiro este passo: Seguinte fica disponível dentro de alguns segundos.</translation>
    </message>
    <message id="details title">
        <source>Test result</source>
        <translation>Resultado do teste</translation>
    </message>
    <message id="details save">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="details report">
        <source>Report</source>
        <translation>Relatório</translation>
    </message>
    <message id="details email">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="details delete">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="details confirm delete">
        <source>Confirm delete</source>
        <translation>Confirmar eliminação</translation>
    </message>
    <message id="details delete hint">
        <source>Click Confirm delete to remove this result from the archive</source>
        <translation>Clique em Confirmar eliminação para retirar este resultado do arquivo</translation>
    </message>
    <message id="details previous">
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message id="details next">
        <source>Next</source>
        <translation>Seguinte</translation>
    </message>
    <message id="details raw">
        <source>Raw data</source>
        <translation>Dados brutos</translation>
    </message>
    <message id="details sending">
        <source>Sending the report…</source>
        <translation>A enviar o relatório…</translation>
    </message>
    <message id="details no points">
        <source>No points were recorded for this test</source>
        <translation>Não foram registados pontos neste teste</translation>
    </message>
    <message id="details save failed">
        <source>The results could not be saved. Check the results folder in the options.</source>
        <translation>Não foi possível guardar os resultados. Verifique a pasta de resultados nas opções.</translation>
    </message>
    <message id="details mail failed">
        <source>The report was not sent</source>
        <translation>O relatório não foi enviado</translation>
    </message>
    <message id="details delete not saved">
        <source>The archive could not be saved; the result was kept</source>
        <translation>Não foi possível guardar o arquivo; o resultado foi mantido</translation>
    </message>
    <message id="report title">
        <source>Test result</source>
        <translation>Resultado do teste</translation>
    </message>
    <message id="report no points">
        <source>No measurement points</source>
        <translation>Sem pontos de medição</translation>
    </message>
    <message id="report form title">
        <source>Personal data</source>
        <translation>Dados pessoais</translation>
    </message>
    <message id="report form name">
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message id="report form sex">
        <source>Sex</source>
        <translation>Sexo</translation>
    </message>
    <message id="report form passport">
        <source>Passport No.</source>
        <translation>N.º do passaporte</translation>
    </message>
    <message id="report form birth">
        <source>Date of birth</source>
        <translation>Data de nascimento</translation>
    </message>
    <message id="report form result">
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message id="report form swab time">
        <source>Sampling date and time</source>
        <translation>Data e hora da colheita</translation>
    </message>
    <message id="report form clinic">
        <source>Medical institution</source>
        <translation>Instituição de saúde</translation>
    </message>
    <message id="report form address">
        <source>Address of the institution</source>
        <translation>Morada da instituição</translation>
    </message>
    <message id="report form doctor">
        <source>Doctor</source>
        <translation>Médico</translation>
    </message>
    <message id="Archive">
        <source>Archive</source>
        <translation>Arquivo</translation>
    </message>
    <message id="Import">
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message id="Back to devices">
        <source>Back to devices</source>
        <translation>Voltar aos dispositivos</translation>
    </message>
    <message id="archive empty">
        <source>No results in the archive yet</source>
        <translation>Ainda não há resultados no arquivo</translation>
    </message>
    <message id="archive hint">
        <source>Double-click a result or press Enter to open it</source>
        <translation>Faça duplo clique num resultado ou prima Enter para o abrir</translation>
    </message>
    <message id="archive unopened">
        <source>new</source>
        <translation>novo</translation>
    </message>
    <message id="scanner title">
        <source>Scan the cartridge code</source>
        <translation>Ler o código do cartucho</translation>
    </message>
    <message id="scanner scan code">
        <source>Scan code</source>
        <translation>Ler código</translation>
    </message>
    <message id="scanner from image file">
        <source>Scan from image file…</source>
        <translation>Ler de um ficheiro de imagem…</translation>
    </message>
    <message id="scanner scan again">
        <source>Scan again</source>
        <translation>Ler novamente</translation>
    </message>
    <message id="scanner no camera">
        <source>No camera found. Choose a picture of the code instead.</source>
        <translation>Nenhuma câmara encontrada. Escolha antes uma imagem do código.</translation>
    </message>
    <message id="scanner no permission">
        <source>Camera access was refused. Allow the camera for this application, then scan again.</source>
        <translation>O acesso à câmara foi recusado. Autorize a câmara para esta aplicação e leia novamente.</translation>
    </message>
    <message id="scanner camera not running">
        <source>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</source>
        <translation>A câmara não está a fornecer imagens. Verifique se está ligada e não está a ser usada por outro programa e leia novamente.</translation>
    </message>
    <message id="scanner hold code">
        <source>Hold the code on the cartridge pack in front of the camera.</source>
        <translation>Segure o código da embalagem do cartucho em frente da câmara.</translation>
    </message>
    <message id="scanner no code in picture">
        <source>No QR or Data Matrix code was found in this picture.</source>
        <translation>Não foi encontrado nenhum código QR ou Data Matrix nesta imagem.</translation>
    </message>
    <message id="scanner picture unreadable">
        <source>This file could not be opened as a picture.</source>
        <translation>Não foi possível abrir este ficheiro como imagem.</translation>
    </message>
    <message id="scanner choose picture">
        <source>Picture of the cartridge code</source>
        <translation>Imagem do código do cartucho</translation>
    </message>
    <message id="scanner picture files">
        <source>Pictures</source>
        <translation>Imagens</translation>
    </message>
    <message id="video play">
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message id="video pause">
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message id="Options">
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message id="Manual distribution">
        <source>Manual distribution</source>
        <translation>Distribuição manual</translation>
    </message>
    <message id="Drag a master's column from below onto a column above. Drag a device up or down to change its row.">
        <source>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</source>
        <translation>Arraste a coluna de um mestre de baixo para uma coluna de cima. Arraste um dispositivo para cima ou para baixo para mudar a sua linha.</translation>
    </message>
    <message id="Automatic distribution">
        <source>Automatic distribution</source>
        <translation>Distribuição automática</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message id="Unassigned devices">
        <source>Unassigned devices</source>
        <translation>Dispositivos não atribuídos</translation>
    </message>
    <message id="Remove assignment">
        <source>Remove assignment</source>
        <translation>Retirar atribuição</translation>
    </message>
    <message id="three covid 0">
        <source>Report each channel</source>
        <translation>Indicar cada canal</translation>
    </message>
    <message id="three covid 1">
        <source>Covid: 2 of 3 positive</source>
        <translation>Covid: 2 de 3 positivos</translation>
    </message>
    <message id="three covid 2">
        <source>Covid: 3 of 3 positive</source>
        <translation>Covid: 3 de 3 positivos</translation>
    </message>
    <message id="Save and close">
        <source>Save and close</source>
        <translation>Guardar e fechar</translation>
    </message>
    <message id="Test wizard">
        <source>Test wizard</source>
        <translation>Assistente de teste</translation>
    </message>
    <message id="Show the introduction">
        <source>Show the introduction</source>
        <translation>Mostrar a introdução</translation>
    </message>
    <message id="Offer the indirect test">
        <source>Offer the indirect test</source>
        <translation>Propor o teste indireto</translation>
    </message>
    <message id="Tutorial in the wizard">
        <source>Tutorial in the wizard</source>
        <translation>Tutorial no assistente</translation>
    </message>
    <message id="Download the code table at start">
        <source>Download the code table at start</source>
        <translation>Transferir a tabela de códigos ao iniciar</translation>
    </message>
    <message id="Enter the default test code">
        <source>Enter the default test code</source>
        <translation>Introduza o código de teste predefinido</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="Manual mode">
        <source>Manual mode</source>
        <translation>Modo manual</translation>
    </message>
    <message id="Enter the manual mode code">
        <source>Enter the manual mode code</source>
        <translation>Introduza o código do modo manual</translation>
    </message>
    <message id="Wrong code">
        <source>Wrong code</source>
        <translation>Código errado</translation>
    </message>
    <message id="Apply">
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message id="Manual mode parameters">
        <source>Manual mode parameters</source>
        <translation>Parâmetros do modo manual</translation>
    </message>
    <message id="Threshold">
        <source>Threshold</source>
        <translation>Limiar</translation>
    </message>
    <message id="Amplification time, min">
        <source>Amplification time, min</source>
        <translation>Tempo de amplificação, min</translation>
    </message>
    <message id="Direct sample">
        <source>Direct sample</source>
        <translation>Amostra direta</translation>
    </message>
    <message id="Puncture">
        <source>Puncture</source>
        <translation>Perfuração</translation>
    </message>
    <message id="Saliva">
        <source>Saliva</source>
        <translation>Saliva</translation>
    </message>
    <message id="Results and export">
        <source>Results and export</source>
        <translation>Resultados e exportação</translation>
    </message>
    <message id="Save every finished test">
        <source>Save every finished test</source>
        <translation>Guardar todos os testes concluídos</translation>
    </message>
    <message id="Export to LIS">
        <source>Export to LIS</source>
        <translation>Exportar para o LIS</translation>
    </message>
    <message id="Results folder">
        <source>Results folder</source>
        <translation>Pasta de resultados</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>Escolher…</translation>
    </message>
    <message id="Analysis">
        <source>Analysis</source>
        <translation>Análise</translation>
    </message>
    <message id="Smoothing algorithm">
        <source>Smoothing algorithm</source>
        <translation>Algoritmo de suavização</translation>
    </message>
    <message id="Three-covid rule">
        <source>Three-covid rule</source>
        <translation>Regra das três covid</translation>
    </message>
    <message id="NG multiplier">
        <source>NG multiplier</source>
        <translation>Multiplicador NG</translation>
    </message>
    <message id="Three-covid tests">
        <source>Three-covid tests</source>
        <translation>Testes de três covid</translation>
    </message>
    <message id="Devices">
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message id="Number of columns">
        <source>Number of columns</source>
        <translation>Número de colunas</translation>
    </message>
    <message id="Place devices automatically">
        <source>Place devices automatically</source>
        <translation>Posicionar dispositivos automaticamente</translation>
    </message>
    <message id="Anti-aliasing">
        <source>Anti-aliasing</source>
        <translation>Suavização de contornos</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message id="Accounts">
        <source>Accounts</source>
        <translation>Contas</translation>
    </message>
    <message id="Manage accounts">
        <source>Manage accounts</source>
        <translation>Gerir contas</translation>
    </message>
    <message id="Debug">
        <source>Debug</source>
        <translation>Depuração</translation>
    </message>
    <message id="New distribution algorithm">
        <source>New distribution algorithm</source>
        <translation>Novo algoritmo de distribuição</translation>
    </message>
    <message id="Administrator">
        <source>Administrator</source>
        <translation>Administrador</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="Not a whole number">
        <source>Not a whole number</source>
        <translation>Não é um número inteiro</translation>
    </message>
    <message id="Modify">
        <source>Modify</source>
        <translation>Editar</translation>
    </message>
    <message id="Delete this account?">
        <source>Delete this account?</source>
        <translation>Eliminar esta conta?</translation>
    </message>
    <message id="No unassigned devices online">
        <source>No unassigned devices online</source>
        <translation>Nenhum dispositivo não atribuído ligado</translation>
    </message>
    <message id="scanner close">
        <source>Close scanner</source>
        <translation>Fechar o leitor</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>Sair</translation>
    </message>
    <message id="Log out tip">
        <source>Locks the window for the next operator; the devices stay supervised</source>
        <translation>Bloqueia a janela para o operador seguinte; os dispositivos continuam supervisionados</translation>
    </message>
    <message id="Password too short">
        <source>The password needs at least %1 characters</source>
        <translation>A palavra-passe precisa de pelo menos %1 caracteres</translation>
    </message>
    <message id="Administrators only note">
        <source>Settings that change results or where they go can be changed by an administrator only.</source>
        <translation>As definições que alteram os resultados ou o seu destino só podem ser alteradas por um administrador.</translation>
    </message>
    <message id="Administrators only">
        <source>Administrators only</source>
        <translation>Apenas administradores</translation>
    </message>
    <message id="details save pdf">
        <source>Save as PDF…</source>
        <translation>Guardar como PDF…</translation>
    </message>
    <message id="details print">
        <source>Print…</source>
        <translation>Imprimir…</translation>
    </message>
    <message id="details certificate dialog">
        <source>Save the certificate</source>
        <translation>Guardar o certificado</translation>
    </message>
    <message id="details certificate files">
        <source>PDF files (*.pdf)</source>
        <translation>Ficheiros PDF (*.pdf)</translation>
    </message>
    <message id="details certificate made">
        <source>Certificate</source>
        <translation>Certificado</translation>
    </message>
    <message id="details certificate printer">
        <source>sent to the printer</source>
        <translation>enviado para a impressora</translation>
    </message>
    <message id="details certificate failed">
        <source>The certificate could not be made</source>
        <translation>Não foi possível criar o certificado</translation>
    </message>
    <message id="Run stopped: partial curves">
        <source>Run stopped: partial curves</source>
        <translation>Ensaio parado: curvas parciais</translation>
    </message>
    <message id="Run failed: partial curves">
        <source>Run ended by a device error: partial curves</source>
        <translation>Ensaio terminado por um erro do dispositivo: curvas parciais</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>Parado</translation>
    </message>
    <message id="details no result">
        <source>No result: the run did not complete</source>
        <translation>Sem resultado: o ensaio não foi concluído</translation>
    </message>
    <message id="details partial curves">
        <source>Partial curves: measured until the run ended early</source>
        <translation>Curvas parciais: medidas até ao fim antecipado do ensaio</translation>
    </message>
    <message id="Portuguese">
        <source>Português</source>
        <translation>Português</translation>
    </message>
    <message id="Time, min">
        <source>Time, min</source>
        <translation>Tempo, min</translation>
    </message>
    <message id="Fluorescence, a.u.">
        <source>Fluorescence, a.u.</source>
        <translation>Fluorescência, u.a.</translation>
    </message>
    <message id="Threshold %1">
        <source>Threshold %1</source>
        <translation>Limiar %1</translation>
    </message>
    <message id="temperature %1 °C">
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message id="database no address">
        <source>No code server configured; using the stored test codes</source>
        <translation>Nenhum servidor de códigos configurado; a usar os códigos de teste guardados</translation>
    </message>
    <message id="error help 1">
        <source>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</source>
        <translation>Uma peça no interior do dispositivo não responde. Retire o cartucho e prima Repor erros. Se o erro voltar, desligue e volte a ligar o dispositivo; se persistir, contacte a assistência técnica.</translation>
    </message>
    <message id="error help 2">
        <source>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</source>
        <translation>O dispositivo mediu uma corrente anómala. Retire o cartucho e prima Repor erros. Se o erro voltar, contacte a assistência técnica.</translation>
    </message>
    <message id="error help 3">
        <source>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</source>
        <translation>O dispositivo sobreaqueceu. Retire o cartucho, deixe o dispositivo arrefecer durante 10 minutos longe do calor e da luz solar e prima Repor erros.</translation>
    </message>
    <message id="error help 4">
        <source>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</source>
        <translation>O mecanismo não atingiu a posição inicial. Retire o cartucho, verifique que nada obstrui a ranhura e que o dispositivo está nivelado e prima Repor erros.</translation>
    </message>
    <message id="error help 5">
        <source>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</source>
        <translation>O dispositivo foi movido ou o cartucho foi retirado durante o teste. O ensaio não tem resultado: retire o cartucho, prima Repor erros e teste novamente a amostra com um cartucho novo. Mantenha o dispositivo imóvel durante o ensaio.</translation>
    </message>
    <message id="error help 6">
        <source>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</source>
        <translation>O cartucho não atingiu a pressão necessária. O ensaio não tem resultado: retire o cartucho, prima Repor erros e teste novamente a amostra com um cartucho novo e bem fechado.</translation>
    </message>
    <message id="error help 7">
        <source>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</source>
        <translation>O dispositivo não atingiu a temperatura de teste. Verifique que a sala não está demasiado fria, retire o cartucho, prima Repor erros e teste novamente a amostra com um cartucho novo.</translation>
    </message>
    <message id="error help 8">
        <source>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</source>
        <translation>As leituras óticas não são válidas. Retire o cartucho, prima Repor erros e teste novamente a amostra com um cartucho novo. Se o erro voltar, contacte a assistência técnica.</translation>
    </message>
    <message id="error help 9">
        <source>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</source>
        <translation>Não foi possível ler ou escrever a etiqueta do cartucho. Retire o cartucho, prima Repor erros e utilize um cartucho novo.</translation>
    </message>
    <message id="error help 10">
        <source>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</source>
        <translation>A atualização do firmware falhou. Prima Repor erros e repita a atualização; não desligue o dispositivo durante a atualização.</translation>
    </message>
    <message id="error help 11">
        <source>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</source>
        <translation>A bateria indica uma avaria. Ligue o carregador e prima Repor erros. Se o erro voltar, contacte a assistência técnica.</translation>
    </message>
    <message id="error help unknown">
        <source>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</source>
        <translation>O dispositivo indica um erro que esta aplicação não conhece. Retire o cartucho e prima Repor erros. Se voltar, anote o código indicado acima e contacte a assistência técnica.</translation>
    </message>
    <message id="error help stopped">
        <source>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</source>
        <translation>O ensaio foi interrompido antes de terminar e não tem resultado. Retire o cartucho e prima Repor erros; teste novamente a amostra com um cartucho novo.</translation>
    </message>
    <message id="warning unknown reason">
        <source>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</source>
        <translation>O dispositivo pede uma verificação (%1). Verifique o dispositivo e o cartucho e prima Continuar para prosseguir ou interrompa o teste.</translation>
    </message>
    <message id="warning answer sent">
        <source>answer sent, waiting for the device</source>
        <translation>resposta enviada, a aguardar o dispositivo</translation>
    </message>
    <message id="Reset errors">
        <source>Reset errors</source>
        <translation>Repor erros</translation>
    </message>
    <message id="Start this test">
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message id="What to do">
        <source>What to do</source>
        <translation>O que fazer</translation>
    </message>
    <message id="wizard check and prepare">
        <source>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</source>
        <translation>Verifique os alvos, o limiar e o tempo e prima Seguinte: o dispositivo fica preparado para este teste. Inicie-o com Iniciar no painel do dispositivo ou com Iniciar todos.</translation>
    </message>
    <message id="Connection lost">
        <source>Connection lost</source>
        <translation>Conexão perdida</translation>
    </message>
    <message id="Master %1 lost since %2">
        <source>Master %1 lost since %2</source>
        <translation>Mestre %1 perdido desde %2</translation>
    </message>
    <message id="master">
        <source>master</source>
        <translation>mestre</translation>
    </message>
    <message id="device">
        <source>device</source>
        <translation>dispositivo</translation>
    </message>
    <message id="database refused">
        <source>Downloaded code table not used; using the stored test codes</source>
        <translation>Tabela de códigos transferida não utilizada; a usar os códigos de teste guardados</translation>
    </message>
    <message id="details export">
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message id="details export dialog">
        <source>Export the test</source>
        <translation>Exportar o teste</translation>
    </message>
    <message id="details export rdml">
        <source>RDML 1.3 curves</source>
        <translation>Curvas RDML 1.3</translation>
    </message>
    <message id="details export hl7">
        <source>HL7 v2.5.1 results</source>
        <translation>Resultados HL7 v2.5.1</translation>
    </message>
    <message id="details export fhir">
        <source>FHIR R4 bundle</source>
        <translation>Pacote FHIR R4</translation>
    </message>
    <message id="details export made">
        <source>Exported</source>
        <translation>Exportado</translation>
    </message>
    <message id="details export failed">
        <source>The export could not be written</source>
        <translation>Não foi possível escrever a exportação</translation>
    </message>
    <message id="archive export">
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message id="archive export made">
        <source>%1 tests exported: %2</source>
        <translation>%1 testes exportados: %2</translation>
    </message>
    <message id="archive export failed">
        <source>The export could not be written</source>
        <translation>Não foi possível escrever a exportação</translation>
    </message>
    <message id="phone intro welcome">
        <source>Follow a test from your phone: connect a device, start the test and read its result.</source>
        <translation>Acompanhe um teste no telefone: conecte um dispositivo, inicie o teste e leia o resultado.</translation>
    </message>
    <message id="phone intro start hint">
        <source>Accept the privacy policy, then tap Start to look for devices nearby.</source>
        <translation>Aceite a política de privacidade e toque em Iniciar para procurar dispositivos próximos.</translation>
    </message>
    <message id="phone consent">
        <source>I have read and accept the privacy policy</source>
        <translation>Li e aceito a política de privacidade</translation>
    </message>
    <message id="phone privacy policy">
        <source>Privacy policy</source>
        <translation>Política de privacidade</translation>
    </message>
    <message id="phone privacy text">
        <source>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</source>
        <translation>O aplicativo guarda neste telefone os testes feitos, suas curvas e resultados. Com o e-mail configurado, cada resultado salvo é enviado à caixa de resultados do serviço com o modelo do telefone, a versão do aplicativo e, se você permitir, a localização do telefone. O Bluetooth serve apenas para falar com seus dispositivos. Nada mais sai do telefone.</translation>
    </message>
    <message id="phone start">
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message id="phone permissions title">
        <source>Bluetooth access</source>
        <translation>Acesso ao Bluetooth</translation>
    </message>
    <message id="phone permissions text">
        <source>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</source>
        <translation>Para encontrar e acompanhar seu dispositivo, o aplicativo precisa de permissão para usar o Bluetooth (em telefones antigos, também a localização). Toque em Avançar e permita o que o telefone pedir.</translation>
    </message>
    <message id="phone permissions waiting">
        <source>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</source>
        <translation>Aguardando as permissões: o telefone é consultado de novo a cada poucos segundos até que sejam concedidas.</translation>
    </message>
    <message id="phone found devices">
        <source>Devices found</source>
        <translation>Dispositivos encontrados</translation>
    </message>
    <message id="phone location off">
        <source>Location is off: switch it on so that the phone can find devices.</source>
        <translation>A localização está desligada: ligue-a para que o telefone encontre dispositivos.</translation>
    </message>
    <message id="phone tab device">
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="phone bluetooth unavailable">
        <source>Bluetooth is not available (%1). Trying again…</source>
        <translation>O Bluetooth não está disponível (%1). Tentando de novo…</translation>
    </message>
    <message id="details share failed">
        <source>The files were not shared</source>
        <translation>Os arquivos não foram compartilhados</translation>
    </message>
    <message id="location unavailable">
        <source>Location unavailable</source>
        <translation>Localização indisponível</translation>
    </message>
    <message id="corporate wrong password">
        <source>Wrong corporate password</source>
        <translation>Senha corporativa incorreta</translation>
    </message>
    <message id="Master %1 has no free column: %2 devices followed off the grid">
        <source>Master %1 has no free column: %2 devices followed off the grid</source>
        <translation>Mestre %1 sem coluna livre: %2 dispositivos seguidos fora da grade</translation>
    </message>
    <message id="corporate password">
        <source>Corporate password</source>
        <translation>Senha corporativa</translation>
    </message>
    <message id="corporate full name">
        <source>Full name</source>
        <translation>Nome completo</translation>
    </message>
    <message id="corporate passport">
        <source>Passport number</source>
        <translation>Número do passaporte</translation>
    </message>
    <message id="corporate birth">
        <source>Date of birth</source>
        <translation>Data de nascimento</translation>
    </message>
    <message id="corporate email">
        <source>E-mail address</source>
        <translation>Endereço de e-mail</translation>
    </message>
    <message id="corporate phone">
        <source>Phone number</source>
        <translation>Número de telefone</translation>
    </message>
    <message id="corporate doctor">
        <source>Doctor's name</source>
        <translation>Nome do médico</translation>
    </message>
    <message id="corporate doctors email">
        <source>Doctor's e-mail address</source>
        <translation>E-mail do médico</translation>
    </message>
    <message id="corporate address">
        <source>Clinic address</source>
        <translation>Endereço da clínica</translation>
    </message>
    <message id="corporate gender">
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message id="corporate setup title">
        <source>Corporate profile</source>
        <translation>Perfil corporativo</translation>
    </message>
    <message id="corporate done">
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message id="corporate complete">
        <source>The profile is complete</source>
        <translation>O perfil está completo</translation>
    </message>
    <message id="corporate incomplete">
        <source>Fill in every field to use the profile</source>
        <translation>Preencha todos os campos para usar o perfil</translation>
    </message>
    <message id="corporate login title">
        <source>Corporate login</source>
        <translation>Login corporativo</translation>
    </message>
    <message id="corporate login text">
        <source>Enter the corporate password to start.</source>
        <translation>Digite a senha corporativa para começar.</translation>
    </message>
    <message id="corporate login">
        <source>Log in</source>
        <translation>Entrar</translation>
    </message>
    <message id="corporate disable">
        <source>Leave corporate mode</source>
        <translation>Sair do modo corporativo</translation>
    </message>
    <message id="corporate disable sure">
        <source>Yes, leave and clear the profile</source>
        <translation>Sim, sair e limpar o perfil</translation>
    </message>
    <message id="phone options group">
        <source>Phone</source>
        <translation>Telefone</translation>
    </message>
    <message id="phone doctor toggle">
        <source>Send my results to my doctor</source>
        <translation>Enviar meus resultados ao meu médico</translation>
    </message>
    <message id="phone doctor address">
        <source>Doctor's e-mail address</source>
        <translation>E-mail do médico</translation>
    </message>
    <message id="phone corporate toggle">
        <source>Corporate profile</source>
        <translation>Perfil corporativo</translation>
    </message>
    <message id="phone corporate setup">
        <source>Set up the corporate profile</source>
        <translation>Configurar o perfil corporativo</translation>
    </message>
    <message id="phone share store">
        <source>Share the data files</source>
        <translation>Compartilhar os arquivos de dados</translation>
    </message>
    <message id="phone share store done">
        <source>Shared</source>
        <translation>Compartilhado</translation>
    </message>
    <message id="phone location searching">
        <source>Looking for the phone's location…</source>
        <translation>Procurando a localização do telefone…</translation>
    </message>
    <message id="details share">
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message id="details share points">
        <source>Share points</source>
        <translation>Compartilhar pontos</translation>
    </message>
    <message id="details shared">
        <source>Shared</source>
        <translation>Compartilhado</translation>
    </message>
    <message id="why.title">
        <source>Why this result?</source>
        <translation>Por que este resultado?</translation>
    </message>
    <message id="why.algorithm">
        <source>Smoothing: %1, version %2</source>
        <translation>Suavização: %1, versão %2</translation>
    </message>
    <message id="why.algorithm.stored">
        <source>Smoothing: none, the results as the file stores them</source>
        <translation>Suavização: nenhuma, os resultados como o arquivo os guarda</translation>
    </message>
    <message id="why.channel">
        <source>Channel %1 (%2): %3</source>
        <translation>Canal %1 (%2): %3</translation>
    </message>
    <message id="why.rule.noTarget">
        <source>no target on this channel, not interpreted</source>
        <translation>sem alvo neste canal, não interpretado</translation>
    </message>
    <message id="why.rule.stored">
        <source>the result as the file stores it</source>
        <translation>o resultado como o arquivo o guarda</translation>
    </message>
    <message id="why.rule.kept">
        <source>this smoother keeps the result the file stores</source>
        <translation>esta suavização mantém o resultado guardado no arquivo</translation>
    </message>
    <message id="why.rule.mismatch">
        <source>the stored result does not follow from the measured points with this smoother, which gives %1</source>
        <translation>o resultado guardado não decorre dos pontos medidos com esta suavização, que dá %1</translation>
    </message>
    <message id="why.rule.aboveThreshold">
        <source>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</source>
        <translation>a subida sustentada passou o limiar %1 aos %2 s (Cq %3 min); o seu máximo é %4</translation>
    </message>
    <message id="why.rule.notAboveThreshold">
        <source>the sustained rise reached %1, not above the threshold %2: no crossing</source>
        <translation>a subida sustentada chegou a %1, não acima do limiar %2: sem cruzamento</translation>
    </message>
    <message id="why.rule.shortRun">
        <source>no crossing in a run of %1 s, which is at most %2 s: negative</source>
        <translation>sem cruzamento numa corrida de %1 s, no máximo %2 s: negativo</translation>
    </message>
    <message id="why.rule.crossingEarly">
        <source>crossing at %1 s, earlier than %2 s: invalid</source>
        <translation>cruzamento aos %1 s, antes de %2 s: inválido</translation>
    </message>
    <message id="why.rule.crossingInWindow">
        <source>crossing at %1 s, from %2 s to %3 s: positive</source>
        <translation>cruzamento aos %1 s, entre %2 s e %3 s: positivo</translation>
    </message>
    <message id="why.rule.crossingLate">
        <source>crossing at %1 s, later than %2 s: invalid</source>
        <translation>cruzamento aos %1 s, depois de %2 s: inválido</translation>
    </message>
    <message id="why.rule.noCrossingRising">
        <source>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</source>
        <translation>sem cruzamento em %1 s, mas a curva ainda sobe no fim da corrida (declive %2): inválido</translation>
    </message>
    <message id="why.rule.noCrossingFlat">
        <source>no crossing in %1 s and no late rise: negative</source>
        <translation>sem cruzamento em %1 s e sem subida tardia: negativo</translation>
    </message>
    <message id="why.maximum">
        <source>curve maximum %1</source>
        <translation>máximo da curva %1</translation>
    </message>
    <message id="why.belowFloor">
        <source>the curve stays at or below %1, so no crossing is searched</source>
        <translation>a curva fica em %1 ou abaixo, por isso não se procura cruzamento</translation>
    </message>
    <message id="why.ignored.noTarget">
        <source>Channel %1 is positive but has no target: not counted</source>
        <translation>O canal %1 é positivo mas não tem alvo: não contado</translation>
    </message>
    <message id="why.ignored.threeTarget">
        <source>Channel %1 (%2) is positive but not reported: the three-target rule decides</source>
        <translation>O canal %1 (%2) é positivo mas não é reportado: decide a regra dos três alvos</translation>
    </message>
    <message id="why.control.positive">
        <source>Internal control: channel %1 is positive, the run is valid</source>
        <translation>Controlo interno: o canal %1 é positivo, a corrida é válida</translation>
    </message>
    <message id="why.control.notPositive">
        <source>Internal control: no control channel is positive, the run is not valid</source>
        <translation>Controlo interno: nenhum canal de controlo é positivo, a corrida não é válida</translation>
    </message>
    <message id="why.control.none">
        <source>Internal control: no channel carries it, the run is not valid</source>
        <translation>Controlo interno: nenhum canal o tem, a corrida não é válida</translation>
    </message>
    <message id="why.three.off">
        <source>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</source>
        <translation>Regra dos três alvos: %1 canais covid, K = 0: cada canal covid positivo conta</translation>
    </message>
    <message id="why.three.reported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</source>
        <translation>Regra dos três alvos: K = %1, %2 de %3 canais covid positivos, %4 necessários: covid reportado uma vez, nenhum outro alvo</translation>
    </message>
    <message id="why.three.notReported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</source>
        <translation>Regra dos três alvos: K = %1, %2 de %3 canais covid positivos, %4 necessários: covid não reportado, nenhum outro alvo</translation>
    </message>
    <message id="why.three.never">
        <source>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</source>
        <translation>Regra dos três alvos: K = %1 não reporta alvos (%2 de %3 canais covid positivos)</translation>
    </message>
    <message id="why.verdict.detected">
        <source>Verdict: positive, detected: %1</source>
        <translation>Veredicto: positivo, detetado: %1</translation>
    </message>
    <message id="why.verdict.negative">
        <source>Verdict: negative, nothing detected and the control is valid</source>
        <translation>Veredicto: negativo, nada detetado e o controlo é válido</translation>
    </message>
    <message id="why.verdict.invalid">
        <source>Verdict: invalid, nothing detected and the control is not valid</source>
        <translation>Veredicto: inválido, nada detetado e o controlo não é válido</translation>
    </message>
    <message id="why.verdict.noSample">
        <source>No measurement: no verdict</source>
        <translation>Sem medição: sem veredicto</translation>
    </message>
    <message id="why.run.aborted">
        <source>The run was stopped before its end: its curves are partial and give no result</source>
        <translation>A corrida foi parada antes do fim: as curvas são parciais e não dão resultado</translation>
    </message>
    <message id="why.run.error">
        <source>The run ended in a device error: its curves are partial and give no result</source>
        <translation>A corrida terminou com um erro do dispositivo: as curvas são parciais e não dão resultado</translation>
    </message>
    <message id="why.run.inProgress">
        <source>The run is still in progress: no final verdict yet</source>
        <translation>A corrida ainda está em curso: ainda sem veredicto final</translation>
    </message>
    <message id="why.hide">
        <source>Hide the reasons</source>
        <translation>Ocultar os motivos</translation>
    </message>
    <message id="why.page.title">
        <source>Why this result? (%1)</source>
        <translation>Por que este resultado? (%1)</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message id="Operator application for %1 test devices">
        <source>Operator application for %1 test devices</source>
        <translation>Aplicativo do operador para dispositivos de teste %1</translation>
    </message>
    <message id="About %1">
        <source>About %1</source>
        <translation>Sobre o %1</translation>
    </message>
    <message id="console title">
        <source>Service console</source>
        <translation>Console de serviço</translation>
    </message>
    <message id="console device">
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="console command">
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message id="console send">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="console confirm">
        <source>Confirm and send</source>
        <translation>Confirmar e enviar</translation>
    </message>
    <message id="console cancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="console confirm question">
        <source>This command changes the device:</source>
        <translation>Este comando altera o dispositivo:</translation>
    </message>
    <message id="console waiting">
        <source>Waiting for the answer…</source>
        <translation>Aguardando a resposta…</translation>
    </message>
    <message id="console result">
        <source>Result:</source>
        <translation>Resultado:</translation>
    </message>
    <message id="console field">
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message id="console value">
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message id="console trace">
        <source>Trace</source>
        <translation>Rastreio</translation>
    </message>
    <message id="console pause">
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message id="console all devices">
        <source>All masters</source>
        <translation>Todos os mestres</translation>
    </message>
    <message id="console save text">
        <source>Save as text</source>
        <translation>Salvar como texto</translation>
    </message>
    <message id="console save json">
        <source>Save as JSON lines</source>
        <translation>Salvar como linhas JSON</translation>
    </message>
    <message id="console save trace">
        <source>Save the trace</source>
        <translation>Salvar o rastreio</translation>
    </message>
    <message id="console save failed">
        <source>Could not write</source>
        <translation>Não foi possível gravar</translation>
    </message>
    <message id="console no device">
        <source>Choose a device first.</source>
        <translation>Escolha um dispositivo primeiro.</translation>
    </message>
    <message id="console unreachable">
        <source>The device's master is not reached.</source>
        <translation>O mestre do dispositivo não está acessível.</translation>
    </message>
    <message id="console no answer">
        <source>No answer came from the device.</source>
        <translation>O dispositivo não respondeu.</translation>
    </message>
    <message id="trial title">
        <source>Link trial</source>
        <translation>Teste de ligação</translation>
    </message>
    <message id="trial scan">
        <source>Scan</source>
        <translation>Procurar</translation>
    </message>
    <message id="trial connect">
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message id="trial subscribe">
        <source>Subscribe</source>
        <translation>Subscrever</translation>
    </message>
    <message id="trial command">
        <source>One command</source>
        <translation>Um comando</translation>
    </message>
    <message id="trial scan button">
        <source>Scan</source>
        <translation>Procurar</translation>
    </message>
    <message id="trial try">
        <source>Try</source>
        <translation>Testar</translation>
    </message>
    <message id="trial stop">
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message id="trial close">
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message id="trial step">
        <source>Step</source>
        <translation>Passo</translation>
    </message>
    <message id="trial outcome">
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message id="trial time">
        <source>Time</source>
        <translation>Tempo</translation>
    </message>
    <message id="trial waiting">
        <source>waiting</source>
        <translation>aguardando</translation>
    </message>
    <message id="trial running">
        <source>running</source>
        <translation>em curso</translation>
    </message>
    <message id="trial passed">
        <source>passed</source>
        <translation>passou</translation>
    </message>
    <message id="trial failed">
        <source>failed</source>
        <translation>falhou</translation>
    </message>
    <message id="trial timed out">
        <source>timed out</source>
        <translation>tempo esgotado</translation>
    </message>
    <message id="trial link dropped">
        <source>link dropped</source>
        <translation>ligação perdida</translation>
    </message>
    <message id="trial wrong answer">
        <source>wrong answer</source>
        <translation>resposta errada</translation>
    </message>
    <message id="trial stopped">
        <source>stopped</source>
        <translation>parado</translation>
    </message>
    <message id="trial not ours">
        <source>not ours</source>
        <translation>não é nosso</translation>
    </message>
    <message id="trial device said">
        <source>The device:</source>
        <translation>O dispositivo:</translation>
    </message>
    <message id="audit title">
        <source>Audit trail</source>
        <translation>Trilha de auditoria</translation>
    </message>
    <message id="audit open">
        <source>Audit trail…</source>
        <translation>Trilha de auditoria…</translation>
    </message>
    <message id="audit from">
        <source>From</source>
        <translation>De</translation>
    </message>
    <message id="audit to">
        <source>To</source>
        <translation>Até</translation>
    </message>
    <message id="audit operator">
        <source>Operator</source>
        <translation>Operador</translation>
    </message>
    <message id="audit device">
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="audit test">
        <source>Test</source>
        <translation>Teste</translation>
    </message>
    <message id="audit filter">
        <source>Filter</source>
        <translation>Filtrar</translation>
    </message>
    <message id="audit export csv">
        <source>Export CSV…</source>
        <translation>Exportar CSV…</translation>
    </message>
    <message id="audit export pdf">
        <source>Export PDF…</source>
        <translation>Exportar PDF…</translation>
    </message>
    <message id="audit close">
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message id="audit any">
        <source>Any</source>
        <translation>Qualquer</translation>
    </message>
    <message id="audit time">
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message id="audit workstation">
        <source>Workstation</source>
        <translation>Estação de trabalho</translation>
    </message>
    <message id="audit action">
        <source>Action</source>
        <translation>Ação</translation>
    </message>
    <message id="audit object">
        <source>Object</source>
        <translation>Objeto</translation>
    </message>
    <message id="audit before">
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message id="audit after">
        <source>After</source>
        <translation>Depois</translation>
    </message>
    <message id="audit chain intact">
        <source>Chain intact: %1 entries, none altered, removed or reordered</source>
        <translation>Cadeia íntegra: %1 entradas, nenhuma alterada, removida ou reordenada</translation>
    </message>
    <message id="audit chain broken">
        <source>Chain broken at entry %1</source>
        <translation>Cadeia quebrada na entrada %1</translation>
    </message>
    <message id="audit no trail">
        <source>No audit trail is kept on this workstation</source>
        <translation>Nenhuma trilha de auditoria é mantida nesta estação</translation>
    </message>
    <message id="audit administrators only">
        <source>Only administrators may see the audit trail</source>
        <translation>Somente administradores podem ver a trilha de auditoria</translation>
    </message>
    <message id="audit exported">
        <source>Written to %1</source>
        <translation>Gravado em %1</translation>
    </message>
    <message id="details audit trail">
        <source>Audit trail of this test</source>
        <translation>Trilha de auditoria deste teste</translation>
    </message>
    <message id="Outbox">
        <source>Outbox</source>
        <translation>Caixa de saída</translation>
    </message>
    <message id="Outbox off">
        <source>No delivery</source>
        <translation>Sem envio</translation>
    </message>
    <message id="No laboratory system is configured">
        <source>No laboratory system is configured</source>
        <translation>Nenhum sistema do laboratório configurado</translation>
    </message>
    <message id="Outbox delivered">
        <source>delivered</source>
        <translation>entregues</translation>
    </message>
    <message id="Outbox waiting">
        <source>waiting</source>
        <translation>aguardando</translation>
    </message>
    <message id="Outbox refused">
        <source>refused</source>
        <translation>recusadas</translation>
    </message>
    <message id="Outbox retry">
        <source>Retry</source>
        <translation>Reenviar</translation>
    </message>
    <message id="Outbox hold">
        <source>Hold</source>
        <translation>Reter</translation>
    </message>
    <message id="Outbox destination">
        <source>Destination</source>
        <translation>Destino</translation>
    </message>
    <message id="Outbox test">
        <source>Test</source>
        <translation>Teste</translation>
    </message>
    <message id="Outbox state">
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message id="Outbox attempts">
        <source>Attempts</source>
        <translation>Tentativas</translation>
    </message>
    <message id="Outbox last error">
        <source>Last error</source>
        <translation>Último erro</translation>
    </message>
    <message id="Laboratory systems">
        <source>Laboratory systems</source>
        <translation>Sistemas do laboratório</translation>
    </message>
    <message id="Outbox state pending">
        <source>Waiting</source>
        <translation>Aguardando</translation>
    </message>
    <message id="Outbox state held">
        <source>Held</source>
        <translation>Retida</translation>
    </message>
    <message id="Outbox state delivered">
        <source>Delivered</source>
        <translation>Entregue</translation>
    </message>
    <message id="Outbox state refused">
        <source>Refused</source>
        <translation>Recusada</translation>
    </message>
    <message id="console close">
        <source>Back to the device</source>
        <translation>Voltar ao dispositivo</translation>
    </message>
</context>
</TS>
