// Writes fuzz_store's seeds: small records, each written by StoreCodec::Write, its graph then
// written again with the library named "Q" and .NET's generic type names cut to a letter ("L"
// for List`1[[...]], "D" for Dictionary`2[[...]], ...), which the reader accepts as it
// recognises lists and dictionaries by their layout; most seeds also leave out the members of
// the parts they are not about. Small seeds keep the fuzzer's inputs short, so it runs fast
// and spends its time in the mapping rather than in names. Regenerate them after a change to
// the records or their mapping: store_seeds fuzz/corpus/fuzz_store
//
//   store_seeds DIR           writes the seeds into DIR
//   store_seeds --check DIR   fails unless DIR holds them as they would be written
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"
#include "records/store/StoreCodec.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Quenrix;
namespace N = Quenrix::Nrbf;

[[noreturn]] void Die(const std::string& what)
{
    std::fprintf(stderr, "store_seeds: %s\n", what.c_str());
    std::exit(2);
}

// "System.Collections.Generic.List`1[[UserData, ...]][]" becomes "L[]".
std::string ShortName(const std::string& name)
{
    static const std::pair<std::string_view, std::string_view> generics[] = {
        {"System.Collections.Generic.List`1[", "L"},
        {"System.Collections.Generic.Dictionary`2[", "D"},
        {"System.Collections.Generic.KeyValuePair`2[", "K"},
        {"System.Collections.Generic.GenericEqualityComparer`1[", "E"},
        {"System.Nullable`1[", "N"},
    };
    for (const auto& [prefix, letter] : generics) {
        if (!name.starts_with(prefix))
            continue;
        int depth = 1;
        std::size_t i = prefix.size();
        for (; i < name.size() && depth > 0; ++i)
            depth += name[i] == '[' ? 1 : name[i] == ']' ? -1 : 0;
        return std::string(letter) + name.substr(i);
    }
    return name;
}

std::string ShortLibrary(const std::string& library)
{
    return library.empty() ? library : std::string("Q");
}

void Shorten(N::TypeInfo& type)
{
    type.className = ShortName(type.className);
    type.libraryName = ShortLibrary(type.libraryName);
}

// Class name -> the members a seed keeps of it; the reader gives the others their defaults.
using Keep = std::map<std::string, std::set<std::string>, std::less<>>;

// The member indices a seed keeps of the class: all, unless `keep` names the class.
std::vector<std::size_t> Kept(const N::ClassInfo& info, const Keep& keep)
{
    const auto members = keep.find(info.name);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < info.memberNames.size(); ++i)
        if (members == keep.end() || members->second.contains(info.memberNames[i]))
            kept.push_back(i);
    return kept;
}

// The objects the root reaches; what trimmed members held is left out of the stream.
N::Graph Reachable(N::Graph& graph)
{
    N::Graph reached;
    reached.root = graph.root;
    std::set<N::ObjectId> seen;
    std::vector<N::ObjectId> pending;
    const auto visit = [&](const N::Value& value) {
        if (const auto* ref = std::get_if<N::Ref>(&value); ref && seen.insert(ref->id).second)
            pending.push_back(ref->id);
    };
    visit(graph.root);
    while (!pending.empty()) {
        const N::ObjectId id = pending.back();
        pending.pop_back();
        const auto found = graph.objects.find(id);
        if (found == graph.objects.end())
            continue;
        if (const N::ClassObject* instance = found->second.Class())
            for (const N::Value& value : instance->values)
                visit(value);
        else
            for (const N::Value& value : found->second.Array()->elements)
                visit(value);
    }
    for (auto& [id, object] : graph.objects)
        if (seen.contains(id))
            reached.objects.emplace(id, std::move(object));
    return reached;
}

