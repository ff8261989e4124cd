/*
 * Converts samples to and from a JSON array of objects, both in memory and through a file path.
 * Writing builds the complete document with SampleJson and then dumps it as text. Reading runs the
 * text through SampleReader, whose parse events use a depth counter and the current member name to
 * decide where a value goes. Ordinary members gather in a small JSON object that ReadMembers
 * converts when the sample closes, while each point row is converted by ReadRow as soon as it is
 * complete. Conversion faults travel as Bad and become the error text; a failed read gives back no
 * samples at all.
 */
#include "records/samples/SampleSerializerQXD.h"

#include "records/FileBytes.h"
#include "records/samples/SampleFileBytes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace Quenrix {

namespace {

using Json = nlohmann::ordered_json;

// Conversion failure inside one sample object; carries the member path for the message.
struct Bad {
    // Path of the offending value, built up by the callers, such as "sample 3.States[2]"; samples
    // count from 1 but array elements from 0.
    std::string where;
    // Follows the path and a colon in the final message, as in "sample 3.States[2]: must be a
    // whole number within 32 bits".
    std::string why;
};

// An empty optional is written as null rather than left out, so a written sample has the same
// members whatever it holds.
template <typename T>
Json OptionalJson(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Written as ISO text with its offset, the form that ReadOffset demands when the file is read
// back.
Json OffsetJson(const std::optional<DateTimeOffset>& value)
{
    return value ? Json(value->ToIsoString()) : Json(nullptr);
}

Json SampleJson(const Sample& sample)
{
    Json states = Json::array();
    Json channels = Json::array();
    Json times = Json::array();
    for (int c = 0; c < kChannels; ++c) {
        states.push_back(static_cast<int>(sample.States[c]));
        channels.push_back(static_cast<int>(sample.Channels[c]));
        times.push_back(OffsetJson(sample.ThresholdTimes[c]));
    }
    // Null stands for a sample without Points and [] for one whose Points are present but empty;
    // the reader keeps the two apart through pointsArray.
    Json points(nullptr);
    if (sample.Points) {
        points = Json::array();
        for (const PointRow& row : *sample.Points) {
            Json rowJson = Json::array();
            for (const Point& point : row)
                rowJson.push_back(Json{{"X", point.X}, {"Y", point.Y}, {"RawY", point.RawY}});
            points.push_back(std::move(rowJson));
        }
    }
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // members in the file.
    Json object = Json::object();
    object["User"] = OptionalJson(sample.User);
    object["DateTimeStart"] =
        sample.DateTimeStart ? Json(sample.DateTimeStart->ToIsoString()) : Json(nullptr);
    object["Time"] = OffsetJson(sample.Time);
    object["Id"] = OptionalJson(sample.Id);
    object["Barcode"] = OptionalJson(sample.Barcode);
    object["Threshold"] = OptionalJson(sample.Threshold);
    object["States"] = std::move(states);
    object["Channels"] = std::move(channels);
    object["ThresholdTimes"] = std::move(times);
    object["Status"] = sample.Status ? Json(static_cast<int>(*sample.Status)) : Json(nullptr);
    object["Points"] = std::move(points);
    return object;
}

// A member that is absent reads as null, as in a file written before the member existed.
const Json& Member(const Json& object, const char* name)
{
    // Shared by calls that find nothing, so that a reference can be returned either way; the other
    // result points into `object` and lives no longer than it does.
    static const Json null;
    const auto it = object.find(name);
    return it == object.end() ? null : *it;
}

// Null and an absent member both give nullopt, while a value of another type, such as a number,
// throws Bad instead of being converted to text.
std::optional<std::string> ReadString(const Json& value, const std::string& where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw Bad{where, "must be a string or null"};
    return value.get<std::string>();
}

// Accepts a number however it is spelled as long as its value is whole and fits an int: 30 and
// 30.0 both give 30, while 30.5 and 2147483648 throw Bad.
int ReadInt(const Json& value, const std::string& where)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind is compared in its own 64-bit type before it is narrowed.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest))
                return static_cast<int>(value.get<std::uint64_t>());
        } else {
            const auto v = value.get<std::int64_t>();
            if (v >= static_cast<std::int64_t>(lowest) && v <= static_cast<std::int64_t>(highest))
                return static_cast<int>(v);
        }
    } else if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range is tested before the cast because converting a double outside int's range is
        // undefined behaviour.
        if (v == std::trunc(v) && v >= lowest && v <= highest)
            return static_cast<int>(v);
    }
    throw Bad{where, "must be a whole number within 32 bits"};
}

