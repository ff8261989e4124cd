/*
 * Converts the store's records to MS-NRBF streams and back. Reading parses the bytes into a graph
 * of values while a sink picks the point grids out on the way; a decoder then walks the graph from
 * its root and fills the records, and a mismatch comes out as an error text that names its place.
 * Writing runs the other way: an encoder turns the records into graph objects, reserves ids for
 * the point grids and hands out their cells when the stream is written. Most records list their
 * members through the Members() visitor that both directions share, while samples, points and the
 * progress root are spelled out by hand on both sides. A user or test referred to from several
 * places is one shared object in memory and one object in the stream.
 */
#include "records/store/StoreCodec.h"

#include "records/QuenrixUtils.h"
#include "records/nrbf/DotNet.h"
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"
#include "records/store/StoreMembers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quenrix::StoreCodec {

namespace {

using namespace Nrbf;
using namespace StoreMembers;
namespace Net = Nrbf::DotNet;

QString ToQString(const std::string& text)
{
    return QuenrixUtils::FromUtf8Exact(std::string_view(text));
}

std::string ToUtf8(const QString& text)
{
    // The length goes along with the bytes, so a zero character inside the text does not cut it
    // short. A null text comes out as an empty string here; where null must stay null, Text()
    // tests for it first.
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The stream names of our types. The enumerations nested in CompletedTests keep .NET's
// "Outer+Inner" form; the measurement and device types live in the namespace Quenrix.
template <typename T>
struct StreamName;
// The primary template has no definition, so using a type that lacks a specialisation stops the
// build. Writing puts these names in the stream as they stand; reading a record also takes another
// namespace in front of the short name (IsType), and reading an enumeration does not look at its
// name.
template <>
struct StreamName<AnalizType> {
    static constexpr const char* value = "CompletedTests+AnalizType";
};
template <>
struct StreamName<TestStatus> {
    static constexpr const char* value = "CompletedTests+TestStatus";
};
template <>
struct StreamName<DeviceStatus> {
    static constexpr const char* value = "Quenrix.DeviceStatus";
};
template <>
struct StreamName<AssayStatus> {
    static constexpr const char* value = "Quenrix.AssayStatus";
};
template <>
struct StreamName<Flag> {
    static constexpr const char* value = "Quenrix.Flag";
};
template <>
struct StreamName<SampleState> {
    static constexpr const char* value = "Quenrix.SampleState";
};
template <>
struct StreamName<ChannelType> {
    static constexpr const char* value = "Quenrix.ChannelType";
};
template <>
struct StreamName<SampleStatus> {
    static constexpr const char* value = "Quenrix.SampleStatus";
};
template <>
struct StreamName<BasicParamsData> {
    static constexpr const char* value = "BasicParamsData";
};
template <>
struct StreamName<UserData> {
    static constexpr const char* value = "UserData";
};
template <>
struct StreamName<GadgetData> {
    static constexpr const char* value = "GadgetData";
};
template <>
struct StreamName<WizardSelectedPreset> {
    static constexpr const char* value = "WizardSelectedPreset";
};
template <>
struct StreamName<SDeviceStatus> {
    static constexpr const char* value = "Quenrix.SDeviceStatus";
};
template <>
struct StreamName<CompletedTests> {
    static constexpr const char* value = "CompletedTests";
};
template <>
struct StreamName<JsonWizardCoder> {
    static constexpr const char* value = "JsonWizardCoder";
};

// The member names of a record, in member order.
template <typename Record>
const std::vector<std::string>& MemberNames()
{
    // Built once per record type, by visiting a default-made record with a collector that looks at
    // the names and ignores the values. The decoder counts members by their place in this list, so
    // Members() must visit them in the same order whatever the record holds. The list lives as
    // long as the program, which lets Layout compare it by address.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> collected;
        auto collect = [&collected](const char* name, const auto&) {
            collected.emplace_back(name);
        };
        Record probe;
        Members(probe, collect);
        return collected;
    }();
    return names;
}

// ---------------------------------------------------------------- reading

// Where a value sits in the record tree; turned into text only when something is wrong.
struct Path {
    // Borrowed from the caller: a path is a chain of locals up the call stack, and one made from a
    // temporary is good only until the end of that full expression. Keep the parent in a named
    // variable when the child is stored.
    const Path* parent = nullptr;
    std::string_view member;
    // -1 means the path names a member or the root, not an element; 0 is a real index.
    std::int64_t index = -1;

    // Walks up to the root first and adds its own part on the way back. Root "GameProgressData",
    // then Member("users"), then Index(3) gives "GameProgressData.users[3]": the dot is put only
    // between two names, and an index follows without one.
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

// Thrown by Fail and caught in DecodeGraph. It carries the finished text and not the Path, because
// the chain of paths lies on the stack that is unwound on the way to the handler.
struct Bad {
    std::string where;
    std::string why;
};

[[noreturn]] void Fail(const Path& path, std::string why)
{
    throw Bad{path.ToString(), std::move(why)};
}

// A run measures a point every 30 s for at most a few hours; a grid far beyond that (a
// hostile Point[N,0] costs nothing in the file) is refused before its rows are allocated.
constexpr std::size_t kMaxGridRows = 100'000;

const char* KindName(const Value& value)
{
    if (IsNull(value))
        return "null";
    if (std::holds_alternative<bool>(value))
        return "a boolean";
    if (std::holds_alternative<std::string>(value))
        return "a string";
    if (std::holds_alternative<Ref>(value))
        return "an object";
    return "a number";
}

// Our type under its own name or with any namespace in front: "CompletedTests",
// "Quenrix.Sample" and "Some.Namespace.Sample" all match "Quenrix.Sample".
bool IsType(std::string_view name, std::string_view wanted)
{
    if (name == wanted)
        return true;
    const std::size_t dot = wanted.rfind('.');
    const std::string_view shortName =
        dot == std::string_view::npos ? wanted : wanted.substr(dot + 1);
    // The character before the short name must be a dot. For a wanted "Quenrix.Sample" the short
    // name is "Sample": "Lab.Sample" matches, "MySample" does not, and neither does a bare
    // "Sample", which has no room for the dot. The length is compared first so that the index
    // cannot fall below zero.
    return name.size() > shortName.size() && name.ends_with(shortName)
           && name[name.size() - shortName.size() - 1] == '.';
}

// The stream may hold the number in another integer width than the record does; what counts is
// that the value fits T. Read as an unsigned byte, 200 held as a 32-bit integer is taken, while
// 300 is refused and not wrapped to 44, and -1 is refused as well. A null, a text, a reference or
// a floating-point value leaves the result empty and fails in the same way.
template <typename T>
T Integer(const Value& value, const Path& path)
{
    std::optional<T> result;
    std::visit(
        [&result](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (PlainInteger<V>) {
                if (std::in_range<T>(v))
                    result = static_cast<T>(v);
            }
        },
        value);
    if (!result)
        Fail(path, std::string("must be an integer in range, found ") + KindName(value));
    return *result;
}

// An integer is refused, not converted. A Single widens to double without loss, so both stored
// widths give the exact stored number.
double Number(const Value& value, const Path& path)
{
    if (const auto* number = std::get_if<Double>(&value))
        return number->value;
    if (const auto* number = std::get_if<Nrbf::Single>(&value))
        return number->value;
    Fail(path, std::string("must be a floating-point number, found ") + KindName(value));
}

// Keeps null apart from an empty text, which the sample's optional strings need to be written back
// as they were read.
std::optional<std::string> OptionalString(const Value& value, const Path& path)
{
    if (IsNull(value))
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    Fail(path, std::string("must be a string, found ") + KindName(value));
}

// Point grids read straight into the rows the records get (ReadOptions::takeArray and
// takePacked): a big archive's points would otherwise sit in the graph beside their copy in
// the records, several times the file's size. A point that comes before its grid, or is not a
// plain point of doubles, stays in the graph and is read from there.
class PointSink {
public:
    struct Grid {
        std::int32_t columns = 0;
        std::size_t firstCell = 0; // global number of cell 0; kChannels cells a row
        PointRows points;
        // The point ids per cell, row-major over kChannels columns; empty when every cell
        // holds a point and the ids run from firstId up, as writers number them.
        std::vector<ObjectId> ids;
        ObjectId firstId = 0;
        // One flag per cell in each of these two: null marks a cell that holds a null reference in
        // the file, filled a cell whose point TakePoint has written into the rows. A cell with
        // neither flag still has to be resolved when its sample is read.
        std::vector<bool> null;
        std::vector<bool> filled;
        // Once a sample has the rows: where they went (for a grid two samples share).
        const PointRow* usedRows = nullptr;
        std::vector<std::pair<int, int>> usedNulls;
    };

