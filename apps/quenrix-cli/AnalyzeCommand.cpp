// quenrix-cli analyze: reads one sample file as result review does, smooths it and prints the
// per-channel results and the verdict as one JSON object.
#include "Commands.h"

#include "analysis/Explanation.h"
#include "analysis/VirusChecker.h"
#include "records/ExplanationText.h"
#include "records/samples/ISampleSerializer.h"
#include "records/samples/Samples.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace Quenrix::Cli {

namespace {

const char* const kUsage =
    "Usage: quenrix-cli analyze [--algorithm N] [--three-covid K] [--types T1,T2,T3,T4]\n"
    "                           [--explain] FILE\n"
    "\n"
    "Reads a sample file (.csv or .qxd), smooths its first sample and prints the channels'\n"
    "results and the verdict as one JSON object.\n"
    "\n"
    "  --algorithm N      0 threshold crossing (default), 1 curve shape, 2 pairwise mean\n"
    "  --three-covid K    the three-covid rule: 0 off (default), 1 or 2\n"
    "  --types T1,..,T4   channel targets instead of the file's: none, fluA, fluB, covid,\n"
    "                     IPC, GBS, CT, NG, MTB, MG\n"
    "  --explain          add \"explanation\": the facts and rules that decided each channel\n"
    "                     and the verdict, with its English text\n";

// Bad arguments end here: the message and then the whole usage text go to stderr, so standard
// output carries nothing that a reader could take for a result.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli analyze: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// One line on stderr, whatever the message holds.
int Failed(QString message)
{
    message.replace(u'\n', u' ').replace(u'\r', u' ');
    std::fprintf(stderr, "quenrix-cli analyze: %s\n", message.toUtf8().constData());
    return kExitFailed;
}

// The whole text must be a number from 0 to `highest`. from_chars stops at the first character it
// can't use, so comparing `end` with the end of the text refuses "1x"; an empty text or "+1" sets
// `ec`, and "-1" parses but falls to the range check.
std::optional<int> SmallNumber(std::string_view text, int highest)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > highest)
        return std::nullopt;
    return value;
}

// Gives one type per channel or nothing at all: a wrong number of names or one unknown name
// refuses the whole list.
std::optional<ChannelTypeList> TypesFromList(std::string_view text)
{
    ChannelTypeList types{};
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t comma = text.find(',');
        // A comma must follow every name but the last. With four channels, "none,fluA" fails at c
        // = 1, where the comma is missing too early, and a list of five names fails at c = 3,
        // where a comma is still found.
        if ((comma == std::string_view::npos) != (c == kChannels - 1))
            return std::nullopt;
        const std::optional<ChannelType> type = TypeFromName(text.substr(0, comma));
        if (!type)
            return std::nullopt;
        types[c] = *type;
        // Drops the name and its comma. The last name has no comma, and npos + 1 would wrap to 0,
        // so the rest of the text is dropped by its size instead.
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return types;
}

using Json = nlohmann::ordered_json;

