#pragma once

#include "records/audit/AuditLog.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The process's audit trail: who did what, to which object, when and where, appended to the
// data folder's audit log (AuditLog) at the one place each action happens. The composition
// root makes one (the window, `quenrix-cli run`) and it publishes itself while it lives;
// without one, Record does nothing, so a test or tool that audits nothing needs no set-up.
//
// Record returns only once the entry is on the disk, so an action reported done has its entry
// even if the process is killed right after. Values of members whose name says they hold a
// secret (password, digest, token, secret, hash, md5) never reach the log: they are written
// as "***", so that a change still shows without its content.
//
// Record reads the current operator from the store and belongs to the UI thread; a worker
// (a delivery, say) calls RecordBy with the operator it was given. Appends themselves may come
// from any thread or process: each takes the log's flock.
namespace Quenrix {

class MainDataStorage;
struct BasicParamsData;
struct CompletedTests;
struct UserData;

// The actions, as the log names them.
namespace AuditAction {
inline constexpr char kLogin[] = "login";
inline constexpr char kLoginRefused[] = "login_refused";
inline constexpr char kLogout[] = "logout";
inline constexpr char kAccountAdded[] = "account_added";
inline constexpr char kAccountChanged[] = "account_changed";
inline constexpr char kAccountDeleted[] = "account_deleted";
inline constexpr char kSettingsChanged[] = "settings_changed";
inline constexpr char kTestPrepared[] = "test_prepared";
inline constexpr char kTestStarted[] = "test_started";
inline constexpr char kTestStopped[] = "test_stopped";
inline constexpr char kWarningConfirmed[] = "warning_confirmed";
inline constexpr char kResultArchived[] = "result_archived";
inline constexpr char kResultOpened[] = "result_opened";
inline constexpr char kResultDeleted[] = "result_deleted";
inline constexpr char kResultSaved[] = "result_saved";
inline constexpr char kResultExported[] = "result_exported";
inline constexpr char kResultReported[] = "result_reported";
inline constexpr char kResultMailed[] = "result_mailed";
inline constexpr char kResultDelivered[] = "result_delivered";
inline constexpr char kResultRefused[] = "result_refused";
inline constexpr char kDeliveryRetried[] = "delivery_retried"; // an administrator's Retry
inline constexpr char kDeliveryHeld[] = "delivery_held";       // an administrator's Hold
inline constexpr char kStoreProblem[] = "store_problem";
inline constexpr char kDeviceCommand[] =
    "device_command"; // a changing command from the service console
} // namespace AuditAction

class AuditTrail {
public:
    struct Options {
        QString dataFolder;
        // The logged-in account's name; by default the published store's current user.
        std::function<QString()> currentOperator;
        // Wall-clock Unix time in milliseconds; by default the system clock.
        std::function<std::int64_t()> nowMs;
        QString workstation; // by default the host name
    };

    explicit AuditTrail(Options options);
    ~AuditTrail();
    AuditTrail(const AuditTrail&) = delete;
    AuditTrail& operator=(const AuditTrail&) = delete;

    static AuditTrail* Self();

    // Appends one entry by the current operator; false (and a warning in the log) when it
    // could not be made durable, or when no trail is published.
    static bool Record(const QString& action, const QString& object, const QJsonObject& before = {},
                       const QJsonObject& after = {});
    // The same with the operator named (a refused login names nobody who is logged in).
    static bool RecordBy(const QString& operatorName, const QString& action, const QString& object,
                         const QJsonObject& before = {}, const QJsonObject& after = {});

    // The objects, as the log writes them.
    static QString TestObject(const CompletedTests& test); // "test:KEY/UNIXTIME"
    static QString TestObject(const QString& deviceKey, std::int64_t unixTime);
    static QString DeviceObject(const QString& deviceKey); // "device:KEY"
    static QString AccountObject(const QString& name);     // "account:NAME"
    // The members whose values differ, each side redacted; both empty when nothing changed.
    static void Diff(const QJsonObject& was, const QJsonObject& is, QJsonObject* before,
                     QJsonObject* after);
    static QJsonObject Redacted(const QJsonObject& values);
    // Every member by name (enumerations as numbers), for Diff; secrets are redacted later.
    static QJsonObject Values(const BasicParamsData& settings);
    static QJsonObject Values(const UserData& account);
    static bool IsSecretName(const QString& member);

    // What the store's start-up found wrong (files set aside, a journal's damaged tail).
    static void RecordStoreProblems(const MainDataStorage& store);

    const QString& DataFolder() const { return options.dataFolder; }
    AuditLog& Log() { return log; }

private:
    bool Append(const QString& operatorName, const QString& action, const QString& object,
                const QJsonObject& before, const QJsonObject& after);
    QString CurrentOperator() const;

    Options options;
    AuditLog log;
};

} // namespace Quenrix