    bool TakeArray(ObjectId id, const ArrayObject& array)
    {
        // False leaves the array in the graph, where the decoder deals with it: a grid with too
        // many rows then fails with its path, and an array that is no point grid is read as what
        // it is. The row limit has to be tested here too, before the rows and flags are allocated
        // from lengths that the file merely claims. The class of the elements is not looked at
        // yet; TakePoint checks the name of each point.
        if (array.lengths.size() != 2 || array.lengths[1] == 0
            || static_cast<std::size_t>(array.lengths[0]) > kMaxGridRows
            || array.elementType.binaryType == BinaryType::Primitive || grids.contains(id))
            return false;
        // Anything other than a null or a reference sends the array back to the graph. The loop
        // below relies on this when it takes a Ref from each element that is not null.
        for (const Value& element : array.elements)
            if (!IsNull(element) && !std::holds_alternative<Ref>(element))
                return false;
        const auto rows = static_cast<std::size_t>(array.lengths[0]);
        const auto columns = static_cast<std::size_t>(array.lengths[1]);
        Grid grid;
        grid.columns = array.lengths[1];
        // Cells are numbered through all grids the sink has taken, with kChannels of them per row
        // whatever the width in the file. After a first grid of 10 rows the second one starts at
        // cell 40.
        grid.firstCell = cellCount;
        grid.points.resize(rows);
        grid.null.resize(rows * kChannels);
        grid.filled.resize(rows * kChannels);
        if (TakeRun(grid, array)) {
            cellCount += rows * kChannels;
            grids.emplace(id, list.size());
            firstCells.push_back(grid.firstCell);
            list.push_back(std::move(grid));
            return true;
        }
        grid.ids.resize(rows * kChannels);
        // The file's rows are as wide as its own grid, the sink's are kChannels wide. In a grid of
        // six columns, row 1 column 2 is element 1 * 6 + 2 = 8 but cell 1 * 4 + 2 = 6, and columns
        // 4 and 5 are dropped. In a narrower grid the cells of the missing columns keep id 0 and
        // are not marked null, so a reader must compare the column with the grid's width first.
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < kChannels && c < columns; ++c) {
                const Value& element = array.elements[r * columns + c];
                const std::size_t cell = r * kChannels + c;
                if (IsNull(element)) {
                    grid.null[cell] = true;
                    continue;
                }
                const ObjectId point = std::get<Ref>(element).id;
                grid.ids[cell] = point;
                // A point held by several cells is registered for the first of them only. Its
                // number is stored plus one, and Destination takes the one off again.
                if (!Destination(point)) {
                    destinations.Expect(destinations.Size() + 1);
                    destinations.Insert(point, static_cast<std::uint32_t>(cellCount + cell + 1));
                }
            }
        cellCount += rows * kChannels;
        grids.emplace(id, list.size());
        firstCells.push_back(grid.firstCell);
        list.push_back(std::move(grid));
        return true;
    }

    bool TakePoint(ObjectId id, const PackedObjects::View& point)
    {
        const std::optional<std::size_t> destination = Destination(id);
        if (!destination || !IsType(point.info->name, "Quenrix.Point"))
            return false;
        // Points of one archive share a class description, so the positions are looked up again
        // only when the description changes. The same two spellings count here as in
        // Decoder::Layout: the plain name and the auto-property's field name.
        if (point.info != lastInfo) {
            lastInfo = point.info;
            for (std::size_t k = 0; k < 3; ++k) {
                std::optional<std::size_t> at = point.info->IndexOf(kCoordinates[k]);
                if (!at)
                    at = point.info->IndexOf("<" + kCoordinates[k] + ">k__BackingField");
                layout[k] = at ? static_cast<int>(*at) : -1;
                // A member the class lacks passes as a double, so its absence alone does not send
                // the point back to the graph. Its position of -1 then skips it below, and the
                // coordinate keeps the value the row was created with.
                const PrimitiveType type =
                    at ? point.info->memberTypes[*at].primitive : PrimitiveType::Double;
                doubles[k] = type == PrimitiveType::Double;
                numbers[k] = doubles[k] || type == PrimitiveType::Single;
            }
        }
        if (!numbers[0] || !numbers[1] || !numbers[2])
            return false; // the graph's copy gives the error with its path
        const auto [grid, cell] = Locate(*destination);
        Point& out = grid->points[cell / kChannels][cell % kChannels];
        double* coordinates[] = {&out.X, &out.Y, &out.RawY};
        for (std::size_t k = 0; k < 3; ++k) {
            if (layout[k] < 0)
                continue;
            // A packed member arrives as raw bits: a double uses all 64 of them, a Single the low
            // 32, which are read as a float and then widened.
            const std::uint64_t bits = point.bits[layout[k]];
            *coordinates[k] = doubles[k] ? std::bit_cast<double>(bits)
                                         : std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        }
        grid->filled[cell] = true;
        return true;
    }

    // The pointer leads into a vector that grows with each grid taken, so it is good only once the
    // stream has been read to its end. The decoder starts after that point.
    Grid* Find(const Value& value)
    {
        const auto* ref = std::get_if<Ref>(&value);
        if (!ref || grids.empty())
            return nullptr;
        const auto it = grids.find(ref->id);
        return it == grids.end() ? nullptr : &list[it->second];
    }

    // The point a cell of a grid holds when the sink has it (also for a point two cells share).
    const Point* Filled(const Grid& grid, std::size_t cell) const
    {
        if (grid.filled[cell])
            return &grid.points[cell / kChannels][cell % kChannels];
        const std::optional<std::size_t> destination = Destination(IdOf(grid, cell));
        if (!destination)
            return nullptr;
        const auto [other, at] = Locate(*destination);
        return other->filled[at] ? &other->points[at / kChannels][at % kChannels] : nullptr;
    }

    ObjectId IdOf(const Grid& grid, std::size_t cell) const
    {
        // A grid stored as a run has no id list: with firstId 100, cell 6 holds point 106.
        return grid.ids.empty() ? static_cast<ObjectId>(grid.firstId + cell) : grid.ids[cell];
    }

private:
    static inline const std::string kCoordinates[] = {"X", "Y", "RawY"};

    // A full grid of four columns whose ids run up from the first, in no other's range: one
    // range entry stands for all its cells.
    bool TakeRun(Grid& grid, const ArrayObject& array)
    {
        if (grid.columns != kChannels || array.elements.empty())
            return false;
        // 0 stands for a first element that is null, and the test below turns it down together
        // with a zero or negative id.
        const ObjectId first =
            std::get_if<Ref>(&array.elements[0]) ? std::get<Ref>(array.elements[0]).id : 0;
        // The second half keeps first + size within ObjectId, so neither the comparison in the
        // loop nor the last id can overflow.
        if (first <= 0 || array.elements.size() > static_cast<std::size_t>(INT32_MAX - first))
            return false;
        for (std::size_t k = 0; k < array.elements.size(); ++k) {
            const auto* ref = std::get_if<Ref>(&array.elements[k]);
            if (!ref || ref->id != static_cast<ObjectId>(first + k))
                return false;
        }
        const auto last = static_cast<ObjectId>(first + array.elements.size() - 1);
        // Two neighbours are enough to test for an overlap, since the known runs do not overlap
        // each other. With a run 10 to 49 known, a new one 50 to 89 has no run after it and the
        // one before ends at 49, so it is taken; 40 to 79 is refused because 49 >= 40. An overlap
        // would give one point id two destinations.
        const auto after = runs.lower_bound(first);
        if ((after != runs.end() && after->first <= last)
            || (after != runs.begin() && std::prev(after)->second.last >= first))
            return false;
        // Ids that an earlier grid registered one by one must not come up in a run either, or the
        // run would hide their first cell: Destination asks the runs before the index. With
        // nothing registered that way the loop ends at once.
        for (ObjectId id = first; !destinations.Empty() && id <= last; ++id)
            if (destinations.Contains(id))
                return false;
        // Nothing has been changed up to here, so a refusal leaves TakeArray free to register the
        // same grid cell by cell.
        grid.firstId = first;
        runs.emplace(first, Run{last, cellCount});
        return true;
    }

