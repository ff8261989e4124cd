#include "records/store/StoreCodec.h"

#include "records/nrbf/DotNet.h"
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <array>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quenrix::StoreCodec {

namespace {

using namespace Nrbf;
namespace Net = Nrbf::DotNet;

// ---------------------------------------------------------------- reading

// Where a value sits in the record tree; turned into text only when something is wrong.
struct Path {
    const Path* parent = nullptr;
    std::string_view member;
    std::int64_t index = -1;

    std::string ToString() const
    {
        std::string text = parent ? parent->ToString() : std::string();
        if (!member.empty()) {
            if (!text.empty())
                text += '.';
            text += member;
        }
        if (index >= 0)
            text += '[' + std::to_string(index) + ']';
        return text;
    }
    Path Member(std::string_view name) const { return Path{this, name, -1}; }
    Path Index(std::size_t i) const { return Path{this, {}, static_cast<std::int64_t>(i)}; }
};

struct Bad {
    std::string where;
    std::string why;
};

[[noreturn]] void Fail(const Path& path, std::string why)
{
    throw Bad{path.ToString(), std::move(why)};
}

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Looks members up by name once per class (objects of a class share its ClassInfo), in the
// field form or the auto-property form "<Name>k__BackingField".
template <std::size_t N>
class MemberMap {
public:
    explicit MemberMap(const std::array<std::string_view, N>& memberNames) : names(memberNames) {}

    const std::array<std::string_view, N>& Names() const { return names; }

    // Index of each wanted member in the object's values, -1 when the class lacks it.
    const std::array<int, N>& For(const ClassInfo& info)
    {
        if (&info == lastInfo)
            return *lastIndices;
        auto [it, inserted] = cache.try_emplace(&info);
        if (inserted) {
            for (std::size_t i = 0; i < N; ++i) {
                std::optional<std::size_t> at = info.IndexOf(names[i]);
                if (!at)
                    at = info.IndexOf("<" + std::string(names[i]) + ">k__BackingField");
                it->second[i] = at ? static_cast<int>(*at) : -1;
            }
        }
        lastInfo = &info;
        lastIndices = &it->second;
        return it->second;
    }

private:
    std::array<std::string_view, N> names;
    std::unordered_map<const ClassInfo*, std::array<int, N>> cache;
    const ClassInfo* lastInfo = nullptr;
    const std::array<int, N>* lastIndices = nullptr;
};

// One object's members as the record asks for them.
template <std::size_t N>
struct Members {
    const ClassObject& object;
    const std::array<int, N>& indices;
    const Path& path;
    const std::array<std::string_view, N>& names;

    // Nullptr when the stored class has no such member.
    const Value* Get(std::size_t i) const
    {
        const int at = indices[i];
        return at < 0 ? nullptr : &object.values[static_cast<std::size_t>(at)];
    }
    Path Where(std::size_t i) const { return path.Member(names[i]); }
};

const char* KindName(const Value& value)
{
    switch (value.index()) {
    case 0:
        return "null";
    case 1:
        return "a boolean";
    case 16:
        return "a string";
    case 17:
        return "an object";
    default:
        return "a number";
    }
}

class Decoder {
public:
    explicit Decoder(const Graph& input) : graph(input) {}

    const ClassObject& Root(std::string_view typeName, const Path& path) const
    {
        const ClassObject* object = graph.Class(graph.root);
        if (!object)
            Fail(path, "the stream does not hold an object");
        if (!IsType(object->Name(), typeName))
            Fail(path, "holds " + object->Name() + ", not " + std::string(typeName));
        return *object;
    }

    // Our type under any namespace-free or namespaced spelling: "CompletedTests",
    // "Quenrix.Sample", "Some.Namespace.Sample" all match their last part.
    static bool IsType(std::string_view name, std::string_view wanted)
    {
        if (name == wanted)
            return true;
        const std::size_t dot = wanted.rfind('.');
        const std::string_view shortName =
            dot == std::string_view::npos ? wanted : wanted.substr(dot + 1);
        return name.size() > shortName.size()
               && name.substr(name.size() - shortName.size()) == shortName
               && name[name.size() - shortName.size() - 1] == '.';
    }

    template <typename T>
    static T Integer(const Value* value, T fallback, const Path& path)
    {
        if (!value)
            return fallback;
        std::optional<T> result;
        std::visit(
            [&result](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                    if (std::in_range<T>(v))
                        result = static_cast<T>(v);
                }
            },
            *value);
        if (!result)
            Fail(path, std::string("must be an integer in range, found ") + KindName(*value));
        return *result;
    }

    // An enum member: the boxed enum object .NET writes, or a bare integer.
    template <typename E>
    E Enum(const Value* value, E fallback, const Path& path) const
    {
        using U = std::underlying_type_t<E>;
        if (!value)
            return fallback;
        if (std::holds_alternative<Ref>(*value)) {
            const Value* underlying = Net::EnumValue(graph, *value);
            if (!underlying)
                Fail(path, "must be an enumeration value");
            return static_cast<E>(Integer<U>(underlying, U{}, path));
        }
        return static_cast<E>(Integer<U>(value, U{}, path));
    }

    static bool Bool(const Value* value, bool fallback, const Path& path)
    {
        if (!value)
            return fallback;
        if (const bool* flag = std::get_if<bool>(value))
            return *flag;
        Fail(path, std::string("must be a boolean, found ") + KindName(*value));
    }

    static QString String(const Value* value, const QString& fallback, const Path& path)
    {
        if (!value)
            return fallback;
        if (IsNull(*value))
            return QString();
        if (const auto* text = std::get_if<std::string>(value))
            return ToQString(*text);
        Fail(path, std::string("must be a string, found ") + KindName(*value));
    }

    static std::optional<std::string> OptionalString(const Value* value, const Path& path)
    {
        if (!value || IsNull(*value))
            return std::nullopt;
        if (const auto* text = std::get_if<std::string>(value))
            return *text;
        Fail(path, std::string("must be a string, found ") + KindName(*value));
    }

    static double Number(const Value* value, const Path& path)
    {
        if (!value)
            return 0;
        if (const auto* number = std::get_if<Double>(value))
            return number->value;
        if (const auto* number = std::get_if<Nrbf::Single>(value))
            return number->value;
        Fail(path, std::string("must be a floating-point number, found ") + KindName(*value));
    }

    const ClassObject* Object(const Value* value, std::string_view typeName, const Path& path) const
    {
        if (!value || IsNull(*value))
            return nullptr;
        const ClassObject* object = graph.Class(*value);
        if (!object)
            Fail(path, std::string("must be a ") + std::string(typeName) + " object");
        if (!IsType(object->Name(), typeName))
            Fail(path, "holds " + object->Name() + ", not " + std::string(typeName));
        return object;
    }

    const ArrayObject* Array(const Value* value, const Path& path) const
    {
        if (!value || IsNull(*value))
            return nullptr;
        const ArrayObject* array = graph.Array(*value);
        if (!array)
            Fail(path, "must be an array");
        return array;
    }

    template <std::size_t N>
    static Members<N> Bind(const ClassObject& object, MemberMap<N>& map, const Path& path)
    {
        return Members<N>{object, map.For(*object.info), path, map.Names()};
    }

    std::optional<qx::DateTimeOffset> Offset(const Value* value, const Path& path) const
    {
        const ClassObject* object = Object(value, "System.DateTimeOffset", path);
        if (!object)
            return std::nullopt;
        const auto m = Bind(*object, offsetMembers, path);
        const Value* clock = m.Get(0);
        const auto* raw = clock ? std::get_if<DateTimeRaw>(clock) : nullptr;
        if (!raw)
            Fail(m.Where(0), "must be a date-time");
        const auto ticks = static_cast<std::int64_t>(raw->raw & ((std::uint64_t{1} << 62) - 1));
        const auto minutes = Integer<std::int16_t>(m.Get(1), 0, m.Where(1));
        const std::optional<qx::DateTimeOffset> result =
            qx::DateTimeOffset::FromUtcTicks(ticks, minutes);
        if (!result)
            Fail(path, "date-time with offset out of range");
        return result;
    }

    template <typename E, std::size_t Count>
    bool EnumArray(const Value* value, std::array<E, Count>& out, const Path& path) const
    {
        const ArrayObject* array = Array(value, path);
        if (!array)
            return value != nullptr; // null: the stand-in stays; missing: the default
        for (std::size_t i = 0; i < Count && i < array->elements.size(); ++i) {
            const Value& element = array->elements[i];
            if (!IsNull(element))
                out[i] = Enum<E>(&element, out[i], path.Index(i));
        }
        return false;
    }

    Sample ReadSample(const ClassObject& object, StoredSampleNulls& nulls, const Path& path) const
    {
        const auto m = Bind(object, sampleMembers, path);
        Sample sample;
        sample.User = OptionalString(m.Get(0), m.Where(0));
        if (const Value* start = m.Get(1); start && !IsNull(*start)) {
            const auto* raw = std::get_if<DateTimeRaw>(start);
            if (!raw)
                Fail(m.Where(1), std::string("must be a date-time, found ") + KindName(*start));
            sample.DateTimeStart = raw->ToDateTime();
            if (!sample.DateTimeStart)
                Fail(m.Where(1), "date-time out of range");
        }
        sample.Time = Offset(m.Get(2), m.Where(2));
        sample.Id = OptionalString(m.Get(3), m.Where(3));
        sample.Barcode = OptionalString(m.Get(4), m.Where(4));
        if (const Value* threshold = m.Get(5); threshold && !IsNull(*threshold))
            sample.Threshold = Integer<int>(threshold, 0, m.Where(5));
        nulls.states = EnumArray(m.Get(6), sample.States, m.Where(6));
        nulls.channels = EnumArray(m.Get(7), sample.Channels, m.Where(7));
        if (const ArrayObject* times = Array(m.Get(8), m.Where(8))) {
            for (std::size_t i = 0; i < kChannels && i < times->elements.size(); ++i)
                sample.ThresholdTimes[i] = Offset(&times->elements[i], m.Where(8).Index(i));
        } else {
            nulls.thresholdTimes = m.Get(8) != nullptr;
        }
        if (const Value* status = m.Get(9); status && !IsNull(*status))
            sample.Status = Enum<SampleStatus>(status, SampleStatus::Progress, m.Where(9));
        if (const ArrayObject* grid = Array(m.Get(10), m.Where(10)))
            sample.Points = ReadPoints(*grid, nulls, m.Where(10));
        return sample;
    }

    PointRows ReadPoints(const ArrayObject& grid, StoredSampleNulls& nulls, const Path& path) const
    {
        if (grid.lengths.size() != 2)
            Fail(path, "must be a two-dimensional array of points");
        const auto rows = static_cast<std::size_t>(grid.lengths[0]);
        const auto columns = static_cast<std::size_t>(grid.lengths[1]);
        PointRows points(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < static_cast<std::size_t>(kChannels); ++c) {
                const Value* element = c < columns ? &grid.elements[r * columns + c] : nullptr;
                const Path where = path.Index(r * columns + c);
                const ClassObject* object =
                    element ? Object(element, "Quenrix.Point", where) : nullptr;
                if (!object) {
                    points[r][c] = StoredSampleNulls::StandInPoint(static_cast<int>(r));
                    nulls.points.emplace_back(static_cast<int>(r), static_cast<int>(c));
                    continue;
                }
                const auto m = Bind(*object, pointMembers, where);
                points[r][c] = Point{Number(m.Get(0), m.Where(0)), Number(m.Get(1), m.Where(1)),
                                     Number(m.Get(2), m.Where(2))};
            }
        }
        return points;
    }

    SDeviceStatus ReadDeviceStatus(const Value* value, const Path& path) const
    {
        SDeviceStatus status;
        const ClassObject* object = Object(value, "Quenrix.SDeviceStatus", path);
        if (!object)
            return status;
        const auto m = Bind(*object, statusMembers, path);
        status.status = Enum(m.Get(0), status.status, m.Where(0));
        status.assayStatus = Enum(m.Get(1), status.assayStatus, m.Where(1));
        status.uSecFromStart = Integer<std::uint16_t>(m.Get(2), 0, m.Where(2));
        status.uPercentComplete = Integer<std::uint16_t>(m.Get(3), 0, m.Where(3));
        status.uTemp = Integer<std::uint16_t>(m.Get(4), 0, m.Where(4));
        status.uCntPoints = Integer<std::uint16_t>(m.Get(5), 0, m.Where(5));
        status.Flags = Enum(m.Get(6), status.Flags, m.Where(6));
        status.uPercentBatteryCharge = Integer<std::uint8_t>(m.Get(7), 0, m.Where(7));
        status.uLastError = Integer<std::uint16_t>(m.Get(8), 0, m.Where(8));
        status.uCntErrors = Integer<std::uint16_t>(m.Get(9), 0, m.Where(9));
        status.uPretreatmentStep = Integer<std::uint16_t>(m.Get(10), 0, m.Where(10));
        status.uNpressPoint = Integer<std::uint16_t>(m.Get(11), 0, m.Where(11));
        return status;
    }

    std::optional<WizardSelectedPreset> ReadPreset(const Value* value, const Path& path) const
    {
        const ClassObject* object = Object(value, "WizardSelectedPreset", path);
        if (!object)
            return std::nullopt;
        const auto m = Bind(*object, presetMembers, path);
        WizardSelectedPreset preset;
        preset.code = String(m.Get(0), preset.code, m.Where(0));
        preset.channel1 = Enum(m.Get(1), preset.channel1, m.Where(1));
        preset.channel2 = Enum(m.Get(2), preset.channel2, m.Where(2));
        preset.channel3 = Enum(m.Get(3), preset.channel3, m.Where(3));
        preset.channel4 = Enum(m.Get(4), preset.channel4, m.Where(4));
        preset.threshold = Integer<int>(m.Get(5), 0, m.Where(5));
        preset.ampTime = Integer<int>(m.Get(6), 0, m.Where(6));
        preset.zabType = Integer<int>(m.Get(7), 0, m.Where(7));
        preset.isDirect = Bool(m.Get(8), false, m.Where(8));
        preset.isProkol = Bool(m.Get(9), false, m.Where(9));
        return preset;
    }

    TestPtr Test(const Value* value, const Path& path)
    {
        const ClassObject* object = Object(value, "CompletedTests", path);
        if (!object)
            return nullptr;
        const ObjectId id = std::get<Ref>(*value).id;
        if (const auto it = tests.find(id); it != tests.end())
            return it->second;
        auto test = std::make_shared<CompletedTests>(ReadTest(*object, path));
        tests.emplace(id, test);
        return test;
    }

    CompletedTests ReadTest(const ClassObject& object, const Path& path) const
    {
        const auto m = Bind(object, testMembers, path);
        CompletedTests test;
        std::size_t i = 0;
        auto string = [&](QString& member) {
            member = String(m.Get(i), member, m.Where(i));
            ++i;
        };
        auto integer = [&](int& member) {
            member = Integer<int>(m.Get(i), member, m.Where(i));
            ++i;
        };
        auto boolean = [&](bool& member) {
            member = Bool(m.Get(i), member, m.Where(i));
            ++i;
        };
        auto type = [&](AnalizType& member) {
            member = Enum(m.Get(i), member, m.Where(i));
            ++i;
        };
        string(test.id);
        test.preset = ReadPreset(m.Get(i), m.Where(i));
        ++i;
        string(test.startDate);
        string(test.startTime);
        string(test.deviceID);
        string(test.cartridgeID);
        test.status = Enum(m.Get(i), test.status, m.Where(i));
        ++i;
        test.deviceStatus = ReadDeviceStatus(m.Get(i), m.Where(i));
        ++i;
        string(test.profileName);
        integer(test.timeDateUnix);
        integer(test.timeDateUnixAmplificationStarted);
        integer(test.errorCode);
        string(test.myEmail);
        string(test.doctorsEmail);
        for (int* result : {&test.res1, &test.res2, &test.res3, &test.res4})
            integer(*result);
        integer(test.treshhold);
        integer(test.timeToTest);
        integer(test.ampTime);
        integer(test.percent);
        for (AnalizType* channel : {&test.type1, &test.type2, &test.type3, &test.type4})
            type(*channel);
        for (QString* points : {&test.points1, &test.points2, &test.points3, &test.points4})
            string(*points);
        if (const ClassObject* sample = Object(m.Get(i), "Quenrix.Sample", m.Where(i)))
            test.sample = ReadSample(*sample, test.sampleNulls, m.Where(i));
        ++i;
        boolean(test.hasPoints);
        integer(test.cntPoints);
        boolean(test.knownTest);
        integer(test.pointsStamp);
        boolean(test.isErrorSaved);
        boolean(test.showMarker);
        boolean(test.isLisSaved);
        return test;
    }

    UserPtr User(const Value* value, const Path& path)
    {
        const ClassObject* object = Object(value, "UserData", path);
        if (!object)
            return nullptr;
        const ObjectId id = std::get<Ref>(*value).id;
        if (const auto it = users.find(id); it != users.end())
            return it->second;
        const auto m = Bind(*object, userMembers, path);
        auto user = std::make_shared<UserData>();
        std::size_t i = 0;
        for (QString* member : {&user->username, &user->userpassword}) {
            *member = String(m.Get(i), *member, m.Where(i));
            ++i;
        }
        user->isAdmin = Bool(m.Get(i), false, m.Where(i));
        ++i;
        for (QString* member :
             {&user->fullName, &user->passport, &user->date_of_birth, &user->email, &user->phone,
              &user->doctors_name, &user->doctors_email, &user->clinic_address, &user->gender,
              &user->clinic_name}) {
            *member = String(m.Get(i), *member, m.Where(i));
            ++i;
        }
        users.emplace(id, user);
        return user;
    }

    std::optional<GadgetData> Gadget(const Value& value, const Path& path) const
    {
        const ClassObject* object = Object(&value, "GadgetData", path);
        if (!object)
            return std::nullopt;
        const auto m = Bind(*object, gadgetMembers, path);
        GadgetData gadget;
        gadget.uid = String(m.Get(0), gadget.uid, m.Where(0));
        gadget.master_uid = String(m.Get(1), gadget.master_uid, m.Where(1));
        gadget.nAddress = Integer<std::uint8_t>(m.Get(2), 0, m.Where(2));
        gadget.positionInCluster = Integer<int>(m.Get(3), 0, m.Where(3));
        gadget.clusterPosition = Integer<int>(m.Get(4), 0, m.Where(4));
        return gadget;
    }

    // A List<T>'s items; a null or missing list is empty.
    std::vector<Value> List(const Value* value, const Path& path) const
    {
        if (!value || IsNull(*value))
            return {};
        std::optional<std::vector<Value>> items = Net::ListItems(graph, *value);
        if (!items)
            Fail(path, "must be a list");
        return std::move(*items);
    }

    std::vector<std::pair<std::string, Value>> Dictionary(const Value* value,
                                                          const Path& path) const
    {
        if (!value || IsNull(*value))
            return {};
        auto pairs = Net::StringDictionaryPairs(graph, *value);
        if (!pairs)
            Fail(path, "must be a dictionary with string keys");
        return std::move(*pairs);
    }

    BasicParamsData ReadBasicParams(const Path& path) const
    {
        const ClassObject& object = Root("BasicParamsData", path);
        MemberMap<31> map({"version",         "param_selectedLang",
                           "type1",           "type2",
                           "type3",           "type4",
                           "treshhold",       "ampTime",
                           "autoPosition",    "savePath",
                           "isBluetooth",     "curSmoothAlg",
                           "showIntro",       "antiAliasing",
                           "doctors_email",   "isTutorialEnabled",
                           "isNonDirect",     "saveAllTests",
                           "exportToLis",     "isThreeCovid",
                           "isDefaultKey",    "default_code",
                           "isCorporate",     "isManual",
                           "isDirectNew",     "isPuncture",
                           "isSaliva",        "isAutoloadSuspended",
                           "isThreeCovidNew", "ng_multiplier",
                           "numClusters"});
        const auto m = Bind(object, map, path);
        BasicParamsData data;
        std::size_t i = 0;
        auto string = [&](QString& member) {
            member = String(m.Get(i), member, m.Where(i));
            ++i;
        };
        auto integer = [&](int& member) {
            member = Integer<int>(m.Get(i), member, m.Where(i));
            ++i;
        };
        auto boolean = [&](bool& member) {
            member = Bool(m.Get(i), member, m.Where(i));
            ++i;
        };
        integer(data.version);
        string(data.param_selectedLang);
        for (AnalizType* type : {&data.type1, &data.type2, &data.type3, &data.type4}) {
            *type = Enum(m.Get(i), *type, m.Where(i));
            ++i;
        }
        integer(data.treshhold);
        integer(data.ampTime);
        boolean(data.autoPosition);
        string(data.savePath);
        boolean(data.isBluetooth);
        integer(data.curSmoothAlg);
        boolean(data.showIntro);
        boolean(data.antiAliasing);
        string(data.doctors_email);
        for (bool* flag : {&data.isTutorialEnabled, &data.isNonDirect, &data.saveAllTests,
                           &data.exportToLis, &data.isThreeCovid, &data.isDefaultKey})
            boolean(*flag);
        string(data.default_code);
        for (bool* flag : {&data.isCorporate, &data.isManual, &data.isDirectNew, &data.isPuncture,
                           &data.isSaliva, &data.isAutoloadSuspended})
            boolean(*flag);
        integer(data.isThreeCovidNew);
        integer(data.ng_multiplier);
        integer(data.numClusters);
        return data;
    }

    GameProgressData ReadGameProgress(const Path& path)
    {
        const ClassObject& object = Root("GameProgressData", path);
        MemberMap<7> map({"currentUser", "users", "completedTests", "assignedGadgets",
                          "currentTest", "gadgetDict", "uidToManufact"});
        const auto m = Bind(object, map, path);
        GameProgressData progress;
        // Lists first: a shared current user or test then resolves to the listed object.
        const std::vector<Value> userItems = List(m.Get(1), m.Where(1));
        for (std::size_t k = 0; k < userItems.size(); ++k)
            if (UserPtr user = User(&userItems[k], m.Where(1).Index(k)))
                progress.users.push_back(std::move(user));
        const std::vector<Value> testItems = List(m.Get(2), m.Where(2));
        progress.completedTests.reserve(testItems.size());
        for (std::size_t k = 0; k < testItems.size(); ++k)
            if (TestPtr test = Test(&testItems[k], m.Where(2).Index(k)))
                progress.completedTests.push_back(std::move(test));
        const std::vector<Value> gadgetItems = List(m.Get(3), m.Where(3));
        for (std::size_t k = 0; k < gadgetItems.size(); ++k)
            if (auto gadget = Gadget(gadgetItems[k], m.Where(3).Index(k)))
                progress.assignedGadgets.push_back(std::move(*gadget));
        progress.currentUser = User(m.Get(0), m.Where(0));
        progress.currentTest = Test(m.Get(4), m.Where(4));
        const auto devices = Dictionary(m.Get(5), m.Where(5));
        for (std::size_t k = 0; k < devices.size(); ++k)
            progress.gadgetDict.Set(ToQString(devices[k].first),
                                    Test(&devices[k].second, m.Where(5).Index(k)));
        const auto manufacturers = Dictionary(m.Get(6), m.Where(6));
        for (std::size_t k = 0; k < manufacturers.size(); ++k)
            progress.uidToManufact.Set(
                ToQString(manufacturers[k].first),
                String(&manufacturers[k].second, QString(), m.Where(6).Index(k)));
        return progress;
    }

    JsonWizardCoder ReadCodes(const Path& path) const
    {
        const ClassObject& object = Root("JsonWizardCoder", path);
        MemberMap<5> map({"version", "delivery", "shortCodes", "longCodes", "temperatures"});
        const auto m = Bind(object, map, path);
        JsonWizardCoder codes;
        codes.version = String(m.Get(0), codes.version, m.Where(0));
        codes.delivery = String(m.Get(1), codes.delivery, m.Where(1));
        std::vector<QString>* lists[] = {&codes.shortCodes, &codes.longCodes, &codes.temperatures};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::vector<Value> items = List(m.Get(2 + i), m.Where(2 + i));
            for (std::size_t k = 0; k < items.size(); ++k)
                lists[i]->push_back(String(&items[k], QString(), m.Where(2 + i).Index(k)));
        }
        return codes;
    }

