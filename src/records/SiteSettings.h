#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The site settings file (INI): server addresses, the mail account, the default
// administrator's password digest, the product word. Keys are "section/key" as QSettings
// names them ("build/defaultAdminPasswordMd5"). Absent keys are absent, not defaults: the
// feature that needs one says it is unavailable.
namespace Quenrix {

// The SMTP account that result and error mails go out through ([mail] keys).
struct MailSettings {
    QString host;
    int port = 587;
    QString user;           // the sender account: From address and SMTP login
    QString password;       // never logged
    QString resultsMailbox; // the service's mailbox; "" when the site sets none
    QString caFile;         // a laboratory's own CA bundle; "" for the platform's store
};

class SiteSettings {
public:
    // No file: every key is absent.
    SiteSettings() = default;
    // Reads the whole file once; a missing or unreadable file leaves every key absent and
    // says why in Problem().
    static SiteSettings Load(const QString& path);
    // The user's <config home>/quenrix/site.ini, else /etc/quenrix/site.ini
    // (StandardPlaces::SiteSettingsFile).
    static QString DefaultPath();

    std::optional<QString> Value(const QString& key) const;
    void Set(const QString& key, const QString& value);

    // The administrator's password digest, lowercased; nullopt when absent or not 32 hex
    // digits.
    std::optional<QString> DefaultAdminPasswordMd5() const;
    // The brand word of the build (build/productWord), "Quenrix" when the site sets none.
    QString ProductWord() const;
    // Whether the desktop's finished runs also go into the archive (archive/desktopRuns): true
    // unless the site says false, no, off or 0.
    bool ArchiveDesktopRuns() const;
    // The mail password: the environment's QUENRIX_MAIL_PASSWORD wins over the file.
    std::optional<QString> MailPassword() const;
    // The mail account; nullopt (and the reason in *why, never naming the password's value) when
    // host, user or password is missing or the port is not a number from 1 to 65535.
    std::optional<MailSettings> Mail(QString* why = nullptr) const;

    // Accounts: whether the login screen lets anyone create an (ordinary) account
    // (accounts/selfRegistration, "true", "yes", "on" or "1"; false when absent), and the
    // fewest characters of a new or changed password (accounts/minPasswordLength, a whole
    // number from 1 to 128; kDefaultMinPasswordLength when absent or not such a number).
    static constexpr int kDefaultMinPasswordLength = 8;
    bool SelfRegistration() const;
    // Whether the certificate has a second page saying why the result reads as it does
    // (certificate/explanationPage, "true", "yes", "on" or "1"; false when absent).
    bool CertificateExplanationPage() const;
    int MinPasswordLength() const;
    // Whether the operator lets a desktop read its position for the result mails
    // (location/allow, "true", "yes", "on" or "1"; false when absent).
    bool LocationAllowed() const;

    const QString& Path() const { return path; }
    const QString& Problem() const { return problem; }

private:
    QString path;
    QString problem;
    std::vector<std::pair<QString, QString>> values;
};

} // namespace Quenrix
