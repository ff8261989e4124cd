#include "Common.h"

#include "Commands.h"

#include <QStandardPaths>

#include <cstdio>

namespace Quenrix::Cli {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DefaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/quenrix");
}

std::optional<SiteSettings> LoadSiteSettings(const std::optional<QString>& configFile,
                                             QString* error)
{
    SiteSettings settings = SiteSettings::Load(configFile.value_or(SiteSettings::DefaultPath()));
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

} // namespace Quenrix::Cli