private:
    const Graph& graph;
    std::unordered_map<ObjectId, TestPtr> tests;
    std::unordered_map<ObjectId, UserPtr> users;
    mutable MemberMap<2> offsetMembers{{"DateTime", "OffsetMinutes"}};
    mutable MemberMap<3> pointMembers{{"X", "Y", "RawY"}};
    mutable MemberMap<11> sampleMembers{{"User", "DateTimeStart", "Time", "Id", "Barcode",
                                         "Threshold", "States", "Channels", "ThresholdTimes",
                                         "Status", "Points"}};
    mutable MemberMap<12> statusMembers{{"status", "assayStatus", "uSecFromStart",
                                         "uPercentComplete", "uTemp", "uCntPoints", "Flags",
                                         "uPercentBatteryCharge", "uLastError", "uCntErrors",
                                         "uPretreatmentStep", "uNpressPoint"}};
    mutable MemberMap<10> presetMembers{{"code", "channel1", "channel2", "channel3", "channel4",
                                         "threshold", "ampTime", "zabType", "isDirect",
                                         "isProkol"}};
    mutable MemberMap<40> testMembers{{"id",
                                       "preset",
                                       "startDate",
                                       "startTime",
                                       "deviceID",
                                       "cartridgeID",
                                       "status",
                                       "deviceStatus",
                                       "profileName",
                                       "timeDateUnix",
                                       "timeDateUnixAmplificationStarted",
                                       "errorCode",
                                       "myEmail",
                                       "doctorsEmail",
                                       "res1",
                                       "res2",
                                       "res3",
                                       "res4",
                                       "treshhold",
                                       "timeToTest",
                                       "ampTime",
                                       "percent",
                                       "type1",
                                       "type2",
                                       "type3",
                                       "type4",
                                       "points1",
                                       "points2",
                                       "points3",
                                       "points4",
                                       "sample",
                                       "hasPoints",
                                       "cntPoints",
                                       "knownTest",
                                       "pointsStamp",
                                       "isErrorSaved",
                                       "showMarker",
                                       "isLisSaved"}};
    mutable MemberMap<13> userMembers{
        {"username", "userpassword", "isAdmin", "fullName", "passport", "date_of_birth", "email",
         "phone", "doctors_name", "doctors_email", "clinic_address", "gender", "clinic_name"}};
    mutable MemberMap<5> gadgetMembers{
        {"uid", "master_uid", "nAddress", "positionInCluster", "clusterPosition"}};
};