double ReadDouble(const Json& value, const std::string& where)
{
    if (value.is_null()) // how a NaN or infinity is written
        return std::numeric_limits<double>::quiet_NaN();
    if (!value.is_number())
        throw Bad{where, "must be a number"};
    return value.get<double>();
}

// Null gives nullopt, but text that does not parse is a fault, so a damaged time is reported and
// not mistaken for a missing one.
std::optional<DateTimeOffset> ReadOffset(const Json& value, const std::string& where)
{
    const std::optional<std::string> text = ReadString(value, where);
    if (!text)
        return std::nullopt;
    auto time = DateTimeOffset::ParseIso(*text);
    if (!time)
        throw Bad{where, "must be an ISO 8601 date-time with offset"};
    return time;
}

// An array of exactly four elements, or null (the defaults).
const Json* FourOrNull(const Json& value, const std::string& where)
{
    // The callers in ReadMembers skip their loop on nullptr, which leaves the four values as a new
    // Sample has them; ReadRow treats it as a fault.
    if (value.is_null())
        return nullptr;
    // Collector keeps up to five elements, so an array that was too long in the text still fails
    // this test after being cut short.
    if (!value.is_array() || value.size() != kChannels)
        throw Bad{where, "must be an array of 4 elements or null"};
    return &value;
}

// Every member but Points (which the reader below takes apart as it arrives).
Sample ReadMembers(const Json& object, const std::string& where)
{
    // The order of the reads decides which fault is reported when a sample has several, because
    // the first Bad thrown ends the conversion.
    Sample sample;
    sample.User = ReadString(Member(object, "User"), where + ".User");
    if (auto start = ReadString(Member(object, "DateTimeStart"), where + ".DateTimeStart")) {
        // ParseIso gives an empty result for bad text, which would look the same as a null member,
        // hence the check that follows.
        sample.DateTimeStart = DateTime::ParseIso(*start);
        if (!sample.DateTimeStart)
            throw Bad{where + ".DateTimeStart", "must be an ISO 8601 date-time without offset"};
    }
    sample.Time = ReadOffset(Member(object, "Time"), where + ".Time");
    sample.Id = ReadString(Member(object, "Id"), where + ".Id");
    sample.Barcode = ReadString(Member(object, "Barcode"), where + ".Barcode");
    if (const Json& threshold = Member(object, "Threshold"); !threshold.is_null())
        sample.Threshold = ReadInt(threshold, where + ".Threshold");
    if (const Json* states = FourOrNull(Member(object, "States"), where + ".States")) {
        for (int c = 0; c < kChannels; ++c) {
            sample.States[c] = static_cast<SampleState>(
                ReadInt((*states)[c], where + ".States[" + std::to_string(c) + "]"));
        }
    }
    if (const Json* channels = FourOrNull(Member(object, "Channels"), where + ".Channels")) {
        for (int c = 0; c < kChannels; ++c) {
            sample.Channels[c] = static_cast<ChannelType>(
                ReadInt((*channels)[c], where + ".Channels[" + std::to_string(c) + "]"));
        }
    }
    if (const Json* times =
            FourOrNull(Member(object, "ThresholdTimes"), where + ".ThresholdTimes")) {
        for (int c = 0; c < kChannels; ++c) {
            sample.ThresholdTimes[c] =
                ReadOffset((*times)[c], where + ".ThresholdTimes[" + std::to_string(c) + "]");
        }
    }
    if (const Json& status = Member(object, "Status"); !status.is_null())
        sample.Status = static_cast<SampleStatus>(ReadInt(status, where + ".Status"));
    return sample;
}