// A missing number becomes null, so its key stays in the output.
Json Optional(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Turns the result of ExplainResult into JSON. `sample` is needed only for the threshold, which is
// read from the sample and not from the explanation.
Json ExplanationJson(const Explanation& ex, const Sample& sample)
{
    Json limits = Json::object();
    // The limits depend on the algorithm: 0 has the sample's threshold, 1 has the fixed curve
    // limits, and for 2 the object stays empty, so "limits" itself is present in each case.
    if (ex.algorithm == 0) {
        limits["threshold"] = sample.Threshold.value_or(0);
    } else if (ex.algorithm == 1) {
        limits["earliestCrossingSeconds"] = ShapeLimits::kEarliestCrossing;
        limits["latestCrossingSeconds"] = ShapeLimits::kLatestCrossing;
        limits["shortRunSeconds"] = ShapeLimits::kShortRun;
        limits["crossingFloor"] = ShapeLimits::kCrossingFloor;
    }
    Json channels = Json::array();
    for (const ChannelExplanation& e : ex.channels) {
        Json channel{{"index", e.channel},
                     {"type", std::string(TypeName(e.type))},
                     {"state", static_cast<int>(e.state)},
                     {"rule", std::string(ChannelRuleName(e.rule))},
                     {"crossingSeconds", Optional(e.crossingSeconds)},
                     {"curveMaximum", e.curveMaximum},
                     {"runSeconds", e.runSeconds}};
        // These two keys appear for algorithm 1 only, and "recomputedState" below only under the
        // Mismatch rule, so a reader of the JSON must treat them as optional.
        if (ex.algorithm == 1) {
            channel["lateSlope"] = e.lateSlope;
            channel["belowFloor"] = e.belowFloor;
        }
        if (e.rule == ChannelRule::Mismatch)
            channel["recomputedState"] = static_cast<int>(e.recomputed);
        channels.push_back(std::move(channel));
    }
    Json controlChannels = Json::array();
    Json ignored = Json::array();
    // Flags per channel become lists of channel indexes: isControl set for channels 0 and 3 gives
    // [0,3], and no flag set gives [].
    for (int c = 0; c < kChannels; ++c) {
        if (ex.control.isControl[c])
            controlChannels.push_back(c);
        if (ex.ignoredPositive[c])
            ignored.push_back(c);
    }
    const ThreeTargetExplanation& three = ex.threeTarget;
    QStringList text;
    for (const ExplanationLine& line : ExplanationLines(ex))
        text << RenderLine(line, EnglishTranslator());
    Json lines = Json::array();
    for (const QString& line : text)
        lines.push_back(line.toStdString());
    // nlohmann reads a braced list as an object when each item is a pair that starts with a
    // string, and as an array otherwise. A new entry must keep that shape, or the object around it
    // turns into an array.
    return Json{{"algorithm",
                 {{"index", ex.algorithm},
                  {"name", std::string(SmootherName(ex.algorithm))},
                  {"version", ex.algorithmVersion}}},
                {"limits", std::move(limits)},
                {"channels", std::move(channels)},
                {"control",
                 {{"rule", std::string(ControlRuleName(ex.control.rule))},
                  {"channels", std::move(controlChannels)},
                  {"validChannel",
                   ex.control.validChannel >= 0 ? Json(ex.control.validChannel) : Json(nullptr)}}},
                {"threeTarget",
                 {{"applies", three.applies},
                  {"k", three.k},
                  {"covidChannels", three.covidChannels},
                  {"positives", three.positives},
                  {"needed", three.needed ? Json(*three.needed) : Json(nullptr)},
                  {"reported", three.reported}}},
                {"ignoredPositive", std::move(ignored)},
                {"verdictRule", std::string(VerdictRuleName(ex.rule))},
                {"text", std::move(lines)}};
}

} // namespace