template <typename T, typename Decode>
std::optional<T> ReadFile(const QByteArray& bytes, QString* error, const char* root, Decode decode)
{
    auto fail = [error](const QString& why) -> std::optional<T> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Null runs are the one way a few bytes make many values: allow what honest stores need
    // (well under one value per byte) and no more.
    ReadLimits limits;
    limits.maxValues = (std::size_t{1} << 20) + static_cast<std::size_t>(bytes.size()) / 2;
    Nrbf::Result<Graph> graph =
        Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size())),
             limits);
    if (!graph)
        return fail(QString::fromStdString(graph.GetError().ToString()));
    try {
        Decoder decoder(graph.Get());
        const Path path{nullptr, root, -1};
        return decode(decoder, path);
    } catch (const Bad& bad) {
        return fail(QString::fromStdString(bad.where + ": " + bad.why));
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("out of memory"));
    }
}

// ---------------------------------------------------------------- writing

std::shared_ptr<const ClassInfo> MakeInfo(std::string name, std::string library,
                                          std::vector<std::pair<std::string, TypeInfo>> members)
{
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->libraryName = std::move(library);
    for (auto& [member, type] : members) {
        info->memberNames.push_back(std::move(member));
        info->memberTypes.push_back(std::move(type));
    }
    return info;
}