// One row of Points: four objects with X, Y and RawY.
PointRow ReadRow(const Json& value, const std::string& where)
{
    // Null is acceptable for a whole array member but not for a row, so it gets its own fault
    // here.
    const Json* row = FourOrNull(value, where);
    if (!row)
        throw Bad{where, "must be an array of 4 points"};
    PointRow points;
    for (int c = 0; c < kChannels; ++c) {
        const Json& point = (*row)[c];
        // Called just when a coordinate is not a plain number or a point is not an object, so
        // ordinary points cost no string building.
        const auto at = [&](const char* member) {
            return where + "[" + std::to_string(c) + "]" + member;
        };
        if (!point.is_object())
            throw Bad{at(""), "must be an object with X, Y and RawY"};
        Point& p = points[c];
        // An absent coordinate keeps the value a new Point starts with, whereas an explicit null
        // goes to ReadDouble and becomes NaN. Y and RawY follow the same rule.
        if (const auto it = point.find("X"); it != point.end())
            p.X = it->is_number() ? it->get<double>() : ReadDouble(*it, at(".X"));
        if (const auto it = point.find("Y"); it != point.end())
            p.Y = it->is_number() ? it->get<double>() : ReadDouble(*it, at(".Y"));
        if (const auto it = point.find("RawY"); it != point.end())
            p.RawY = it->is_number() ? it->get<double>() : ReadDouble(*it, at(".RawY"));
    }
    return points;
}

// Decides which members are collected at all. A new member must be listed here as well as handled
// in SampleJson and ReadMembers; otherwise its value is dropped during parsing and ReadMembers
// sees it as absent. Points is left out because Route tests for it first.
bool IsMember(const std::string& name)
{
    static const char* const members[] = {"User",           "DateTimeStart", "Time",   "Id",
                                          "Barcode",        "Threshold",     "States", "Channels",
                                          "ThresholdTimes", "Status"};
    return std::any_of(std::begin(members), std::end(members),
                       [&](const char* member) { return name == member; });
}

// Builds one JSON value from parse events, keeping only what the conversion above can look
// at: a fifth element or member already makes a value wrong whatever follows, and below
// `deepest` the content of a container never matters (it becomes an empty array). Points
// keep only X, Y and RawY. So a value never takes more memory than its conversion needs.
class Collector {
public:
    Collector(int deepest_, bool pointKeysOnly_) : deepest(deepest_), pointKeysOnly(pointKeysOnly_)
    {
    }

    // Must come before the first event of each value, since a Collector is reused and root may
    // have been moved out.
    void Start()
    {
        root = Json();
        open.clear();
        skipped = 0;
    }
    // True when the value is complete.
    bool Scalar(Json value)
    {
        if (skipped > 0)
            return false;
        if (open.empty()) {
            root = std::move(value);
            return true;
        }
        Place(std::move(value));
        return false;
    }
    void Open(Json container)
    {
        // Inside a dropped container just the nesting is counted, so that the matching Close calls
        // bring collection back to the right parent.
        if (skipped > 0) {
            ++skipped;
            return;
        }
        if (open.empty()) {
            root = std::move(container);
            open.push_back(&root);
            return;
        }
        Json* placed = Place(std::move(container));
        // With `deepest` 1, the inner array of [[7]] is placed empty and its content skipped:
        // open.size() is already 1 when it arrives. The conversion then refuses it for its type.
        if (!placed || static_cast<int>(open.size()) >= deepest) {
            skipped = 1;
            return;
        }
        open.push_back(placed);
    }
    // True when the value is complete.
    bool Close()
    {
        // The Close that brings the count to zero belongs to the skipped container itself, which
        // was never pushed, so `open` stays as it is.
        if (skipped > 0) {
            --skipped;
            return false;
        }
        open.pop_back();
        return open.empty();
    }
    void Key(std::string name)
    {
        if (skipped == 0)
            key = std::move(name);
    }

