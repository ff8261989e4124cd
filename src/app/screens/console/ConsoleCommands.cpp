/*
 * Takes a console command from typed text to a readable answer. The catalog lists the commands
 * with their parameters; Validate turns the texts into Arguments or explains the first problem;
 * Run sends the command through a protocol instance, and Decode names the fields of the answer.
 * Changes tells whether a command with given arguments alters the device. Arguments must pass
 * Validate before Run, because Decode narrows the values without checking them, and parameter
 * names must be the same in the catalog and in Decode.
 */
#include "app/screens/console/ConsoleCommands.h"

#include "protocol/Errors.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

namespace Quenrix::Console {

namespace {

using Json = nlohmann::ordered_json;

// Limits of the integer types that Decode narrows to, held in 64 bits so that a typed value can be
// compared before it is cut: 65536 is refused for a 16-bit parameter instead of becoming 0.
constexpr std::int64_t kU8 = 0xFF;
constexpr std::int64_t kU16 = 0xFFFF;
constexpr std::int64_t kI16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kI16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
// Size of the cartridge block in bytes. Offsets run from 0 to 51, while from + cnt may reach 52.
constexpr std::int64_t kAssayBlock = 52;

// An integer parameter with an inclusive range. The default stands in for a blank text and is not
// checked against the range, so it may lie outside it as a mark for "not given".
ConsoleParam Int(std::string name, std::int64_t min, std::int64_t max, std::int64_t def,
                 std::string help = {})
{
    return {std::move(name), ParamKind::Integer, min, max, def, std::move(help)};
}

// For a byte parameter the limits count bytes, not values. The default of 0 is unused, since
// Validate insists on a text.
ConsoleParam Bytes(std::string name, std::int64_t maxBytes, std::string help)
{
    return {std::move(name), ParamKind::Bytes, 1, maxBytes, 0, std::move(help)};
}

ConsoleParam Channel()
{
    return Int("nChannel", 0, kU8, 0, "heater channel");
}

// Each entry gives the name, the code, the parameters, whether the command goes to the master, and
// a help text. A new command also needs a case in Decode, and one in Changes if it alters the
// device. Parameter names are the keys Decode looks up: a name changed here alone would read as 0
// there, with no error.
std::vector<ConsoleCommand> MakeCatalog()
{
    // Decode sends these values as one whole set, so a parameter left blank goes out as 0 and does
    // not keep the value the device has.
    const std::vector<ConsoleParam> heaterParams{
        Channel(),
        Int("iP", kI32Min, kI32Max, 0),
        Int("iI", kI32Min, kI32Max, 0),
        Int("iD", kI32Min, kI32Max, 0),
        Int("iIWindow", kI32Min, kI32Max, 0),
        Int("nILimit", 0, kU16, 0),
        Int("nMaxPWM", 0, kU16, 0),
        Int("iTempOffset", kI32Min, kI32Max, 0),
        Int("iTemp", kI32Min, kI32Max, 0),
    };
    auto code = [](COMMAND c) { return static_cast<std::uint8_t>(c); };
    return {
        {"GET_DEVICE_INFO", code(COMMAND::GET_DEVICE_INFO), {}, false, "device information"},
        {"GET_DEVICE_STATUS", code(COMMAND::GET_DEVICE_STATUS), {}, false, "device status"},
        {"GET_DEVICE_STATUS_BUFFERED",
         code(COMMAND::GET_DEVICE_STATUS_BUFFERED),
         {Int("cnt", 0, 255, -1, "devices in the cluster (default: as enumerated)")},
         true,
         "status of the whole cluster"},
        {"ENUMERATE", code(COMMAND::ENUMERATE), {}, true, "devices behind the master"},
        {"GET_PD_DATA",
         code(COMMAND::GET_PD_DATA),
         {Int("op", 1, 3, 1, "1 points, 2 points from the counter, 3 set the counter"),
          Int("row", 0, kU8, 0), Int("from", 0, kU16, 0), Int("cnt", 0, kU16, 20),
          Int("counter", 0, kU16, 0)},
         false,
         "measured points"},
        {"SET_TEST_STATE",
         code(COMMAND::SET_TEST_STATE),
         {Int("op", 1, 2, 1, "1 start, 2 stop"), Int("secTime", 1, kU16, 3600, "seconds"),
          Int("temperature", 0, kU16, 6500, "logged only")},
         false,
         "start or stop the test"},
        {"GET_ASSAY_INFO",
         code(COMMAND::GET_ASSAY_INFO),
         {Int("from", 0, kAssayBlock - 1, 0), Int("cnt", 1, kAssayBlock, kAssayBlock)},
         false,
         "cartridge block"},
        {"WRITE_ASSAY",
         code(COMMAND::WRITE_ASSAY),
         {Int("from", 0, kAssayBlock - 1, 0), Bytes("bytes", 60, "hexadecimal")},
         false,
         "write the cartridge block"},
        {"SET_ASSAY_STATUS",
         code(COMMAND::SET_ASSAY_STATUS),
         {Int("stat", 0, 7, static_cast<int>(AssayStatus::Ready), "assay status")},
         false,
         "set the assay status"},
        {"GET_INCLINATION", code(COMMAND::GET_INCLINATION), {}, false, "inclination"},
        {"GET_NVM_DATA",
         code(COMMAND::GET_NVM_DATA),
         {Int("type", 0, kU8, 0), Int("from", 0, kU16, 0), Int("cnt", 1, 1000, 100)},
         false,
         "memory record"},
        {"SET_NVM_DATA",
         code(COMMAND::SET_NVM_DATA),
         {Int("type", 0, kU8, 0), Int("from", 0, kU16, 0), Bytes("bytes", 59, "hexadecimal")},
         false,
         "write the memory record"},
        {"CONFIRM",
         code(COMMAND::CONFIRM),
         {Int("ct", 0, 255, static_cast<int>(ConfirmType::GetReason),
              "0 refuse, 1 proceed, 255 get the reason")},
         false,
         "answer or read a warning"},
        {"GET_ERRORS",
         code(COMMAND::GET_ERRORS),
         {Int("op", 0, 2, 0, "0 read, 2 set the counter"), Int("cnt", 1, 1000, 10),
          Int("counter", 0, kU16, 0)},
         false,
         "error log"},
        {"SET_DISPLAYED_DATA",
         code(COMMAND::SET_DISPLAYED_DATA),
         {Int("dt", 0, 2, 0, "0 ping time, 1 line number, 2 sound"), Int("nPingTime", 0, kU8, 0),
          Int("nLineNumber", 0, kU16, 0), Int("nVolume", 0, kU8, 0), Int("nDuration", 0, kU8, 0)},
         false,
         "device display"},
        {"GET_POWER_INFO", code(COMMAND::GET_POWER_INFO), {}, false, "power"},
        {"GET_HEATER_DATA", code(COMMAND::GET_HEATER_DATA), {Channel()}, false, "heater"},
        {"GET_HEATER_PARAM",
         code(COMMAND::GET_HEATER_PARAM),
         {Channel()},
         false,
         "heater regulator"},
        {"SET_HEATER_PARAM", code(COMMAND::SET_HEATER_PARAM), heaterParams, false,
         "set the heater regulator"},
        {"HEAT_CONTROL",
         code(COMMAND::HEAT_CONTROL),
         {Channel(), Int("control", 0, 2, 0, "0 off, 1 PID, 2 PWM"),
          Int("iTemp", kI16Min, kI16Max, 0), Int("nPwm", 0, kU16, 0)},
         false,
         "heater control"},
        {"GET_RAW_DETECTOR_DATA", code(COMMAND::GET_RAW_DETECTOR_DATA), {}, false, "detector data"},
        {"DETECTOR_CONTROL",
         code(COMMAND::DETECTOR_CONTROL),
         {Int("nType", 0, kU8, 0), Int("bLedState", 0, 1, 0)},
         false,
         "detector control"},
        {"ERROR_RESET", code(COMMAND::ERROR_RESET), {}, false, "reset the errors"},
    };
}

// Reads a whole number, decimal or with a 0x prefix, after an optional sign: "-0x10" gives -16 and
// "+5" gives 5. Empty text, a sign alone and a number too large for 64 bits give nothing.
std::optional<std::int64_t> ParseInt(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The prefix needs at least one character after it. A bare "0x" stays decimal, stops at the x
    // and is refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars succeeds on a leading number and stops at the first character it can't use, so
    // without the test of `end`, "12a" would pass as 12.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

// Spaces and colons are dropped wherever they stand, then each pair of digits makes a byte:
// "0A:1B" gives 10 and 27. An odd count of digits is refused. Text made of separators alone gives
// an empty list, which Validate then refuses by its minimum length.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (const char c : text)
        if (c != ' ' && c != ':')
            digits += c;
    if (digits.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        // Both digits must be used: "1g" would otherwise read as 1.
        if (ec != std::errc{} || end != digits.data() + i + 2)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Names of the results that mean the same for every command. An empty string tells ResultText to
// look further.
std::string CommonName(int result)
{
    switch (result) {
    case 0:
        return "Success";
    case 11:
        return "ClusterChanged";
    case 253:
        return "DeviceError";
    case 254:
        return "TransactError";
    case 255:
        return "Disconnect";
    default:
        return {};
    }
}

// Codes 1..6 of each enumeration, by command.
std::vector<const char*> OwnCodeNames(COMMAND command)
{
    // A name's place in the list is its code less one, so the order must not change. ResultText
    // answers code 1 before it looks here, so the first name in each list just holds the place.
    switch (command) {
    case COMMAND::SET_TEST_STATE:
        return {"UnknownCommand", "NotReady",       "TestAlreadyInProgress",
                "TestNotRunning", "WrongTimeLimit", "DeviceImproperPosition"};
    case COMMAND::GET_PD_DATA:
        return {"UnknownCommand", "InvalidMask", "InvalidRType", "OutOfBounds",
                "MaxResponseSizeExceded"};
    case COMMAND::GET_ASSAY_INFO:
        return {"UnknownCommand",         "InvalidOffset", "InvalidLength",
                "MaxResponseSizeExceded", "Busy",          "NotAllowedRegion"};
    case COMMAND::WRITE_ASSAY:
        // The null keeps code 4 unnamed and "Busy" at code 5; ResultText then shows "Code 4".
        return {"UnknownCommand", "InvalidOffset", "InvalidLength",
                nullptr,          "Busy",          "NotAllowedRegion"};
    case COMMAND::SET_ASSAY_STATUS:
        return {"UnknownCommand", "WrongStatus", "CartridgeNotInstalled"};
    case COMMAND::ERROR_RESET:
        return {"UnknownCommand", "NoErrors"};
    case COMMAND::SET_DISPLAYED_DATA:
        return {"UnknownCommand", "InsufficientData", "InvalidRType", "InvalidData"};
    case COMMAND::GET_HEATER_DATA:
    case COMMAND::GET_HEATER_PARAM:
    case COMMAND::SET_HEATER_PARAM:
    case COMMAND::HEAT_CONTROL:
        return {"UnknownCommand", "InvalidChannel", "InsufficientData"};
    case COMMAND::DETECTOR_CONTROL:
        return {"UnknownCommand", "InvalidRType", "InsufficientData"};
    default:
        return {"ErrorIO", "Error"};
    }
}

// Stores a field twice: as JSON, and as text for reading. They differ for strings, where the JSON
// has quotes and escapes and the text has not; a number or a list reads the same in both.
void Add(Outcome& o, std::string name, const Json& value)
{
    // A device's text (its manufacturing serial) need not be UTF-8: such bytes read as U+FFFD
    // rather than failing the whole answer.
    const std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string text = value.is_string() ? value.get<std::string>() : json;
    o.fields.push_back({std::move(name), json, std::move(text)});
}

std::string WithoutNul(std::string text)
{
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.erase(nul);
    return text;
}

// Shared by the single and the cluster status, so both use the same names. The enumerations and
// flags are given as plain numbers.
Json StatusJson(const SDeviceStatus& s)
{
    return {{"status", static_cast<int>(s.status)},
            {"assayStatus", static_cast<int>(s.assayStatus)},
            {"uSecFromStart", s.uSecFromStart},
            {"uPercentComplete", s.uPercentComplete},
            {"uTemp", s.uTemp},
            {"uCntPoints", s.uCntPoints},
            {"Flags", static_cast<int>(s.Flags)},
            {"uPercentBatteryCharge", s.uPercentBatteryCharge},
            {"uLastError", s.uLastError},
            {"uCntErrors", s.uCntErrors},
            {"uPretreatmentStep", s.uPretreatmentStep},
            {"uNpressPoint", s.uNpressPoint}};
}

// Makes one field of each member. The ordered JSON type keeps them in the order they are written
// in Decode, which is the order the fields get in the outcome.
void AddObject(Outcome& o, const Json& object)
{
    for (const auto& [key, value] : object.items())
        Add(o, key, value);
}

// Calls the protocol method for the command and returns its result as a number, which has a
// meaning per command that ResultText knows. Fields are added only when the result is 0. Commands
// that answer with nothing but a result add none.
int Decode(QuenrixMobile& q, const SAddress& adr, COMMAND command, const Arguments& a,
           int clusterSize, Outcome& o)
{
    // These casts drop the high bits without notice. They keep the value only because Validate has
    // held it to the catalog's range.
    auto u8 = [&](std::string_view n) { return static_cast<std::uint8_t>(a.Int(n)); };
    auto u16 = [&](std::string_view n) { return static_cast<std::uint16_t>(a.Int(n)); };
    auto i32 = [&](std::string_view n) { return static_cast<std::int32_t>(a.Int(n)); };
    switch (command) {
    case COMMAND::GET_DEVICE_INFO: {
        SDeviceInfo di;
        const int r = static_cast<int>(q.GetDeviceInfo(adr, di));
        if (r == 0)
            AddObject(o, {{"nProtocolVersion", di.nProtocolVersion},
                          {"nHardwareVersion", di.nHardwareVersion},
                          {"nFirmwareVersion", di.nFirmwareVersion},
                          {"nProductionMonth", di.nProductionMonth},
                          {"nProductionYear", di.nProductionYear},
                          {"nSerial", di.nSerial},
                          {"nRevision", di.nRevision},
                          {"nCommandMaxSize", di.nCommandMaxSize},
                          {"nCntDetChannels", di.nCntDetChannels},
                          {"nCntHeatChannels", di.nCntHeatChannels},
                          {"nFirmwareRevisionFlag", di.nFirmwareRevisionFlag},
                          {"szMfgSerial", WithoutNul(di.szMfgSerial)}});
        return r;
    }
    case COMMAND::GET_DEVICE_STATUS: {
        SDeviceStatus ds;
        const int r = static_cast<int>(q.GetDeviceStatus(adr, ds));
        if (r == 0)
            AddObject(o, StatusJson(ds));
        return r;
    }
    case COMMAND::GET_DEVICE_STATUS_BUFFERED: {
        // A blank cnt arrives as -1 and takes the cluster size of the enumerated device; a typed 0
        // is passed on as 0.
        const int cnt = a.Int("cnt") >= 0 ? static_cast<int>(a.Int("cnt")) : clusterSize;
        std::vector<SDeviceStatus> ads;
        const int r = static_cast<int>(q.GetDeviceStatus(adr, cnt, ads));
        if (r == 0) {
            Json list = Json::array();
            for (const SDeviceStatus& s : ads)
                list.push_back(StatusJson(s));
            Add(o, "ads", list);
        }
        return r;
    }
    case COMMAND::ENUMERATE: {
        std::vector<SDevice> records;
        int cnt = 0;
        const int r = static_cast<int>(q.Enumerate(adr, records, cnt));
        if (r == 0) {
            Json list = Json::array();
            for (const SDevice& d : records)
                list.push_back({{"nAddress", d.nAddress}, {"nSerial", d.nSerial}});
            // The count is the one the call reports, kept apart from the list, whose length is the
            // number of records decoded.
            Add(o, "cntDevices", cnt);
            Add(o, "records", list);
        }
        return r;
    }
    case COMMAND::GET_PD_DATA: {
        const int op = static_cast<int>(a.Int("op"));
        const int row = static_cast<int>(a.Int("row"));
        // Setting the counter returns here, as it reads no points and has no fields to show. The
        // other two operations share the decoding below.
        if (op == 3)
            return static_cast<int>(
                q.SetPointCounter(adr, row, static_cast<int>(a.Int("counter"))));
        PointGrid points;
        int cnt = 0;
        // Operation 1 reads from the given offset. Operation 2 goes by the point counter, so
        // `from` has no effect there.
        const int r = static_cast<int>(
            op == 1 ? q.GetPoints(adr, row, static_cast<int>(a.Int("from")),
                                  static_cast<int>(a.Int("cnt")), points, cnt)
                    : q.GetPointsRemains(adr, row, static_cast<int>(a.Int("cnt")), points, cnt));
        if (r == 0) {
            // The grid becomes a list of lists, one inner list per point with a value per column:
            // two points of three columns give [[a,b,c],[d,e,f]].
            Json list = Json::array();
            for (int i = 0; i < points.rows; ++i) {
                Json point = Json::array();
                for (int c = 0; c < points.columns; ++c)
                    point.push_back(points.At(i, c));
                list.push_back(point);
            }
            Add(o, "cntPoints", cnt);
            Add(o, "points", list);
        }
        return r;
    }
    case COMMAND::SET_TEST_STATE:
        // Validate allows 1 or 2 here, so whatever is not a start is a stop. The time and the
        // temperature are not used for a stop.
        return static_cast<int>(a.Int("op") == 1 ? q.Start(adr, static_cast<int>(a.Int("secTime")),
                                                           static_cast<int>(a.Int("temperature")))
                                                 : q.Stop(adr));
    case COMMAND::GET_ASSAY_INFO:
    case COMMAND::GET_NVM_DATA: {
        // Both reads return a count and raw bytes, so they share the output; the memory record
        // also needs its type.
        std::vector<std::uint8_t> bytes;
        int cnt = 0;
        const int r =
            command == COMMAND::GET_ASSAY_INFO
                ? static_cast<int>(q.GetAssayInfo(adr, static_cast<int>(a.Int("from")),
                                                  static_cast<int>(a.Int("cnt")), bytes, cnt))
                : static_cast<int>(q.GetNvmInfo(adr, static_cast<NvmType>(u8("type")),
                                                static_cast<int>(a.Int("from")),
                                                static_cast<int>(a.Int("cnt")), bytes, cnt));
        if (r == 0) {
            Add(o, "cntReaded", cnt);
            Add(o, "bytesOut", HexText(bytes));
        }
        return r;
    }
    case COMMAND::WRITE_ASSAY:
    case COMMAND::SET_NVM_DATA: {
        int written = 0;
        // The length comes from the bytes themselves, so there is no separate parameter that could
        // disagree with them.
        const int cnt = static_cast<int>(a.bytes.size());
        const int r = command == COMMAND::WRITE_ASSAY
                          ? static_cast<int>(q.WriteAssay(adr, static_cast<int>(a.Int("from")), cnt,
                                                          a.bytes, written))
                          : static_cast<int>(q.WriteNvm(adr, static_cast<NvmType>(u8("type")),
                                                        static_cast<int>(a.Int("from")), cnt,
                                                        a.bytes, written));
        if (r == 0)
            Add(o, "cntWritted", written);
        return r;
    }
    case COMMAND::SET_ASSAY_STATUS:
        return static_cast<int>(q.SetAssayStatus(adr, static_cast<AssayStatus>(u8("stat"))));
    case COMMAND::GET_INCLINATION: {
        SInclination in;
        const int r = static_cast<int>(q.GetInclination(adr, in));
        if (r == 0)
            AddObject(o, {{"Alpha", in.Alpha},
                          {"Beta", in.Beta},
                          {"AccelX", in.AccelX},
                          {"AccelY", in.AccelY},
                          {"AccelZ", in.AccelZ}});
        return r;
    }
    case COMMAND::CONFIRM: {
        std::int16_t reason = 0;
        const int r = static_cast<int>(q.Confirm(adr, static_cast<ConfirmType>(u8("ct")), reason));
        if (r == 0)
            Add(o, "reason", reason);
        return r;
    }
    case COMMAND::GET_ERRORS: {
        // Setting the counter returns before any entry is read; `cnt` plays no part in it.
        if (a.Int("op") == 2)
            return static_cast<int>(q.SetErrorCounter(adr, static_cast<int>(a.Int("counter"))));
        std::vector<SError> errors;
        int cnt = 0;
        const int r =
            static_cast<int>(q.GetErrors(adr, static_cast<int>(a.Int("cnt")), errors, cnt));
        if (r == 0) {
            // The tag is looked up here from the error code; the other three members come from the
            // decoded entry.
            Json list = Json::array();
            for (const SError& e : errors)
                list.push_back({{"uTime", e.uTime},
                                {"uErrorCode", e.uErrorCode},
                                {"uParams", e.uParams},
                                {"tag", Errors::GetTag(e.uErrorCode)}});
            Add(o, "cntReaded", cnt);
            Add(o, "errors", list);
        }
        return r;
    }
    case COMMAND::SET_DISPLAYED_DATA:
        return static_cast<int>(q.SetDisplayedData(adr, static_cast<DisplayType>(u8("dt")),
                                                   u8("nPingTime"), u16("nLineNumber"),
                                                   u8("nVolume"), u8("nDuration")));
    case COMMAND::GET_POWER_INFO: {
        SPowerInfo pi;
        const int r = static_cast<int>(q.GetPowerInfo(adr, pi));
        if (r == 0)
            AddObject(o, {{"Status", pi.Status},
                          {"Voltage", pi.Voltage},
                          {"Current", pi.Current},
                          {"Temp", pi.Temp},
                          {"CurrentMah", pi.CurrentMah},
                          {"TotalMah", pi.TotalMah},
                          {"IRes", pi.IRes},
                          {"Health", pi.Health}});
        return r;
    }
    case COMMAND::GET_HEATER_DATA: {
        SHeaterChannelData d;
        const int r = static_cast<int>(q.GetHeaterData(adr, u8("nChannel"), d));
        if (r == 0)
            AddObject(o, {{"iTempCurrent", d.iTempCurrent},
                          {"iTempSet", d.iTempSet},
                          {"nPWM", d.nPWM},
                          {"nRawAdc", d.nRawAdc},
                          {"tempControl", static_cast<int>(d.tempControl)}});
        return r;
    }
    case COMMAND::GET_HEATER_PARAM: {
        SHeaterChannelParam p;
        const int r = static_cast<int>(q.GetHeaterParam(adr, u8("nChannel"), p));
        if (r == 0)
            AddObject(o, {{"iP", p.iP},
                          {"iI", p.iI},
                          {"iD", p.iD},
                          {"iIWindow", p.iIWindow},
                          {"nILimit", p.nILimit},
                          {"nMaxPWM", p.nMaxPWM},
                          {"iTempOffset", p.iTempOffset},
                          {"iTemp", p.iTemp}});
        return r;
    }
    case COMMAND::SET_HEATER_PARAM: {
        // All eight members are filled from the arguments; the channel travels beside the
        // structure, not in it.
        SHeaterChannelParam p;
        p.iP = i32("iP");
        p.iI = i32("iI");
        p.iD = i32("iD");
        p.iIWindow = i32("iIWindow");
        p.nILimit = u16("nILimit");
        p.nMaxPWM = u16("nMaxPWM");
        p.iTempOffset = i32("iTempOffset");
        p.iTemp = i32("iTemp");
        return static_cast<int>(q.SetHeaterParam(adr, p, u8("nChannel")));
    }
    case COMMAND::HEAT_CONTROL:
        // The temperature is 16-bit here and has a narrower range in the catalog than the
        // regulator's 32-bit one of the same name.
        return static_cast<int>(
            q.HeatControl(adr, u8("nChannel"), static_cast<ChannelControl>(u8("control")),
                          static_cast<std::int16_t>(a.Int("iTemp")), u16("nPwm")));
    case COMMAND::GET_RAW_DETECTOR_DATA: {
        std::int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0;
        const int r = static_cast<int>(q.GetRawDetectorData(adr, v1, v2, v3, v4));
        if (r == 0)
            AddObject(o, {{"iVal1", v1}, {"iVal2", v2}, {"iVal3", v3}, {"iVal4", v4}});
        return r;
    }
    case COMMAND::DETECTOR_CONTROL:
        return static_cast<int>(q.DetectorControl(adr, u8("nType"), a.Int("bLedState") != 0));
    case COMMAND::ERROR_RESET:
        return static_cast<int>(q.ResetErrors(adr));
    }
    // Reached by a code that has no case above. Nothing is sent, and ResultText shows it as
    // "ErrorIO".
    return 1;
}

} // namespace

// An absent name reads as 0, just like a value of 0. Validate stores an entry for each integer
// parameter of the command, so after it this happens only for names the command does not have.
std::int64_t Arguments::Int(std::string_view name) const
{
    const auto it = ints.find(name);
    return it == ints.end() ? 0 : it->second;
}

// Built on the first call and kept until the program ends, so pointers and references into it stay
// valid.
const std::vector<ConsoleCommand>& Catalog()
{
    static const std::vector<ConsoleCommand> catalog = MakeCatalog();
    return catalog;
}

// The name must match exactly, upper case included. The pointer leads into the catalog, is not
// owned by the caller, and is null for an unknown name.
const ConsoleCommand* FindCommand(std::string_view name)
{
    for (const ConsoleCommand& c : Catalog())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Works in three steps: unknown names, then each parameter on its own, then the rules that tie
// parameters together. It stops at the first problem, returns nothing and describes it in `error`,
// which may be null. On success each integer parameter has a value, typed or default.
std::optional<Arguments> Validate(const ConsoleCommand& cmd,
                                  const std::map<std::string, std::string, std::less<>>& texts,
                                  std::string* error)
{
    auto fail = [&](std::string message) -> std::optional<Arguments> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    // Done first, so that a misspelt name is reported; otherwise its parameter would quietly take
    // the default.
    for (const auto& [name, value] : texts) {
        bool known = false;
        for (const ConsoleParam& p : cmd.params)
            known = known || p.name == name;
        if (!known)
            return fail(cmd.name + " has no parameter '" + name + "'");
    }
    Arguments args;
    bool bytesGiven = false;
    for (const ConsoleParam& p : cmd.params) {
        const auto it = texts.find(p.name);
        if (p.kind == ParamKind::Bytes) {
            // Bytes have no sensible default, so an absent or blank text is an error here, unlike
            // for integers.
            if (it == texts.end() || it->second.empty())
                return fail(p.name + " is needed: " + std::to_string(p.min) + " to "
                            + std::to_string(p.max) + " bytes in hexadecimal");
            const auto bytes = ParseHex(it->second);
            if (!bytes)
                return fail(p.name + " must be hexadecimal, two digits a byte, not '" + it->second
                            + "'");
            // The size is unsigned and the limits are signed, so it is converted before the
            // comparison.
            if (static_cast<std::int64_t>(bytes->size()) < p.min
                || static_cast<std::int64_t>(bytes->size()) > p.max)
                return fail(p.name + " takes " + std::to_string(p.min) + " to "
                            + std::to_string(p.max) + " bytes, not "
                            + std::to_string(bytes->size()));
            args.bytes = *bytes;
            bytesGiven = true;
            continue;
        }
        // Absent and blank are treated alike. The default skips the range check: the cluster
        // status gets its -1 this way, while a typed -1 is refused.
        if (it == texts.end() || it->second.empty()) {
            args.ints[p.name] = p.def;
            continue;
        }
        const auto value = ParseInt(it->second);
        if (!value)
            return fail(p.name + " must be a whole number, not '" + it->second + "'");
        if (*value < p.min || *value > p.max)
            return fail(p.name + " must be from " + std::to_string(p.min) + " to "
                        + std::to_string(p.max) + ", not " + it->second);
        args.ints[p.name] = *value;
    }
    // From here on come the rules that a single range can't express. For the cartridge block, from
    // 42 with cnt 10 ends at 52 and passes, while from 43 is refused. As cnt defaults to the whole
    // block, an offset above 0 needs its own cnt.
    const auto command = static_cast<COMMAND>(cmd.code);
    if (command == COMMAND::GET_ASSAY_INFO && args.Int("from") + args.Int("cnt") > kAssayBlock)
        return fail("from + cnt must stay within the cartridge block's 52 bytes");
    if (command == COMMAND::WRITE_ASSAY && bytesGiven
        && args.Int("from") + static_cast<std::int64_t>(args.bytes.size()) > kAssayBlock)
        return fail("from + the bytes' count must stay within the cartridge block's 52 bytes");
    // The catalog lets cnt be 0, so that the rule binds just the operation that reads from an
    // offset.
    if (command == COMMAND::GET_PD_DATA && args.Int("op") == 1 && args.Int("cnt") == 0)
        return fail("cnt must be at least 1 when reading points");
    // The catalog's range is 0 to 2 without gaps, so the 1 in the middle has to be refused here.
    if (command == COMMAND::GET_ERRORS && args.Int("op") == 1)
        return fail("op must be 0 (read) or 2 (set the counter)");
    // Likewise, the range 0 to 255 would let 2 to 254 through.
    if (command == COMMAND::CONFIRM && args.Int("ct") > 1 && args.Int("ct") != 255)
        return fail("ct must be 0 (refuse), 1 (proceed) or 255 (get the reason)");
    return args;
}

// Tells whether running the command would alter something on the device. The name is not enough:
// two of the GET commands set a counter for one value of `op`, and CONFIRM alters nothing when it
// just asks for the reason. A command not listed counts as reading, so a new one that writes must
// be added.
bool Changes(const ConsoleCommand& cmd, const Arguments& args)
{
    switch (static_cast<COMMAND>(cmd.code)) {
    case COMMAND::SET_TEST_STATE:
    case COMMAND::WRITE_ASSAY:
    case COMMAND::SET_ASSAY_STATUS:
    case COMMAND::SET_NVM_DATA:
    case COMMAND::SET_DISPLAYED_DATA:
    case COMMAND::SET_HEATER_PARAM:
    case COMMAND::HEAT_CONTROL:
    case COMMAND::DETECTOR_CONTROL:
    case COMMAND::ERROR_RESET:
        return true;
    case COMMAND::GET_PD_DATA:
        return args.Int("op") == 3;
    case COMMAND::GET_ERRORS:
        return args.Int("op") == 2;
    case COMMAND::CONFIRM:
        return args.Int("ct") != static_cast<int>(ConfirmType::GetReason);
    default:
        return false;
    }
}

// Looks for a name in a fixed order: the common codes, then 1, then the command's own list, then
// the bare number. For SET_TEST_STATE, 3 gives "TestAlreadyInProgress"; for a command whose list
// is shorter, 9 gives "Code 9".
std::string ResultText(const ConsoleCommand& cmd, int result)
{
    if (std::string common = CommonName(result); !common.empty())
        return common;
    // A transport failure is 1 in every enumeration, where the devices' own 1 is rare.
    if (result == 1)
        return "ErrorIO";
    const std::vector<const char*> names = OwnCodeNames(static_cast<COMMAND>(cmd.code));
    // The range test comes first, because result - 1 is used as an index and a result may be 0,
    // negative or past the list. The last test skips codes without a name.
    if (result >= 1 && result <= static_cast<int>(names.size()) && names[result - 1])
        return names[result - 1];
    return "Code " + std::to_string(result);
}

// Runs one command and collects its result, fields and traced reports. The arguments must come
// from Validate for the same command. `clusterSize` matters just to the cluster status, when cnt
// is left blank.
Outcome Run(QuenrixMobile& q, const SAddress& device, const ConsoleCommand& cmd,
            const Arguments& args, int clusterSize)
{
    Outcome o;
    ReportCapture capture;
    // Commands for the master keep the serial of the chosen device but go to address 0, whichever
    // device of the cluster was picked.
    const SAddress adr = cmd.toMaster ? SAddress{device.sSerial, 0} : device;
    {
        // Reports are captured while this scope lasts. It must end before the reports are moved
        // out below, so that the protocol instance no longer points at the local capture.
        CaptureScope scope(q.CaptureSlot(), capture);
        o.result = Decode(q, adr, static_cast<COMMAND>(cmd.code), args, clusterSize, o);
    }
    o.resultText = ResultText(cmd, o.result);
    o.reports = std::move(capture.reports);
    o.sent = true;
    // Keeps the rule that a failed outcome has no fields, whatever a case in Decode may have added
    // before it failed.
    if (o.result != 0)
        o.fields.clear();
    return o;
}

} // namespace Quenrix::Console