TypeInfo Prim(PrimitiveType type)
{
    return TypeInfo::Of(type);
}

class Encoder {
public:
    Encoder() : lib(kLibrary)
    {
        const TypeInfo str = TypeInfo::String();
        const TypeInfo i32 = Prim(PrimitiveType::Int32);
        const TypeInfo u16 = Prim(PrimitiveType::UInt16);
        const TypeInfo boolean = Prim(PrimitiveType::Boolean);
        const TypeInfo byte = Prim(PrimitiveType::Byte);
        auto cls = [this](const char* name) { return TypeInfo::Class(name, lib); };
        auto enumInfo = [this](const char* name, PrimitiveType underlying) {
            return MakeInfo(name, lib, {{"value__", Prim(underlying)}});
        };
        analizType = enumInfo("CompletedTests+AnalizType", PrimitiveType::Int32);
        testStatus = enumInfo("CompletedTests+TestStatus", PrimitiveType::Int32);
        deviceStatus = enumInfo("Quenrix.DeviceStatus", PrimitiveType::Byte);
        assayStatus = enumInfo("Quenrix.AssayStatus", PrimitiveType::Byte);
        flag = enumInfo("Quenrix.Flag", PrimitiveType::Byte);
        sampleState = enumInfo("Quenrix.SampleState", PrimitiveType::Int32);
        channelType = enumInfo("Quenrix.ChannelType", PrimitiveType::Int32);
        sampleStatus = enumInfo("Quenrix.SampleStatus", PrimitiveType::Int32);

        const TypeInfo analiz = cls("CompletedTests+AnalizType");
        basicParams = MakeInfo("BasicParamsData", lib,
                               {{"version", i32},          {"param_selectedLang", str},
                                {"type1", analiz},         {"type2", analiz},
                                {"type3", analiz},         {"type4", analiz},
                                {"treshhold", i32},        {"ampTime", i32},
                                {"autoPosition", boolean}, {"savePath", str},
                                {"isBluetooth", boolean},  {"curSmoothAlg", i32},
                                {"showIntro", boolean},    {"antiAliasing", boolean},
                                {"doctors_email", str},    {"isTutorialEnabled", boolean},
                                {"isNonDirect", boolean},  {"saveAllTests", boolean},
                                {"exportToLis", boolean},  {"isThreeCovid", boolean},
                                {"isDefaultKey", boolean}, {"default_code", str},
                                {"isCorporate", boolean},  {"isManual", boolean},
                                {"isDirectNew", boolean},  {"isPuncture", boolean},
                                {"isSaliva", boolean},     {"isAutoloadSuspended", boolean},
                                {"isThreeCovidNew", i32},  {"ng_multiplier", i32},
                                {"numClusters", i32}});
        user = MakeInfo("UserData", lib,
                        {{"username", str},
                         {"userpassword", str},
                         {"isAdmin", boolean},
                         {"fullName", str},
                         {"passport", str},
                         {"date_of_birth", str},
                         {"email", str},
                         {"phone", str},
                         {"doctors_name", str},
                         {"doctors_email", str},
                         {"clinic_address", str},
                         {"gender", str},
                         {"clinic_name", str}});
        gadget = MakeInfo("GadgetData", lib,
                          {{"uid", str},
                           {"master_uid", str},
                           {"nAddress", byte},
                           {"positionInCluster", i32},
                           {"clusterPosition", i32}});
        preset = MakeInfo("WizardSelectedPreset", lib,
                          {{"code", str},
                           {"channel1", analiz},
                           {"channel2", analiz},
                           {"channel3", analiz},
                           {"channel4", analiz},
                           {"threshold", i32},
                           {"ampTime", i32},
                           {"zabType", i32},
                           {"isDirect", boolean},
                           {"isProkol", boolean}});
        status = MakeInfo("Quenrix.SDeviceStatus", lib,
                          {{"status", cls("Quenrix.DeviceStatus")},
                           {"assayStatus", cls("Quenrix.AssayStatus")},
                           {"uSecFromStart", u16},
                           {"uPercentComplete", u16},
                           {"uTemp", u16},
                           {"uCntPoints", u16},
                           {"Flags", cls("Quenrix.Flag")},
                           {"uPercentBatteryCharge", byte},
                           {"uLastError", u16},
                           {"uCntErrors", u16},
                           {"uPretreatmentStep", u16},
                           {"uNpressPoint", u16}});
        const std::string offsetQualified = Net::QualifiedSystem("System.DateTimeOffset");
        nullableOffset = Net::NullableType(offsetQualified);
        point = MakeInfo("Quenrix.Point", lib,
                         {{"X", Prim(PrimitiveType::Double)},
                          {"Y", Prim(PrimitiveType::Double)},
                          {"RawY", Prim(PrimitiveType::Double)}});
        // Nullable members declared as the stores we read declare them.
        sample = MakeInfo("Quenrix.Sample", lib,
                          {{"User", str},
                           {"DateTimeStart", TypeInfo::SystemClass("System.DateTime")},
                           {"Time", nullableOffset},
                           {"Id", str},
                           {"Barcode", str},
                           {"Threshold", TypeInfo::SystemClass("System.Int32")},
                           {"States", cls("Quenrix.SampleState[]")},
                           {"Channels", cls("Quenrix.ChannelType[]")},
                           {"ThresholdTimes", Net::ArrayTypeOf(nullableOffset)},
                           {"Status", cls("Quenrix.SampleStatus")},
                           {"Points", cls("Quenrix.Point[,]")}});
        test = MakeInfo("CompletedTests", lib,
                        {{"id", str},
                         {"preset", cls("WizardSelectedPreset")},
                         {"startDate", str},
                         {"startTime", str},
                         {"deviceID", str},
                         {"cartridgeID", str},
                         {"status", cls("CompletedTests+TestStatus")},
                         {"deviceStatus", cls("Quenrix.SDeviceStatus")},
                         {"profileName", str},
                         {"timeDateUnix", i32},
                         {"timeDateUnixAmplificationStarted", i32},
                         {"errorCode", i32},
                         {"myEmail", str},
                         {"doctorsEmail", str},
                         {"res1", i32},
                         {"res2", i32},
                         {"res3", i32},
                         {"res4", i32},
                         {"treshhold", i32},
                         {"timeToTest", i32},
                         {"ampTime", i32},
                         {"percent", i32},
                         {"type1", analiz},
                         {"type2", analiz},
                         {"type3", analiz},
                         {"type4", analiz},
                         {"points1", str},
                         {"points2", str},
                         {"points3", str},
                         {"points4", str},
                         {"sample", cls("Quenrix.Sample")},
                         {"hasPoints", boolean},
                         {"cntPoints", i32},
                         {"knownTest", boolean},
                         {"pointsStamp", i32},
                         {"isErrorSaved", boolean},
                         {"showMarker", boolean},
                         {"isLisSaved", boolean}});
    }

