/*
 * Turns a whole store into indented JSON text and back. Export() drives one Writer through the
 * records, and Import() parses the text into a document tree and walks it into a StoreContent.
 * Most records pass through Members(), which hands their members to an Emitter when writing and to
 * a Reader when reading; samples and the progress are spelled out by hand in both directions.
 * While reading, a chain of Path links tracks the position, and a mismatch throws Bad, which
 * Import() turns into its error text. Objects are written out in full wherever they are
 * referenced, so ReadProgress() ends by joining equal ones again.
 */
#include "records/store/StoreJson.h"

#include "records/QuenrixUtils.h"
#include "records/store/StoreMembers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quenrix::StoreJson {

namespace {

using Json = nlohmann::ordered_json;
using namespace StoreMembers;

// ---------------------------------------------------------------- writing

// The layout of the reference dumps: every member and element on its own line, indented by
// two spaces per level, except inside an inline container (a point row), whose elements
// follow each other separated by ", ".
class Writer {
public:
    // The separator belongs to the enclosing container, so it is written before this one's own
    // level is pushed.
    void Begin(char bracket)
    {
        Separate();
        out += bracket;
        first.push_back(true);
    }
    void BeginInline(char bracket)
    {
        Begin(bracket);
        // Holds the depth of the outermost inline container. A row opened at depth 7 sets it to 7,
        // and the point objects at depth 8 stay on the same line because 8 is not below 7.
        inlineFrom = std::min(inlineFrom, first.size());
    }
    void End(char bracket)
    {
        const bool empty = first.back();
        first.pop_back();
        // After the pop, size() + 1 is the depth of the container being closed. Closing the one
        // that began the inline stretch ends it; deeper ones also get no line break. An empty
        // container closes at once, as [] or {}.
        if (first.size() + 1 == inlineFrom)
            inlineFrom = NotInline;
        else if (!empty && first.size() + 1 < inlineFrom)
            NewLine();
        out += bracket;
    }
    // Must be followed by one value or container: the flag makes its Separate() write nothing, so
    // that it lands on the key's line.
    void Key(std::string_view key)
    {
        Separate();
        Quoted(key);
        out += ": ";
        afterKey = true;
    }
    void Null() { Raw("null"); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Int(std::int64_t value)
    {
        // Room enough: the longest 64-bit value, the minimum, takes 20 characters.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        Raw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    void Double(double value)
    {
        // JSON has no NaN or infinity; the sample files write null for them as well.
        if (!std::isfinite(value)) {
            Null();
            return;
        }
        if (value == 0) { // -0 too, which readers take as 0 anyway
            Raw("0");
            return;
        }
        // Gives the shortest digits that read back as the same double, so 0.1 stays "0.1". No such
        // text is longer than 24 characters.
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        Raw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    // A null string becomes null and an empty one "", which keeps the two apart in the file.
    void String(const QString& text)
    {
        if (text.isNull()) {
            Null();
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        String(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    void String(std::string_view utf8)
    {
        Separate();
        Quoted(utf8);
    }
    // Without this overload a std::string would convert equally well to a string_view or an
    // optional, and the call would be ambiguous.
    void String(const std::string& utf8) { String(std::string_view(utf8)); }
    void String(const std::optional<std::string>& utf8)
    {
        if (utf8)
            String(std::string_view(*utf8));
        else
            Null();
    }

    // The buffer itself, not a copy: Export() appends to it and RecordText() moves it out. The
    // text is complete once each Begin has had its End.
    std::string& Text() { return out; }

private:
    // Greater than any depth reached, so the comparisons with it mean "not inline" without a
    // separate flag.
    static constexpr std::size_t NotInline = std::numeric_limits<std::size_t>::max();

    void Raw(std::string_view text)
    {
        Separate();
        out += text;
    }
    void NewLine()
    {
        out += '\n';
        out.append(first.size() * 2, ' ');
    }
    // Goes before every key, value and opening bracket. It writes nothing after a key or at the
    // top level; elsewhere a comma precedes all but the first element, then a line break or,
    // inline, a space.
    void Separate()
    {
        if (afterKey) {
            afterKey = false;
            return;
        }
        if (first.empty())
            return;
        const bool isFirst = first.back();
        first.back() = false;
        if (!isFirst)
            out += ',';
        if (first.size() >= inlineFrom) {
            if (!isFirst)
                out += ' ';
        } else {
            NewLine();
        }
    }
    // Works byte by byte. UTF-8 sequences are copied unescaped, and only quotes, backslashes and
    // control characters are replaced.
    void Quoted(std::string_view utf8)
    {
        static constexpr char hex[] = "0123456789abcdef";
        out += '"';
        for (const char ch : utf8) {
            switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
                    out += "\\u00";
                    out += hex[static_cast<unsigned char>(ch) >> 4];
                    out += hex[static_cast<unsigned char>(ch) & 0xf];
                } else {
                    out += ch;
                }
                break;
            }
        }
        out += '"';
    }

    std::string out;
    std::vector<bool> first; // per open container: no element written yet
    std::size_t inlineFrom = NotInline;
    bool afterKey = false;
};

template <typename Record>
void WriteRecord(Writer& w, const Record& record);

bool IsStandInNull(const StoredSampleNulls& nulls, const PointRows& rows, int row, int column)
{
    if (nulls.points.empty())
        return false;
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
               == StoredSampleNulls::StandInPoint(row)
           && std::find(nulls.points.begin(), nulls.points.end(), std::pair{row, column})
                  != nulls.points.end();
}

// Null is written back only while the values are still the defaults; once one of them has been
// changed, the four are written in full so that the change is not lost.
template <typename T, typename Write>
void WriteFour(Writer& w, const std::array<T, kChannels>& values, bool wasNull,
               const std::array<T, kChannels>& defaults, Write write)
{
    if (wasNull && values == defaults) {
        w.Null();
        return;
    }
    w.Begin('[');
    for (const T& value : values)
        write(value);
    w.End(']');
}

// The members are listed by hand, here and in ReadSample(); one added to Sample has to be put in
// both. Their order here is their order in the file.
void WriteSample(Writer& w, const Sample& s, const StoredSampleNulls& nulls)
{
    static const Sample defaults;
    const auto offset = [&w](const std::optional<DateTimeOffset>& time) {
        if (time)
            w.String(time->ToIsoString());
        else
            w.Null();
    };
    w.Begin('{');
    w.Key("User");
    w.String(s.User);
    w.Key("DateTimeStart");
    if (s.DateTimeStart)
        w.String(s.DateTimeStart->ToIsoString());
    else
        w.Null();
    w.Key("Time");
    offset(s.Time);
    w.Key("Id");
    w.String(s.Id);
    w.Key("Barcode");
    w.String(s.Barcode);
    w.Key("Threshold");
    if (s.Threshold)
        w.Int(*s.Threshold);
    else
        w.Null();
    w.Key("States");
    WriteFour(w, s.States, nulls.states, defaults.States,
              [&w](SampleState state) { w.Int(static_cast<int>(state)); });
    w.Key("Channels");
    WriteFour(w, s.Channels, nulls.channels, defaults.Channels,
              [&w](ChannelType channel) { w.Int(static_cast<int>(channel)); });
    w.Key("ThresholdTimes");
    WriteFour(w, s.ThresholdTimes, nulls.thresholdTimes, defaults.ThresholdTimes, offset);
    w.Key("Status");
    if (s.Status)
        w.Int(static_cast<int>(*s.Status));
    else
        w.Null();
    w.Key("Points");
    if (!s.Points) {
        w.Null();
    } else {
        const PointRows& rows = *s.Points;
        w.Begin('[');
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Puts the points of a row on one line, while each row starts a new one.
            w.BeginInline('[');
            for (int c = 0; c < kChannels; ++c) {
                if (IsStandInNull(nulls, rows, static_cast<int>(r), c)) {
                    w.Null();
                    continue;
                }
                const Point& point = rows[r][static_cast<std::size_t>(c)];
                w.Begin('{');
                w.Key("X");
                w.Double(point.X);
                w.Key("Y");
                w.Double(point.Y);
                w.Key("RawY");
                w.Double(point.RawY);
                w.End('}');
            }
            w.End(']');
        }
        w.End(']');
    }
    w.End('}');
}

// Writes one member for Members().
struct Emitter {
    Writer& w;
    // Set by WriteRecord() for completed tests alone. The overload for samples dereferences it, so
    // another record type with a sample member would have to supply it too.
    const StoredSampleNulls* nulls = nullptr;

    void operator()(const char* name, const QString& value)
    {
        w.Key(name);
        w.String(value);
    }
    void operator()(const char* name, bool value)
    {
        w.Key(name);
        w.Bool(value);
    }
    template <PlainInteger T>
    void operator()(const char* name, T value)
    {
        w.Key(name);
        w.Int(static_cast<std::int64_t>(value));
    }
    // Enums go out as their numbers, so renumbering one changes what existing files mean.
    template <Enumeration E>
    void operator()(const char* name, E value)
    {
        (*this)(name, static_cast<std::underlying_type_t<E>>(value));
    }
    void operator()(const char* name, const std::vector<QString>& texts)
    {
        w.Key(name);
        w.Begin('[');
        for (const QString& text : texts)
            w.String(text);
        w.End(']');
    }
    void operator()(const char* name, const SDeviceStatus& status)
    {
        w.Key(name);
        WriteRecord(w, status);
    }
    void operator()(const char* name, const std::optional<WizardSelectedPreset>& preset)
    {
        w.Key(name);
        if (preset)
            WriteRecord(w, *preset);
        else
            w.Null();
    }
    void operator()(const char* name, const std::optional<Sample>& sample)
    {
        w.Key(name);
        if (sample)
            WriteSample(w, *sample, *nulls);
        else
            w.Null();
    }
};

template <typename Record>
void WriteRecord(Writer& w, const Record& record)
{
    Emitter emitter{w};
    // Decided at compile time, so the other record types need no sampleNulls member.
    if constexpr (std::is_same_v<Record, CompletedTests>)
        emitter.nulls = &record.sampleNulls;
    w.Begin('{');
    Members(record, emitter);
    w.End('}');
}

// Writes the object in full at each place that refers to it. That two places share one object is
// not recorded; ShareEqual() works it out again on import.
template <typename Record>
void WriteShared(Writer& w, const std::shared_ptr<Record>& record)
{
    if (record)
        WriteRecord(w, *record);
    else
        w.Null();
}

// Gadgets are held by value, the other lists hold shared pointers. An empty pointer is written as
// null, which keeps the positions of the entries after it.
template <typename Record>
void WriteList(Writer& w, const std::vector<Record>& records)
{
    w.Begin('[');
    for (const Record& record : records) {
        if constexpr (std::is_same_v<Record, GadgetData>)
            WriteRecord(w, record);
        else
            WriteShared(w, record);
    }
    w.End(']');
}

// The keys have to match those in ReadProgress(), which looks them up by name; the order is free
// for the reader.
void WriteProgress(Writer& w, const GameProgressData& g)
{
    w.Begin('{');
    w.Key("currentUser");
    WriteShared(w, g.currentUser);
    w.Key("users");
    WriteList(w, g.users);
    w.Key("completedTests");
    WriteList(w, g.completedTests);
    w.Key("assignedGadgets");
    WriteList(w, g.assignedGadgets);
    w.Key("currentTest");
    WriteShared(w, g.currentTest);
    w.Key("gadgetDict");
    w.Begin('{');
    for (const auto& [key, test] : g.gadgetDict) {
        // Named so that the bytes live until Key() has copied them; the view does not keep them.
        const QByteArray utf8 = key.toUtf8();
        w.Key(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        WriteShared(w, test);
    }
    w.End('}');
    w.Key("uidToManufact");
    w.Begin('{');
    for (const auto& [key, value] : g.uidToManufact) {
        const QByteArray utf8 = key.toUtf8();
        w.Key(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        w.String(value);
    }
    w.End('}');
    w.End('}');
}

// The text by which an imported object is matched against the lists (see ShareEqual).
template <typename Record>
std::string RecordText(const Record& record)
{
    // Two records are equal here when they are written alike, so differences that the writer
    // drops, such as -0 against 0 or NaN against infinity, do not count.
    Writer w;
    WriteRecord(w, record);
    return std::move(w.Text());
}

// ---------------------------------------------------------------- reading

// Where a value sits in the document; turned into text only for an error message.
struct Path {
    // Links up the call stack. A Path borrows its parent, its member name and its key, so it must
    // not outlive the call that made it; in return, descending costs no allocation.
    const Path* parent = nullptr;
    const char* member = nullptr;     // ".member"
    const std::string* key = nullptr; // ["key"] of a dictionary
    std::size_t index = 0;            // [index] when neither member nor key is set

    Path Member(const char* name) const { return Path{this, name, nullptr, 0}; }
    Path Key(const std::string& dictionaryKey) const
    {
        return Path{this, nullptr, &dictionaryKey, 0};
    }
    Path Index(std::size_t i) const { return Path{this, nullptr, nullptr, i}; }

    // Builds the text from the root down, for example progress.completedTests[3]. The root itself
    // gives an empty text.
    std::string Text() const
    {
        if (!parent)
            return {};
        std::string text = parent->Text();
        if (member)
            text += (text.empty() ? "" : ".") + std::string(member);
        else if (key)
            text += "[\"" + *key + "\"]";
        else
            text += "[" + std::to_string(index) + "]";
        return text;
    }
};

// Thrown by Fail() and caught in Import(). It holds finished strings, because the Path links are
// gone once the stack unwinds. It is no std::exception and so needs its own handler.
struct Bad {
    std::string where;
    std::string why;
};

[[noreturn]] void Fail(const Path& at, std::string why)
{
    throw Bad{at.Text(), std::move(why)};
}

// Set while a complete store is read: an absent member is then an error, not a default.
thread_local bool requireAll = false;

// Returns normally when defaults are allowed, and the caller then leaves the member as it was.
void Absent(const Path& at, const char* name)
{
    if (requireAll)
        Fail(at.Member(name), "missing");
}

QString ToQString(const std::string& utf8)
{
    return QuenrixUtils::FromUtf8Exact(std::string_view(utf8));
}

// Declared ahead because the Read overloads and these functions call each other.
template <typename Record>
void ReadRecord(const Json& value, const Path& at, Record& record);
void ReadSample(const Json& value, const Path& at, Sample& sample, StoredSampleNulls& nulls);

void Read(const Json& value, const Path& at, QString& out)
{
    if (value.is_null())
        out = QString();
    else if (value.is_string())
        out = ToQString(value.get_ref<const std::string&>());
    else
        Fail(at, "must be a string or null");
}

void Read(const Json& value, const Path& at, std::optional<std::string>& out)
{
    if (value.is_null())
        out.reset();
    else if (value.is_string())
        out = value.get_ref<const std::string&>();
    else
        Fail(at, "must be a string or null");
}

// Strict: neither null nor 0 and 1 stand for a truth value.
void Read(const Json& value, const Path& at, bool& out)
{
    if (!value.is_boolean())
        Fail(at, "must be true or false");
    out = value.get<bool>();
}

template <PlainInteger T>
void Read(const Json& value, const Path& at, T& out)
{
    using Limits = std::numeric_limits<T>;
    // Tested first because the library counts unsigned numbers as integers too. The parser stores
    // non-negative whole numbers as unsigned, so the signed branch is for negative ones. A value
    // out of range falls through to the error: 3000000000 does not fit a 32-bit signed member.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::in_range<T>(v)) {
            out = static_cast<T>(v);
            return;
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (std::in_range<T>(v)) {
            out = static_cast<T>(v);
            return;
        }
    } else if (value.is_number_float()) {
        // A whole number written with a fraction or an exponent (1.0, 2e3) is still one.
        const double v = value.get<double>();
        // 2e3 is accepted as 2000, while 1.5 differs from its truncated value and is refused.
        if (v == std::trunc(v) && v >= static_cast<double>(Limits::min())
            && v <= static_cast<double>(Limits::max())) {
            out = static_cast<T>(v);
            return;
        }
    }
    Fail(at, "must be a whole number in " + std::to_string(Limits::min()) + ".."
                 + std::to_string(Limits::max()));
}

template <Enumeration E>
void Read(const Json& value, const Path& at, E& out)
{
    // The number is checked against the range of the underlying type, not against the enumerators.
    std::underlying_type_t<E> raw{};
    Read(value, at, raw);
    out = static_cast<E>(raw);
}

void Read(const Json& value, const Path& at, double& out)
{
    // An infinity therefore comes back as NaN. Whole numbers are accepted as well as fractions.
    if (value.is_null()) // how a NaN or infinity is written
        out = std::numeric_limits<double>::quiet_NaN();
    else if (value.is_number())
        out = value.get<double>();
    else
        Fail(at, "must be a number");
}

void Read(const Json& value, const Path& at, std::vector<QString>& out)
{
    out.clear();
    if (value.is_null()) // a null list has no other form here than an empty one
        return;
    if (!value.is_array())
        Fail(at, "must be an array");
    // Sized before the loop, so that each element is read straight into its place.
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        Read(value[i], at.Index(i), out[i]);
}

void Read(const Json& value, const Path& at, SDeviceStatus& out)
{
    ReadRecord(value, at, out);
}

void Read(const Json& value, const Path& at, std::optional<WizardSelectedPreset>& out)
{
    if (value.is_null()) {
        out.reset();
        return;
    }
    // Starts from a fresh preset, so members absent from the file get their defaults and not
    // values from an earlier one.
    out.emplace();
    ReadRecord(value, at, *out);
}

// Reads one member for Members(); an absent member keeps the default.
struct Reader {
    // Both are references: a Reader serves for the one object being read and must not outlive it.
    const Json& object;
    const Path& at;
    // Needed for a sample member only, as in Emitter; ReadRecord() sets it for completed tests.
    StoredSampleNulls* nulls = nullptr;

    template <typename T>
    void operator()(const char* name, T& member)
    {
        // Lookup goes from the member to the document, so names in the document that nobody asks
        // for are ignored.
        const auto it = object.find(name);
        if (it == object.end())
            return Absent(at, name);
        const Path path = at.Member(name);
        // A sample also has to note which of its parts were null, which the plain Read() overloads
        // have no argument for.
        if constexpr (std::is_same_v<T, std::optional<Sample>>) {
            if (it->is_null()) {
                member.reset();
            } else {
                member.emplace();
                ReadSample(*it, path, *member, *nulls);
            }
        } else {
            Read(*it, path, member);
        }
    }
};

template <typename Record>
void ReadRecord(const Json& value, const Path& at, Record& record)
{
    // Null is refused here as well; callers that allow it test for it before the call.
    if (!value.is_object())
        Fail(at, "must be an object");
    Reader reader{value, at};
    if constexpr (std::is_same_v<Record, CompletedTests>)
        reader.nulls = &record.sampleNulls;
    Members(record, reader);
}

// States, Channels and ThresholdTimes: four elements, or null for "left at the default".
template <typename T, typename ReadOne>
void ReadFour(const Json& object, const Path& at, const char* name,
              std::array<T, kChannels>& values, bool& wasNull, ReadOne readOne)
{
    // Three outcomes: an absent member is left to Absent(), null keeps the present values and sets
    // the flag that lets WriteFour() write null again, and an array must have exactly four
    // elements. The flag is not cleared here, so it relies on a freshly made record.
    const auto it = object.find(name);
    if (it == object.end())
        return Absent(at, name);
    const Path path = at.Member(name);
    if (it->is_null()) {
        wasNull = true;
        return;
    }
    if (!it->is_array() || it->size() != kChannels)
        Fail(path, "must be an array of 4 elements or null");
    for (std::size_t c = 0; c < values.size(); ++c)
        readOne((*it)[c], path.Index(c), values[c]);
}

void ReadDateTime(const Json& value, const Path& at, std::optional<DateTime>& out)
{
    std::optional<std::string> text;
    Read(value, at, text);
    if (!text) {
        out.reset();
        return;
    }
    // An unparsable text gives an empty optional, which is an error here, unlike a null in the
    // file.
    out = DateTime::ParseIso(*text);
    if (!out)
        Fail(at, "must be a date-time like 2024-03-01T09:05:00 or null");
    // The sample's start is a local time unless marked as UTC.
    if (out->Kind() == DateTimeKind::Unspecified)
        out = out->WithKind(DateTimeKind::Local);
}

// Has the signature that ReadFour() expects for one element, so it also reads the threshold times.
void ReadOffset(const Json& value, const Path& at, std::optional<DateTimeOffset>& out)
{
    std::optional<std::string> text;
    Read(value, at, text);
    if (!text) {
        out.reset();
        return;
    }
    out = DateTimeOffset::ParseIso(*text);
    if (!out)
        Fail(at, "must be a date-time with offset like 0001-01-01T00:12:00+00:00 or null");
}

// Also serves optional enums such as Status: the type of `value` picks the Read() overload.
template <typename T>
void ReadOptionalInt(const Json& object, const Path& at, const char* name, std::optional<T>& out)
{
    const auto it = object.find(name);
    if (it == object.end())
        return Absent(at, name);
    if (it->is_null()) {
        out.reset();
        return;
    }
    T value{};
    Read(*it, at.Member(name), value);
    out = value;
}

// The number of rows is free, but each row needs a point or a null for all four channels.
void ReadPoints(const Json& value, const Path& at, PointRows& rows, StoredSampleNulls& nulls)
{
    if (!value.is_array())
        Fail(at, "must be an array of rows or null");
    rows.resize(value.size());
    for (std::size_t r = 0; r < value.size(); ++r) {
        const Path rowPath = at.Index(r);
        const Json& row = value[r];
        if (!row.is_array() || row.size() != kChannels)
            Fail(rowPath, "must be an array of 4 points");
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Path pointPath = rowPath.Index(c);
            const Json& point = row[c];
            Point& p = rows[r][c];
            if (point.is_null()) {
                p = StoredSampleNulls::StandInPoint(static_cast<int>(r));
                nulls.points.emplace_back(static_cast<int>(r), static_cast<int>(c));
                continue;
            }
            if (!point.is_object())
                Fail(pointPath, "must be an object with X, Y and RawY, or null");
            // Reuses the member reader for the coordinates, so an absent one keeps its default or,
            // in a complete store, is an error.
            Reader reader{point, pointPath};
            reader("X", p.X);
            reader("Y", p.Y);
            reader("RawY", p.RawY);
        }
    }
}

// Fills `nulls` along with the sample. The two belong together, because without the notes the
// nulls would be exported as ordinary values.
void ReadSample(const Json& value, const Path& at, Sample& sample, StoredSampleNulls& nulls)
{
    if (!value.is_object())
        Fail(at, "must be an object or null");
    Reader reader{value, at};
    reader("User", sample.User);
    // The times go through their own parsers and not through the Reader, but the rule for absent
    // members is the same.
    if (const auto it = value.find("DateTimeStart"); it != value.end())
        ReadDateTime(*it, at.Member("DateTimeStart"), sample.DateTimeStart);
    else
        Absent(at, "DateTimeStart");
    if (const auto it = value.find("Time"); it != value.end())
        ReadOffset(*it, at.Member("Time"), sample.Time);
    else
        Absent(at, "Time");
    reader("Id", sample.Id);
    reader("Barcode", sample.Barcode);
    ReadOptionalInt(value, at, "Threshold", sample.Threshold);
    ReadFour(value, at, "States", sample.States, nulls.states,
             [](const Json& v, const Path& p, SampleState& out) { Read(v, p, out); });
    ReadFour(value, at, "Channels", sample.Channels, nulls.channels,
             [](const Json& v, const Path& p, ChannelType& out) { Read(v, p, out); });
    ReadFour(value, at, "ThresholdTimes", sample.ThresholdTimes, nulls.thresholdTimes, ReadOffset);
    ReadOptionalInt(value, at, "Status", sample.Status);
    if (const auto it = value.find("Points"); it != value.end()) {
        // Null means no points at all and is kept apart from an empty array, which gives a sample
        // with zero rows.
        if (it->is_null()) {
            sample.Points.reset();
        } else {
            PointRows rows;
            ReadPoints(*it, at.Member("Points"), rows, nulls);
            sample.Points = std::move(rows);
        }
    } else {
        Absent(at, "Points");
    }
}

// Makes a new object at each place, even where the store once shared one. `out` is set only after
// the record has been read in full.
template <typename Record>
void ReadShared(const Json& value, const Path& at, std::shared_ptr<Record>& out)
{
    if (value.is_null()) {
        out.reset();
        return;
    }
    auto record = std::make_shared<Record>();
    ReadRecord(value, at, *record);
    out = std::move(record);
}

template <typename Record>
void ReadList(const Json& value, const Path& at, std::vector<Record>& out)
{
    out.clear();
    if (value.is_null())
        return;
    if (!value.is_array())
        Fail(at, "must be an array");
    // Elements start at their defaults; a null in a list of shared records stays an empty pointer,
    // so the entries keep their positions.
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if constexpr (std::is_same_v<Record, GadgetData>)
            ReadRecord(value[i], at.Index(i), out[i]);
        else
            ReadShared(value[i], at.Index(i), out[i]);
    }
}

// Calls read(value, valuePath, key) for each pair of a dictionary object.
template <typename ReadPair>
void ReadDictionary(const Json& value, const Path& at, ReadPair readPair)
{
    // A null dictionary is taken as an empty one, like a null list.
    if (value.is_null())
        return;
    if (!value.is_object())
        Fail(at, "must be an object");
    for (const auto& [key, item] : value.items())
        readPair(item, at.Key(key), ToQString(key));
}

// The JSON has no references: an object written in two places is taken as one when it reads
// back the same as an element of the list, which is how the binary store holds it.
template <typename Record>
void ShareEqual(std::shared_ptr<Record>& object, const std::vector<std::shared_ptr<Record>>& list,
                std::vector<std::string>& listTexts)
{
    // An empty pointer has nothing to share.
    if (!object)
        return;
    const std::string text = RecordText(*object);
    // The texts are a cache, kept by the caller across calls for the same list and filled on
    // demand. The list must not change between those calls.
    listTexts.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i])
            continue;
        // A record's text has at least its two brackets, so an empty string can only mean that it
        // was not built yet.
        if (listTexts[i].empty())
            listTexts[i] = RecordText(*list[i]);
        if (listTexts[i] == text) {
            // The first equal entry wins when the list holds several. The separately read copy is
            // released here unless something else holds it.
            object = list[i];
            return;
        }
    }
}

