#include "records/samples/SampleSerializerQXD.h"

#include "records/FileBytes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Quenrix {

namespace {

using Json = nlohmann::ordered_json;

// Conversion failure inside one sample object; carries the member path for the message.
struct Bad {
    std::string where;
    std::string why;
};

template <typename T>
Json OptionalJson(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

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
    static const Json null;
    const auto it = object.find(name);
    return it == object.end() ? null : *it;
}

std::optional<std::string> ReadString(const Json& value, const std::string& where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw Bad{where, "must be a string or null"};
    return value.get<std::string>();
}

int ReadInt(const Json& value, const std::string& where)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value.is_number_integer()) {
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
    if (value.is_null())
        return nullptr;
    if (!value.is_array() || value.size() != kChannels)
        throw Bad{where, "must be an array of 4 elements or null"};
    return &value;
}

Sample ReadSample(const Json& object, const std::string& where)
{
    if (!object.is_object())
        throw Bad{where, "must be an object"};
    Sample sample;
    sample.User = ReadString(Member(object, "User"), where + ".User");
    if (auto start = ReadString(Member(object, "DateTimeStart"), where + ".DateTimeStart")) {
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

    const Json& points = Member(object, "Points");
    if (points.is_null())
        return sample;
    if (!points.is_array())
        throw Bad{where + ".Points", "must be an array of rows or null"};
    if (points.size() > SampleSerializerQXD::kMaxRows) {
        throw Bad{where + ".Points",
                  "has more than " + std::to_string(SampleSerializerQXD::kMaxRows) + " rows"};
    }
    PointRows rows(points.size());
    for (std::size_t r = 0; r < points.size(); ++r) {
        const std::string rowWhere = where + ".Points[" + std::to_string(r) + "]";
        const Json* row = FourOrNull(points[r], rowWhere);
        if (!row)
            throw Bad{rowWhere, "must be an array of 4 points"};
        for (int c = 0; c < kChannels; ++c) {
            const std::string pointWhere = rowWhere + "[" + std::to_string(c) + "]";
            const Json& point = (*row)[c];
            if (!point.is_object())
                throw Bad{pointWhere, "must be an object with X, Y and RawY"};
            Point& p = rows[r][c];
            if (const auto it = point.find("X"); it != point.end())
                p.X = ReadDouble(*it, pointWhere + ".X");
            if (const auto it = point.find("Y"); it != point.end())
                p.Y = ReadDouble(*it, pointWhere + ".Y");
            if (const auto it = point.find("RawY"); it != point.end())
                p.RawY = ReadDouble(*it, pointWhere + ".RawY");
        }
    }
    sample.Points = std::move(rows);
    return sample;
}

} // namespace

std::optional<std::vector<Sample>> SampleSerializerQXD::ReadFrom(const QByteArray& bytes,
                                                                 QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<std::vector<Sample>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The parser skips a UTF-8 byte-order mark itself.
    Json document;
    try {
        document = Json::parse(bytes.cbegin(), bytes.cend());
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and may point one past the end.
        const auto at = std::min<qsizetype>(static_cast<qsizetype>(e.byte), bytes.size());
        const qsizetype line = bytes.left(at > 0 ? at - 1 : 0).count('\n') + 1;
        return fail(QStringLiteral("line %1: not valid JSON (byte %2)").arg(line).arg(e.byte));
    } catch (const Json::exception& e) {
        // A number beyond the range of double ("1e400") is refused while parsing.
        return fail(QStringLiteral("not valid JSON: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!document.is_array())
        return fail(QStringLiteral("the top level must be an array of samples"));
    std::vector<Sample> samples;
    samples.reserve(document.size());
    try {
        for (std::size_t i = 0; i < document.size(); ++i)
            samples.push_back(ReadSample(document[i], "sample " + std::to_string(i + 1)));
    } catch (const Bad& bad) {
        return fail(QString::fromStdString(bad.where + ": " + bad.why));
    }
    return samples;
}

QByteArray SampleSerializerQXD::WriteTo(const std::vector<Sample>& samples)
{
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
    const auto bytes = ReadFileBytes(filePath, &lastError);
    if (!bytes)
        return false;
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
    ownList = std::move(*samples);
    list = &ownList;
    return true;
}

bool SampleSerializerQXD::Serialize(const QString& filePath)
{
    lastError.clear();
    return WriteFileAtomically(filePath, WriteTo(*list), &lastError);
}

} // namespace Quenrix