QByteArray Shortened(const QByteArray& stream, const Keep& keep)
{
    auto read = N::Read({reinterpret_cast<const std::uint8_t*>(stream.constData()),
                         static_cast<std::size_t>(stream.size())});
    if (!read)
        Die(read.GetError().ToString());
    N::Graph& graph = read.Get();
    // One renamed class per class, so objects that shared one still do (the originals are
    // held so that their addresses stay theirs).
    struct Renamed {
        std::shared_ptr<const N::ClassInfo> original;
        std::shared_ptr<const N::ClassInfo> info;
    };
    std::map<const N::ClassInfo*, Renamed> renamed;
    for (auto& [id, object] : graph.objects) {
        if (N::ArrayObject* array = graph.Array(N::Ref{id})) {
            Shorten(array->elementType);
            continue;
        }
        N::ClassObject* instance = object.Class();
        const N::ClassInfo& original = *instance->info;
        const std::vector<std::size_t> kept = Kept(original, keep);
        Renamed& entry = renamed[&original];
        if (!entry.info) {
            auto copy = std::make_shared<N::ClassInfo>();
            copy->name = ShortName(original.name);
            copy->libraryName = ShortLibrary(original.libraryName);
            copy->withTypes = original.withTypes;
            for (const std::size_t i : kept) {
                copy->memberNames.push_back(original.memberNames[i]);
                if (original.withTypes) {
                    copy->memberTypes.push_back(original.memberTypes[i]);
                    Shorten(copy->memberTypes.back());
                }
            }
            entry = {instance->info, std::move(copy)};
        }
        std::vector<N::Value> values;
        for (const std::size_t i : kept)
            values.push_back(std::move(instance->values[i]));
        instance->values = std::move(values);
        instance->info = entry.info;
    }
    auto written = N::Write(Reachable(graph));
    if (!written)
        Die(written.GetError().ToString());
    return QByteArray(reinterpret_cast<const char*>(written.Get().data()),
                      static_cast<qsizetype>(written.Get().size()));
}

// The first byte picks the record, as fuzz_store reads it.
template <typename Record>
QByteArray Seed(char selector, const Record& record, const Keep& keep = {})
{
    QString error;
    const std::optional<QByteArray> stream = StoreCodec::Write(record, &error);
    if (!stream)
        Die(error.toStdString());
    return QByteArray(1, selector) + Shortened(*stream, keep);
}

const QString kMd5 = QStringLiteral("bb97206a1db77492e401186c3153502f");

BasicParamsData RichSettings()
{
    BasicParamsData settings;
    settings.version = 7;
    settings.param_selectedLang = QString::fromUtf8("Deutsch \xc3\xa4");
    settings.type1 = AnalizType::MG;
    settings.type4 = static_cast<AnalizType>(42); // unknown targets are kept
    settings.treshhold = -1;
    settings.autoPosition = false;
    settings.savePath = QString(); // null
    settings.doctors_email = QStringLiteral("d@x");
    settings.isThreeCovidNew = 2;
    settings.default_code = QString();
    return settings;
}

Sample SmallSample(int rows, bool nullPoint)
{
    Sample sample;
    sample.User = "u";
    sample.DateTimeStart = DateTime::FromBinaryRaw(0);
    sample.Time = DateTimeOffset::FromUtcTicks(0, 60);
    sample.Id = "i";
    sample.Threshold = 5;
    sample.States[0] = SampleState::Positive;
    sample.Channels[1] = ChannelType::CT;
    sample.ThresholdTimes[1] = ThresholdTimeAfter(90);
    sample.Status = SampleStatus::Finished;
    PointRows points;
    for (int row = 0; row < rows; ++row) {
        const double x = row;
        points.push_back(
            PointRow{Point{x, 1, 2}, Point{x, 3, 4}, Point{x, 0.5, 6}, Point{x, -7, 8}});
    }
    if (nullPoint)
        points[1][2] = StoredSampleNulls::StandInPoint(1);
    sample.Points = std::move(points);
    return sample;
}

