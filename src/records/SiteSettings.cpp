#include "records/SiteSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace Quenrix {

SiteSettings SiteSettings::Load(const QString& filePath)
{
    SiteSettings settings;
    settings.path = filePath;
    const QFileInfo info(filePath);
    if (!info.exists()) {
        settings.problem = QStringLiteral("%1: no such file").arg(filePath);
        return settings;
    }
    QSettings ini(filePath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.problem = QStringLiteral("%1: not a readable settings file").arg(filePath);
        return settings;
    }
    for (const QString& key : ini.allKeys())
        settings.values.emplace_back(key, ini.value(key).toString());
    return settings;
}

QString SiteSettings::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quenrix/quenrix.ini");
}

std::optional<QString> SiteSettings::Value(const QString& key) const
{
    for (const auto& [name, value] : values)
        if (name == key)
            return value;
    return std::nullopt;
}

void SiteSettings::Set(const QString& key, const QString& value)
{
    for (auto& [name, existing] : values) {
        if (name == key) {
            existing = value;
            return;
        }
    }
    values.emplace_back(key, value);
}

QString SiteSettings::ProductWord() const
{
    return Value(QStringLiteral("build/productWord")).value_or(QStringLiteral("Quenrix"));
}

std::optional<QString> SiteSettings::DefaultAdminPasswordMd5() const
{
    const std::optional<QString> digest = Value(QStringLiteral("build/defaultAdminPasswordMd5"));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!digest || !hex.match(digest->trimmed()).hasMatch())
        return std::nullopt;
    return digest->trimmed().toLower();
}

std::optional<QString> SiteSettings::MailPassword() const
{
    const QByteArray fromEnvironment = qgetenv("QUENRIX_MAIL_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return Value(QStringLiteral("mail/password"));
}

} // namespace Quenrix
