#pragma once

#include <QString>
#include <QStringList>

// Where the executables keep their files when no option names a place: the XDG folders of
// the user (data, config and cache homes), with the system-wide site settings in /etc as the
// fallback. Every executable names itself "quenrix" to the platform, so the window and the
// command-line tool share one data folder and one cache.
namespace Quenrix::StandardPlaces {

inline constexpr char kApplicationName[] = "quenrix";
inline constexpr char kSystemSiteSettings[] = "/etc/quenrix/site.ini";

// Sets the application name the platform's folders are named after; callable before the
// QCoreApplication exists. Every main() calls it first.
void Adopt();

// QStandardPaths::AppDataLocation: $XDG_DATA_HOME/quenrix (~/.local/share/quenrix).
QString DataFolder();
// QStandardPaths::CacheLocation: $XDG_CACHE_HOME/quenrix (~/.cache/quenrix). Report
// pictures, certificates and mail attachments go below it.
QString CacheFolder();
// The site settings the user's config home holds ($XDG_CONFIG_HOME/quenrix/site.ini), then
// `systemFile`: the first that exists. The user's path when neither does (reading it then
// finds every key absent).
QString SiteSettingsFile(const QString& systemFile = QString::fromLatin1(kSystemSiteSettings));
// The candidates SiteSettingsFile looks at, in order.
QStringList
SiteSettingsCandidates(const QString& systemFile = QString::fromLatin1(kSystemSiteSettings));

} // namespace Quenrix::StandardPlaces