// Each progress seed keeps one part of the store (users, devices, a test's own members, its
// preset, its device status, parts of its sample) and a short name for the rest, so that each
// stays a few hundred bytes; the reader gives what is left out its default. The round trip
// still writes and reads the whole records.
Keep Part(std::set<std::string> progress, std::set<std::string> test = {"id"},
          std::set<std::string> sample = {})
{
    return {{"GameProgressData", std::move(progress)},
            {"CompletedTests", std::move(test)},
            {"Quenrix.Sample", std::move(sample)},
            {"UserData", {"username"}}};
}
const std::set<std::string> kTests = {"completedTests"};
const std::set<std::string> kSampleFields = {"User", "DateTimeStart", "Time",
                                             "Id",   "Barcode",       "Threshold"};
const std::set<std::string> kSampleArrays = {"States", "Channels", "ThresholdTimes", "Status"};
const std::set<std::string> kSamplePoints = {"Points"};

UserPtr User(const QString& name)
{
    auto user = std::make_shared<UserData>();
    user->username = name;
    user->userpassword = kMd5;
    return user;
}

// Users (one of them current, one with null strings), gadgets and manufacturers; no tests.
GameProgressData Users()
{
    GameProgressData progress = GameProgressData::Default(kMd5);
    UserPtr user = User(QString::fromUtf8("Zo\xc3\xab"));
    user->fullName = QStringLiteral("Z");
    user->email = QString();
    user->gender = QString();
    progress.users.push_back(user);
    progress.currentUser = user;
    progress.assignedGadgets.push_back(
        GadgetData{QStringLiteral("g"), QStringLiteral("m"), 3, 1, 0});
    progress.assignedGadgets.push_back(GadgetData{QStringLiteral("m"), QString(), 255, 0, -1});
    progress.uidToManufact.Set(QStringLiteral("g"), QStringLiteral("x"));
    progress.uidToManufact.Set(QStringLiteral("m"), QString());
    return progress;
}

// A test with a preset, also the current test and a device's, its user the current one.
GameProgressData OneTest()
{
    GameProgressData progress;
    UserPtr user = User(QStringLiteral("u"));
    user->isAdmin = true;
    progress.users.push_back(user);
    progress.currentUser = user;
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("t");
    TakePreset(*test,
               WizardSelectedPreset{QStringLiteral("c"), AnalizType::CT, AnalizType::NG,
                                    AnalizType::none, AnalizType::IPC, 30, 40, 1, true, false});
    test->deviceID = QStringLiteral("g");
    test->status = TestStatus::completed;
    test->deviceStatus.uTemp = 370;
    test->deviceStatus.uPercentBatteryCharge = 90;
    test->timeDateUnix = 1700000000;
    test->res1 = 1;
    test->myEmail = QString();
    test->points1 = QStringLiteral("1;2");
    test->hasPoints = true;
    progress.completedTests.push_back(test);
    progress.currentTest = test;
    progress.gadgetDict.Set(QStringLiteral("g"), test);
    return progress;
}

// A finished test's sample with a null point; the device's entry holds the same test.
GameProgressData OneSample()
{
    GameProgressData progress;
    progress.users.push_back(User(QStringLiteral("u")));
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("t");
    test->sample = SmallSample(2, true);
    test->sampleNulls.points = {{1, 2}};
    progress.completedTests.push_back(test);
    progress.gadgetDict.Set(QStringLiteral("g"), test);
    return progress;
}

// A sample with null arrays and no points, the current test not archived.
GameProgressData SampleNulls()
{
    GameProgressData progress;
    auto test = std::make_shared<CompletedTests>();
    Sample& sample = test->sample.emplace();
    sample.Status = SampleStatus::Progress;
    test->sampleNulls.states = true;
    test->sampleNulls.channels = true;
    test->sampleNulls.thresholdTimes = true;
    progress.completedTests.push_back(test);
    progress.currentTest = std::make_shared<CompletedTests>();
    progress.gadgetDict.Set(QStringLiteral("h"), test);
    return progress;
}

// Two tests sharing one grid: a running test and its archived copy.
GameProgressData SharedGrid()
{
    GameProgressData progress;
    auto running = std::make_shared<CompletedTests>();
    running->sample = SmallSample(1, false);
    progress.completedTests.push_back(std::make_shared<CompletedTests>(*running));
    progress.currentTest = running;
    return progress;
}