    Graph graph;

    Value Str(const QString& text) const
    {
        if (text.isNull())
            return {};
        return ToUtf8(text);
    }

    Value Enum(const std::shared_ptr<const ClassInfo>& info, Value underlying)
    {
        return graph.Add(ClassObject{info, {std::move(underlying)}, true});
    }
    Value Analiz(AnalizType type) { return Enum(analizType, static_cast<std::int32_t>(type)); }

    Value Add(const std::shared_ptr<const ClassInfo>& info, std::vector<Value> values,
              bool isInline = false)
    {
        return graph.Add(ClassObject{info, std::move(values), isInline});
    }

    Value BasicParams(const BasicParamsData& d)
    {
        return Add(basicParams, {d.version,
                                 Str(d.param_selectedLang),
                                 Analiz(d.type1),
                                 Analiz(d.type2),
                                 Analiz(d.type3),
                                 Analiz(d.type4),
                                 d.treshhold,
                                 d.ampTime,
                                 d.autoPosition,
                                 Str(d.savePath),
                                 d.isBluetooth,
                                 d.curSmoothAlg,
                                 d.showIntro,
                                 d.antiAliasing,
                                 Str(d.doctors_email),
                                 d.isTutorialEnabled,
                                 d.isNonDirect,
                                 d.saveAllTests,
                                 d.exportToLis,
                                 d.isThreeCovid,
                                 d.isDefaultKey,
                                 Str(d.default_code),
                                 d.isCorporate,
                                 d.isManual,
                                 d.isDirectNew,
                                 d.isPuncture,
                                 d.isSaliva,
                                 d.isAutoloadSuspended,
                                 d.isThreeCovidNew,
                                 d.ng_multiplier,
                                 d.numClusters});
    }