    // Global cell of the first cell that holds the point.
    std::optional<std::size_t> Destination(ObjectId id) const
    {
        if (!runs.empty()) {
            // Points mostly come in the order of their grids: try the last run first.
            if (lastRun == runs.end() || id < lastRun->first || id > lastRun->second.last) {
                // The only run that can hold the id is the last one that starts at or before it.
                // With runs that start at 10 and 50, id 47 leads to the run of 10. An id below the
                // first run leaves lastRun at the end, and one that falls in a gap between runs
                // fails the range test below; both go on to the index.
                auto it = runs.upper_bound(id);
                lastRun = it == runs.begin() ? runs.end() : std::prev(it);
            }
            if (lastRun != runs.end() && id >= lastRun->first && id <= lastRun->second.last)
                return lastRun->second.firstCell + static_cast<std::size_t>(id - lastRun->first);
        }
        if (const std::uint32_t* cell = destinations.Find(id))
            return *cell - 1;
        return std::nullopt;
    }

    struct Run {
        ObjectId last = 0;
        std::size_t firstCell = 0;
    };
    std::map<ObjectId, Run> runs; // by first id
    // Inserting into a map leaves its iterators valid, so this one stays usable while runs are
    // added. It must be declared after runs, whose end() it starts from, and a sink must stay
    // where it was made: a copy would hold an iterator into the other sink's map.
    mutable std::map<ObjectId, Run>::const_iterator lastRun = runs.end();
    std::pair<Grid*, std::size_t> Locate(std::size_t globalCell) const
    {
        // Finds the last grid that starts at or before the cell. With grids that start at 0, 40
        // and 100, cell 57 gives the entry for 100, one step back is the grid at 40, and the cell
        // within it is 17. A grid without rows starts at the same number as the next one, and
        // upper_bound passes over it to the one that has the cell. firstCells and list must
        // therefore grow together.
        const auto it = std::upper_bound(firstCells.begin(), firstCells.end(), globalCell);
        const auto index = static_cast<std::size_t>(it - firstCells.begin()) - 1;
        Grid* grid = const_cast<Grid*>(&list[index]);
        return {grid, globalCell - grid->firstCell};
    }

    std::unordered_map<ObjectId, std::size_t> grids; // id -> index in list
    std::vector<Grid> list;
    std::vector<std::size_t> firstCells; // of list's grids, increasing
    std::size_t cellCount = 0;
    // Point id -> global cell + 1 of the first cell that holds it.
    Nrbf::Detail::IdIndex<std::uint32_t> destinations;
    const ClassInfo* lastInfo = nullptr;
    int layout[3] = {-1, -1, -1};
    bool doubles[3] = {};
    bool numbers[3] = {};
};

// Builds the records from a finished graph. It refers to the graph and the sink without owning
// them, so both must outlive it. One decoder has to serve a whole file, since it remembers which
// object ids already became records. It also moves the rows out of the sink's grids, so a sink
// serves a single decoding.
class Decoder {
public:
    explicit Decoder(const Graph& input, PointSink* pointSink = nullptr)
        : graph(input), sink(pointSink)
    {
    }

    // A packed object where another type is wanted fails as its ClassObject would.
    void NotPacked(const Value& value, std::string_view typeName, const Path& path) const
    {
        if (const std::optional<PackedObjects::View> packed = Packed(value))
            Fail(path, "holds " + packed->info->name + ", not " + std::string(typeName));
    }

    std::optional<PackedObjects::View> Packed(const Value& value) const
    {
        const auto* ref = std::get_if<Ref>(&value);
        if (!ref || graph.packed.Empty())
            return std::nullopt;
        return graph.packed.Find(ref->id);
    }

    // A null root fails, whereas Object hands null back as nullptr: a file with no root object has
    // nothing to give, while a null member is ordinary data.
    const ClassObject& Root(std::string_view typeName, const Path& path) const
    {
        const ClassObject* object = graph.Class(graph.root);
        if (!object)
            NotPacked(graph.root, typeName, path);
        if (!object)
            Fail(path, "the stream does not hold an object");
        if (!IsType(object->Name(), typeName))
            Fail(path, "holds " + object->Name() + ", not " + std::string(typeName));
        return *object;
    }

    const ClassObject* Object(const Value& value, std::string_view typeName, const Path& path) const
    {
        if (IsNull(value))
            return nullptr;
        const ClassObject* object = graph.Class(value);
        if (!object)
            NotPacked(value, typeName, path);
        if (!object)
            Fail(path, std::string("must be a ") + std::string(typeName) + " object");
        if (!IsType(object->Name(), typeName))
            Fail(path, "holds " + object->Name() + ", not " + std::string(typeName));
        return object;
    }

    const ArrayObject* Array(const Value& value, const Path& path) const
    {
        if (IsNull(value))
            return nullptr;
        const ArrayObject* array = graph.Array(value);
        if (!array)
            Fail(path, "must be an array");
        return array;
    }

    // Where each wanted member sits in objects of this class (the class is shared by all its
    // objects, so this is worked out once): its field name or its auto-property name
    // "<Name>k__BackingField"; -1 when the stored class lacks it.
    const std::vector<int>& Layout(const ClassInfo& info, const std::vector<std::string>& names)
    {
        // Objects of one class tend to follow each other, so the last answer is tried before the
        // map. Class and name list are both compared by address, which is why the lists passed in
        // are static.
        if (&info == lastInfo && &names == lastNames)
            return *lastLayout;
        // The key is the class alone, so the positions found for the first list asked about are
        // given for a later list too. That holds because a class name matches a single record type
        // and the lists for one type agree, as the two for a point do. A second list with other
        // names or another order for the same class would get wrong positions.
        auto [it, inserted] = layouts.try_emplace(&info);
        if (inserted) {
            for (const std::string& name : names) {
                std::optional<std::size_t> at = info.IndexOf(name);
                if (!at)
                    at = info.IndexOf("<" + name + ">k__BackingField");
                it->second.push_back(at ? static_cast<int>(*at) : -1);
            }
        }
        // References to the elements of an unordered_map survive a rehash. This pointer depends on
        // that, and so does a MemberReader whose record contains further records: reading those
        // adds layouts while the outer one is still in use.
        lastInfo = &info;
        lastNames = &names;
        lastLayout = &it->second;
        return it->second;
    }

    // One member read for Members(): absent members keep the record's default.
    struct MemberReader {
        Decoder& decoder;
        const ClassObject& object;
        const std::vector<int>& layout;
        const Path& path;
        StoredSampleNulls* nulls;
        std::size_t next = 0;

        template <typename T>
        void operator()(const char* name, T& member)
        {
            // The position is taken by counting calls, and the name serves only the error path.
            // The counter moves on for an absent member too, or the members after it would be read
            // from their neighbours' places.
            const int at = layout[next++];
            if (at >= 0)
                decoder.Read(object.values[static_cast<std::size_t>(at)], path.Member(name), member,
                             nulls);
        }
    };

    template <typename Record>
    void ReadRecord(const ClassObject& object, Record& record, const Path& path)
    {
        // CompletedTests is the record that has a place to note which parts of its sample were
        // null. For the other records the pointer stays null, and the Read for a sample writes
        // through it without a test, so a sample member needs a record that is handled here.
        StoredSampleNulls* nulls = nullptr;
        if constexpr (std::is_same_v<Record, CompletedTests>)
            nulls = &record.sampleNulls;
        MemberReader reader{*this, object, Layout(*object.info, MemberNames<Record>()), path,
                            nulls};
        Members(record, reader);
    }

    // A stored null becomes a null QString, not just an empty one, and Text() turns that into a
    // null again when the record is written.
    void Read(const Value& value, const Path& path, QString& out, StoredSampleNulls*) const
    {
        if (IsNull(value))
            out = QString();
        else if (const auto* text = std::get_if<std::string>(&value))
            out = ToQString(*text);
        else
            Fail(path, std::string("must be a string, found ") + KindName(value));
    }

    void Read(const Value& value, const Path& path, bool& out, StoredSampleNulls*) const
    {
        const bool* flag = std::get_if<bool>(&value);
        if (!flag)
            Fail(path, std::string("must be a boolean, found ") + KindName(value));
        out = *flag;
    }

    template <PlainInteger T>
    void Read(const Value& value, const Path& path, T& out, StoredSampleNulls*) const
    {
        out = Integer<T>(value, path);
    }

