#pragma once

#include "records/SiteSettings.h"

#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Options every command that touches the data store shares: --data-dir and --config.
namespace Quenrix::Cli {

QString ToQString(std::string_view text);

// The platform's application data folder when --data-dir is not given.
QString DefaultDataFolder();

// The site settings of --config FILE (an error when that file is missing or unreadable), or
// of the platform's config folder (absent there is fine: every key is then absent).
std::optional<SiteSettings> LoadSiteSettings(const std::optional<QString>& configFile,
                                             QString* error);

// Prints "quenrix-cli COMMAND: MESSAGE" as one line on stderr and returns kExitFailed.
int Fail(const char* command, QString message);

// Prints the path of a file a command wrote, as the command's output; kExitOk, or
// kExitFailed when standard output cannot take it.
int PrintWrittenPath(const char* command, const QString& path);

// A whole decimal number such as an archive position; nullopt for anything else.
std::optional<std::size_t> ParseIndex(std::string_view text);

// A subcommand's arguments: --help/-h, the options that take a value ("--name VALUE"), and
// the words in between ("-" alone is a word).
struct CommandLine {
    bool help = false;
    std::vector<std::string_view> words;
    std::map<std::string, std::string_view, std::less<>> values;

    std::optional<std::string_view> Value(std::string_view name) const;
    std::optional<QString> Text(std::string_view name) const;
};

// Nullopt with `error` for an option not in `valued` or one without its value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& args,
                                            std::initializer_list<std::string_view> valued,
                                            std::string* error);

// The data folder (--data-dir, else the platform's) and the site settings (--config).
struct StoreLocation {
    QString dataFolder;
    SiteSettings settings;
};
// Nullopt after printing why (the settings file named by --config cannot be read).
std::optional<StoreLocation> LocateStore(const CommandLine& line, const char* command);

} // namespace Quenrix::Cli