void ReadProgress(const Json& value, const Path& at, GameProgressData& g)
{
    if (!value.is_object())
        Fail(at, "must be an object");
    // Looks a member up and either reads it or treats it as absent; the readers receive a path
    // that already names the member.
    const auto member = [&](const char* name, auto read) {
        if (const auto it = value.find(name); it != value.end())
            read(*it, at.Member(name));
        else
            Absent(at, name);
    };
    member("currentUser", [&](const Json& v, const Path& p) { ReadShared(v, p, g.currentUser); });
    member("users", [&](const Json& v, const Path& p) { ReadList(v, p, g.users); });
    member("completedTests",
           [&](const Json& v, const Path& p) { ReadList(v, p, g.completedTests); });
    member("assignedGadgets",
           [&](const Json& v, const Path& p) { ReadList(v, p, g.assignedGadgets); });
    member("currentTest", [&](const Json& v, const Path& p) { ReadShared(v, p, g.currentTest); });
    member("gadgetDict", [&](const Json& v, const Path& p) {
        ReadDictionary(v, p, [&](const Json& item, const Path& itemPath, const QString& key) {
            TestPtr test;
            ReadShared(item, itemPath, test);
            g.gadgetDict.Set(key, std::move(test));
        });
    });
    member("uidToManufact", [&](const Json& v, const Path& p) {
        ReadDictionary(v, p, [&](const Json& item, const Path& itemPath, const QString& key) {
            QString text;
            Read(item, itemPath, text);
            g.uidToManufact.Set(key, std::move(text));
        });
    });

    // Has to follow the reading above, as it needs the finished lists. A current test that equals
    // completedTests[5] becomes that very object, which matters to code that tells tests apart by
    // address, as TestsOf() does.
    std::vector<std::string> userTexts;
    ShareEqual(g.currentUser, g.users, userTexts);
    // Shared by the current test and the tests in the dictionary, so an archived test is rendered
    // at most once for all these comparisons.
    std::vector<std::string> testTexts;
    ShareEqual(g.currentTest, g.completedTests, testTexts);
    for (auto& pair : g.gadgetDict)
        ShareEqual(pair.second, g.completedTests, testTexts);
}