    Json root;

private:
    Json* Place(Json value)
    {
        Json& parent = *open.back();
        if (parent.is_array()) {
            // Room for kChannels + 1 elements: of six, five are kept and the sixth dropped, which
            // is enough for the size test to see that there are not four.
            if (parent.size() > kChannels)
                return nullptr;
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // Two open containers mean the row and one of its points, so the filter applies to the
        // members of a point and not to those of the row's own container.
        if (pointKeysOnly && open.size() == 2 && key != "X" && key != "Y" && key != "RawY")
            return nullptr;
        // A full object still accepts a name it already holds, so a late repeat can replace the
        // earlier value.
        if (parent.size() > kChannels && !parent.contains(key))
            return nullptr;
        Json& slot = parent[key];
        slot = std::move(value); // a repeated member: the last one counts
        return &slot;
    }

    // How many levels of containers keep their content: 1 for a member's array, 2 for a row and
    // the points in it.
    const int deepest;
    const bool pointKeysOnly;
    // The path from root to the innermost container being filled. The pointers stay good because a
    // parent gains no element while one of its children is open.
    std::vector<Json*> open;
    std::string key;
    int skipped = 0; // containers open inside one that is not kept
};

// The document read as it is parsed, one sample at a time, so that memory follows the samples
// kept and not the length of the text: a sample's members are collected as Collector keeps
// them, its point rows go straight into the sample, and the limits are checked as values
// arrive. Errors are those of converting the whole document at once, in the same order: a
// sample's members before its Points, a row count over the limit before a row's fault.
class SampleReader final : public nlohmann::json_sax<Json> {
public:
    // The samples completed so far; they count as a result only when the parse succeeds, as a
    // later fault discards them.
    std::vector<Sample> samples;
    QString error;

