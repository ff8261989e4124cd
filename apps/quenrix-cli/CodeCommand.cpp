// quenrix-cli code: what the test wizard makes of a test code, typed ("parse") or read from a
// photographed QR Code or Data Matrix symbol ("scan"), against the data store's code table.
#include "Commands.h"
#include "Common.h"

#include "records/codes/SymbolReader.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/MainDataStorage.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <string>

namespace Quenrix::Cli {

namespace {

using Json = nlohmann::ordered_json;

const char* const kUsage =
    "Usage: quenrix-cli code parse CODE [--data-dir DIR] [--config FILE]\n"
    "       quenrix-cli code scan IMAGE [--data-dir DIR] [--config FILE]\n"
    "\n"
    "parse  prints what the test wizard makes of a short or long test code, as one JSON line:\n"
    "       {\"accepted\": .., \"preset\": {..}, \"shortCode\": \"..\"}\n"
    "scan   reads a QR Code or Data Matrix symbol from a PNG or JPEG image and prints the same\n"
    "       with the symbol's \"text\" first; fails when the image has no symbol\n"
    "\n"
    "The code table is the data store's current one (the built-in table when there is none).\n"
    "\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli code: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// The length is passed along with the bytes, so a NUL character inside a decoded symbol does not
// cut the text short.
std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One line with ", " and ": " between items, the form the command promises.
void Write(const Json& value, std::string& out)
{
    // Containers are written by hand and recursively because a compact dump() puts no space after
    // its separators: {"a":[1,2]} comes out here as {"a": [1, 2]}.
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!first)
                out += ", ";
            first = false;
            if (object) {
                // Only an object's iterator has a key; key() throws on an array's. The key goes
                // through dump() to be quoted and escaped.
                out += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ": ";
            }
            Write(*item, out);
        }
        out += object ? '}' : ']';
        return;
    }
    // Strings, numbers, booleans and null need no spacing, so dump() writes them, quotes and
    // escapes included.
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int Channel(AnalizType type)
{
    return static_cast<int>(type);
}

// Also used for a refused code, in which case it shows the preset as ParseCode left it. Channel
// types are written as their enum numbers.
Json PresetJson(const WizardSelectedPreset& preset)
{
    Json json = Json::object();
    json["code"] = Utf8(preset.code);
    json["channel1"] = Channel(preset.channel1);
    json["channel2"] = Channel(preset.channel2);
    json["channel3"] = Channel(preset.channel3);
    json["channel4"] = Channel(preset.channel4);
    json["threshold"] = preset.threshold;
    json["ampTime"] = preset.ampTime;
    json["zabType"] = preset.zabType;
    json["isDirect"] = preset.isDirect;
    json["isProkol"] = preset.isProkol;
    return json;
}

// The table and the manual-mode setting as the application would use them; nothing is written.
std::optional<WizardCodeParser> LoadParser(const QString& dataFolder, const SiteSettings& settings)
{
    MainDataStorage store(
        {dataFolder, settings.DefaultAdminPasswordMd5().value_or(QString()), true, {}});
    if (!store.Init()) {
        // Only the first problem is reported, which keeps the error to one line. front() relies on
        // a failed Init() having recorded at least one.
        const MainDataStorage::Problem& problem = store.Problems().front();
        Fail("code", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
        return std::nullopt;
    }
    WizardCodeParser parser;
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    return parser;
}

// Runs the parser and prints its answer. A refused code is still an answer: it prints "accepted":
// false and exits 0, so callers must read the JSON and not just the exit code.
int Print(const WizardCodeParser& parser, const QString& code, const std::optional<QString>& text)
{
    WizardSelectedPreset preset;
    const bool accepted = parser.ParseCode(code, preset);
    QString shortCode;
    // A code of four characters is already the short one and is printed as it is; a longer one is
    // looked up through the parser. For a refused code the text stays empty.
    if (accepted)
        shortCode = code.size() == 4 ? code : parser.GetShortCode(code);

    Json json = Json::object();
    // Only scan passes a text. It is added first because ordered_json prints keys in the order of
    // insertion.
    if (text)
        json["text"] = Utf8(*text);
    json["accepted"] = accepted;
    json["preset"] = PresetJson(preset);
    json["shortCode"] = Utf8(shortCode);
    std::string line;
    Write(json, line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : Fail("code", QStringLiteral("cannot write"));
}

// Returns the symbol's text, or nullopt once the reason has been printed, so the caller has only
// to return the exit code.
std::optional<QString> Scan(const QString& file)
{
    QImageReader reader(file);
    QImage image = reader.read();
    // QImageReader reports failure as a null image and keeps the reason in the reader, so a
    // missing file and an unsupported format both end here.
    if (image.isNull()) {
        Fail("code", file + QStringLiteral(": ") + reader.errorString());
        return std::nullopt;
    }
    // Images load in various pixel layouts, such as greyscale or palette. Converting to one layout
    // makes the buffer match the SymbolPixelFormat::ARGB32 named in the next call.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The decoder gets a pointer into `image`, so `image` has to stay alive and unchanged during
    // the call. The bytes per line are passed beside the width because they give the distance
    // between rows.
    const std::optional<QString> text =
        DecodeSymbol({image.constBits(), image.width(), image.height(),
                      static_cast<int>(image.bytesPerLine()), SymbolPixelFormat::ARGB32});
    if (!text)
        Fail("code", file + QStringLiteral(": no QR Code or Data Matrix symbol found"));
    return text;
}

} // namespace

// Checks the words, finds the store location, scans the image if asked, and only then loads the
// code table, so an image without a symbol fails before the store is opened.
int RunCode(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args, {"--data-dir", "--config"}, &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    const std::vector<std::string_view>& words = line->words;
    if (words.empty())
        return Usage("parse or scan?");
    if (words[0] != "parse" && words[0] != "scan")
        return Usage("'" + std::string(words[0]) + "' is not parse or scan");
    const bool scan = words[0] == "scan";
    if (words.size() < 2)
        return Usage(scan ? "scan needs the IMAGE" : "parse needs the CODE");
    if (words.size() > 2)
        return Usage("unexpected '" + std::string(words[2]) + "'");
    const QString operand = ToQString(words[1]);
    const std::optional<StoreLocation> store = LocateStore(*line, "code");
    if (!store)
        return kExitFailed;

    // Stays empty for parse, which is how Print knows to leave out the "text" key.
    std::optional<QString> text;
    if (scan) {
        text = Scan(operand);
        if (!text)
            return kExitFailed;
    }
    const std::optional<WizardCodeParser> parser = LoadParser(store->dataFolder, store->settings);
    if (!parser)
        return kExitFailed;
    // For scan the code is the symbol's text and the operand was only the image's path. For parse
    // the operand is the code: "parse 1234" passes "1234" and no text.
    return Print(*parser, text.value_or(operand), text);
}

} // namespace Quenrix::Cli
