/*
 * Names the application to Qt and then asks QStandardPaths for the per-user data and cache
 * folders, and picks the site settings file from the user's copy and the system one.
 */
#include "records/StandardPlaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace Quenrix::StandardPlaces {

void Adopt()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    // No organization: it would add a folder level (~/.local/share/ORG/quenrix).
    QCoreApplication::setOrganizationName(QString());
}

QString DataFolder()
{
    // Qt builds this path from the process-wide application name, so the name is set before each
    // lookup.
    Adopt();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString CacheFolder()
{
    Adopt();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QStringList SiteSettingsCandidates(const QString& systemFile)
{
    // GenericConfigLocation carries no application name, so the folder is spelled out.
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/quenrix/site.ini"),
            systemFile};
}

QString SiteSettingsFile(const QString& systemFile)
{
    const QStringList candidates = SiteSettingsCandidates(systemFile);
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    // The list holds two entries, so front() is valid.
    return candidates.front();
}

} // namespace Quenrix::StandardPlaces