    Value User(const UserPtr& u)
    {
        if (!u)
            return {};
        if (const auto it = userRefs.find(u.get()); it != userRefs.end())
            return it->second;
        const Value ref =
            Add(user, {Str(u->username), Str(u->userpassword), u->isAdmin, Str(u->fullName),
                       Str(u->passport), Str(u->date_of_birth), Str(u->email), Str(u->phone),
                       Str(u->doctors_name), Str(u->doctors_email), Str(u->clinic_address),
                       Str(u->gender), Str(u->clinic_name)});
        userRefs.emplace(u.get(), ref);
        return ref;
    }

    Value Gadget(const GadgetData& g)
    {
        return Add(gadget, {Str(g.uid), Str(g.master_uid), g.nAddress, g.positionInCluster,
                            g.clusterPosition});
    }

    Value Preset(const std::optional<WizardSelectedPreset>& p)
    {
        if (!p)
            return {};
        return Add(preset, {Str(p->code), Analiz(p->channel1), Analiz(p->channel2),
                            Analiz(p->channel3), Analiz(p->channel4), p->threshold, p->ampTime,
                            p->zabType, p->isDirect, p->isProkol});
    }

    Value DeviceStatus(const SDeviceStatus& s)
    {
        return Add(status,
                   {Enum(deviceStatus, static_cast<std::uint8_t>(s.status)),
                    Enum(assayStatus, static_cast<std::uint8_t>(s.assayStatus)), s.uSecFromStart,
                    s.uPercentComplete, s.uTemp, s.uCntPoints,
                    Enum(flag, static_cast<std::uint8_t>(s.Flags)), s.uPercentBatteryCharge,
                    s.uLastError, s.uCntErrors, s.uPretreatmentStep, s.uNpressPoint},
                   true);
    }

