// The store records' mapping on graphs rather than streams: the input is a list of edits to
// the graph of a valid store (settings, code table, an empty or a full progress store), so
// every input reaches the mapping with the stream already behind it. The edits keep what the
// stream reader guarantees (a value per member, elements matching the lengths) and change the
// rest: values of any kind, dangling and shared references, class and member names, array
// lengths, the root. Strings stay valid UTF-8, as the reader makes them. Reading fails cleanly
// or gives records; for the inputs that ask (see Check) they are also written without error and
// read back from their stream as the same records. fuzz_store covers the stream side.
#include "base/Utf16.h"
#include "records/nrbf/NrbfReader.h"
#include "records/store/StoreCodec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

using namespace Quenrix;
namespace N = Quenrix::Nrbf;

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fuzz_store_records: %s\n", what);
    std::abort();
}

N::Graph GraphOf(const QByteArray& stream)
{
    auto graph = N::Read({reinterpret_cast<const std::uint8_t*>(stream.constData()),
                          static_cast<std::size_t>(stream.size())});
    if (!graph)
        Die(graph.GetError().ToString().c_str());
    return std::move(graph.Get());
}

template <typename Record>
N::Graph Base(const Record& record)
{
    QString error;
    const std::optional<QByteArray> stream = StoreCodec::Write(record, &error);
    if (!stream)
        Die(qPrintable(error));
    return GraphOf(*stream);
}

GameProgressData FullProgress()
{
    GameProgressData progress = GameProgressData::Default(QString(32, QLatin1Char('a')));
    auto user = std::make_shared<UserData>();
    user->username = QStringLiteral("u");
    progress.users.push_back(user);
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("t");
    TakePreset(*test,
               WizardSelectedPreset{QStringLiteral("c"), AnalizType::CT, AnalizType::NG,
                                    AnalizType::none, AnalizType::IPC, 30, 40, 1, true, false});
    Sample& sample = test->sample.emplace();
    sample.User = "u";
    sample.DateTimeStart = DateTime::FromBinaryRaw(0);
    sample.Threshold = 5;
    sample.ThresholdTimes[1] = ThresholdTimeAfter(90);
    sample.Status = SampleStatus::Finished;
    sample.Points = PointRows{
        {Point{0, 1, 2}, Point{0, 3, 4}, Point{0, 5, 6}, Point{0, 7, 8}},
        {Point{1, 1, 2}, StoredSampleNulls::StandInPoint(1), Point{1, 5, 6}, Point{1, 7, 8}}};
    test->sampleNulls.points = {{1, 1}};
    test->sampleNulls.states = true;
    progress.completedTests.push_back(test);
    progress.currentUser = user;
    progress.currentTest = test;
    progress.assignedGadgets.push_back(
        GadgetData{QStringLiteral("g"), QStringLiteral("m"), 3, 1, 0});
    progress.gadgetDict.Set(QStringLiteral("g"), test);
    progress.uidToManufact.Set(QStringLiteral("g"), QStringLiteral("x"));
    return progress;
}

JsonWizardCoder SmallCodes()
{
    JsonWizardCoder codes;
    codes.version = QStringLiteral("1");
    codes.delivery = QStringLiteral("2");
    codes.shortCodes = {QStringLiteral("a"), QStringLiteral("b")};
    codes.longCodes = {QStringLiteral("c"), QString()};
    codes.temperatures = {QStringLiteral("")};
    return codes;
}

const std::vector<N::Graph>& Bases()
{
    static const std::vector<N::Graph> bases = [] {
        std::vector<N::Graph> made;
        made.push_back(Base(BasicParamsData{}));
        made.push_back(Base(SmallCodes()));
        made.push_back(Base(GameProgressData::Default(QString(32, QLatin1Char('a')))));
        made.push_back(Base(FullProgress()));
        return made;
    }();
    return bases;
}

class Editor {
public:
    Editor(N::Graph& edited, FuzzedDataProvider& input) : graph(edited), in(input) {}

    void Edit()
    {
        if (graph.objects.empty())
            return;
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
        case 1:
            if (N::Value* slot = Slot())
                *slot = AnyValue();
            break;
        case 2:
            if (N::Value* slot = Slot()) {
                const N::Value* from = Slot();
                if (from)
                    *slot = *from;
            }
            break;
        case 3:
            Rename();
            break;
        case 4:
            Resize();
            break;
        case 5:
            graph.root = in.ConsumeBool() ? AnyValue() : N::Value{N::Ref{PickId()}};
            break;
        default:
            RenameMember();
            break;
        }
    }