    // The handlers from here to end_array pass their event to Scalar, Open or Close; returning
    // false from one makes the parser stop.
    bool null() override { return Scalar(Json(nullptr)); }
    bool boolean(bool value) override { return Scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return Scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override
    {
        return Scalar(Json(value));
    }
    bool string(string_t& value) override { return Scalar(Json(std::move(value))); }
    bool binary(binary_t&) override { return Scalar(Json(nullptr)); } // not in JSON text
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override
    {
        // At depth 2 the name belongs to the sample itself, and `member` then governs every event
        // up to the next such name. StartPoints runs here so that a repeated Points replaces the
        // earlier one along with its rows and fault.
        if (depth == 2) {
            member = Route(name);
            if (member == Kind::Points)
                StartPoints();
            key_ = std::move(name);
        } else if (member == Kind::Known) {
            memberValue.Key(std::move(name));
        } else if (member == Kind::Points && inRow) {
            row.Key(std::move(name));
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        if (const auto* syntax = dynamic_cast<const Json::parse_error*>(&e))
            return Fail(QStringLiteral("line %1: not valid JSON (byte %2)")
                            .arg(LineOf(syntax->byte))
                            .arg(syntax->byte));
        // A number beyond the range of double ("1e400") is refused while parsing.
        return Fail(QStringLiteral("not valid JSON: %1").arg(QString::fromUtf8(e.what())));
    }

    SampleReader(const QByteArray& text_, const SampleSerializerQXD::Limits& limits_)
        : text(text_), limits(limits_)
    {
    }

private:
    enum class Kind { Other, Known, Points };

    static Kind Route(const std::string& name)
    {
        if (name == "Points")
            return Kind::Points;
        return IsMember(name) ? Kind::Known : Kind::Other;
    }

    // Here `depth` is the number of containers around the scalar: 0 at the top level, 1 among the
    // samples, 2 for a sample's member, 3 for an element of a member's array.
    bool Scalar(Json value)
    {
        switch (depth) {
        case 0:
            return Fail(QStringLiteral("the top level must be an array of samples"));
        case 1:
            // The limit is tested first, so an extra element gives the same message whether it is
            // an object or a scalar.
            return Fail(samples.size() >= limits.samples
                            ? MoreSamples()
                            : QString::fromStdString(Where() + ": must be an object"));
        case 2:
            if (member == Kind::Known)
                sample[key_] = std::move(value);
            else if (member == Kind::Points && !value.is_null())
                PointsFault(Where() + ".Points", "must be an array of rows or null");
            return true;
        default:
            break;
        }
        if (member == Kind::Known)
            memberValue.Scalar(std::move(value));
        else if (member == Kind::Points && pointsArray) {
            // A scalar directly in the Points array stands where a row should be. It still counts
            // as a row, and ReadRow then produces the fault for it.
            if (depth == 3)
                return TakeRow(std::move(value));
            if (inRow)
                row.Scalar(std::move(value));
        }
        return true;
    }

    bool Open(Json container)
    {
        // Raised first, so the case numbers include the container being opened: 1 is the document,
        // 2 a sample, 3 a member's value and 4 a row within Points.
        ++depth;
        switch (depth) {
        case 1:
            if (!container.is_array())
                return Fail(QStringLiteral("the top level must be an array of samples"));
            return true;
        case 2:
            if (samples.size() >= limits.samples)
                return Fail(MoreSamples());
            if (!container.is_object())
                return Fail(QString::fromStdString(Where() + ": must be an object"));
            sample = Json::object();
            member = Kind::Other;
            StartPoints();
            return true;
        case 3:
            if (member == Kind::Known) {
                memberValue.Start();
                memberValue.Open(std::move(container));
            } else if (member == Kind::Points) {
                if (container.is_array())
                    pointsArray = true;
                else
                    PointsFault(Where() + ".Points", "must be an array of rows or null");
            }
            return true;
        default:
            break;
        }
        if (member == Kind::Known)
            memberValue.Open(std::move(container));
        else if (member == Kind::Points && pointsArray) {
            // The row is counted when it opens, so both limits act before any of its content is
            // collected.
            if (depth == 4) {
                if (!CountRow())
                    return false;
                inRow = true;
                row.Start();
            }
            row.Open(std::move(container));
        }
        return true;
    }

    bool Close()
    {
        // Lowered first, so the tests below see the level that remains: 1 means a sample has just
        // ended and 2 a member's value.
        --depth;
        if (depth == 1)
            return EndSample();
        if (depth == 2) {
            if (member == Kind::Known) {
                memberValue.Close();
                sample[key_] = std::move(memberValue.root);
            }
            // A container value ends the member; the next key names another.
            return true;
        }
        // The order of the conditions matters: row.Close() changes the collector and may run only
        // while a row is open. It returns true at the end of the row, not at the end of a point.
        if (depth >= 3 && member == Kind::Known)
            memberValue.Close();
        else if (depth >= 3 && member == Kind::Points && inRow && row.Close()) {
            inRow = false;
            // Passes false because Open already counted this row; counting it again would double
            // its points and shift the index in messages.
            return TakeRow(std::move(row.root), false);
        }
        return true;
    }

    void StartPoints()
    {
        pointsArray = false;
        inRow = false;
        rowCount = 0;
        rows.clear();
        fault.reset();
        tooManyRows = false;
    }

    // Applies two limits in different ways. Too many points in the file stops the parse at once,
    // while too many rows is recorded as a fault and waits for the sample's end, so that a fault
    // in the other members is still reported first.
    bool CountRow()
    {
        ++rowCount;
        // A running total that StartPoints does not reset, so rows of earlier samples and of a
        // replaced Points count too. With a limit of 10 points, two rows make 8 and the third
        // makes 12, which fails.
        points += kChannels;
        if (points > limits.points)
            return Fail(QStringLiteral("more than %1 points in the file").arg(limits.points));
        if (rowCount > limits.rows && !tooManyRows) {
            tooManyRows = true;
            // Assigned without looking at an earlier fault, unlike in PointsFault, because the row
            // limit outranks a fault in a single row. The rows gathered so far are dropped, since
            // the sample can no longer succeed with this Points.
            fault =
                Bad{Where() + ".Points", "has more than " + std::to_string(limits.rows) + " rows"};
            rows = PointRows();
        }
        return true;
    }

    // A row that is complete: a scalar in place of a row (counted here), or a collected one.
    bool TakeRow(Json value, bool count = true)
    {
        if (count && !CountRow())
            return false;
        // After a fault, further rows are counted but not converted: the count can still reach the
        // limit, and the first row fault is the one kept.
        if (fault)
            return true;
        try {
            // rowCount already includes this row, so the first one is named Points[0].
            rows.push_back(
                ReadRow(value, Where() + ".Points[" + std::to_string(rowCount - 1) + "]"));
        } catch (const Bad& bad) {
            fault = bad;
        }
        return true;
    }

    void PointsFault(std::string where, const char* why)
    {
        if (!fault)
            fault = Bad{std::move(where), why};
    }

    bool EndSample()
    {
        try {
            // Members are converted before the stored fault is thrown, which gives them precedence
            // whatever the order in the text.
            Sample read = ReadMembers(sample, Where());
            if (fault)
                throw *fault;
            // Set for an empty array as well, so [] yields Points without rows, while null or an
            // absent member leaves Points as ReadMembers returned it.
            if (pointsArray)
                read.Points = std::move(rows);
            samples.push_back(std::move(read));
        } catch (const Bad& bad) {
            return Fail(QString::fromStdString(bad.where + ": " + bad.why));
        }
        StartPoints();
        member = Kind::Other;
        return true;
    }

    QString MoreSamples() const
    {
        return QStringLiteral("more than %1 samples").arg(limits.samples);
    }

    // The sample being read (or the one that is not an object), counted from 1.
    std::string Where() const { return "sample " + std::to_string(samples.size() + 1); }

    qsizetype LineOf(std::size_t byte) const
    {
        // e.byte counts from 1 and may point one past the end.
        const auto at = std::min<qsizetype>(static_cast<qsizetype>(byte), text.size());
        return text.left(at > 0 ? at - 1 : 0).count('\n') + 1;
    }

    bool Fail(const QString& why)
    {
        // Keeps the first message, the one nearest the cause, should another failure follow.
        if (error.isEmpty())
            error = why;
        return false;
    }

    // A reference, used by LineOf, so the bytes must outlive the reader.
    const QByteArray& text;
    const SampleSerializerQXD::Limits limits;
    int depth = 0;
    // The known members of the current sample as raw JSON, held until its closing brace because
    // they can come in any order.
    Json sample;
    // Remembered from the key event, since a container value is stored under it only once it has
    // closed.
    std::string key_;
    Kind member = Kind::Other;
    Collector memberValue{1, false};
    Collector row{2, true};
    bool pointsArray = false;
    bool inRow = false;
    std::size_t rowCount = 0;
    PointRows rows;
    std::optional<Bad> fault; // the first fault of the Points, raised after the members
    bool tooManyRows = false;
    std::size_t points = 0;
};

} // namespace

// Gives the complete list or nullopt, never a part of it; `error` may be null and is written only
// on failure. The size is checked before parsing starts.
std::optional<std::vector<Sample>>
SampleSerializerQXD::ReadFrom(const QByteArray& bytes, QString* error, const Limits& limits)
{
    auto fail = [error](const QString& why) -> std::optional<std::vector<Sample>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > limits.bytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(limits.bytes));
    // The parser skips a UTF-8 byte-order mark itself.
    SampleReader reader(bytes, limits);
    try {
        // sax_parse is strict by default, so anything but white space after the closing bracket is
        // a syntax error too.
        if (!Json::sax_parse(bytes.cbegin(), bytes.cend(), &reader))
            return fail(reader.error);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("out of memory"));
    }
    // The move is needed because a member of a local object is not moved implicitly on return;
    // without it the samples would be copied.
    return std::move(reader.samples);
}