    // The boxed enumeration object .NET writes, or a bare integer.
    template <Enumeration E>
    void Read(const Value& value, const Path& path, E& out, StoredSampleNulls* = nullptr) const
    {
        using U = std::underlying_type_t<E>;
        if (std::holds_alternative<Ref>(value)) {
            const Value* underlying = Net::EnumValue(graph, value);
            if (!underlying)
                Fail(path, "must be an enumeration value");
            // Only the range of the underlying type is checked. A number that fits it but belongs
            // to no enumerator goes into the record as it is.
            out = static_cast<E>(Integer<U>(*underlying, path));
        } else {
            out = static_cast<E>(Integer<U>(value, path));
        }
    }

    void Read(const Value& value, const Path& path, std::vector<QString>& out, StoredSampleNulls*)
    {
        const std::vector<Value> items = List(value, path);
        out.resize(items.size());
        for (std::size_t k = 0; k < items.size(); ++k)
            Read(items[k], path.Index(k), out[k], nullptr);
    }

    void Read(const Value& value, const Path& path, SDeviceStatus& out, StoredSampleNulls*)
    {
        if (const ClassObject* object = Object(value, StreamName<SDeviceStatus>::value, path))
            ReadRecord(*object, out, path);
    }

    void Read(const Value& value, const Path& path, std::optional<WizardSelectedPreset>& out,
              StoredSampleNulls*)
    {
        out.reset();
        if (const ClassObject* object =
                Object(value, StreamName<WizardSelectedPreset>::value, path))
            ReadRecord(*object, out.emplace(), path);
    }

    void Read(const Value& value, const Path& path, std::optional<Sample>& out,
              StoredSampleNulls* nulls)
    {
        out.reset();
        *nulls = StoredSampleNulls{};
        if (const ClassObject* object = Object(value, "Quenrix.Sample", path))
            out = ReadSample(*object, *nulls, path);
    }

    std::optional<DateTimeOffset> Offset(const Value& value, const Path& path)
    {
        const ClassObject* object = Object(value, "System.DateTimeOffset", path);
        if (!object)
            return std::nullopt;
        static const std::vector<std::string> names{"DateTime", "OffsetMinutes"};
        const std::vector<int>& layout = Layout(*object->info, names);
        const Path clockPath = path.Member(names[0]);
        // A clock that is absent is treated like one of the wrong type and fails, since there is
        // no time without it. An absent offset reads as 0 minutes.
        const auto* raw =
            layout[0] < 0 ? nullptr : std::get_if<DateTimeRaw>(&object->values[layout[0]]);
        if (!raw)
            Fail(clockPath, "must be a date-time");
        // The clock is stored in UTC with kind bits 0; the offset beside it.
        const auto ticks = static_cast<std::int64_t>(raw->raw & ((std::uint64_t{1} << 62) - 1));
        const auto minutes =
            layout[1] < 0 ? std::int16_t{0}
                          : Integer<std::int16_t>(object->values[layout[1]], path.Member(names[1]));
        // FromUtcTicks gives nothing for values it cannot represent; the error then names the
        // whole date-time, because either part may be the cause.
        const std::optional<DateTimeOffset> result = DateTimeOffset::FromUtcTicks(ticks, minutes);
        if (!result)
            Fail(path, "date-time with offset out of range");
        return result;
    }

    // A null array leaves the stand-in (the default) and says so; missing elements too.
    template <typename E>
    bool EnumArray(const Value& value, std::array<E, kChannels>& out, const Path& path)
    {
        const ArrayObject* array = Array(value, path);
        if (!array)
            return true;
        // Elements beyond kChannels are ignored. One that is null or missing keeps its default
        // without a note, because the result speaks only of the array as a whole: such an array is
        // written back with all its elements set.
        for (std::size_t i = 0; i < out.size() && i < array->elements.size(); ++i)
            if (!IsNull(array->elements[i]))
                Read(array->elements[i], path.Index(i), out[i]);
        return false;
    }

    Sample ReadSample(const ClassObject& object, StoredSampleNulls& nulls, const Path& path)
    {
        // The numbers given to member() and where() below are places in this list: 0 is the user
        // and 10 the points. A new name belongs at the end, or the numbers after it must be
        // changed with it.
        static const std::vector<std::string> names{
            "User",   "DateTimeStart", "Time",           "Id",     "Barcode", "Threshold",
            "States", "Channels",      "ThresholdTimes", "Status", "Points"};
        const std::vector<int>& layout = Layout(*object.info, names);
        // A null pointer means that the stored class has no such member, which leaves the sample's
        // default and notes nothing. A member that is there but null arrives as a pointer to a
        // null value, and only that sets the flags in nulls.
        const auto member = [&](std::size_t i) -> const Value* {
            return layout[i] < 0 ? nullptr : &object.values[static_cast<std::size_t>(layout[i])];
        };
        const auto where = [&](std::size_t i) { return path.Member(names[i]); };
        Sample sample;
        if (const Value* user = member(0))
            sample.User = OptionalString(*user, where(0));
        if (const Value* start = member(1); start && !IsNull(*start)) {
            const auto* raw = std::get_if<DateTimeRaw>(start);
            if (!raw)
                Fail(where(1), std::string("must be a date-time, found ") + KindName(*start));
            sample.DateTimeStart = raw->ToDateTime();
            if (!sample.DateTimeStart)
                Fail(where(1), "date-time out of range");
        }
        if (const Value* time = member(2))
            sample.Time = Offset(*time, where(2));
        if (const Value* id = member(3))
            sample.Id = OptionalString(*id, where(3));
        if (const Value* barcode = member(4))
            sample.Barcode = OptionalString(*barcode, where(4));
        if (const Value* threshold = member(5); threshold && !IsNull(*threshold))
            sample.Threshold = Integer<int>(*threshold, where(5));
        if (const Value* states = member(6))
            nulls.states = EnumArray(*states, sample.States, where(6));
        if (const Value* channels = member(7))
            nulls.channels = EnumArray(*channels, sample.Channels, where(7));
        if (const Value* times = member(8)) {
            const ArrayObject* array = Array(*times, where(8));
            // Notes only that the array itself was null. A null time within an array needs no
            // note, as it becomes an empty optional and is written as null again.
            nulls.thresholdTimes = array == nullptr;
            for (std::size_t i = 0; array && i < kChannels && i < array->elements.size(); ++i)
                sample.ThresholdTimes[i] = Offset(array->elements[i], where(8).Index(i));
        }
        if (const Value* status = member(9); status && !IsNull(*status))
            Read(*status, where(9), sample.Status.emplace());
        if (const Value* points = member(10)) {
            // The sink is asked first, because an array it took is not kept in the graph. If the
            // points are null or the member is absent, the sample's Points stay empty, which is
            // not the same as a grid of zero rows.
            if (PointSink::Grid* taken = sink ? sink->Find(*points) : nullptr)
                sample.Points = ReadPoints(*taken, nulls, where(10));
            else if (const ArrayObject* grid = Array(*points, where(10)))
                sample.Points = ReadPoints(*grid, nulls, where(10));
        }
        return sample;
    }

    // A rows x 4 grid; a null point, or a column a narrower grid lacks, becomes a stand-in.
    PointRows ReadPoints(const ArrayObject& grid, StoredSampleNulls& nulls, const Path& path)
    {
        if (grid.lengths.size() != 2)
            Fail(path, "must be a two-dimensional array of points");
        const auto rows = static_cast<std::size_t>(grid.lengths[0]);
        const auto columns = static_cast<std::size_t>(grid.lengths[1]);
        if (rows > kMaxGridRows)
            Fail(path, "has " + std::to_string(rows) + " rows, more than any run (at most "
                           + std::to_string(kMaxGridRows) + ")");
        PointRows points(rows);
        // The error path counts through the flat array as the file stores it: in a grid of four
        // columns, row 2 column 1 is reported as element 9. A column that the grid lacks is passed
        // on as a null, so ReadCell deals with both cases in one place.
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < static_cast<std::size_t>(kChannels); ++c)
                ReadCell(c < columns ? grid.elements[r * columns + c] : Value{}, r, c, points[r][c],
                         nulls, path.Index(r * columns + c));
        return points;
    }

