/*
 * Loads an INI file once into a list of key and text pairs and answers typed questions from that
 * list. Load fills the list or records the problem, and the accessors look keys up through Value
 * each time they are called, so a later Set takes effect at once. Set changes only the object in
 * memory and does not write the file. Interpretation, trimming and defaults live in the accessors,
 * while the list holds plain text.
 */
#include "records/SiteSettings.h"

#include "records/StandardPlaces.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace Quenrix {

SiteSettings SiteSettings::Load(const QString& filePath)
{
    SiteSettings settings;
    settings.path = filePath;
    const QFileInfo info(filePath);
    // QSettings does not report a missing file as an error, it just has no keys, so existence is
    // tested separately.
    if (!info.exists()) {
        settings.problem = QStringLiteral("%1: no such file").arg(filePath);
        return settings;
    }
    QSettings ini(filePath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.problem = QStringLiteral("%1: not a readable settings file").arg(filePath);
        return settings;
    }
    // For a value a,b QSettings returns the list "a", "b"; joining it gives "a,b" again, where
    // toString on a list would give an empty string.
    for (const QString& key : ini.allKeys()) {
        // An unquoted comma makes QSettings read a list; the value is the text as written.
        const QVariant value = ini.value(key);
        settings.values.emplace_back(key, value.typeId() == QMetaType::QStringList
                                              ? value.toStringList().join(QLatin1Char(','))
                                              : value.toString());
    }
    return settings;
}

QString SiteSettings::DefaultPath()
{
    return StandardPlaces::SiteSettingsFile();
}

// The comparison is case-sensitive, and a key present with an empty value returns an empty string,
// not nullopt.
std::optional<QString> SiteSettings::Value(const QString& key) const
{
    for (const auto& [name, value] : values)
        if (name == key)
            return value;
    return std::nullopt;
}

void SiteSettings::Set(const QString& key, const QString& value)
{
    // An existing key is overwritten in place. Appending a second pair would have no effect, as
    // Value returns the first match.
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

bool SiteSettings::ArchiveDesktopRuns() const
{
    const std::optional<QString> value = Value(QStringLiteral("archive/desktopRuns"));
    if (!value)
        return true;
    // Only these four words switch archiving off, after trimming and lowercasing, so " OFF " does.
    // A mistyped word leaves it on.
    const QString word = value->trimmed().toLower();
    return !(word == QLatin1String("false") || word == QLatin1String("no")
             || word == QLatin1String("off") || word == QLatin1String("0"));
}

std::optional<QString> SiteSettings::DefaultAdminPasswordMd5() const
{
    const std::optional<QString> digest = Value(QStringLiteral("build/defaultAdminPasswordMd5"));
    // Static, so the pattern is compiled once. The anchors make the whole value count: 31 or 33
    // digits are refused.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!digest || !hex.match(digest->trimmed()).hasMatch())
        return std::nullopt;
    return digest->trimmed().toLower();
}

std::optional<QString> SiteSettings::MailPassword() const
{
    // An unset variable and an empty one look the same here, and both fall through to the file.
    const QByteArray fromEnvironment = qgetenv("QUENRIX_MAIL_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return Value(QStringLiteral("mail/password"));
}

std::optional<MailSettings> SiteSettings::Mail(QString* why) const
{
    // Gives every refusal below the same form. `why` may be null, in which case the reason is
    // dropped.
    const auto fail = [why](const QString& reason) -> std::optional<MailSettings> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // An absent key becomes "", so absent, empty and blank values all fail the same checks below.
    const auto text = [this](const char* key) {
        return Value(QString::fromLatin1(key)).value_or(QString()).trimmed();
    };
    MailSettings mail;
    mail.host = text("mail/host");
    mail.user = text("mail/user");
    // Taken as it stands, without trimming, since spaces can belong to a password.
    mail.password = MailPassword().value_or(QString());
    mail.resultsMailbox = text("mail/resultsMailbox");
    mail.caFile = text("mail/caFile");
    // The first missing item decides the reason. resultsMailbox and caFile may stay empty and are
    // not checked.
    if (mail.host.isEmpty())
        return fail(QStringLiteral("mail/host is not set"));
    if (mail.user.isEmpty())
        return fail(QStringLiteral("mail/user is not set"));
    if (mail.password.isEmpty())
        return fail(QStringLiteral("neither mail/password nor QUENRIX_MAIL_PASSWORD is set"));
    const QString port = text("mail/port");
    // With no port given, the default in MailSettings stays. "25x" fails the conversion and
    // "70000" fails the range; either refuses the whole account instead of falling back to the
    // default.
    if (!port.isEmpty()) {
        bool ok = false;
        mail.port = port.toInt(&ok);
        if (!ok || mail.port < 1 || mail.port > 65535)
            return fail(QStringLiteral("mail/port is not a port number: ") + port);
    }
    return mail;
}

bool SiteSettings::CertificateExplanationPage() const
{
    const QString value = Value(QStringLiteral("certificate/explanationPage"))
                              .value_or(QString())
                              .trimmed()
                              .toLower();
    // The reverse of ArchiveDesktopRuns: only these words switch the page on, so an absent key or
    // a mistyped word leaves it off.
    return value == QLatin1String("true") || value == QLatin1String("yes")
           || value == QLatin1String("on") || value == QLatin1String("1");
}

bool SiteSettings::SelfRegistration() const
{
    const QString value =
        Value(QStringLiteral("accounts/selfRegistration")).value_or(QString()).trimmed().toLower();
    // An unknown word counts as no, so a typing error cannot open registration.
    return value == QLatin1String("true") || value == QLatin1String("yes")
           || value == QLatin1String("on") || value == QLatin1String("1");
}

bool SiteSettings::LocationAllowed() const
{
    const QString value =
        Value(QStringLiteral("location/allow")).value_or(QString()).trimmed().toLower();
    // Needs an explicit yes; a blank or unknown value keeps the position unread.
    return value == QLatin1String("true") || value == QLatin1String("yes")
           || value == QLatin1String("on") || value == QLatin1String("1");
}

int SiteSettings::MinPasswordLength() const
{
    const std::optional<QString> value = Value(QStringLiteral("accounts/minPasswordLength"));
    // Stays false when the key is absent, which leads to the default just as a failed conversion
    // does. " 12 " gives 12, while "0", "200" and "ten" all give 8.
    bool ok = false;
    const int length = value ? value->trimmed().toInt(&ok) : 0;
    // A slip in the file never lowers the rule to nothing.
    return ok && length >= 1 && length <= 128 ? length : kDefaultMinPasswordLength;
}

} // namespace Quenrix
