/*
 * Splits a subcommand's arguments into options and words, finds the data folder and site settings
 * they point to, and prints results and errors in a uniform way. A command calls ParseCommandLine
 * first and passes the result to LocateStore, which reads --config and --data-dir from it. Parsing
 * errors go back to the caller as text, while LocateStore prints its own through Fail. Parsed
 * values are views into the caller's arguments, which must outlive the CommandLine.
 */
#include "Common.h"

#include "Commands.h"

#include "records/StandardPlaces.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Quenrix::Cli {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int PrintWrittenPath(const char* command, const QString& path)
{
    std::printf("%s\n", QDir::toNativeSeparators(path).toUtf8().constData());
    return std::fflush(stdout) == 0 ? kExitOk : Fail(command, QStringLiteral("cannot write"));
}

std::optional<std::size_t> ParseIndex(std::string_view text)
{
    // An unsigned type makes from_chars refuse "-1". "7a" leaves characters over, and a number too
    // large for size_t sets `ec`.
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

QString DefaultDataFolder()
{
    return StandardPlaces::DataFolder();
}

std::optional<SiteSettings> LoadSiteSettings(const std::optional<QString>& configFile,
                                             QString* error)
{
    SiteSettings settings = SiteSettings::Load(configFile.value_or(SiteSettings::DefaultPath()));
    // Only a file the user named can fail here; a problem with the default file is passed over and
    // the settings are returned as loaded.
    if (configFile && !settings.Problem().isEmpty()) {
        *error = settings.Problem();
        return std::nullopt;
    }
    return settings;
}

int Fail(const char* command, QString message)
{
    message.replace(u'\n', u' ').replace(u'\r', u' ');
    std::fprintf(stderr, "quenrix-cli %s: %s\n", command, message.toUtf8().constData());
    return kExitFailed;
}

std::optional<std::string_view> CommandLine::Value(std::string_view name) const
{
    // The map's std::less<> comparator lets find() take a string_view without building a
    // std::string.
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string_view>(it->second);
}

std::optional<QString> CommandLine::Text(std::string_view name) const
{
    const std::optional<std::string_view> value = Value(name);
    return value ? std::optional<QString>(ToQString(*value)) : std::nullopt;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& args,
                                            std::initializer_list<std::string_view> valued,
                                            std::string* error)
{
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option elsewhere still gives an error.
            line.help = true;
        } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 == args.size()) {
                *error = "'" + std::string(a) + "' needs a value";
                return std::nullopt;
            }
            // The next argument is the value whatever it looks like, even "--help". When an option
            // is repeated, the last value wins.
            line.values[std::string(a)] = args[++i];
        } else if (a.starts_with("-") && a.size() > 1) {
            *error = "'" + std::string(a) + "' is not an option";
            return std::nullopt;
        } else {
            line.words.push_back(a);
        }
    }
    return line;
}

std::optional<StoreLocation> LocateStore(const CommandLine& line, const char* command)
{
    QString error;
    std::optional<SiteSettings> settings = LoadSiteSettings(line.Text("--config"), &error);
    if (!settings) {
        Fail(command, error);
        return std::nullopt;
    }
    return StoreLocation{line.Text("--data-dir").value_or(DefaultDataFolder()),
                         std::move(*settings)};
}

} // namespace Quenrix::Cli