// Parses the arguments, loads and smooths the sample through the shared Samples object, then works
// on a copy of it. The JSON is printed in one go at the end, so a failure on the way leaves
// standard output empty.
int RunAnalyze(const std::vector<std::string_view>& args)
{
    int algorithm = 0;
    int threeCovid = 0;
    bool explain = false;
    // Left unset without --types, in which case the sample's own channel types are used.
    std::optional<ChannelTypeList> types;
    std::optional<std::string_view> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Acts as soon as it is reached: an error in an earlier argument wins, and later arguments
        // are not looked at.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (a == "--explain") {
            explain = true;
            continue;
        }
        const bool takesValue = a == "--algorithm" || a == "--three-covid" || a == "--types";
        // Checked once here so that each args[++i] below stays inside the list.
        if (takesValue && i + 1 == args.size())
            return Usage("'" + std::string(a) + "' needs a value");
        if (a == "--algorithm") {
            const auto value = SmallNumber(args[++i], 2);
            if (!value)
                return Usage("--algorithm takes 0, 1 or 2, not '" + std::string(args[i]) + "'");
            algorithm = *value;
        } else if (a == "--three-covid") {
            const auto value = SmallNumber(args[++i], 2);
            if (!value)
                return Usage("--three-covid takes 0, 1 or 2, not '" + std::string(args[i]) + "'");
            threeCovid = *value;
        } else if (a == "--types") {
            types = TypesFromList(args[++i]);
            if (!types)
                return Usage("--types takes four type names, not '" + std::string(args[i]) + "'");
        } else if (a.starts_with("-") && a != "-") {
            // A lone "-" does not come here; it is taken as FILE.
            return Usage("'" + std::string(a) + "' is not an option");
        } else if (file) {
            return Usage("one FILE only");
        } else {
            file = a;
        }
    }
    if (!file)
        return Usage("FILE is missing");

    // Through the workspace, as the review screen loads a file: the extension picks the format.
    Samples& samples = Samples::Instance();
    const QString path = QString::fromUtf8(file->data(), static_cast<qsizetype>(file->size()));
    // Deserialize() takes no argument, so the path has to be set before the call.
    samples.FilePath = path;
    if (!samples.Deserialize())
        return Failed(samples.LastError());
    // A .qxd read leaves its samples in the serializer's own list.
    const std::vector<Sample>& read = samples.Serializer(Samples::ExtensionOf(path))->Samples();
    if (read.empty())
        return Failed(path + QStringLiteral(": the file holds no sample"));
    // A copy, because `read` only refers to the serializer's list and the shared object is cleared
    // next. Adding this one sample back means that Smooth() has just the first sample of the file
    // to work on.
    const Sample first = read.front();
    samples.Clear();
    samples.Add(first);
    if (!samples.Smooth(algorithm))
        return Failed(path + QStringLiteral(": cannot smooth: ") + samples.LastError());
    // Copied out before Clear() empties the shared object; everything below uses this copy.
    const Sample sample = samples.Instances.front();
    samples.Clear();

    // Chosen after Smooth(), so --types changes the printed types, the verdict and the
    // explanation, but not the smoothed points, states or threshold times.
    const ChannelTypeList channelTypes = types.value_or(sample.Channels);
    nlohmann::ordered_json channels = nlohmann::ordered_json::array();
    for (int c = 0; c < kChannels; ++c) {
        const auto& time = sample.ThresholdTimes[c];
        nlohmann::ordered_json y = nlohmann::ordered_json::array();
        // The points are stored as rows with one entry per channel; this takes column c, so each
        // "y" is as long as the "rows" count printed below.
        for (const PointRow& row : *sample.Points)
            y.push_back(row[c].Y);
        // Ticks are divided as doubles to keep fractions of a second: a crossing at 754.5 s is not
        // cut to 754. Without a crossing "thresholdSeconds" is null while "cqMinutes" is 0, so
        // null is the value that tells the two cases apart.
        channels.push_back(
            {{"index", c},
             {"type", std::string(TypeName(channelTypes[c]))},
             {"state", static_cast<int>(sample.States[c])},
             {"thresholdSeconds",
              time ? nlohmann::ordered_json(static_cast<double>(time->UtcTicks())
                                            / static_cast<double>(DateTime::TicksPerSecond))
                   : nlohmann::ordered_json(nullptr)},
             {"cqMinutes", time ? CqMinutes(*time) : 0},
             {"y", std::move(y)}});
    }
    // Gets the same sample, types and three-covid rule as ExplainResult below, so that the
    // explanation fits the printed verdict.
    const Verdict verdict = DetermineVerdict(&sample, channelTypes, threeCovid);
    nlohmann::ordered_json detected = nlohmann::ordered_json::array();
    for (ChannelType type : verdict.detected)
        detected.push_back(std::string(TypeName(type)));

    // ordered_json keeps the keys in the order they are added, so the order of these lines is the
    // order of the output.
    nlohmann::ordered_json out;
    out["file"] = QFileInfo(path).fileName().toStdString();
    out["algorithm"] = algorithm;
    out["threshold"] = *sample.Threshold;
    out["rows"] = sample.Points->size();
    out["channels"] = std::move(channels);
    out["isValid"] = verdict.isValid;
    out["detected"] = std::move(detected);
    out["verdict"] = std::string(VerdictName(verdict.kind));
    if (explain)
        out["explanation"] =
            ExplanationJson(ExplainResult(&sample, channelTypes, threeCovid, algorithm), sample);
    // An indent of -1 keeps the object on one line. The replace handler writes U+FFFD for bytes
    // that are not valid UTF-8, where the default handler would throw.
    std::cout << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << std::endl;
    return kExitOk;
}

} // namespace Quenrix::Cli