StoreContent ReadStore(const Json& document)
{
    // Has no parent, so an error about the document itself carries no location.
    const Path root;
    if (!document.is_object())
        Fail(root, "the document must be an object");
    StoreContent store;
    if (const auto it = document.find("basicParamsData"); it != document.end())
        ReadRecord(*it, root.Member("basicParamsData"), store.basicParamsData);
    else
        Absent(root, "basicParamsData");
    if (const auto it = document.find("progress"); it != document.end())
        ReadProgress(*it, root.Member("progress"), store.progress);
    else
        Absent(root, "progress");
    if (const auto it = document.find("basicCodes"); it != document.end())
        ReadRecord(*it, root.Member("basicCodes"), store.basicCodes);
    else
        Absent(root, "basicCodes");
    return store;
}

} // namespace

QByteArray Export(const StoreContent& store)
{
    Writer w;
    w.Begin('{');
    w.Key("basicParamsData");
    WriteRecord(w, store.basicParamsData);
    w.Key("progress");
    WriteProgress(w, store.progress);
    w.Key("basicCodes");
    WriteRecord(w, store.basicCodes);
    w.End('}');
    // Valid as the complete text because the outermost bracket is closed. The result is a copy,
    // independent of the Writer.
    std::string& text = w.Text();
    text += '\n';
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<StoreContent> Import(const QByteArray& json, QString* error,
                                   Completeness completeness)
{
    // Set on each call: the variable keeps its value on this thread, and a strict import would
    // otherwise affect the next lenient one.
    requireAll = completeness == Completeness::AllRequired;
    // The caller may pass no error string; the failure then shows in the empty result alone.
    auto fail = [error](const QString& why) -> std::optional<StoreContent> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    try {
        Json document;
        // Syntax errors are caught apart from the rest because they alone carry a byte position.
        // The outer handlers run from the specific to the general, since the library's exceptions
        // derive from std::exception.
        try {
            document = Json::parse(json.cbegin(), json.cend());
        } catch (const Json::parse_error& e) {
            // e.byte counts from 1 and may point one past the end.
            const auto at = std::min<qsizetype>(static_cast<qsizetype>(e.byte), json.size());
            const qsizetype line = json.left(at > 0 ? at - 1 : 0).count('\n') + 1;
            return fail(QStringLiteral("line %1: not valid JSON (byte %2)").arg(line).arg(e.byte));
        }
        return ReadStore(document);
    } catch (const Bad& bad) {
        return fail(
            QString::fromStdString(bad.where.empty() ? bad.why : bad.where + ": " + bad.why));
    } catch (const Json::exception& e) {
        // A number beyond the range of double ("1e400") is refused while parsing.
        return fail(QStringLiteral("not valid JSON: %1").arg(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        // Takes what is left, such as running out of memory, so that standard exceptions also
        // reach the caller as an error text.
        return fail(QStringLiteral("cannot import: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace Quenrix::StoreJson