    Value Offset(const std::optional<qx::DateTimeOffset>& time)
    {
        if (!time)
            return {};
        return Net::AddDateTimeOffset(graph, time->UtcTicks(),
                                      static_cast<std::int16_t>(time->OffsetMinutes()));
    }

    template <typename E, std::size_t N>
    Value EnumArray(const std::shared_ptr<const ClassInfo>& info, const std::array<E, N>& values)
    {
        std::vector<Value> elements;
        elements.reserve(N);
        for (const E value : values)
            elements.push_back(Enum(info, static_cast<std::int32_t>(value)));
        return graph.Add(
            ArrayObject::Single(TypeInfo::Class(info->name, lib), std::move(elements)));
    }

    Value SampleValue(const std::optional<Sample>& s, const StoredSampleNulls& nulls)
    {
        if (!s)
            return {};
        const Sample defaults;
        Value states = nulls.states && s->States == defaults.States
                           ? Value{}
                           : EnumArray(sampleState, s->States);
        Value channels = nulls.channels && s->Channels == defaults.Channels
                             ? Value{}
                             : EnumArray(channelType, s->Channels);
        Value times;
        if (!(nulls.thresholdTimes && s->ThresholdTimes == defaults.ThresholdTimes)) {
            std::vector<Value> elements;
            for (const auto& time : s->ThresholdTimes)
                elements.push_back(Offset(time));
            times = graph.Add(ArrayObject::Single(nullableOffset, std::move(elements)));
        }
        Value grid;
        if (s->Points)
            grid = Points(*s->Points, nulls);
        Value start;
        if (s->DateTimeStart)
            start = DateTimeRaw::From(*s->DateTimeStart);
        Value threshold;
        if (s->Threshold)
            threshold = static_cast<std::int32_t>(*s->Threshold);
        Value sampleStatusValue;
        if (s->Status)
            sampleStatusValue = Enum(this->sampleStatus, static_cast<std::int32_t>(*s->Status));
        auto text = [](const std::optional<std::string>& value) {
            return value ? Value{*value} : Value{};
        };
        return Add(sample, {text(s->User), start, Offset(s->Time), text(s->Id), text(s->Barcode),
                            threshold, std::move(states), std::move(channels), std::move(times),
                            std::move(sampleStatusValue), std::move(grid)});
    }