JsonWizardCoder OneCode()
{
    JsonWizardCoder codes;
    codes.version = QStringLiteral("16");
    codes.delivery = QStringLiteral("505");
    codes.shortCodes = {QStringLiteral("0011")};
    codes.longCodes = {QStringLiteral("1200010304020407")};
    codes.temperatures = {QStringLiteral("37")};
    return codes;
}

JsonWizardCoder NullCodes()
{
    JsonWizardCoder codes;
    codes.shortCodes = {QString(), QStringLiteral("")};
    codes.longCodes = {QStringLiteral("1")};
    return codes;
}

std::vector<std::pair<QString, QByteArray>> Seeds()
{
    const Keep users = {{"GameProgressData", {"currentUser", "users"}}};
    const Keep devices = {{"GameProgressData", {"assignedGadgets", "uidToManufact"}}};
    const Keep testMembers = Part({"completedTests", "currentTest", "gadgetDict"},
                                  {"id", "deviceID", "status", "timeDateUnix", "res1", "type1",
                                   "myEmail", "points1", "hasPoints", "knownTest"});
    const std::set<std::string> allSample = {"User",     "Status",         "States",
                                             "Channels", "ThresholdTimes", "Points"};
    return {
        {QStringLiteral("settings-default.dat"), Seed(0, BasicParamsData{})},
        {QStringLiteral("settings-rich.dat"),
         Seed(0, RichSettings(),
              {{"BasicParamsData",
                {"version", "param_selectedLang", "type1", "type4", "treshhold", "autoPosition",
                 "savePath", "doctors_email", "isThreeCovidNew", "default_code"}}})},
        {QStringLiteral("progress-default.dat"), Seed(1, GameProgressData::Default(kMd5))},
        {QStringLiteral("progress-users.dat"), Seed(1, Users(), users)},
        {QStringLiteral("progress-devices.dat"), Seed(1, Users(), devices)},
        {QStringLiteral("progress-test.dat"), Seed(1, OneTest(), testMembers)},
        {QStringLiteral("progress-preset.dat"), Seed(1, OneTest(), Part(kTests, {"preset"}))},
        {QStringLiteral("progress-device-status.dat"),
         Seed(1, OneTest(), Part(kTests, {"deviceStatus"}))},
        {QStringLiteral("progress-sample-fields.dat"),
         Seed(1, OneSample(), Part(kTests, {"sample"}, kSampleFields))},
        {QStringLiteral("progress-sample-arrays.dat"),
         Seed(1, OneSample(), Part(kTests, {"sample"}, kSampleArrays))},
        {QStringLiteral("progress-sample-points.dat"),
         Seed(1, OneSample(), Part({"completedTests", "gadgetDict"}, {"sample"}, kSamplePoints))},
        {QStringLiteral("progress-sample-nulls.dat"),
         Seed(1, SampleNulls(),
              Part({"completedTests", "currentTest", "gadgetDict"}, {"sample"}, allSample))},
        {QStringLiteral("progress-shared-grid.dat"),
         Seed(1, SharedGrid(), Part({"completedTests", "currentTest"}, {"sample"}, kSamplePoints))},
        {QStringLiteral("codes-one.dat"), Seed(2, OneCode())},
        {QStringLiteral("codes-nulls.dat"), Seed(2, NullCodes())},
    };
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: store_seeds [--check] DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));
    int stale = 0;
    for (const auto& [name, bytes] : Seeds()) {
        QFile file(dir.filePath(name));
        if (check) {
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) {
                std::fprintf(stderr, "store_seeds: %s is missing or out of date\n",
                             qPrintable(file.fileName()));
                ++stale;
            }
            continue;
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            Die("cannot write " + file.fileName().toStdString());
        std::printf("%s: %lld bytes\n", qPrintable(file.fileName()),
                    static_cast<long long>(bytes.size()));
    }
    return stale == 0 ? 0 : 1;
}