    // A grid the sink took: its rows, with the cells it could not fill read from the graph.
    PointRows ReadPoints(PointSink::Grid& grid, StoredSampleNulls& nulls, const Path& path)
    {
        if (grid.usedRows) {
            nulls.points = grid.usedNulls;
            return PointRows(grid.usedRows, grid.usedRows + grid.points.size());
        }
        const auto columns = static_cast<std::size_t>(grid.columns);
        for (std::size_t r = 0; r < grid.points.size(); ++r)
            for (std::size_t c = 0; c < static_cast<std::size_t>(kChannels); ++c) {
                const std::size_t cell = r * kChannels + c;
                Point& point = grid.points[r][c];
                if (c >= columns || grid.null[cell]) {
                    ReadCell(Value{}, r, c, point, nulls, path);
                } else if (!grid.filled[cell]) {
                    if (const Point* shared = sink->Filled(grid, cell))
                        point = *shared;
                    else
                        ReadCell(Ref{sink->IdOf(grid, cell)}, r, c, point, nulls,
                                 path.Index(r * columns + c));
                }
            }
        PointRows points = std::move(grid.points);
        grid.usedRows = points.data();
        grid.usedNulls = nulls.points;
        return points;
    }

    // Three forms can arrive here: a packed point, a point kept as a full object, and null. Packed
    // ones are tried first; a packed object of another class falls through to Object, which fails
    // with its name.
    void ReadCell(const Value& element, std::size_t r, std::size_t c, Point& point,
                  StoredSampleNulls& nulls, const Path& where)
    {
        static const std::vector<std::string> names{"X", "Y", "RawY"};
        if (const std::optional<PackedObjects::View> packed = Packed(element);
            packed && IsType(packed->info->name, "Quenrix.Point")) {
            ReadPoint(*packed, point, where);
            return;
        }
        const ClassObject* object = Object(element, "Quenrix.Point", where);
        if (!object) {
            point = StoredSampleNulls::StandInPoint(static_cast<int>(r));
            nulls.points.emplace_back(static_cast<int>(r), static_cast<int>(c));
            return;
        }
        const std::vector<int>& layout = Layout(*object->info, names);
        double* coordinates[] = {&point.X, &point.Y, &point.RawY};
        for (std::size_t k = 0; k < 3; ++k)
            if (layout[k] >= 0)
                *coordinates[k] = Number(object->values[static_cast<std::size_t>(layout[k])],
                                         where.Member(names[k]));
    }

    void ReadPoint(const PackedObjects::View& packed, Point& point, const Path& where)
    {
        static const std::vector<std::string> names{"X", "Y", "RawY"};
        const std::vector<int>& layout = Layout(*packed.info, names);
        double* coordinates[] = {&point.X, &point.Y, &point.RawY};
        // A point that the sink turned down for a coordinate of another type fails here: Number
        // takes only the two floating-point kinds, and the path names the cell and the coordinate.
        for (std::size_t k = 0; k < 3; ++k)
            if (layout[k] >= 0)
                *coordinates[k] =
                    Number(packed.At(static_cast<std::size_t>(layout[k])), where.Member(names[k]));
    }

    template <typename Record>
    std::shared_ptr<Record> Shared(const Value& value, const Path& path,
                                   std::unordered_map<ObjectId, std::shared_ptr<Record>>& known)
    {
        const ClassObject* object = Object(value, StreamName<Record>::value, path);
        if (!object)
            return nullptr;
        // Object returned something, so the value is a reference and the get cannot throw. The id
        // is the record's identity: if the list of completed tests, currentTest and gadgetDict
        // hold the same id, they share one record, and a change made through one is seen through
        // the others. The type is checked before the lookup, on repeated references too.
        const ObjectId id = std::get<Ref>(value).id;
        if (const auto it = known.find(id); it != known.end())
            return it->second;
        auto record = std::make_shared<Record>();
        // Registered first, so a record reached again through itself is this one.
        known.emplace(id, record);
        ReadRecord(*object, *record, path);
        return record;
    }

    // A List<T>'s items; a null list is empty.
    std::vector<Value> List(const Value& value, const Path& path) const
    {
        if (IsNull(value))
            return {};
        std::optional<std::vector<Value>> items = Net::ListItems(graph, value);
        if (!items)
            Fail(path, "must be a list");
        return std::move(*items);
    }

    std::vector<std::pair<std::string, Value>> Dictionary(const Value& value,
                                                          const Path& path) const
    {
        if (IsNull(value))
            return {};
        auto pairs = Net::StringDictionaryPairs(graph, value);
        if (!pairs)
            Fail(path, "must be a dictionary with string keys");
        return std::move(*pairs);
    }

    template <typename Record>
    Record ReadRoot(const Path& path)
    {
        Record record;
        ReadRecord(Root(StreamName<Record>::value, path), record, path);
        return record;
    }

    GameProgressData ReadGameProgress(const Path& path)
    {
        const ClassObject& object = Root("GameProgressData", path);
        static const std::vector<std::string> names{
            "currentUser", "users",      "completedTests", "assignedGadgets",
            "currentTest", "gadgetDict", "uidToManufact"};
        const std::vector<int>& layout = Layout(*object.info, names);
        // Stands in for members that the stored class lacks, so an absent member reads like a null
        // one: an empty list or map, or no current user or test. It is static because member()
        // returns a reference to it.
        static const Value null;
        const auto member = [&](std::size_t i) -> const Value& {
            return layout[i] < 0 ? null : object.values[static_cast<std::size_t>(layout[i])];
        };
        const auto where = [&](std::size_t i) { return path.Member(names[i]); };

        GameProgressData progress;
        const std::vector<Value> userItems = List(member(1), where(1));
        // Null entries are dropped from the list, so the records may hold fewer users than the
        // file has items, while the index in an error path still counts the file's items. Tests
        // and gadgets are treated in the same way below.
        for (std::size_t k = 0; k < userItems.size(); ++k)
            if (UserPtr user = Shared(userItems[k], where(1).Index(k), users))
                progress.users.push_back(std::move(user));
        const std::vector<Value> testItems = List(member(2), where(2));
        progress.completedTests.reserve(testItems.size());
        for (std::size_t k = 0; k < testItems.size(); ++k)
            if (TestPtr test = Shared(testItems[k], where(2).Index(k), tests))
                progress.completedTests.push_back(std::move(test));
        const Path gadgetsPath = where(3); // outlives the element paths made from it
        const std::vector<Value> gadgetItems = List(member(3), gadgetsPath);
        for (std::size_t k = 0; k < gadgetItems.size(); ++k) {
            const Path at = gadgetsPath.Index(k);
            // Gadgets are held by value, so an object listed twice becomes two separate records,
            // unlike users and tests, which go through Shared.
            if (const ClassObject* gadget = Object(gadgetItems[k], "GadgetData", at))
                ReadRecord(*gadget, progress.assignedGadgets.emplace_back(), at);
        }
        // If the current user is in the list above, this gives that same record. If not, Shared
        // decodes it here and it stays outside the list.
        progress.currentUser = Shared(member(0), where(0), users);
        progress.currentTest = Shared(member(4), where(4), tests);
        const auto devices = Dictionary(member(5), where(5));
        // A key whose test is null is kept with an empty pointer, where a null in the list of
        // tests is dropped: the key itself is data.
        for (std::size_t k = 0; k < devices.size(); ++k)
            progress.gadgetDict.Set(ToQString(devices[k].first),
                                    Shared(devices[k].second, where(5).Index(k), tests));
        const auto manufacturers = Dictionary(member(6), where(6));
        for (std::size_t k = 0; k < manufacturers.size(); ++k) {
            QString text;
            Read(manufacturers[k].second, where(6).Index(k), text, nullptr);
            progress.uidToManufact.Set(ToQString(manufacturers[k].first), std::move(text));
        }
        return progress;
    }

private:
    const Graph& graph;
    PointSink* sink;
    // Records already made, by object id. Shared adds one before it reads the members, so an entry
    // can be found while its record is still being filled.
    std::unordered_map<ObjectId, TestPtr> tests;
    std::unordered_map<ObjectId, UserPtr> users;
    std::unordered_map<const ClassInfo*, std::vector<int>> layouts;
    const ClassInfo* lastInfo = nullptr;
    const std::vector<std::string>* lastNames = nullptr;
    const std::vector<int>* lastLayout = nullptr;
};

template <typename T, typename Decode>
std::optional<T> DecodeGraph(const Graph& graph, PointSink* sink, QString* error, const char* root,
                             Decode decode)
{
    // The caller may pass no place for the error text; the empty result alone then tells of the
    // failure.
    auto fail = [error](const QString& why) -> std::optional<T> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // There is no partial result: a mismatch or a lack of memory drops what has been built and
    // leaves an empty optional. The path and the reason are joined into one line, for example
    // "GameProgressData.gadgetDict: must be a dictionary with string keys".
    try {
        Decoder decoder(graph, sink);
        const Path path{nullptr, root, -1};
        return decode(decoder, path);
    } catch (const Bad& bad) {
        return fail(QString::fromStdString(bad.where + ": " + bad.why));
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("out of memory"));
    }
}

