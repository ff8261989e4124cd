#pragma once

#include "records/SiteSettings.h"

#include <QString>

#include <optional>
#include <string_view>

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

} // namespace Quenrix::Cli