    Value Points(const PointRows& rows, const StoredSampleNulls& nulls)
    {
        std::vector<Value> elements;
        elements.reserve(rows.size() * kChannels);
        auto nextNull = nulls.points.begin();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < static_cast<std::size_t>(kChannels); ++c) {
                const Point& p = rows[r][c];
                const std::pair<int, int> here{static_cast<int>(r), static_cast<int>(c)};
                while (nextNull != nulls.points.end() && *nextNull < here)
                    ++nextNull;
                if (nextNull != nulls.points.end() && *nextNull == here
                    && p == StoredSampleNulls::StandInPoint(here.first)) {
                    elements.emplace_back();
                    continue;
                }
                elements.push_back(Add(point, {Double{p.X}, Double{p.Y}, Double{p.RawY}}));
            }
        }
        return graph.Add(ArrayObject::Rectangular(
            TypeInfo::Class(point->name, lib), {static_cast<std::int32_t>(rows.size()), kChannels},
            std::move(elements)));
    }

    Value Test(const TestPtr& t)
    {
        if (!t)
            return {};
        if (const auto it = testRefs.find(t.get()); it != testRefs.end())
            return it->second;
        const CompletedTests& x = *t;
        const Value ref = Add(test, {Str(x.id),
                                     Preset(x.preset),
                                     Str(x.startDate),
                                     Str(x.startTime),
                                     Str(x.deviceID),
                                     Str(x.cartridgeID),
                                     Enum(testStatus, static_cast<std::int32_t>(x.status)),
                                     DeviceStatus(x.deviceStatus),
                                     Str(x.profileName),
                                     x.timeDateUnix,
                                     x.timeDateUnixAmplificationStarted,
                                     x.errorCode,
                                     Str(x.myEmail),
                                     Str(x.doctorsEmail),
                                     x.res1,
                                     x.res2,
                                     x.res3,
                                     x.res4,
                                     x.treshhold,
                                     x.timeToTest,
                                     x.ampTime,
                                     x.percent,
                                     Analiz(x.type1),
                                     Analiz(x.type2),
                                     Analiz(x.type3),
                                     Analiz(x.type4),
                                     Str(x.points1),
                                     Str(x.points2),
                                     Str(x.points3),
                                     Str(x.points4),
                                     SampleValue(x.sample, x.sampleNulls),
                                     x.hasPoints,
                                     x.cntPoints,
                                     x.knownTest,
                                     x.pointsStamp,
                                     x.isErrorSaved,
                                     x.showMarker,
                                     x.isLisSaved});
        testRefs.emplace(t.get(), ref);
        return ref;
    }

    std::string Qualified(const char* typeName) const { return Net::Qualified(typeName, lib); }

    Value GameProgress(const GameProgressData& p)
    {
        std::vector<Value> users;
        for (const UserPtr& u : p.users)
            users.push_back(User(u));
        std::vector<Value> tests;
        tests.reserve(p.completedTests.size());
        for (const TestPtr& t : p.completedTests)
            tests.push_back(Test(t));
        std::vector<Value> gadgets;
        for (const GadgetData& g : p.assignedGadgets)
            gadgets.push_back(Gadget(g));
        const Value current = User(p.currentUser);
        const Value currentTest = Test(p.currentTest);
        std::vector<std::pair<std::string, Value>> devices;
        for (const auto& [key, t] : p.gadgetDict)
            devices.emplace_back(ToUtf8(key), Test(t));
        std::vector<std::pair<std::string, Value>> manufacturers;
        for (const auto& [key, value] : p.uidToManufact)
            manufacturers.emplace_back(ToUtf8(key), Str(value));

        const std::string userQ = Qualified("UserData");
        const std::string testQ = Qualified("CompletedTests");
        const std::string gadgetQ = Qualified("GadgetData");
        const std::string stringQ = Net::QualifiedSystem("System.String");
        const Value userList =
            Net::AddList(graph, TypeInfo::Class("UserData", lib), userQ, std::move(users));
        const Value testList =
            Net::AddList(graph, TypeInfo::Class("CompletedTests", lib), testQ, std::move(tests));
        const Value gadgetList =
            Net::AddList(graph, TypeInfo::Class("GadgetData", lib), gadgetQ, std::move(gadgets));
        const Value deviceMap =
            Net::AddStringDictionary(graph, TypeInfo::Class("CompletedTests", lib), testQ, devices);
        const Value manufacturerMap =
            Net::AddStringDictionary(graph, TypeInfo::String(), stringQ, manufacturers);
        const auto info = MakeInfo(
            "GameProgressData", lib,
            {{"currentUser", TypeInfo::Class("UserData", lib)},
             {"users", TypeInfo::SystemClass(Net::ListName(userQ))},
             {"completedTests", TypeInfo::SystemClass(Net::ListName(testQ))},
             {"assignedGadgets", TypeInfo::SystemClass(Net::ListName(gadgetQ))},
             {"currentTest", TypeInfo::Class("CompletedTests", lib)},
             {"gadgetDict", TypeInfo::SystemClass(Net::StringDictionaryName(testQ))},
             {"uidToManufact", TypeInfo::SystemClass(Net::StringDictionaryName(stringQ))}});
        return Add(info, {current, userList, testList, gadgetList, currentTest, deviceMap,
                          manufacturerMap});
    }

    Value Codes(const JsonWizardCoder& c)
    {
        const std::string stringQ = Net::QualifiedSystem("System.String");
        auto list = [&](const std::vector<QString>& texts) {
            std::vector<Value> items;
            items.reserve(texts.size());
            for (const QString& text : texts)
                items.push_back(Str(text));
            return Net::AddList(graph, TypeInfo::String(), stringQ, std::move(items));
        };
        const TypeInfo listType = TypeInfo::SystemClass(Net::ListName(stringQ));
        const auto info = MakeInfo("JsonWizardCoder", lib,
                                   {{"version", TypeInfo::String()},
                                    {"delivery", TypeInfo::String()},
                                    {"shortCodes", listType},
                                    {"longCodes", listType},
                                    {"temperatures", listType}});
        const Value shortList = list(c.shortCodes);
        const Value longList = list(c.longCodes);
        const Value temperatureList = list(c.temperatures);
        return Add(info, {Str(c.version), Str(c.delivery), shortList, longList, temperatureList});
    }

private:
    std::string lib;
    std::shared_ptr<const ClassInfo> analizType, testStatus, deviceStatus, assayStatus, flag,
        sampleState, channelType, sampleStatus;
    std::shared_ptr<const ClassInfo> basicParams, user, gadget, preset, status, point, sample, test;
    TypeInfo nullableOffset;
    std::unordered_map<const UserData*, Value> userRefs;
    std::unordered_map<const CompletedTests*, Value> testRefs;
};

template <typename Build>
std::optional<QByteArray> WriteFile(QString* error, Build build)
{
    try {
        Encoder encoder;
        encoder.graph.root = build(encoder);
        Nrbf::Result<std::vector<std::uint8_t>> bytes = Nrbf::Write(encoder.graph);
        if (!bytes) {
            if (error)
                *error = QString::fromStdString(bytes.GetError().ToString());
            return std::nullopt;
        }
        return QByteArray(reinterpret_cast<const char*>(bytes.Get().data()),
                          static_cast<qsizetype>(bytes.Get().size()));
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
        return std::nullopt;
    }
}

} // namespace

std::optional<BasicParamsData> ReadBasicParams(const QByteArray& bytes, QString* error)
{
    return ReadFile<BasicParamsData>(
        bytes, error, "BasicParamsData",
        [](Decoder& d, const Path& p) { return d.ReadBasicParams(p); });
}

std::optional<GameProgressData> ReadGameProgress(const QByteArray& bytes, QString* error)
{
    return ReadFile<GameProgressData>(
        bytes, error, "GameProgressData",
        [](Decoder& d, const Path& p) { return d.ReadGameProgress(p); });
}

std::optional<JsonWizardCoder> ReadCodes(const QByteArray& bytes, QString* error)
{
    return ReadFile<JsonWizardCoder>(bytes, error, "JsonWizardCoder",
                                     [](Decoder& d, const Path& p) { return d.ReadCodes(p); });
}

std::optional<QByteArray> Write(const BasicParamsData& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.BasicParams(data); });
}

std::optional<QByteArray> Write(const GameProgressData& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.GameProgress(data); });
}

std::optional<QByteArray> Write(const JsonWizardCoder& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.Codes(data); });
}

} // namespace Quenrix::StoreCodec