template <typename T, typename Decode>
std::optional<T> ReadFile(const QByteArray& bytes, QString* error, const char* root, Decode decode)
{
    // The number of values allowed follows from the size of the file, so a few bytes cannot claim
    // a huge graph. Encode holds its output to the same budget; a change to one side must keep
    // them equal, or a file could be saved that the next start refuses.
    ReadLimits limits;
    limits.maxValues = ValueBudget(static_cast<std::size_t>(bytes.size()));
    // Points are most objects of an archive; the decoder reads them packed.
    ReadOptions options;
    options.pack = [](const ClassInfo& info) { return IsType(info.name, "Quenrix.Point"); };
    // Must outlive both steps: the callbacks below write into it while the stream is parsed, and
    // the decoder then takes the rows out of it. It is declared before the graph and stays in
    // scope until the decoding returns.
    PointSink sink;
    options.takeArray = [&sink](ObjectId id, const ArrayObject& array) {
        return sink.TakeArray(id, array);
    };
    options.takePacked = [&sink](ObjectId id, const PackedObjects::View& point) {
        return sink.TakePoint(id, point);
    };
    Nrbf::Result<Graph> graph =
        Nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())),
                   limits, options);
    if (!graph) {
        if (error)
            *error = QString::fromStdString(graph.GetError().ToString());
        return std::nullopt;
    }
    return DecodeGraph<T>(graph.Get(), &sink, error, root, decode);
}

// The records of a graph that was built rather than read: no points were taken on the way.
template <typename T, typename Decode>
std::optional<T> ReadGraph(const Graph& graph, QString* error, const char* root, Decode decode)
{
    return DecodeGraph<T>(graph, nullptr, error, root, decode);
}

// ---------------------------------------------------------------- writing

class Encoder {
public:
    // Values in the graph carry no names and are matched to the members by position. The order
    // given here must therefore agree with the three words filled in GenerateGrids for a point,
    // and with the value list in SampleValue for a sample.
    Encoder()
        : point(Info("Quenrix.Point", {{"X", TypeInfo::Of(PrimitiveType::Double)},
                                       {"Y", TypeInfo::Of(PrimitiveType::Double)},
                                       {"RawY", TypeInfo::Of(PrimitiveType::Double)}})),
          // Nullable members declared as the stores we read declare them.
          sample(
              Info("Quenrix.Sample", {{"User", TypeInfo::String()},
                                      {"DateTimeStart", TypeInfo::SystemClass("System.DateTime")},
                                      {"Time", NullableOffset()},
                                      {"Id", TypeInfo::String()},
                                      {"Barcode", TypeInfo::String()},
                                      {"Threshold", TypeInfo::SystemClass("System.Int32")},
                                      {"States", Class("Quenrix.SampleState[]")},
                                      {"Channels", Class("Quenrix.ChannelType[]")},
                                      {"ThresholdTimes", Net::ArrayTypeOf(NullableOffset())},
                                      {"Status", Class("Quenrix.SampleStatus")},
                                      {"Points", Class("Quenrix.Point[,]")}}))
    {
    }

    Graph graph;

    // ---- declared member types, from the C++ type of the member

    static TypeInfo Class(const char* name) { return TypeInfo::Class(name, kLibrary); }

    template <typename T>
    static TypeInfo TypeOf()
    {
        // The last branch serves the enumerations and the nested records through their stream
        // names. A member of a type that is neither listed above nor named in StreamName does not
        // compile, so it needs a branch here along with a ValueOf and a Read.
        if constexpr (std::is_same_v<T, QString>)
            return TypeInfo::String();
        else if constexpr (std::is_same_v<T, bool>)
            return TypeInfo::Of(PrimitiveType::Boolean);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return TypeInfo::Of(PrimitiveType::Int32);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            return TypeInfo::Of(PrimitiveType::UInt16);
        else if constexpr (std::is_same_v<T, std::uint8_t>)
            return TypeInfo::Of(PrimitiveType::Byte);
        else if constexpr (std::is_same_v<T, std::vector<QString>>)
            return TypeInfo::SystemClass(Net::ListName(StringQualified()));
        else if constexpr (std::is_same_v<T, std::optional<WizardSelectedPreset>>)
            return Class(StreamName<WizardSelectedPreset>::value);
        else if constexpr (std::is_same_v<T, std::optional<Sample>>)
            return Class("Quenrix.Sample");
        else
            return Class(StreamName<T>::value);
    }

    static const std::string& StringQualified()
    {
        static const std::string name = Net::QualifiedSystem("System.String");
        return name;
    }
    static const TypeInfo& NullableOffset()
    {
        static const TypeInfo type =
            Net::NullableType(Net::QualifiedSystem("System.DateTimeOffset"));
        return type;
    }

    static std::shared_ptr<const ClassInfo>
    Info(std::string name, std::vector<std::pair<std::string, TypeInfo>> members)
    {
        auto info = std::make_shared<ClassInfo>();
        info->name = std::move(name);
        info->libraryName = kLibrary;
        for (auto& [member, type] : members) {
            info->memberNames.push_back(std::move(member));
            info->memberTypes.push_back(std::move(type));
        }
        return info;
    }

    // One class description per record or enumeration type, shared by all its objects.
    template <typename T>
    static const std::shared_ptr<const ClassInfo>& InfoOf()
    {
        static const std::shared_ptr<const ClassInfo> info = [] {
            if constexpr (Enumeration<T>) {
                using U = std::underlying_type_t<T>;
                // An enumeration is written as a class with the single member value__, the form
                // .NET gives it. Only two widths are told apart here, so an enumeration in the
                // records has to rest on uint8_t or on a 32-bit integer for its declared type to
                // fit the value that ValueOf stores.
                const PrimitiveType underlying =
                    std::is_same_v<U, std::uint8_t> ? PrimitiveType::Byte : PrimitiveType::Int32;
                return Info(StreamName<T>::value, {{"value__", TypeInfo::Of(underlying)}});
            } else {
                std::vector<std::pair<std::string, TypeInfo>> members;
                auto declare = [&members](const char* name, const auto& member) {
                    members.emplace_back(name, TypeOf<std::decay_t<decltype(member)>>());
                };
                // The types come from a default-made record, visited in the order in which
                // MemberWriter visits the real one. That is what keeps the declared members and
                // the values of an object in step.
                T probe;
                Members(probe, declare);
                return Info(StreamName<T>::value, std::move(members));
            }
        }();
        return info;
    }

    // ---- values

    static Value Text(const QString& text)
    {
        // A null text is written as null and an empty one as an empty string, so the two stay
        // apart in the file.
        if (text.isNull())
            return {};
        return ToUtf8(text);
    }

    // One member written for Members().
    struct MemberWriter {
        Encoder& encoder;
        std::vector<Value>& values;
        const StoredSampleNulls* nulls;

        template <typename T>
        void operator()(const char*, const T& member)
        {
            values.push_back(encoder.ValueOf(member, nulls));
        }
    };

    template <typename Record>
    Value Add(const Record& record, bool isInline = false)
    {
        const StoredSampleNulls* nulls = nullptr;
        if constexpr (std::is_same_v<Record, CompletedTests>)
            nulls = &record.sampleNulls;
        std::vector<Value> values;
        values.reserve(MemberNames<Record>().size());
        MemberWriter writer{*this, values, nulls};
        // Visiting the members can add further objects to the graph, such as a list, an
        // enumeration value or a sample. The record itself joins the graph after them, once its
        // list of values is complete.
        Members(record, writer);
        return graph.Add(ClassObject{InfoOf<Record>(), std::move(values), isInline});
    }