QByteArray SampleSerializerQXD::WriteTo(const std::vector<Sample>& samples)
{
    // Starts as an array and not as a null value, so an empty list is written as [], which reads
    // back as an empty list.
    Json document = Json::array();
    for (const Sample& sample : samples)
        document.push_back(SampleJson(sample));
    // Strings come from UTF-8 sources; a stray byte is replaced rather than failing the save.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool SampleSerializerQXD::Deserialize(const QString& filePath)
{
    lastError.clear();
    const auto bytes = ReadSampleFile(filePath, kMaxFileBytes, &lastError);
    if (!bytes)
        return false;
    // Checked here to give a clearer message than the syntax error that parsing no bytes would
    // produce.
    if (bytes->isEmpty()) {
        lastError = QStringLiteral("%1: the file is empty").arg(filePath);
        return false;
    }
    QString why;
    std::optional<std::vector<Sample>> samples = ReadFrom(*bytes, &why);
    if (!samples) {
        lastError = QStringLiteral("%1: %2").arg(filePath, why);
        return false;
    }
    // Reached only after a complete read, so a failure leaves both `list` and ownList as they
    // were. On success `list` is pointed at the serializer's own vector, and a different vector it
    // pointed at before is not changed.
    ownList = std::move(*samples);
    list = &ownList;
    return true;
}

bool SampleSerializerQXD::Serialize(const QString& filePath)
{
    lastError.clear();
    // WriteTo builds the entire text in memory before the file is touched, and the result of the
    // write is returned with its message in lastError.
    return WriteFileAtomically(filePath, WriteTo(*list), &lastError);
}

} // namespace Quenrix
