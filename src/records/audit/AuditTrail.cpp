/*
 * Turns an action into an audit entry and hands it to the AuditLog of the one published trail.
 * Record looks up the current operator and RecordBy takes one; both end in Append, which stamps
 * time, offset and workstation, redacts the values and writes. The static helpers prepare the
 * input: Values flattens a settings or account struct to JSON, Diff reduces two such objects to
 * what changed, and the object functions build the names under which things are logged.
 */
#include "records/audit/AuditTrail.h"

#include "records/store/MainDataStorage.h"
#include "records/store/StoreMembers.h"
#include "records/store/StoreRecords.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSysInfo>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcAudit, "quenrix.records.audit")

AuditTrail* self = nullptr;

constexpr char kRedacted[] = "***";

// Visitor handed to StoreMembers::Members, collecting name and value pairs in `out`. A value of a
// type none of the branches covers is left out without an error.
struct ToJson {
    QJsonObject out;
    template <typename T>
    void operator()(const char* name, const T& value)
    {
        const QString key = QString::fromLatin1(name);
        // bool must be tested before the arithmetic branch, since it is an arithmetic type too and
        // would be written as a number.
        if constexpr (std::is_same_v<T, bool>)
            out.insert(key, value);
        else if constexpr (std::is_enum_v<T>)
            out.insert(key, static_cast<int>(value));
        else if constexpr (std::is_arithmetic_v<T>)
            out.insert(key, static_cast<double>(value));
        else if constexpr (std::is_same_v<T, QString>)
            out.insert(key, value);
    }
};

} // namespace

// `log` is built from the member `options`, as `o` has been moved from by then; this relies on
// `options` being declared before `log`. The trail built last is the published one.
AuditTrail::AuditTrail(Options o) : options(std::move(o)), log(options.dataFolder)
{
    if (options.workstation.isEmpty())
        options.workstation = QSysInfo::machineHostName();
    self = this;
}

AuditTrail::~AuditTrail()
{
    // A trail built later may have taken over the pointer, and destroying the older one must not
    // unpublish it.
    if (self == this)
        self = nullptr;
}

AuditTrail* AuditTrail::Self()
{
    return self;
}

bool AuditTrail::Record(const QString& action, const QString& object, const QJsonObject& before,
                        const QJsonObject& after)
{
    if (!self)
        return false;
    return self->Append(self->CurrentOperator(), action, object, before, after);
}

bool AuditTrail::RecordBy(const QString& operatorName, const QString& action, const QString& object,
                          const QJsonObject& before, const QJsonObject& after)
{
    return self && self->Append(operatorName, action, object, before, after);
}

// The option wins over the store; without either, or with nobody logged in, the name is empty.
QString AuditTrail::CurrentOperator() const
{
    if (options.currentOperator)
        return options.currentOperator();
    const MainDataStorage* store = MainDataStorage::Self();
    return store && store->progress.currentUser ? store->progress.currentUser->username : QString();
}

bool AuditTrail::Append(const QString& operatorName, const QString& action, const QString& object,
                        const QJsonObject& before, const QJsonObject& after)
{
    AuditEntry entry;
    entry.utcMs = options.nowMs ? options.nowMs() : QDateTime::currentMSecsSinceEpoch();
    // The offset is the one in force at the entry's own time, so daylight saving is respected:
    // 7200 seconds become 120 minutes.
    entry.offsetMinutes =
        QDateTime::fromMSecsSinceEpoch(entry.utcMs, Qt::LocalTime).offsetFromUtc() / 60;
    entry.operatorName = operatorName;
    entry.workstation = options.workstation;
    entry.action = action;
    entry.object = object;
    // Redacting here covers callers that pass values without going through Diff. A second pass
    // over redacted values changes nothing.
    entry.before = Redacted(before);
    entry.after = Redacted(after);
    QString error;
    if (!log.Append(std::move(entry), &error)) {
        // Uses the parameters, because `entry` has been moved from.
        qCWarning(lcAudit).noquote() << "Audit entry not written:" << action << object << error;
        return false;
    }
    return true;
}

void AuditTrail::RecordStoreProblems(const MainDataStorage& store)
{
    for (const MainDataStorage::Problem& problem : store.Problems())
        Record(AuditAction::kStoreProblem, QStringLiteral("store:") + problem.file, {},
               {{QStringLiteral("reason"), problem.reason},
                {QStringLiteral("keptAs"), problem.keptAs}});
    for (const QString& note : store.JournalNotes())
        Record(AuditAction::kStoreProblem, QStringLiteral("store:/store.journal"), {},
               {{QStringLiteral("reason"), note}});
}

QString AuditTrail::TestObject(const CompletedTests& test)
{
    return TestObject(test.id, test.timeDateUnix);
}

QString AuditTrail::TestObject(const QString& deviceKey, std::int64_t unixTime)
{
    return QStringLiteral("test:%1/%2").arg(deviceKey).arg(unixTime);
}

QString AuditTrail::DeviceObject(const QString& deviceKey)
{
    return QStringLiteral("device:") + deviceKey;
}

QString AuditTrail::AccountObject(const QString& name)
{
    return QStringLiteral("account:") + name;
}

QJsonObject AuditTrail::Values(const BasicParamsData& settings)
{
    ToJson f;
    StoreMembers::Members(settings, f);
    return f.out;
}

QJsonObject AuditTrail::Values(const UserData& account)
{
    ToJson f;
    StoreMembers::Members(account, f);
    return f.out;
}

bool AuditTrail::IsSecretName(const QString& member)
{
    // Not anchored, so a match anywhere in the name counts, in either case: "userPassword" matches
    // through "pass".
    static const QRegularExpression secret(
        QStringLiteral("pass|digest|token|secret|hash|md5|credential"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(member).hasMatch();
}

QJsonObject AuditTrail::Redacted(const QJsonObject& values)
{
    QJsonObject out;
    // The name is tested before the value's type, so an object under a secret name is replaced
    // whole instead of being searched member by member.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (IsSecretName(it.key()))
            out.insert(it.key(), QString::fromLatin1(kRedacted));
        else if (it.value().isObject())
            out.insert(it.key(), Redacted(it.value().toObject()));
        else
            out.insert(it.key(), it.value());
    }
    return out;
}

// From {a:1, b:2} to {a:1, b:3, c:4} this gives before {b:2, c:null} and after {b:3, c:4}. Values
// are compared before redaction; afterwards a changed password would read "***" on both sides and
// look unchanged.
void AuditTrail::Diff(const QJsonObject& was, const QJsonObject& is, QJsonObject* before,
                      QJsonObject* after)
{
    *before = {};
    *after = {};
    // A member missing from `is` yields an undefined value, which QJsonObject does not store, so
    // it shows in `before` alone.
    for (auto it = was.begin(); it != was.end(); ++it)
        if (is.value(it.key()) != it.value()) {
            before->insert(it.key(), it.value());
            after->insert(it.key(), is.value(it.key()));
        }
    for (auto it = is.begin(); it != is.end(); ++it)
        if (!was.contains(it.key())) {
            before->insert(it.key(), QJsonValue());
            after->insert(it.key(), it.value());
        }
    *before = Redacted(*before);
    *after = Redacted(*after);
}

} // namespace Quenrix