    Value ValueOf(const QString& text, const StoredSampleNulls*) { return Text(text); }
    template <typename T>
    requires std::is_same_v<T, bool> || PlainInteger<T> Value ValueOf(T value,
                                                                      const StoredSampleNulls*)
    {
        return value;
    }
    template <Enumeration E>
    Value ValueOf(E value, const StoredSampleNulls* = nullptr)
    {
        // A new object for each use, marked inline as SDeviceStatus is: an enumeration value has
        // no identity of its own that two places could share.
        return graph.Add(
            ClassObject{InfoOf<E>(), {static_cast<std::underlying_type_t<E>>(value)}, true});
    }
    Value ValueOf(const std::vector<QString>& texts, const StoredSampleNulls*)
    {
        std::vector<Value> items;
        items.reserve(texts.size());
        for (const QString& text : texts)
            items.push_back(Text(text));
        return Net::AddList(graph, TypeInfo::String(), StringQualified(), std::move(items));
    }
    Value ValueOf(const SDeviceStatus& status, const StoredSampleNulls*)
    {
        return Add(status, true); // a struct: written where it is used
    }
    Value ValueOf(const std::optional<WizardSelectedPreset>& preset, const StoredSampleNulls*)
    {
        return preset ? Add(*preset) : Value{};
    }
    Value ValueOf(const std::optional<Sample>& s, const StoredSampleNulls* nulls)
    {
        return s ? SampleValue(*s, *nulls) : Value{};
    }

    Value Offset(const std::optional<DateTimeOffset>& time)
    {
        if (!time)
            return {};
        return Net::AddDateTimeOffset(graph, time->UtcTicks(), time->OffsetMinutes());
    }

    template <typename E>
    Value EnumArray(const std::array<E, kChannels>& values)
    {
        std::vector<Value> elements;
        elements.reserve(values.size());
        for (const E value : values)
            elements.push_back(ValueOf(value));
        return graph.Add(ArrayObject::Single(Class(StreamName<E>::value), std::move(elements)));
    }

    // Stand-ins that are still unchanged go back to the nulls they were read from.
    Value SampleValue(const Sample& s, const StoredSampleNulls& nulls)
    {
        // A part goes back to null only if it was null when read and still has its default value.
        // If States was null and one channel has been set since, the whole array is written; a
        // sample made in memory has no such note, so its arrays are written even when they hold
        // nothing but defaults.
        static const Sample defaults;
        Value states = nulls.states && s.States == defaults.States ? Value{} : EnumArray(s.States);
        Value channels =
            nulls.channels && s.Channels == defaults.Channels ? Value{} : EnumArray(s.Channels);
        Value times;
        if (!(nulls.thresholdTimes && s.ThresholdTimes == defaults.ThresholdTimes)) {
            std::vector<Value> elements;
            for (const auto& time : s.ThresholdTimes)
                elements.push_back(Offset(time));
            times = graph.Add(ArrayObject::Single(NullableOffset(), std::move(elements)));
        }
        auto text = [](const std::optional<std::string>& value) {
            return value ? Value{*value} : Value{};
        };
        return graph.Add(ClassObject{
            sample,
            {text(s.User), s.DateTimeStart ? Value{DateTimeRaw::From(*s.DateTimeStart)} : Value{},
             Offset(s.Time), text(s.Id), text(s.Barcode),
             s.Threshold ? Value{static_cast<std::int32_t>(*s.Threshold)} : Value{},
             std::move(states), std::move(channels), std::move(times),
             s.Status ? ValueOf(*s.Status) : Value{},
             s.Points ? Points(*s.Points, nulls) : Value{}},
            false});
    }

    // The grid is written straight from the rows (GeneratedArrays): a big archive's points
    // would otherwise be most of a graph several times the file's size. Ids as if each point
    // and then the grid had been added.
    Value Points(const PointRows& rows, const StoredSampleNulls& nulls)
    {
        Grid grid{&rows, {}, false};
        std::vector<std::uint32_t> nullCells;
        for (const auto& [r, c] : nulls.points)
            if (r >= 0 && c >= 0 && c < kChannels && static_cast<std::size_t>(r) < rows.size()
                && rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                       == StoredSampleNulls::StandInPoint(r))
                nullCells.push_back(static_cast<std::uint32_t>(r * kChannels + c));
        if (!nullCells.empty()) {
            grid.nulls = true;
            std::sort(nullCells.begin(), nullCells.end());
            auto nextNull = nullCells.begin();
            // Walks the cells and the sorted null cells side by side. With two rows and null cells
            // 1 and 6, present becomes 0, 2, 3, 4, 5, 7. A cell noted twice does no harm, because
            // entries below the current cell are skipped. The result is in rising order, which the
            // binary search in GenerateGrids needs.
            for (std::uint32_t cell = 0; cell < rows.size() * kChannels; ++cell) {
                while (nextNull != nullCells.end() && *nextNull < cell)
                    ++nextNull;
                if (nextNull == nullCells.end() || *nextNull != cell)
                    grid.present.push_back(cell);
            }
        }
        // Only cells with a point use up an id. With two rows and two nulls that is 6: the points
        // take the six ids from first on, and the grid takes the next one. In a full grid the ids
        // thus run up without a gap, which is what TakeRun looks for on reading.
        const std::size_t objects = grid.nulls ? grid.present.size() : rows.size() * kChannels;
        const ObjectId first = graph.ReserveIds(objects);
        const ObjectId id = graph.ReserveIds(1);
        // The last field is the place this grid is about to get in grids, so the push below has to
        // follow directly. The callbacks in GenerateGrids receive that number as their source.
        graph.generated.arrays.push_back({id,
                                          first,
                                          {static_cast<std::int32_t>(rows.size()), kChannels},
                                          objects,
                                          grids.size()});
        grids.push_back(std::move(grid));
        return Ref{id};
    }

    // A sample's grid for GeneratedArrays: the cells that hold a point, listed only when some
    // do not.
    struct Grid {
        // Borrowed from the record that is being written, which must stay unchanged until the
        // stream is complete: the points are read only when the writer asks for them.
        const PointRows* rows = nullptr;
        std::vector<std::uint32_t> present;
        // Tells an empty list apart: false means that all cells hold a point and present is
        // unused, while true with an empty list means that none do.
        bool nulls = false;
    };
    std::vector<Grid> grids;

    // Runs once, after the whole graph has been built. The callbacks refer to this encoder and its
    // grids, so it must stay in place until the writing is done.
    void GenerateGrids()
    {
        GeneratedArrays& generated = graph.generated;
        if (generated.arrays.empty())
            return;
        generated.cellClass = point;
        generated.elementType = Class("Quenrix.Point");
        generated.present = [this](std::size_t source, std::size_t cell) {
            const Grid& grid = grids[source];
            return !grid.nulls
                   || std::binary_search(grid.present.begin(), grid.present.end(),
                                         static_cast<std::uint32_t>(cell));
        };
        // Here k counts the points that exist, not the cells. With present 0, 2, 3, 4, 5, 7, point
        // 4 is cell 5, which is row 1 column 1. The bits of each double are copied unchanged, so
        // the file gets back exactly the number that was read, a NaN included.
        generated.bits = [this](std::size_t source, std::size_t k, std::uint64_t* bits) {
            const Grid& grid = grids[source];
            const std::size_t cell = grid.nulls ? grid.present[k] : k;
            const Point& p = (*grid.rows)[cell / kChannels][cell % kChannels];
            bits[0] = std::bit_cast<std::uint64_t>(p.X);
            bits[1] = std::bit_cast<std::uint64_t>(p.Y);
            bits[2] = std::bit_cast<std::uint64_t>(p.RawY);
        };
    }

    template <typename Record>
    Value Shared(const std::shared_ptr<Record>& record,
                 std::unordered_map<const Record*, Value>& written)
    {
        if (!record)
            return {};
        // Records are known by address: two pointers to one record give the same reference, while
        // two equal records at different addresses are written as two objects. This is the
        // counterpart of the id lookup in the decoder's Shared.
        if (const auto it = written.find(record.get()); it != written.end())
            return it->second;
        const Value ref = Add(*record);
        written.emplace(record.get(), ref);
        return ref;
    }