private:
    N::Object& PickObject()
    {
        auto it = graph.objects.begin();
        std::advance(it, in.ConsumeIntegralInRange<std::size_t>(0, graph.objects.size() - 1));
        return it->second;
    }
    N::ObjectId PickId()
    {
        if (in.ConsumeIntegralInRange(0, 7) == 0)
            return in.ConsumeIntegral<N::ObjectId>();
        auto it = graph.objects.begin();
        std::advance(it, in.ConsumeIntegralInRange<std::size_t>(0, graph.objects.size() - 1));
        return it->first;
    }

    // A member of a class object or an element of an array.
    N::Value* Slot()
    {
        N::Object& object = PickObject();
        std::vector<N::Value>& values =
            object.IsArray() ? object.Array()->elements : object.Class()->values;
        if (values.empty())
            return nullptr;
        return &values[in.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
    }

    // Valid UTF-8, as the reader gives strings.
    std::string Text() { return Utf16ToUtf8(Utf8ToUtf16(in.ConsumeRandomLengthString(16))); }

    N::Value AnyValue()
    {
        switch (in.ConsumeIntegralInRange(0, 14)) {
        case 0:
            return {};
        case 1:
            return in.ConsumeBool();
        case 2:
            return in.ConsumeIntegral<std::uint8_t>();
        case 3:
            return in.ConsumeIntegral<std::int16_t>();
        case 4:
            return in.ConsumeIntegral<std::uint16_t>();
        case 5:
            return in.ConsumeIntegral<std::int64_t>();
        case 6:
            return in.ConsumeIntegral<std::uint32_t>();
        case 7:
            return N::Double{in.ConsumeFloatingPoint<double>()};
        case 8:
            return N::Single{in.ConsumeFloatingPoint<float>()};
        case 9:
            return Text();
        case 10:
        case 11:
            return N::Ref{PickId()};
        case 12:
            return N::DateTimeRaw{in.ConsumeIntegral<std::uint64_t>()};
        case 13:
            return in.ConsumeIntegral<std::int8_t>();
        default:
            return in.ConsumeIntegral<std::int32_t>();
        }
    }

    // Class metadata is shared by its objects: an edited copy replaces it in one object.
    N::ClassObject* PickClass()
    {
        N::Object& object = PickObject();
        return object.Class();
    }

    void Rename()
    {
        N::ClassObject* object = PickClass();
        if (!object || !object->info)
            return;
        auto info = std::make_shared<N::ClassInfo>(*object->info);
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            info->name = "Some.Namespace." + info->name;
            break;
        case 1:
            info->name = info->name.substr(info->name.find('.') + 1);
            break;
        case 2:
            if (const N::ClassObject* other = PickClass(); other && other->info)
                info->name = other->info->name;
            break;
        default:
            info->name = Text();
            break;
        }
        object->info = std::move(info);
    }

    void RenameMember()
    {
        N::ClassObject* object = PickClass();
        if (!object || !object->info || object->info->memberNames.empty())
            return;
        auto info = std::make_shared<N::ClassInfo>(*object->info);
        std::string& name = info->memberNames[in.ConsumeIntegralInRange<std::size_t>(
            0, info->memberNames.size() - 1)];
        name = in.ConsumeBool() ? "<" + name + ">k__BackingField" : Text();
        object->info = std::move(info);
    }

    // New lengths with as many elements (nulls added), as the reader would have read them.
    void Resize()
    {
        N::Object& object = PickObject();
        N::ArrayObject* array = object.Array();
        if (!array || array->lengths.empty())
            return;
        std::size_t count = 1;
        for (std::int32_t& length : array->lengths) {
            length = in.ConsumeIntegralInRange<std::int32_t>(0, 8);
            count *= static_cast<std::size_t>(length);
        }
        array->elements.resize(count);
    }

    N::Graph& graph;
    FuzzedDataProvider& in;
};

// The stream round trip costs more than the mapping: the input asks for it one time in eight
// (deterministically, so a finding reproduces); fuzz_store makes it on every stream it reads.
template <typename Record>
void Check(const N::Graph& graph, bool roundTrip,
           std::optional<Record> (*readGraph)(const N::Graph&, QString*),
           std::optional<Record> (*readStream)(const QByteArray&, QString*))
{
    QString error;
    const std::optional<Record> record = readGraph(graph, &error);
    if (!record || !roundTrip)
        return;
    const std::optional<QByteArray> written = StoreCodec::Write(*record, &error);
    if (!written)
        Die(qPrintable(error));
    const std::optional<Record> again = readStream(*written, &error);
    if (!again)
        Die(qPrintable(error));
    if (StoreCodec::Write(*again, &error) != written)
        Die("a second write differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::vector<N::Graph>& bases = Bases();
    const std::size_t which = in.ConsumeIntegralInRange<std::size_t>(0, bases.size() - 1);
    const bool roundTrip = in.ConsumeIntegralInRange(0, 7) == 0;
    N::Graph graph = bases[which];
    Editor editor(graph, in);
    for (int edits = 0; edits < 16 && in.remaining_bytes() > 0; ++edits)
        editor.Edit();
    switch (which) {
    case 0:
        Check<BasicParamsData>(graph, roundTrip, StoreCodec::ReadBasicParams,
                               StoreCodec::ReadBasicParams);
        break;
    case 1:
        Check<JsonWizardCoder>(graph, roundTrip, StoreCodec::ReadCodes, StoreCodec::ReadCodes);
        break;
    default:
        Check<GameProgressData>(graph, roundTrip, StoreCodec::ReadGameProgress,
                                StoreCodec::ReadGameProgress);
        break;
    }
    return 0;
}
