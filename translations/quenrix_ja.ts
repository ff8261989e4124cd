<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Scan">
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message id="Scanning">
        <source>Scanning…</source>
        <translation>スキャン中…</translation>
    </message>
    <message id="Connect_bt">
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message id="trying to connect">
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message id="intro 2 found">
        <source>Device found</source>
        <translation>デバイスが見つかりました</translation>
    </message>
    <message id="intro 2 searching">
        <source>Searching for devices…</source>
        <translation>デバイスを検索中…</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message id="errorLoadingFile">
        <source>The file could not be loaded.</source>
        <translation>ファイルを読み込めませんでした。</translation>
    </message>
    <message id="Not set">
        <source>Not set</source>
        <translation>未設定</translation>
    </message>
    <message id="Offline">
        <source>Offline</source>
        <translation>オフライン</translation>
    </message>
    <message id="Unassigned">
        <source>Unassigned</source>
        <translation>未割り当て</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>使用可能</translation>
    </message>
    <message id="Ready">
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message id="In progress">
        <source>In progress</source>
        <translation>測定中</translation>
    </message>
    <message id="Completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message id="Warning">
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message id="Busy">
        <source>Busy</source>
        <translation>処理中</translation>
    </message>
    <message id="short warming up">
        <source>Warming up</source>
        <translation>ウォームアップ中</translation>
    </message>
    <message id="status warming up">
        <source>Warming up</source>
        <translation>ウォームアップ中</translation>
    </message>
    <message id="status">
        <source>Status</source>
        <translation>ステータス</translation>
    </message>
    <message id="test is working">
        <source>Test running</source>
        <translation>検査実行中</translation>
    </message>
    <message id="Probopodgotovka">
        <source>Sample preparation</source>
        <translation>検体前処理中</translation>
    </message>
    <message id="min left">
        <source>min left</source>
        <translation>分後に終了</translation>
    </message>
    <message id="one minute left">
        <source>min left</source>
        <translation>分後に終了</translation>
    </message>
    <message id="completed">
        <source>completed</source>
        <translation>完了</translation>
    </message>
    <message id="assay id">
        <source>Sample ID</source>
        <translation>検体ID</translation>
    </message>
    <message id="device id">
        <source>Device ID</source>
        <translation>デバイスID</translation>
    </message>
    <message id="tested user name">
        <source>Sample name</source>
        <translation>検体名</translation>
    </message>
    <message id="W301">
        <source>Check the cartridge (W301), then confirm to continue.</source>
        <translation>カートリッジを確認してから、続行してください（W301）。</translation>
    </message>
    <message id="W302">
        <source>Check the cartridge (W302), then confirm to continue.</source>
        <translation>カートリッジを確認してから、続行してください（W302）。</translation>
    </message>
    <message id="W303">
        <source>Remove the protective sticker from the cartridge, then confirm.</source>
        <translation>カートリッジの保護シールをはがしてから、確認してください。</translation>
    </message>
    <message id="W303h">
        <source>Pierce the cartridge seal, then confirm.</source>
        <translation>カートリッジのシールに穴を開けてから、確認してください。</translation>
    </message>
    <message id="W304">
        <source>Check the cartridge (W304), then confirm to continue.</source>
        <translation>カートリッジを確認してから、続行してください（W304）。</translation>
    </message>
    <message id="_result">
        <source>Result:</source>
        <translation>結果：</translation>
    </message>
    <message id="finalMinus">
        <source>Negative result</source>
        <translation>陰性</translation>
    </message>
    <message id="finalPlus">
        <source>Positive result</source>
        <translation>陽性</translation>
    </message>
    <message id="covid19invalid">
        <source>Invalid result</source>
        <translation>無効な結果</translation>
    </message>
    <message id="final Invalid">
        <source>Repeat the test with a new cartridge.</source>
        <translation>新しいカートリッジで再検査してください。</translation>
    </message>
    <message id="covid19plus">
        <source>SARS-CoV-2 detected</source>
        <translation>SARS-CoV-2 検出</translation>
    </message>
    <message id="fluAplus">
        <source>Influenza A detected</source>
        <translation>インフルエンザA 検出</translation>
    </message>
    <message id="fluBplus">
        <source>Influenza B detected</source>
        <translation>インフルエンザB 検出</translation>
    </message>
    <message id="GBSPlus">
        <source>GBS detected</source>
        <translation>GBS 検出</translation>
    </message>
    <message id="ctPlus">
        <source>CT detected</source>
        <translation>CT 検出</translation>
    </message>
    <message id="ngPlus">
        <source>NG detected</source>
        <translation>NG 検出</translation>
    </message>
    <message id="mtbPlus">
        <source>MTB detected</source>
        <translation>MTB 検出</translation>
    </message>
    <message id="MGPlus">
        <source>MG detected</source>
        <translation>MG 検出</translation>
    </message>
    <message id="No virus detected plask">
        <source>Not detected</source>
        <translation>検出されず</translation>
    </message>
    <message id="Virus detected plask">
        <source>Detected</source>
        <translation>検出</translation>
    </message>
    <message id="negative">
        <source>Negative</source>
        <translation>陰性</translation>
    </message>
    <message id="positive">
        <source>Positive</source>
        <translation>陽性</translation>
    </message>
    <message id="Valid">
        <source>Valid</source>
        <translation>有効</translation>
    </message>
    <message id="Invalid">
        <source>Invalid</source>
        <translation>無効</translation>
    </message>
    <message id="unknown">
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message id="IPC_Valid">
        <source>IPC valid</source>
        <translation>IPC 有効</translation>
    </message>
    <message id="IPC_Invalid">
        <source>IPC invalid</source>
        <translation>IPC 無効</translation>
    </message>
    <message id="IPC_Unknown">
        <source>IPC unknown</source>
        <translation>IPC 不明</translation>
    </message>
    <message id="none">
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message id="fluA">
        <source>Influenza A</source>
        <translation>インフルエンザA</translation>
    </message>
    <message id="fluB">
        <source>Influenza B</source>
        <translation>インフルエンザB</translation>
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
        <translation>グラフを隠す</translation>
    </message>
    <message id="Show charts">
        <source>Show charts</source>
        <translation>グラフを表示</translation>
    </message>
    <message id="Saved">
        <source>Saved</source>
        <translation>保存しました</translation>
    </message>
    <message id="error aborted">
        <source>Aborted by the operator</source>
        <translation>操作者により中止</translation>
    </message>
    <message id="Simply error">
        <source>Test error</source>
        <translation>検査エラー</translation>
    </message>
    <message id="channel 1">
        <source>Channel 1</source>
        <translation>チャネル1</translation>
    </message>
    <message id="channel 2">
        <source>Channel 2</source>
        <translation>チャネル2</translation>
    </message>
    <message id="channel 3">
        <source>Channel 3</source>
        <translation>チャネル3</translation>
    </message>
    <message id="channel 4">
        <source>Channel 4</source>
        <translation>チャネル4</translation>
    </message>
    <message id="_quest">
        <source>Threshold crossing</source>
        <translation>閾値交差法</translation>
    </message>
    <message id="_math">
        <source>Curve shape</source>
        <translation>曲線形状法</translation>
    </message>
    <message id="database connecting">
        <source>Checking for test code updates…</source>
        <translation>検査コードの更新を確認中…</translation>
    </message>
    <message id="database is actual">
        <source>Test codes are up to date</source>
        <translation>検査コードは最新です</translation>
    </message>
    <message id="database updated">
        <source>Test codes updated</source>
        <translation>検査コードを更新しました</translation>
    </message>
    <message id="database cant connect">
        <source>Code server not reachable; using the stored test codes</source>
        <translation>サーバーに接続できません。保存済みの検査コードを使用します</translation>
    </message>
    <message id="database version">
        <source>Code table version</source>
        <translation>コード表のバージョン</translation>
    </message>
    <message id="error wrong code">
        <source>Invalid test code. Check the code and try again.</source>
        <translation>検査コードが無効です。コードを確認して、もう一度お試しください。</translation>
    </message>
    <message id="Please type sample name">
        <source>Please enter a sample name.</source>
        <translation>検体名を入力してください。</translation>
    </message>
    <message id="ERROR: Battery power too low">
        <source>ERROR: Battery charge too low. Charge the device.</source>
        <translation>エラー：バッテリー残量が不足しています。デバイスを充電してください。</translation>
    </message>
    <message id="ERROR: Cartridge is not ready!">
        <source>ERROR: The cartridge is not ready. Check that it is inserted.</source>
        <translation>エラー：カートリッジの準備ができていません。挿入されているか確認してください。</translation>
    </message>
    <message id="Default test code">
        <source>Default test code</source>
        <translation>既定の検査コード</translation>
    </message>
    <message id="lims">
        <source>LIMS folder</source>
        <translation>LIMS フォルダー</translation>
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
        <translation>ユーザー名を入力してください。</translation>
    </message>
    <message id="password not null">
        <source>Please enter a password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message id="Username already exists">
        <source>This user name already exists.</source>
        <translation>このユーザー名は既に使われています。</translation>
    </message>
    <message id="Use latin">
        <source>Use Latin letters, digits and symbols only.</source>
        <translation>半角英数字と記号のみ使用できます。</translation>
    </message>
    <message id="Auth error">
        <source>Wrong user name or password.</source>
        <translation>ユーザー名またはパスワードが正しくありません。</translation>
    </message>
    <message id="user added">
        <source>User added.</source>
        <translation>ユーザーを追加しました。</translation>
    </message>
    <message id="data updated">
        <source>Changes saved.</source>
        <translation>変更を保存しました。</translation>
    </message>
    <message id="New user">
        <source>New user</source>
        <translation>新規ユーザー</translation>
    </message>
    <message id="Modify user">
        <source>Edit user</source>
        <translation>ユーザーを編集</translation>
    </message>
    <message id="ErrorNoConnectServomotor">
        <source>No connection to the servo motor</source>
        <translation>サーボモーターと通信できません</translation>
    </message>
    <message id="ErrorNoConnectHeater">
        <source>No connection to the heater</source>
        <translation>ヒーターと通信できません</translation>
    </message>
    <message id="ErrorNoConnectOptical">
        <source>No connection to the optical unit</source>
        <translation>光学ユニットと通信できません</translation>
    </message>
    <message id="ErrorNoConnectRFID">
        <source>No connection to the RFID reader</source>
        <translation>RFIDリーダーと通信できません</translation>
    </message>
    <message id="ErrorNoConnectTemperatureSensor">
        <source>No connection to the temperature sensor</source>
        <translation>温度センサーと通信できません</translation>
    </message>
    <message id="ErrorNoConnectPressureSensor">
        <source>No connection to the pressure sensor</source>
        <translation>圧力センサーと通信できません</translation>
    </message>
    <message id="ErrorNoConnectChargeCircuit">
        <source>No connection to the charging circuit</source>
        <translation>充電回路と通信できません</translation>
    </message>
    <message id="ErrorNoConnectPowerSupply">
        <source>No connection to the power supply</source>
        <translation>電源ユニットと通信できません</translation>
    </message>
    <message id="ErrorNoConnectAccelerometer">
        <source>No connection to the accelerometer</source>
        <translation>加速度センサーと通信できません</translation>
    </message>
    <message id="ErrorNoConnectDisplay">
        <source>No connection to the display</source>
        <translation>ディスプレイと通信できません</translation>
    </message>
    <message id="ErrorCurrentServomotor">
        <source>Servo motor current out of range</source>
        <translation>サーボモーターの電流が範囲外です</translation>
    </message>
    <message id="ErrorCurrentAccumulator">
        <source>Battery current out of range</source>
        <translation>バッテリーの電流が範囲外です</translation>
    </message>
    <message id="ErrorCurrentCommonLine">
        <source>Supply line current out of range</source>
        <translation>電源ラインの電流が範囲外です</translation>
    </message>
    <message id="ErrorOverheatServomotor">
        <source>Servo motor overheated</source>
        <translation>サーボモーターが過熱しました</translation>
    </message>
    <message id="ErrorOverheatHeater">
        <source>Heater overheated</source>
        <translation>ヒーターが過熱しました</translation>
    </message>
    <message id="ErrorOverheatHeaterAnalyse">
        <source>Heater overheated during the analysis</source>
        <translation>分析中にヒーターが過熱しました</translation>
    </message>
    <message id="ErrorStartPositionServomotor">
        <source>Servo motor not in its start position</source>
        <translation>サーボモーターが開始位置にありません</translation>
    </message>
    <message id="ErrorStartPositionAccelerometer">
        <source>Wrong device position at the start (accelerometer)</source>
        <translation>開始時のデバイスの姿勢が正しくありません（加速度センサー）</translation>
    </message>
    <message id="ErrorStartPositionRFID">
        <source>RFID check failed at the start</source>
        <translation>開始時のRFID確認に失敗しました</translation>
    </message>
    <message id="ErrorUnreachServomotor">
        <source>Servo motor did not reach its position</source>
        <translation>サーボモーターが目標位置に到達しませんでした</translation>
    </message>
    <message id="ErrorWrongPositionAccelerometer">
        <source>Device moved or tilted during the test</source>
        <translation>検査中にデバイスが動かされたか傾きました</translation>
    </message>
    <message id="ErrorAssayRejectDuringTest">
        <source>Cartridge removed during the test</source>
        <translation>検査中にカートリッジが取り外されました</translation>
    </message>
    <message id="ErrorPressureNotChanging">
        <source>Pressure does not change</source>
        <translation>圧力が変化しません</translation>
    </message>
    <message id="ErrorPressureAreInsufficient">
        <source>Pressure too low</source>
        <translation>圧力が不足しています</translation>
    </message>
    <message id="ErrorLowTemperatureOnChannel">
        <source>Channel temperature too low</source>
        <translation>チャネルの温度が低すぎます</translation>
    </message>
    <message id="ErrorIncorrectValuesOptical">
        <source>Optical readings out of range</source>
        <translation>光学測定値が範囲外です</translation>
    </message>
    <message id="ErrorAssayRead">
        <source>Cartridge memory cannot be read</source>
        <translation>カートリッジのメモリを読み取れません</translation>
    </message>
    <message id="ErrorAssayWrite">
        <source>Cartridge memory cannot be written</source>
        <translation>カートリッジのメモリに書き込めません</translation>
    </message>
    <message id="ErrorUpdate">
        <source>Firmware update failed</source>
        <translation>ファームウェアの更新に失敗しました</translation>
    </message>
    <message id="ErrorBatteryOvervoltage">
        <source>Battery voltage too high</source>
        <translation>バッテリー電圧が高すぎます</translation>
    </message>
    <message id="ErrorBatteryUndervoltage">
        <source>Battery voltage too low</source>
        <translation>バッテリー電圧が低すぎます</translation>
    </message>
    <message id="ErrorBatteryState">
        <source>Battery fault</source>
        <translation>バッテリーの異常</translation>
    </message>
    <message id="ErrorUnknown">
        <source>Unknown device error</source>
        <translation>不明なデバイスエラー</translation>
    </message>
    <message id="All">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="Select all devices (Control: finished runs only)">
        <source>Select all devices (Control: finished runs only)</source>
        <translation>すべてのデバイスを選択（Control：終了した測定のみ）</translation>
    </message>
    <message id="Select this row">
        <source>Select this row</source>
        <translation>この行を選択</translation>
    </message>
    <message id="Select this column">
        <source>Select this column</source>
        <translation>この列を選択</translation>
    </message>
    <message id="Log in">
        <source>Log in</source>
        <translation>ログイン</translation>
    </message>
    <message id="User name">
        <source>User name</source>
        <translation>ユーザー名</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message id="Disconnect">
        <source>Disconnect</source>
        <translation>切断</translation>
    </message>
    <message id="Connected">
        <source>Connected</source>
        <translation>接続済み</translation>
    </message>
    <message id="Battery">
        <source>Battery</source>
        <translation>バッテリー</translation>
    </message>
    <message id="Selected devices">
        <source>Selected devices</source>
        <translation>選択したデバイス</translation>
    </message>
    <message id="New account">
        <source>New account</source>
        <translation>新規アカウント</translation>
    </message>
    <message id="Skip">
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.">
        <source>Click a device to follow it. Control-click adds devices; a column letter or a row number selects them together.</source>
        <translation>デバイスをクリックすると、その状態を表示します。Control キーを押しながらクリックするとデバイスを追加でき、列の文字や行の番号でまとめて選択できます。</translation>
    </message>
    <message id="Low battery">
        <source>Low battery</source>
        <translation>バッテリー残量低下</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message id="No cartridge">
        <source>No cartridge</source>
        <translation>カートリッジなし</translation>
    </message>
    <message id="Firmware update required">
        <source>Firmware update required</source>
        <translation>ファームウェアの更新が必要です</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message id="Sure? Continue">
        <source>Sure? Continue</source>
        <translation>続行を確定</translation>
    </message>
    <message id="Stop the test">
        <source>Stop the test</source>
        <translation>検査を停止</translation>
    </message>
    <message id="New test">
        <source>New test</source>
        <translation>新規検査</translation>
    </message>
    <message id="Rename">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="Results">
        <source>Results</source>
        <translation>結果</translation>
    </message>
    <message id="Previous result">
        <source>Previous result</source>
        <translation>前回の結果</translation>
    </message>
    <message id="Abort test">
        <source>Abort test</source>
        <translation>検査を中止</translation>
    </message>
    <message id="Confirm abort">
        <source>Confirm abort</source>
        <translation>中止を確定</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="Click a curve to follow its device.">
        <source>Click a curve to follow its device.</source>
        <translation>曲線をクリックすると、そのデバイスの状態を表示します。</translation>
    </message>
    <message id="No points received yet">
        <source>No points received yet</source>
        <translation>まだ測定点を受信していません</translation>
    </message>
    <message id="Check the cartridge">
        <source>Check the cartridge</source>
        <translation>カートリッジを確認してください</translation>
    </message>
    <message id="Remove the sticker from the cartridge">
        <source>Remove the sticker from the cartridge</source>
        <translation>カートリッジの保護シールをはがしてください</translation>
    </message>
    <message id="Prepare again">
        <source>Prepare again</source>
        <translation>再準備</translation>
    </message>
    <message id="When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.">
        <source>When a run ends, the result appears here and is saved to the results folder. Remove the cartridge to start again.</source>
        <translation>測定が終了すると、結果がここに表示され、結果フォルダーに保存されます。再び開始するには、カートリッジを取り外してください。</translation>
    </message>
    <message id="Insert a new cartridge, then press New test to name the sample and enter the cartridge code.">
        <source>Insert a new cartridge, then press New test to name the sample and enter the cartridge code.</source>
        <translation>新しいカートリッジを挿入し、「新規検査」を押して検体名とカートリッジコードを入力してください。</translation>
    </message>
    <message id="Operator">
        <source>Operator</source>
        <translation>オペレーター</translation>
    </message>
    <message id="Start all">
        <source>Start all</source>
        <translation>すべて開始</translation>
    </message>
    <message id="Stop all">
        <source>Stop all</source>
        <translation>すべて停止</translation>
    </message>
    <message id="Confirm stop">
        <source>Confirm stop</source>
        <translation>停止を確認</translation>
    </message>
    <message id="Stops every run in progress">
        <source>Stops every run in progress</source>
        <translation>実行中のすべての測定を停止します</translation>
    </message>
    <message id="Click Confirm stop to stop every run in progress">
        <source>Click Confirm stop to stop every run in progress</source>
        <translation>実行中のすべての測定を停止するには「停止を確認」をクリックしてください</translation>
    </message>
    <message id="Full screen">
        <source>Full screen</source>
        <translation>全画面</translation>
    </message>
    <message id="Windowed">
        <source>Windowed</source>
        <translation>ウィンドウ</translation>
    </message>
    <message id="masters">
        <source>masters</source>
        <translation>マスター</translation>
    </message>
    <message id="devices">
        <source>devices</source>
        <translation>デバイス</translation>
    </message>
    <message id="No devices connected">
        <source>No devices connected</source>
        <translation>デバイスが接続されていません</translation>
    </message>
    <message id="Masters / devices online">
        <source>Masters / devices online</source>
        <translation>オンラインのマスター / デバイス</translation>
    </message>
    <message id="Interface language">
        <source>Interface language</source>
        <translation>表示言語</translation>
    </message>
    <message id="Folder not usable">
        <source>This folder cannot be used for results. Choose an existing folder you can write to.</source>
        <translation>このフォルダーは結果の保存に使用できません。書き込み可能な既存のフォルダーを選択してください。</translation>
    </message>
    <message id="wizard header prepare">
        <source>Prepare the test</source>
        <translation>検査の準備</translation>
    </message>
    <message id="wizard header sample name">
        <source>Sample name</source>
        <translation>検体名</translation>
    </message>
    <message id="wizard header code">
        <source>Test code</source>
        <translation>テストコード</translation>
    </message>
    <message id="wizard header sample">
        <source>Sample</source>
        <translation>検体</translation>
    </message>
    <message id="wizard header sample kind">
        <source>Sample type</source>
        <translation>検体の種類</translation>
    </message>
    <message id="wizard header cartridge">
        <source>Load the device</source>
        <translation>装置へのセット</translation>
    </message>
    <message id="wizard header start">
        <source>Start the test</source>
        <translation>テスト開始</translation>
    </message>
    <message id="wizard unpack">
        <source>Open the pouch and take out the cartridge. Do not touch its optical window.</source>
        <translation>袋を開けてカートリッジを取り出してください。光学窓には触れないでください。</translation>
    </message>
    <message id="wizard remove foil">
        <source>Peel the foil off the sample well of the cartridge.</source>
        <translation>カートリッジの検体ウェルからフィルムをはがしてください。</translation>
    </message>
    <message id="wizard pierce">
        <source>Pierce the seal of the sample well with the piercing tool.</source>
        <translation>穿刺ツールで検体ウェルのシールに穴を開けてください。</translation>
    </message>
    <message id="wizard enter name">
        <source>Type a name for the sample, then press Next.</source>
        <translation>検体名を入力して「次へ」を押してください。</translation>
    </message>
    <message id="wizard enter code">
        <source>Type the code printed on the cartridge pack or scan its label.</source>
        <translation>カートリッジ包装に印刷されたコードを入力するか、ラベルをスキャンしてください。</translation>
    </message>
    <message id="wizard nasal swab">
        <source>Insert the swab about 2 cm into each nostril and rotate it five times.</source>
        <translation>綿棒を左右の鼻孔にそれぞれ約2 cm挿入し、5回回転させてください。</translation>
    </message>
    <message id="wizard saliva">
        <source>Collect saliva in the cup. Do not eat or drink for 30 minutes before.</source>
        <translation>容器に唾液を採取してください。採取前30分間は飲食しないでください。</translation>
    </message>
    <message id="wizard nasopharyngeal swab">
        <source>Take a nasopharyngeal swab: insert the swab along the floor of the nose to the back of the throat and rotate it.</source>
        <translation>鼻咽頭ぬぐい液を採取してください。綿棒を鼻腔の底に沿って咽頭後壁まで挿入し、回転させます。</translation>
    </message>
    <message id="wizard transport tube">
        <source>Mix the transport medium tube by inverting it, then draw the sample with the pipette.</source>
        <translation>輸送培地チューブを転倒混和し、ピペットで検体を吸い取ってください。</translation>
    </message>
    <message id="wizard sputum">
        <source>Collect sputum in the sputum cup, then draw it with the pipette.</source>
        <translation>喀痰容器に喀痰を採取し、ピペットで吸い取ってください。</translation>
    </message>
    <message id="wizard direct">
        <source>Put the sample directly into the sample well of the cartridge.</source>
        <translation>検体をカートリッジの検体ウェルに直接入れてください。</translation>
    </message>
    <message id="wizard indirect">
        <source>Put the sample into the buffer tube and mix ten times, then fill the buffer into the sample well.</source>
        <translation>検体をバッファーチューブに入れて10回混和し、バッファーを検体ウェルに注入してください。</translation>
    </message>
    <message id="wizard insert cartridge">
        <source>Close the cartridge lid until it clicks and insert the cartridge into the device.</source>
        <translation>カチッと音がするまでカートリッジのふたを閉め、カートリッジを装置に挿入してください。</translation>
    </message>
    <message id="wizard choose sample kind">
        <source>Choose the type of sample: swab, transport medium or sputum.</source>
        <translation>検体の種類を選択してください：綿棒、輸送培地、喀痰。</translation>
    </message>
    <message id="wizard check and start">
        <source>Check the targets, threshold and time, then press Next to start the test.</source>
        <translation>ターゲット、閾値、時間を確認し、「次へ」を押してテストを開始してください。</translation>
    </message>
    <message id="wizard kind swab">
        <source>Swab</source>
        <translation>綿棒</translation>
    </message>
    <message id="wizard kind utm">
        <source>Transport medium</source>
        <translation>輸送培地</translation>
    </message>
    <message id="wizard kind sputum">
        <source>Sputum</source>
        <translation>喀痰</translation>
    </message>
    <message id="wizard threshold">
        <source>Threshold</source>
        <translation>閾値</translation>
    </message>
    <message id="wizard time">
        <source>Amplification time, min</source>
        <translation>増幅時間（分）</translation>
    </message>
    <message id="wizard pause">
        <source>Read this step first: Next is available in a few seconds.</source>
        <translation>まずこの手順をお読みください。数秒後に「次へ」を押せます。</translation>
    </message>
    <message id="details title">
        <source>Test result</source>
        <translation>検査結果</translation>
    </message>
    <message id="details save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="details report">
        <source>Report</source>
        <translation>レポート</translation>
    </message>
    <message id="details email">
        <source>E-mail</source>
        <translation>メール</translation>
    </message>
    <message id="details delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="details confirm delete">
        <source>Confirm delete</source>
        <translation>削除を確定</translation>
    </message>
    <message id="details delete hint">
        <source>Click Confirm delete to remove this result from the archive</source>
        <translation>「削除を確定」を押すと、この結果がアーカイブから削除されます</translation>
    </message>
    <message id="details previous">
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message id="details next">
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message id="details raw">
        <source>Raw data</source>
        <translation>生データ</translation>
    </message>
    <message id="details sending">
        <source>Sending the report…</source>
        <translation>レポートを送信中…</translation>
    </message>
    <message id="details no points">
        <source>No points were recorded for this test</source>
        <translation>この検査の測定点はありません</translation>
    </message>
    <message id="details save failed">
        <source>The results could not be saved. Check the results folder in the options.</source>
        <translation>結果を保存できませんでした。オプションで結果フォルダーを確認してください。</translation>
    </message>
    <message id="details mail failed">
        <source>The report was not sent</source>
        <translation>レポートは送信されませんでした</translation>
    </message>
    <message id="details delete not saved">
        <source>The archive could not be saved; the result was kept</source>
        <translation>アーカイブを保存できなかったため、結果は残されました</translation>
    </message>
    <message id="report title">
        <source>Test result</source>
        <translation>検査結果</translation>
    </message>
    <message id="report no points">
        <source>No measurement points</source>
        <translation>測定データがありません</translation>
    </message>
    <message id="report form title">
        <source>Personal data</source>
        <translation>個人情報</translation>
    </message>
    <message id="report form name">
        <source>Name</source>
        <translation>氏名</translation>
    </message>
    <message id="report form sex">
        <source>Sex</source>
        <translation>性別</translation>
    </message>
    <message id="report form passport">
        <source>Passport No.</source>
        <translation>パスポート番号</translation>
    </message>
    <message id="report form birth">
        <source>Date of birth</source>
        <translation>生年月日</translation>
    </message>
    <message id="report form result">
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message id="report form swab time">
        <source>Sampling date and time</source>
        <translation>検体採取日時</translation>
    </message>
    <message id="report form clinic">
        <source>Medical institution</source>
        <translation>医療機関名</translation>
    </message>
    <message id="report form address">
        <source>Address of the institution</source>
        <translation>医療機関の住所</translation>
    </message>
    <message id="report form doctor">
        <source>Doctor</source>
        <translation>医師名</translation>
    </message>
    <message id="Archive">
        <source>Archive</source>
        <translation>アーカイブ</translation>
    </message>
    <message id="Import">
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message id="Back to devices">
        <source>Back to devices</source>
        <translation>デバイスに戻る</translation>
    </message>
    <message id="archive empty">
        <source>No results in the archive yet</source>
        <translation>アーカイブにはまだ結果がありません</translation>
    </message>
    <message id="archive hint">
        <source>Double-click a result or press Enter to open it</source>
        <translation>結果をダブルクリックするか Enter キーで開きます</translation>
    </message>
    <message id="archive unopened">
        <source>new</source>
        <translation>新着</translation>
    </message>
    <message id="scanner title">
        <source>Scan the cartridge code</source>
        <translation>カートリッジのコードを読み取る</translation>
    </message>
    <message id="scanner scan code">
        <source>Scan code</source>
        <translation>コードを読み取る</translation>
    </message>
    <message id="scanner from image file">
        <source>Scan from image file…</source>
        <translation>画像ファイルから読み取る…</translation>
    </message>
    <message id="scanner scan again">
        <source>Scan again</source>
        <translation>再読み取り</translation>
    </message>
    <message id="scanner no camera">
        <source>No camera found. Choose a picture of the code instead.</source>
        <translation>カメラが見つかりません。コードの画像を選択してください。</translation>
    </message>
    <message id="scanner no permission">
        <source>Camera access was refused. Allow the camera for this application, then scan again.</source>
        <translation>カメラへのアクセスが拒否されました。このアプリにカメラを許可してから再度読み取ってください。</translation>
    </message>
    <message id="scanner camera not running">
        <source>The camera is not delivering pictures. Check that it is connected and not used by another program, then scan again.</source>
        <translation>カメラから映像が届きません。接続と他のプログラムでの使用を確認し、再度読み取ってください。</translation>
    </message>
    <message id="scanner hold code">
        <source>Hold the code on the cartridge pack in front of the camera.</source>
        <translation>カートリッジ包装のコードをカメラにかざしてください。</translation>
    </message>
    <message id="scanner no code in picture">
        <source>No QR or Data Matrix code was found in this picture.</source>
        <translation>この画像にQRコードまたはData Matrixコードが見つかりません。</translation>
    </message>
    <message id="scanner picture unreadable">
        <source>This file could not be opened as a picture.</source>
        <translation>このファイルを画像として開けません。</translation>
    </message>
    <message id="scanner choose picture">
        <source>Picture of the cartridge code</source>
        <translation>カートリッジコードの画像</translation>
    </message>
    <message id="scanner picture files">
        <source>Pictures</source>
        <translation>画像</translation>
    </message>
    <message id="video play">
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message id="video pause">
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message id="Options">
        <source>Options</source>
        <translation>設定</translation>
    </message>
    <message id="Manual distribution">
        <source>Manual distribution</source>
        <translation>手動配置</translation>
    </message>
    <message id="Drag a master's column from below onto a column above. Drag a device up or down to change its row.">
        <source>Drag a master's column from below onto a column above. Drag a device up or down to change its row.</source>
        <translation>下のマスターの列を上の列へドラッグします。デバイスを上下にドラッグすると行が変わります。</translation>
    </message>
    <message id="Automatic distribution">
        <source>Automatic distribution</source>
        <translation>自動配置</translation>
    </message>
    <message id="Clear">
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message id="Unassigned devices">
        <source>Unassigned devices</source>
        <translation>未割り当てのデバイス</translation>
    </message>
    <message id="Remove assignment">
        <source>Remove assignment</source>
        <translation>割り当てを解除</translation>
    </message>
    <message id="three covid 0">
        <source>Report each channel</source>
        <translation>各チャンネルを報告</translation>
    </message>
    <message id="three covid 1">
        <source>Covid: 2 of 3 positive</source>
        <translation>Covid: 3つ中2つ陽性</translation>
    </message>
    <message id="three covid 2">
        <source>Covid: 3 of 3 positive</source>
        <translation>Covid: 3つ中3つ陽性</translation>
    </message>
    <message id="Save and close">
        <source>Save and close</source>
        <translation>保存して閉じる</translation>
    </message>
    <message id="Test wizard">
        <source>Test wizard</source>
        <translation>テストウィザード</translation>
    </message>
    <message id="Show the introduction">
        <source>Show the introduction</source>
        <translation>紹介を表示</translation>
    </message>
    <message id="Offer the indirect test">
        <source>Offer the indirect test</source>
        <translation>間接テストを提示</translation>
    </message>
    <message id="Tutorial in the wizard">
        <source>Tutorial in the wizard</source>
        <translation>ウィザードのチュートリアル</translation>
    </message>
    <message id="Download the code table at start">
        <source>Download the code table at start</source>
        <translation>起動時にコード表をダウンロード</translation>
    </message>
    <message id="Enter the default test code">
        <source>Enter the default test code</source>
        <translation>既定のテストコードを入力</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="Manual mode">
        <source>Manual mode</source>
        <translation>手動モード</translation>
    </message>
    <message id="Enter the manual mode code">
        <source>Enter the manual mode code</source>
        <translation>手動モードのコードを入力</translation>
    </message>
    <message id="Wrong code">
        <source>Wrong code</source>
        <translation>コードが違います</translation>
    </message>
    <message id="Apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="Manual mode parameters">
        <source>Manual mode parameters</source>
        <translation>手動モードのパラメーター</translation>
    </message>
    <message id="Threshold">
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message id="Amplification time, min">
        <source>Amplification time, min</source>
        <translation>増幅時間（分）</translation>
    </message>
    <message id="Direct sample">
        <source>Direct sample</source>
        <translation>直接サンプル</translation>
    </message>
    <message id="Puncture">
        <source>Puncture</source>
        <translation>穿刺</translation>
    </message>
    <message id="Saliva">
        <source>Saliva</source>
        <translation>唾液</translation>
    </message>
    <message id="Results and export">
        <source>Results and export</source>
        <translation>結果とエクスポート</translation>
    </message>
    <message id="Save every finished test">
        <source>Save every finished test</source>
        <translation>終了したすべてのテストを保存</translation>
    </message>
    <message id="Export to LIS">
        <source>Export to LIS</source>
        <translation>LISへエクスポート</translation>
    </message>
    <message id="Results folder">
        <source>Results folder</source>
        <translation>結果フォルダー</translation>
    </message>
    <message id="Choose…">
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message id="Analysis">
        <source>Analysis</source>
        <translation>解析</translation>
    </message>
    <message id="Smoothing algorithm">
        <source>Smoothing algorithm</source>
        <translation>平滑化アルゴリズム</translation>
    </message>
    <message id="Three-covid rule">
        <source>Three-covid rule</source>
        <translation>3チャンネルCovidの規則</translation>
    </message>
    <message id="NG multiplier">
        <source>NG multiplier</source>
        <translation>NG係数</translation>
    </message>
    <message id="Three-covid tests">
        <source>Three-covid tests</source>
        <translation>3チャンネルCovidテスト</translation>
    </message>
    <message id="Devices">
        <source>Devices</source>
        <translation>デバイス</translation>
    </message>
    <message id="Number of columns">
        <source>Number of columns</source>
        <translation>列の数</translation>
    </message>
    <message id="Place devices automatically">
        <source>Place devices automatically</source>
        <translation>デバイスを自動で配置</translation>
    </message>
    <message id="Anti-aliasing">
        <source>Anti-aliasing</source>
        <translation>アンチエイリアス</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message id="Accounts">
        <source>Accounts</source>
        <translation>アカウント</translation>
    </message>
    <message id="Manage accounts">
        <source>Manage accounts</source>
        <translation>アカウントを管理</translation>
    </message>
    <message id="Debug">
        <source>Debug</source>
        <translation>デバッグ</translation>
    </message>
    <message id="New distribution algorithm">
        <source>New distribution algorithm</source>
        <translation>新しい配置アルゴリズム</translation>
    </message>
    <message id="Administrator">
        <source>Administrator</source>
        <translation>管理者</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="Not a whole number">
        <source>Not a whole number</source>
        <translation>整数ではありません</translation>
    </message>
    <message id="Modify">
        <source>Modify</source>
        <translation>変更</translation>
    </message>
    <message id="Delete this account?">
        <source>Delete this account?</source>
        <translation>このアカウントを削除しますか？</translation>
    </message>
    <message id="No unassigned devices online">
        <source>No unassigned devices online</source>
        <translation>オンラインの未割り当てデバイスはありません</translation>
    </message>
    <message id="scanner close">
        <source>Close scanner</source>
        <translation>スキャナーを閉じる</translation>
    </message>
    <message id="Log out">
        <source>Log out</source>
        <translation>ログアウト</translation>
    </message>
    <message id="Log out tip">
        <source>Locks the window for the next operator; the devices stay supervised</source>
        <translation>次のオペレーターのために画面をロックします。デバイスの監視は続きます</translation>
    </message>
    <message id="Password too short">
        <source>The password needs at least %1 characters</source>
        <translation>パスワードは%1文字以上必要です</translation>
    </message>
    <message id="Administrators only note">
        <source>Settings that change results or where they go can be changed by an administrator only.</source>
        <translation>結果やその保存先を変える設定は管理者だけが変更できます。</translation>
    </message>
    <message id="Administrators only">
        <source>Administrators only</source>
        <translation>管理者のみ</translation>
    </message>
    <message id="details save pdf">
        <source>Save as PDF…</source>
        <translation>PDFとして保存…</translation>
    </message>
    <message id="details print">
        <source>Print…</source>
        <translation>印刷…</translation>
    </message>
    <message id="details certificate dialog">
        <source>Save the certificate</source>
        <translation>証明書を保存</translation>
    </message>
    <message id="details certificate files">
        <source>PDF files (*.pdf)</source>
        <translation>PDFファイル (*.pdf)</translation>
    </message>
    <message id="details certificate made">
        <source>Certificate</source>
        <translation>証明書</translation>
    </message>
    <message id="details certificate printer">
        <source>sent to the printer</source>
        <translation>プリンターに送信しました</translation>
    </message>
    <message id="details certificate failed">
        <source>The certificate could not be made</source>
        <translation>証明書を作成できませんでした</translation>
    </message>
    <message id="Run stopped: partial curves">
        <source>Run stopped: partial curves</source>
        <translation>実行停止：途中までの曲線</translation>
    </message>
    <message id="Run failed: partial curves">
        <source>Run ended by a device error: partial curves</source>
        <translation>デバイスエラーで実行終了：途中までの曲線</translation>
    </message>
    <message id="Stopped">
        <source>Stopped</source>
        <translation>停止</translation>
    </message>
    <message id="details no result">
        <source>No result: the run did not complete</source>
        <translation>結果なし：測定は完了していません</translation>
    </message>
    <message id="details partial curves">
        <source>Partial curves: measured until the run ended early</source>
        <translation>部分的な曲線：測定が途中で終了するまでのデータ</translation>
    </message>
    <message id="Time, min">
        <source>Time, min</source>
        <translation>時間、分</translation>
    </message>
    <message id="Fluorescence, a.u.">
        <source>Fluorescence, a.u.</source>
        <translation>蛍光、任意単位</translation>
    </message>
    <message id="Threshold %1">
        <source>Threshold %1</source>
        <translation>閾値 %1</translation>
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
        <translation>コードサーバーが設定されていません。保存済みの検査コードを使用します</translation>
    </message>
    <message id="error help 1">
        <source>A part inside the device does not answer. Remove the cartridge and press Reset errors. If the error comes back, switch the device off and on; if it still comes back, call service.</source>
        <translation>装置内部の部品が応答しません。カートリッジを取り出し、「エラーをリセット」を押してください。再発する場合は装置の電源を入れ直し、それでも再発する場合はサービスに連絡してください。</translation>
    </message>
    <message id="error help 2">
        <source>The device measured an abnormal current. Remove the cartridge and press Reset errors. If the error comes back, call service.</source>
        <translation>装置が異常な電流を検出しました。カートリッジを取り出し、「エラーをリセット」を押してください。再発する場合はサービスに連絡してください。</translation>
    </message>
    <message id="error help 3">
        <source>The device overheated. Remove the cartridge, let the device cool for 10 minutes away from heat and sunlight, then press Reset errors.</source>
        <translation>装置が過熱しました。カートリッジを取り出し、熱や直射日光を避けて10分間冷ましてから「エラーをリセット」を押してください。</translation>
    </message>
    <message id="error help 4">
        <source>The mechanism did not reach its start position. Remove the cartridge, check that nothing blocks the slot and that the device stands level, then press Reset errors.</source>
        <translation>機構が開始位置に到達しませんでした。カートリッジを取り出し、スロットに障害物がなく装置が水平であることを確認してから「エラーをリセット」を押してください。</translation>
    </message>
    <message id="error help 5">
        <source>The device was moved or the cartridge was taken out during the test. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new cartridge. Keep the device still while it runs.</source>
        <translation>検査中に装置が動かされたか、カートリッジが取り出されました。この検査には結果がありません。カートリッジを取り出し、「エラーをリセット」を押して、新しいカートリッジで再検査してください。検査中は装置を動かさないでください。</translation>
    </message>
    <message id="error help 6">
        <source>The cartridge did not build up its pressure. The run has no result: remove the cartridge, press Reset errors and test the sample again with a new, properly closed cartridge.</source>
        <translation>カートリッジ内の圧力が上がりませんでした。この検査には結果がありません。カートリッジを取り出し、「エラーをリセット」を押して、正しく閉じた新しいカートリッジで再検査してください。</translation>
    </message>
    <message id="error help 7">
        <source>The device did not reach its test temperature. Make sure the room is not too cold, remove the cartridge, press Reset errors and test the sample again with a new cartridge.</source>
        <translation>装置が検査温度に達しませんでした。室温が低すぎないことを確認し、カートリッジを取り出して「エラーをリセット」を押し、新しいカートリッジで再検査してください。</translation>
    </message>
    <message id="error help 8">
        <source>The optical readings are not valid. Remove the cartridge, press Reset errors and test the sample again with a new cartridge. If the error comes back, call service.</source>
        <translation>光学測定値が無効です。カートリッジを取り出し、「エラーをリセット」を押して、新しいカートリッジで再検査してください。再発する場合はサービスに連絡してください。</translation>
    </message>
    <message id="error help 9">
        <source>The cartridge's label could not be read or written. Remove the cartridge, press Reset errors and use a new cartridge.</source>
        <translation>カートリッジのラベルを読み書きできませんでした。カートリッジを取り出し、「エラーをリセット」を押して、新しいカートリッジを使用してください。</translation>
    </message>
    <message id="error help 10">
        <source>The firmware update failed. Press Reset errors and run the update again; do not disconnect the device while it updates.</source>
        <translation>ファームウェアの更新に失敗しました。「エラーをリセット」を押して更新をやり直してください。更新中は装置を切断しないでください。</translation>
    </message>
    <message id="error help 11">
        <source>The battery reports a fault. Connect the charger and press Reset errors. If the error comes back, call service.</source>
        <translation>バッテリーに異常があります。充電器を接続して「エラーをリセット」を押してください。再発する場合はサービスに連絡してください。</translation>
    </message>
    <message id="error help unknown">
        <source>The device reports an error this application does not know. Remove the cartridge and press Reset errors. If it comes back, note the code shown above and call service.</source>
        <translation>このアプリケーションが認識しないエラーを装置が報告しています。カートリッジを取り出し、「エラーをリセット」を押してください。再発する場合は上に表示されたコードを控えてサービスに連絡してください。</translation>
    </message>
    <message id="error help stopped">
        <source>The run was stopped before it ended and has no result. Remove the cartridge and press Reset errors; test the sample again with a new cartridge.</source>
        <translation>検査は終了前に停止され、結果はありません。カートリッジを取り出し、「エラーをリセット」を押して、新しいカートリッジで再検査してください。</translation>
    </message>
    <message id="warning unknown reason">
        <source>The device asks for a check (%1). Look at the device and the cartridge, then press Continue to go on or Stop the test.</source>
        <translation>装置が確認を求めています（%1）。装置とカートリッジを確認してから、「続行」または「検査を停止」を押してください。</translation>
    </message>
    <message id="warning answer sent">
        <source>answer sent, waiting for the device</source>
        <translation>応答を送信しました。装置を待っています</translation>
    </message>
    <message id="Reset errors">
        <source>Reset errors</source>
        <translation>エラーをリセット</translation>
    </message>
    <message id="Start this test">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="What to do">
        <source>What to do</source>
        <translation>対処方法</translation>
    </message>
    <message id="wizard check and prepare">
        <source>Check the targets, threshold and time, then press Next: the device is prepared for this test. Start it with Start on the device's panel, or with Start all.</source>
        <translation>ターゲット、閾値、時間を確認して「次へ」を押すと、装置がこの検査用に準備されます。装置パネルの「開始」または「すべて開始」で検査を開始してください。</translation>
    </message>
    <message id="Connection lost">
        <source>Connection lost</source>
        <translation>接続が切れました</translation>
    </message>
    <message id="Master %1 lost since %2">
        <source>Master %1 lost since %2</source>
        <translation>マスター %1 は %2 から切断</translation>
    </message>
    <message id="master">
        <source>master</source>
        <translation>マスター</translation>
    </message>
    <message id="device">
        <source>device</source>
        <translation>デバイス</translation>
    </message>
    <message id="database refused">
        <source>Downloaded code table not used; using the stored test codes</source>
        <translation>ダウンロードしたコード表は使用されませんでした。保存済みの検査コードを使用します</translation>
    </message>
    <message id="details export">
        <source>Export…</source>
        <translation>エクスポート…</translation>
    </message>
    <message id="details export dialog">
        <source>Export the test</source>
        <translation>検査をエクスポート</translation>
    </message>
    <message id="details export rdml">
        <source>RDML 1.3 curves</source>
        <translation>RDML 1.3 曲線</translation>
    </message>
    <message id="details export hl7">
        <source>HL7 v2.5.1 results</source>
        <translation>HL7 v2.5.1 結果</translation>
    </message>
    <message id="details export fhir">
        <source>FHIR R4 bundle</source>
        <translation>FHIR R4 バンドル</translation>
    </message>
    <message id="details export made">
        <source>Exported</source>
        <translation>エクスポート済み</translation>
    </message>
    <message id="details export failed">
        <source>The export could not be written</source>
        <translation>エクスポートを書き込めませんでした</translation>
    </message>
    <message id="archive export">
        <source>Export…</source>
        <translation>エクスポート…</translation>
    </message>
    <message id="archive export made">
        <source>%1 tests exported: %2</source>
        <translation>%1 件の検査をエクスポートしました: %2</translation>
    </message>
    <message id="archive export failed">
        <source>The export could not be written</source>
        <translation>エクスポートを書き込めませんでした</translation>
    </message>
    <message id="phone intro welcome">
        <source>Follow a test from your phone: connect a device, start the test and read its result.</source>
        <translation>スマートフォンで検査を見守ります。デバイスに接続し、検査を開始して結果を確認します。</translation>
    </message>
    <message id="phone intro start hint">
        <source>Accept the privacy policy, then tap Start to look for devices nearby.</source>
        <translation>プライバシーポリシーに同意してから「開始」をタップし、近くのデバイスを探します。</translation>
    </message>
    <message id="phone consent">
        <source>I have read and accept the privacy policy</source>
        <translation>プライバシーポリシーを読み、同意します</translation>
    </message>
    <message id="phone privacy policy">
        <source>Privacy policy</source>
        <translation>プライバシーポリシー</translation>
    </message>
    <message id="phone privacy text">
        <source>The application keeps the tests you run, their curves and results on this phone. With mail configured, each saved result is sent to the service's results mailbox together with the phone's model, the application's version and, when you allow it, the phone's location. Bluetooth is used only to talk to your devices. Nothing else leaves the phone.</source>
        <translation>このアプリは、実行した検査とその曲線・結果をこの端末に保存します。メールが設定されている場合、保存された各結果は端末の機種、アプリのバージョン、および許可された場合は端末の位置情報とともにサービスの結果用メールボックスへ送信されます。Bluetoothはデバイスとの通信にのみ使用します。それ以外の情報が端末の外へ送られることはありません。</translation>
    </message>
    <message id="phone start">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="phone permissions title">
        <source>Bluetooth access</source>
        <translation>Bluetoothへのアクセス</translation>
    </message>
    <message id="phone permissions text">
        <source>To find and follow your device the application needs permission to use Bluetooth (on older phones also location). Tap Next and allow what the phone asks.</source>
        <translation>デバイスを見つけて見守るには、Bluetooth（古い端末では位置情報も）の使用許可が必要です。「次へ」をタップし、端末の確認に許可してください。</translation>
    </message>
    <message id="phone permissions waiting">
        <source>Waiting for the permissions: the phone is asked again every few seconds until they are granted.</source>
        <translation>許可を待っています。許可されるまで数秒ごとに再度確認します。</translation>
    </message>
    <message id="phone found devices">
        <source>Devices found</source>
        <translation>見つかったデバイス</translation>
    </message>
    <message id="phone location off">
        <source>Location is off: switch it on so that the phone can find devices.</source>
        <translation>位置情報がオフです。デバイスを見つけるにはオンにしてください。</translation>
    </message>
    <message id="phone tab device">
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message id="phone bluetooth unavailable">
        <source>Bluetooth is not available (%1). Trying again…</source>
        <translation>Bluetoothを使用できません（%1）。再試行しています…</translation>
    </message>
    <message id="details share failed">
        <source>The files were not shared</source>
        <translation>ファイルを共有できませんでした</translation>
    </message>
    <message id="location unavailable">
        <source>Location unavailable</source>
        <translation>位置情報を取得できません</translation>
    </message>
    <message id="corporate wrong password">
        <source>Wrong corporate password</source>
        <translation>企業パスワードが違います</translation>
    </message>
    <message id="Master %1 has no free column: %2 devices followed off the grid">
        <source>Master %1 has no free column: %2 devices followed off the grid</source>
        <translation>マスター %1 に空き列がありません: %2 台をグリッド外で監視中</translation>
    </message>
    <message id="corporate password">
        <source>Corporate password</source>
        <translation>企業パスワード</translation>
    </message>
    <message id="corporate full name">
        <source>Full name</source>
        <translation>氏名</translation>
    </message>
    <message id="corporate passport">
        <source>Passport number</source>
        <translation>パスポート番号</translation>
    </message>
    <message id="corporate birth">
        <source>Date of birth</source>
        <translation>生年月日</translation>
    </message>
    <message id="corporate email">
        <source>E-mail address</source>
        <translation>メールアドレス</translation>
    </message>
    <message id="corporate phone">
        <source>Phone number</source>
        <translation>電話番号</translation>
    </message>
    <message id="corporate doctor">
        <source>Doctor's name</source>
        <translation>医師の氏名</translation>
    </message>
    <message id="corporate doctors email">
        <source>Doctor's e-mail address</source>
        <translation>医師のメールアドレス</translation>
    </message>
    <message id="corporate address">
        <source>Clinic address</source>
        <translation>クリニックの住所</translation>
    </message>
    <message id="corporate gender">
        <source>Gender</source>
        <translation>性別</translation>
    </message>
    <message id="corporate setup title">
        <source>Corporate profile</source>
        <translation>企業プロフィール</translation>
    </message>
    <message id="corporate done">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="corporate complete">
        <source>The profile is complete</source>
        <translation>プロフィールは完成しています</translation>
    </message>
    <message id="corporate incomplete">
        <source>Fill in every field to use the profile</source>
        <translation>プロフィールを使うにはすべての項目を入力してください</translation>
    </message>
    <message id="corporate login title">
        <source>Corporate login</source>
        <translation>企業ログイン</translation>
    </message>
    <message id="corporate login text">
        <source>Enter the corporate password to start.</source>
        <translation>開始するには企業パスワードを入力してください。</translation>
    </message>
    <message id="corporate login">
        <source>Log in</source>
        <translation>ログイン</translation>
    </message>
    <message id="corporate disable">
        <source>Leave corporate mode</source>
        <translation>企業モードを終了</translation>
    </message>
    <message id="corporate disable sure">
        <source>Yes, leave and clear the profile</source>
        <translation>はい、終了してプロフィールを消去します</translation>
    </message>
    <message id="phone options group">
        <source>Phone</source>
        <translation>スマートフォン</translation>
    </message>
    <message id="phone doctor toggle">
        <source>Send my results to my doctor</source>
        <translation>結果を医師に送る</translation>
    </message>
    <message id="phone doctor address">
        <source>Doctor's e-mail address</source>
        <translation>医師のメールアドレス</translation>
    </message>
    <message id="phone corporate toggle">
        <source>Corporate profile</source>
        <translation>企業プロフィール</translation>
    </message>
    <message id="phone corporate setup">
        <source>Set up the corporate profile</source>
        <translation>企業プロフィールを設定</translation>
    </message>
    <message id="phone share store">
        <source>Share the data files</source>
        <translation>データファイルを共有</translation>
    </message>
    <message id="phone share store done">
        <source>Shared</source>
        <translation>共有しました</translation>
    </message>
    <message id="phone location searching">
        <source>Looking for the phone's location…</source>
        <translation>スマートフォンの位置を取得しています…</translation>
    </message>
    <message id="details share">
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message id="details share points">
        <source>Share points</source>
        <translation>測定点を共有</translation>
    </message>
    <message id="details shared">
        <source>Shared</source>
        <translation>共有しました</translation>
    </message>
    <message id="why.title">
        <source>Why this result?</source>
        <translation>この結果の理由</translation>
    </message>
    <message id="why.algorithm">
        <source>Smoothing: %1, version %2</source>
        <translation>平滑化: %1、バージョン %2</translation>
    </message>
    <message id="why.algorithm.stored">
        <source>Smoothing: none, the results as the file stores them</source>
        <translation>平滑化: なし、ファイルに保存された結果のまま</translation>
    </message>
    <message id="why.channel">
        <source>Channel %1 (%2): %3</source>
        <translation>チャンネル %1 (%2): %3</translation>
    </message>
    <message id="why.rule.noTarget">
        <source>no target on this channel, not interpreted</source>
        <translation>このチャンネルには対象がなく、判定しません</translation>
    </message>
    <message id="why.rule.stored">
        <source>the result as the file stores it</source>
        <translation>ファイルに保存された結果のまま</translation>
    </message>
    <message id="why.rule.kept">
        <source>this smoother keeps the result the file stores</source>
        <translation>この平滑化はファイルに保存された結果を変えません</translation>
    </message>
    <message id="why.rule.mismatch">
        <source>the stored result does not follow from the measured points with this smoother, which gives %1</source>
        <translation>保存された結果はこの平滑化では測定点から得られません(この平滑化の結果: %1)</translation>
    </message>
    <message id="why.rule.aboveThreshold">
        <source>the sustained rise passed the threshold %1 at %2 s (Cq %3 min); its maximum is %4</source>
        <translation>持続的な上昇が %2 秒でしきい値 %1 を超えました (Cq %3 分)。最大値は %4</translation>
    </message>
    <message id="why.rule.notAboveThreshold">
        <source>the sustained rise reached %1, not above the threshold %2: no crossing</source>
        <translation>持続的な上昇は %1 で、しきい値 %2 を超えていません: 交差なし</translation>
    </message>
    <message id="why.rule.shortRun">
        <source>no crossing in a run of %1 s, which is at most %2 s: negative</source>
        <translation>%1 秒の測定で交差なし(%2 秒以下の測定): 陰性</translation>
    </message>
    <message id="why.rule.crossingEarly">
        <source>crossing at %1 s, earlier than %2 s: invalid</source>
        <translation>交差 %1 秒、%2 秒より早い: 無効</translation>
    </message>
    <message id="why.rule.crossingInWindow">
        <source>crossing at %1 s, from %2 s to %3 s: positive</source>
        <translation>交差 %1 秒、%2 秒から %3 秒の範囲内: 陽性</translation>
    </message>
    <message id="why.rule.crossingLate">
        <source>crossing at %1 s, later than %2 s: invalid</source>
        <translation>交差 %1 秒、%2 秒より遅い: 無効</translation>
    </message>
    <message id="why.rule.noCrossingRising">
        <source>no crossing in %1 s, but the curve still rises late in the run (slope %2): invalid</source>
        <translation>%1 秒で交差なし、ただし終盤でも曲線が上昇中 (傾き %2): 無効</translation>
    </message>
    <message id="why.rule.noCrossingFlat">
        <source>no crossing in %1 s and no late rise: negative</source>
        <translation>%1 秒で交差なし、終盤の上昇もなし: 陰性</translation>
    </message>
    <message id="why.maximum">
        <source>curve maximum %1</source>
        <translation>曲線の最大値 %1</translation>
    </message>
    <message id="why.belowFloor">
        <source>the curve stays at or below %1, so no crossing is searched</source>
        <translation>曲線が %1 以下のため、交差は探索しません</translation>
    </message>
    <message id="why.ignored.noTarget">
        <source>Channel %1 is positive but has no target: not counted</source>
        <translation>チャンネル %1 は陽性ですが対象がないため数えません</translation>
    </message>
    <message id="why.ignored.threeTarget">
        <source>Channel %1 (%2) is positive but not reported: the three-target rule decides</source>
        <translation>チャンネル %1 (%2) は陽性ですが報告しません: 3 ターゲット規則が判定します</translation>
    </message>
    <message id="why.control.positive">
        <source>Internal control: channel %1 is positive, the run is valid</source>
        <translation>内部コントロール: チャンネル %1 が陽性、測定は有効</translation>
    </message>
    <message id="why.control.notPositive">
        <source>Internal control: no control channel is positive, the run is not valid</source>
        <translation>内部コントロール: 陽性のコントロールチャンネルがなく、測定は無効</translation>
    </message>
    <message id="why.control.none">
        <source>Internal control: no channel carries it, the run is not valid</source>
        <translation>内部コントロール: 該当するチャンネルがなく、測定は無効</translation>
    </message>
    <message id="why.three.off">
        <source>Three-target rule: %1 covid channels, K = 0: each positive covid channel counts</source>
        <translation>3 ターゲット規則: covid チャンネル %1 個、K = 0: 陽性の covid チャンネルをそれぞれ数えます</translation>
    </message>
    <message id="why.three.reported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid reported once, no other target</source>
        <translation>3 ターゲット規則: K = %1、covid チャンネル %3 個中 %2 個が陽性、必要数 %4: covid を 1 回報告、他の対象は報告しません</translation>
    </message>
    <message id="why.three.notReported">
        <source>Three-target rule: K = %1, %2 of %3 covid channels positive, %4 needed: covid not reported, no other target</source>
        <translation>3 ターゲット規則: K = %1、covid チャンネル %3 個中 %2 個が陽性、必要数 %4: covid は報告せず、他の対象も報告しません</translation>
    </message>
    <message id="why.three.never">
        <source>Three-target rule: K = %1 reports no target (%2 of %3 covid channels positive)</source>
        <translation>3 ターゲット規則: K = %1 では対象を報告しません (covid チャンネル %3 個中 %2 個が陽性)</translation>
    </message>
    <message id="why.verdict.detected">
        <source>Verdict: positive, detected: %1</source>
        <translation>判定: 陽性、検出: %1</translation>
    </message>
    <message id="why.verdict.negative">
        <source>Verdict: negative, nothing detected and the control is valid</source>
        <translation>判定: 陰性、検出なし、コントロールは有効</translation>
    </message>
    <message id="why.verdict.invalid">
        <source>Verdict: invalid, nothing detected and the control is not valid</source>
        <translation>判定: 無効、検出なし、コントロールは無効</translation>
    </message>
    <message id="why.verdict.noSample">
        <source>No measurement: no verdict</source>
        <translation>測定データなし: 判定なし</translation>
    </message>
    <message id="why.run.aborted">
        <source>The run was stopped before its end: its curves are partial and give no result</source>
        <translation>測定は終了前に停止されました: 曲線は途中までで、結果はありません</translation>
    </message>
    <message id="why.run.error">
        <source>The run ended in a device error: its curves are partial and give no result</source>
        <translation>測定は装置エラーで終了しました: 曲線は途中までで、結果はありません</translation>
    </message>
    <message id="why.run.inProgress">
        <source>The run is still in progress: no final verdict yet</source>
        <translation>測定はまだ進行中です: 最終判定はまだありません</translation>
    </message>
    <message id="why.hide">
        <source>Hide the reasons</source>
        <translation>理由を隠す</translation>
    </message>
    <message id="why.page.title">
        <source>Why this result? (%1)</source>
        <translation>この結果の理由 (%1)</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message id="Operator application for %1 test devices">
        <source>Operator application for %1 test devices</source>
        <translation>%1 検査装置のオペレーター用アプリケーション</translation>
    </message>
    <message id="About %1">
        <source>About %1</source>
        <translation>%1 について</translation>
    </message>
    <message id="console title">
        <source>Service console</source>
        <translation>サービスコンソール</translation>
    </message>
    <message id="console device">
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message id="console command">
        <source>Command</source>
        <translation>コマンド</translation>
    </message>
    <message id="console send">
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message id="console confirm">
        <source>Confirm and send</source>
        <translation>確認して送信</translation>
    </message>
    <message id="console cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="console confirm question">
        <source>This command changes the device:</source>
        <translation>このコマンドはデバイスを変更します:</translation>
    </message>
    <message id="console waiting">
        <source>Waiting for the answer…</source>
        <translation>応答を待っています…</translation>
    </message>
    <message id="console result">
        <source>Result:</source>
        <translation>結果:</translation>
    </message>
    <message id="console field">
        <source>Field</source>
        <translation>フィールド</translation>
    </message>
    <message id="console value">
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message id="console trace">
        <source>Trace</source>
        <translation>トレース</translation>
    </message>
    <message id="console pause">
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message id="console all devices">
        <source>All masters</source>
        <translation>すべてのマスター</translation>
    </message>
    <message id="console save text">
        <source>Save as text</source>
        <translation>テキストで保存</translation>
    </message>
    <message id="console save json">
        <source>Save as JSON lines</source>
        <translation>JSON行で保存</translation>
    </message>
    <message id="console save trace">
        <source>Save the trace</source>
        <translation>トレースを保存</translation>
    </message>
    <message id="console save failed">
        <source>Could not write</source>
        <translation>書き込めませんでした</translation>
    </message>
    <message id="console no device">
        <source>Choose a device first.</source>
        <translation>先にデバイスを選んでください。</translation>
    </message>
    <message id="console unreachable">
        <source>The device's master is not reached.</source>
        <translation>デバイスのマスターに接続できません。</translation>
    </message>
    <message id="console no answer">
        <source>No answer came from the device.</source>
        <translation>デバイスから応答がありません。</translation>
    </message>
    <message id="trial title">
        <source>Link trial</source>
        <translation>接続テスト</translation>
    </message>
    <message id="trial scan">
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message id="trial connect">
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message id="trial subscribe">
        <source>Subscribe</source>
        <translation>通知の購読</translation>
    </message>
    <message id="trial command">
        <source>One command</source>
        <translation>コマンド1件</translation>
    </message>
    <message id="trial scan button">
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message id="trial try">
        <source>Try</source>
        <translation>試す</translation>
    </message>
    <message id="trial stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="trial close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="trial step">
        <source>Step</source>
        <translation>手順</translation>
    </message>
    <message id="trial outcome">
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message id="trial time">
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message id="trial waiting">
        <source>waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="trial running">
        <source>running</source>
        <translation>実行中</translation>
    </message>
    <message id="trial passed">
        <source>passed</source>
        <translation>成功</translation>
    </message>
    <message id="trial failed">
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message id="trial timed out">
        <source>timed out</source>
        <translation>タイムアウト</translation>
    </message>
    <message id="trial link dropped">
        <source>link dropped</source>
        <translation>接続が切れました</translation>
    </message>
    <message id="trial wrong answer">
        <source>wrong answer</source>
        <translation>不正な応答</translation>
    </message>
    <message id="trial stopped">
        <source>stopped</source>
        <translation>停止しました</translation>
    </message>
    <message id="trial not ours">
        <source>not ours</source>
        <translation>対象外</translation>
    </message>
    <message id="trial device said">
        <source>The device:</source>
        <translation>デバイス:</translation>
    </message>
    <message id="audit title">
        <source>Audit trail</source>
        <translation>監査証跡</translation>
    </message>
    <message id="audit open">
        <source>Audit trail…</source>
        <translation>監査証跡…</translation>
    </message>
    <message id="audit from">
        <source>From</source>
        <translation>開始</translation>
    </message>
    <message id="audit to">
        <source>To</source>
        <translation>終了</translation>
    </message>
    <message id="audit operator">
        <source>Operator</source>
        <translation>操作者</translation>
    </message>
    <message id="audit device">
        <source>Device</source>
        <translation>装置</translation>
    </message>
    <message id="audit test">
        <source>Test</source>
        <translation>検査</translation>
    </message>
    <message id="audit filter">
        <source>Filter</source>
        <translation>絞り込み</translation>
    </message>
    <message id="audit export csv">
        <source>Export CSV…</source>
        <translation>CSV出力…</translation>
    </message>
    <message id="audit export pdf">
        <source>Export PDF…</source>
        <translation>PDF出力…</translation>
    </message>
    <message id="audit close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="audit any">
        <source>Any</source>
        <translation>すべて</translation>
    </message>
    <message id="audit time">
        <source>Time</source>
        <translation>日時</translation>
    </message>
    <message id="audit workstation">
        <source>Workstation</source>
        <translation>端末</translation>
    </message>
    <message id="audit action">
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message id="audit object">
        <source>Object</source>
        <translation>対象</translation>
    </message>
    <message id="audit before">
        <source>Before</source>
        <translation>変更前</translation>
    </message>
    <message id="audit after">
        <source>After</source>
        <translation>変更後</translation>
    </message>
    <message id="audit chain intact">
        <source>Chain intact: %1 entries, none altered, removed or reordered</source>
        <translation>チェーンは完全です: %1 件、改変・削除・並べ替えなし</translation>
    </message>
    <message id="audit chain broken">
        <source>Chain broken at entry %1</source>
        <translation>チェーンがエントリ %1 で壊れています</translation>
    </message>
    <message id="audit no trail">
        <source>No audit trail is kept on this workstation</source>
        <translation>この端末では監査証跡が記録されていません</translation>
    </message>
    <message id="audit administrators only">
        <source>Only administrators may see the audit trail</source>
        <translation>監査証跡を閲覧できるのは管理者のみです</translation>
    </message>
    <message id="audit exported">
        <source>Written to %1</source>
        <translation>%1 に書き出しました</translation>
    </message>
    <message id="details audit trail">
        <source>Audit trail of this test</source>
        <translation>この検査の監査証跡</translation>
    </message>
    <message id="Outbox">
        <source>Outbox</source>
        <translation>送信トレイ</translation>
    </message>
    <message id="Outbox off">
        <source>No delivery</source>
        <translation>送信なし</translation>
    </message>
    <message id="No laboratory system is configured">
        <source>No laboratory system is configured</source>
        <translation>検査システムが設定されていません</translation>
    </message>
    <message id="Outbox delivered">
        <source>delivered</source>
        <translation>送信済み</translation>
    </message>
    <message id="Outbox waiting">
        <source>waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="Outbox refused">
        <source>refused</source>
        <translation>拒否</translation>
    </message>
    <message id="Outbox retry">
        <source>Retry</source>
        <translation>再送</translation>
    </message>
    <message id="Outbox hold">
        <source>Hold</source>
        <translation>保留する</translation>
    </message>
    <message id="Outbox destination">
        <source>Destination</source>
        <translation>送信先</translation>
    </message>
    <message id="Outbox test">
        <source>Test</source>
        <translation>検査</translation>
    </message>
    <message id="Outbox state">
        <source>State</source>
        <translation>状態</translation>
    </message>
    <message id="Outbox attempts">
        <source>Attempts</source>
        <translation>試行回数</translation>
    </message>
    <message id="Outbox last error">
        <source>Last error</source>
        <translation>最後のエラー</translation>
    </message>
    <message id="Laboratory systems">
        <source>Laboratory systems</source>
        <translation>検査システム</translation>
    </message>
    <message id="Outbox state pending">
        <source>Waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="Outbox state held">
        <source>Held</source>
        <translation>保留</translation>
    </message>
    <message id="Outbox state delivered">
        <source>Delivered</source>
        <translation>送信済み</translation>
    </message>
    <message id="Outbox state refused">
        <source>Refused</source>
        <translation>拒否</translation>
    </message>
    <message id="console close">
        <source>Back to the device</source>
        <translation>デバイスに戻る</translation>
    </message>
</context>
</TS>