    Value GameProgress(const GameProgressData& p)
    {
        std::vector<Value> userItems;
        for (const UserPtr& u : p.users)
            userItems.push_back(Shared(u, users));
        std::vector<Value> testItems;
        testItems.reserve(p.completedTests.size());
        for (const TestPtr& t : p.completedTests)
            testItems.push_back(Shared(t, tests));
        std::vector<Value> gadgetItems;
        for (const GadgetData& g : p.assignedGadgets)
            gadgetItems.push_back(Add(g));
        // For a user already written with the list this adds nothing and returns the reference
        // made there. The same goes for the current test and the tests of the device map, so a
        // test in all three places is stored once.
        const Value currentUser = Shared(p.currentUser, users);
        const Value currentTest = Shared(p.currentTest, tests);
        std::vector<std::pair<std::string, Value>> devices;
        for (const auto& [key, t] : p.gadgetDict)
            devices.emplace_back(ToUtf8(key), Shared(t, tests));
        std::vector<std::pair<std::string, Value>> manufacturers;
        for (const auto& [key, value] : p.uidToManufact)
            manufacturers.emplace_back(ToUtf8(key), Text(value));

        const std::string userQ = Net::Qualified(StreamName<UserData>::value, kLibrary);
        const std::string testQ = Net::Qualified(StreamName<CompletedTests>::value, kLibrary);
        const std::string gadgetQ = Net::Qualified(StreamName<GadgetData>::value, kLibrary);
        const TypeInfo userType = Class(StreamName<UserData>::value);
        const TypeInfo testType = Class(StreamName<CompletedTests>::value);
        const Value userList = Net::AddList(graph, userType, userQ, std::move(userItems));
        const Value testList = Net::AddList(graph, testType, testQ, std::move(testItems));
        const Value gadgetList = Net::AddList(graph, Class(StreamName<GadgetData>::value), gadgetQ,
                                              std::move(gadgetItems));
        const Value deviceMap = Net::AddStringDictionary(graph, testType, testQ, devices);
        const Value manufacturerMap =
            Net::AddStringDictionary(graph, TypeInfo::String(), StringQualified(), manufacturers);
        // Each name goes with the value at the same place in the list below, so the two must be
        // changed together. ReadGameProgress finds the members by these names, and their order
        // does not matter to it.
        const auto info =
            Info("GameProgressData",
                 {{"currentUser", userType},
                  {"users", TypeInfo::SystemClass(Net::ListName(userQ))},
                  {"completedTests", TypeInfo::SystemClass(Net::ListName(testQ))},
                  {"assignedGadgets", TypeInfo::SystemClass(Net::ListName(gadgetQ))},
                  {"currentTest", testType},
                  {"gadgetDict", TypeInfo::SystemClass(Net::StringDictionaryName(testQ))},
                  {"uidToManufact",
                   TypeInfo::SystemClass(Net::StringDictionaryName(StringQualified()))}});
        return graph.Add(ClassObject{
            info,
            {currentUser, userList, testList, gadgetList, currentTest, deviceMap, manufacturerMap},
            false});
    }

private:
    std::shared_ptr<const ClassInfo> point;
    std::shared_ptr<const ClassInfo> sample;
    std::unordered_map<const UserData*, Value> users;
    std::unordered_map<const CompletedTests*, Value> tests;
};

// The stream straight into the QByteArray the caller gets: no second copy of a big file.
class ByteArrayOutput final : public Nrbf::Output {
public:
    std::uint8_t* Resize(std::size_t size) override
    {
        // QByteArray counts in a signed type, so a larger size would turn negative in the casts
        // below. The exception ends in Encode as an ordinary "out of memory" error.
        if (size > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()))
            throw std::bad_alloc();
        // reserve takes exactly what is asked; resize alone would let Qt double the block.
        if (static_cast<qsizetype>(size) > bytes.capacity())
            bytes.reserve(static_cast<qsizetype>(size));
        bytes.resize(static_cast<qsizetype>(size));
        return reinterpret_cast<std::uint8_t*>(bytes.data());
    }
    QByteArray bytes;
};

// Hands the stream to `put` a megabyte at a time, from one buffer.
class ChunkOutput final : public Nrbf::Output {
public:
    // Keeps a reference to the caller's function, not a copy, so the function must live as long as
    // this object. Write() meets this, as its output is a local.
    explicit ChunkOutput(const std::function<bool(const char*, std::size_t)>& sink) : put(sink) {}
    std::uint8_t* Resize(std::size_t size) override
    {
        buffer.resize(size);
        return buffer.data();
    }
    bool Streams() const override { return true; }
    void Put(const std::uint8_t* bytes, std::size_t count) override
    {
        if (count > 0 && !put(reinterpret_cast<const char*>(bytes), count))
            throw std::runtime_error("the stream could not be written");
    }

private:
    const std::function<bool(const char*, std::size_t)>& put;
    std::vector<std::uint8_t> buffer;
};

template <typename Build>
bool Encode(Nrbf::Output& output, QString* error, Build build)
{
    try {
        Encoder encoder;
        encoder.graph.root = build(encoder);
        // Has to stand between the other two steps: it needs the grids that build collected, and
        // the writer needs the callbacks it sets.
        encoder.GenerateGrids();
        std::size_t values = 0;
        const Nrbf::Result<std::size_t> written = Nrbf::Write(encoder.graph, output, &values);
        if (!written) {
            if (error)
                *error = QString::fromStdString(written.GetError().ToString());
            return false;
        }
        // The reader would refuse a stream with more values than its size allows, so a save that
        // could not be loaded again is reported here. The size is known only after writing: an
        // output that passes its pieces on has done so by now, and whoever receives them must
        // discard them when the result is false.
        if (values > ValueBudget(written.Get())) {
            if (error)
                *error = QStringLiteral("%1 values in %2 bytes: more than a store may hold")
                             .arg(values)
                             .arg(written.Get());
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
}

template <typename Build>
std::optional<QByteArray> WriteFile(QString* error, Build build)
{
    // Encode catches a lack of memory only within itself. This second handler covers the squeeze
    // below, which may allocate a new block for the smaller size.
    try {
        ByteArrayOutput output;
        if (!Encode(output, error, build))
            return std::nullopt;
        // Gives back capacity the writer asked for but did not use, since the caller may hold the
        // bytes for some time.
        output.bytes.squeeze();
        return std::move(output.bytes);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
        return std::nullopt;
    }
}

} // namespace

// The error text is set only on failure and may be left out by passing a null pointer. Record
// members that the stored class lacks keep their defaults, so a file written with fewer settings
// still loads.
std::optional<BasicParamsData> ReadBasicParams(const QByteArray& bytes, QString* error)
{
    return ReadFile<BasicParamsData>(
        bytes, error, "BasicParamsData",
        [](Decoder& d, const Path& p) { return d.ReadRoot<BasicParamsData>(p); });
}

std::optional<GameProgressData> ReadGameProgress(const QByteArray& bytes, QString* error)
{
    return ReadFile<GameProgressData>(
        bytes, error, "GameProgressData",
        [](Decoder& d, const Path& p) { return d.ReadGameProgress(p); });
}

std::optional<JsonWizardCoder> ReadCodes(const QByteArray& bytes, QString* error)
{
    return ReadFile<JsonWizardCoder>(
        bytes, error, "JsonWizardCoder",
        [](Decoder& d, const Path& p) { return d.ReadRoot<JsonWizardCoder>(p); });
}

// For a graph that is already in memory. Without the parser there is no sink either, so a grid in
// it would be read cell by cell; the rules and error texts of the decoder are the same as for a
// file.
std::optional<BasicParamsData> ReadBasicParams(const Nrbf::Graph& graph, QString* error)
{
    return ReadGraph<BasicParamsData>(
        graph, error, "BasicParamsData",
        [](Decoder& d, const Path& p) { return d.ReadRoot<BasicParamsData>(p); });
}

std::optional<GameProgressData> ReadGameProgress(const Nrbf::Graph& graph, QString* error)
{
    return ReadGraph<GameProgressData>(
        graph, error, "GameProgressData",
        [](Decoder& d, const Path& p) { return d.ReadGameProgress(p); });
}

std::optional<JsonWizardCoder> ReadCodes(const Nrbf::Graph& graph, QString* error)
{
    return ReadGraph<JsonWizardCoder>(
        graph, error, "JsonWizardCoder",
        [](Decoder& d, const Path& p) { return d.ReadRoot<JsonWizardCoder>(p); });
}

// Passes the stream on in pieces, so the whole file is not held in memory at once. The pieces
// received are worth keeping only if this returns true, since the last check comes after the bytes
// have gone out.
bool Write(const GameProgressData& data, const std::function<bool(const char*, std::size_t)>& put,
           QString* error)
{
    ChunkOutput output(put);
    return Encode(output, error, [&data](Encoder& e) { return e.GameProgress(data); });
}

std::optional<QByteArray> Write(const BasicParamsData& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.Add(data); });
}

// The same stream as the overload above, collected into one array. Nothing is returned on failure,
// so the caller does not get to see a partly written stream.
std::optional<QByteArray> Write(const GameProgressData& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.GameProgress(data); });
}

std::optional<QByteArray> Write(const JsonWizardCoder& data, QString* error)
{
    return WriteFile(error, [&data](Encoder& e) { return e.Add(data); });
}

} // namespace Quenrix::StoreCodec
