/*
 * Maps analysis targets to the codes that exports carry. Load picks the site's table or the
 * built-in one, Parse checks the JSON and fills the entries, and CodeOf searches them in table
 * order, ending with a locally made code so that a target is never left without one. A table is
 * taken whole or not at all: the first bad entry rejects it.
 */
#include "records/exports/TargetCodes.h"

#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace Quenrix {

namespace {

// Parse recognises targets by this name and LocalCode builds on it, so changing a name changes
// both what tables must say and the local codes.
QString NameOf(AnalizType target)
{
    return QString::fromLatin1(TypeName(QuenrixUtils::AnalizTypeToSampleParam(target)));
}

// The analysis type of a target name; none for "none" and for names that are no target.
std::optional<AnalizType> TargetNamed(const QString& name)
{
    // Tries the values 1 to 9, so a target with a higher number needs a wider loop before a table
    // can name it. The match is exact, including upper and lower case.
    for (int value = 1; value <= 9; ++value) {
        const auto type = static_cast<AnalizType>(value);
        if (NameOf(type) == name)
            return type;
    }
    return std::nullopt;
}

} // namespace

// Needs no table: a target named ABC gets the code QX-ABC and the display text ABC.
TargetCode TargetCodes::LocalCode(AnalizType target)
{
    TargetCode code;
    code.system = TargetCode::System::Local;
    code.code = QStringLiteral("QX-") + NameOf(target);
    code.display = NameOf(target);
    return code;
}

TargetCodes TargetCodes::BuiltIn()
{
    // The ":/" path is a Qt resource inside the program, so no installed file is needed. It is
    // read and parsed anew on each call.
    QFile file(QStringLiteral(":/exports/target-codes.json"));
    QString error;
    std::optional<TargetCodes> codes;
    if (file.open(QIODevice::ReadOnly))
        codes = Parse(file.readAll(), &error);
    // The shipped table is checked by the tests; an empty one only gives local codes.
    return codes.value_or(TargetCodes());
}

// An empty "targets" array is valid and makes CodeOf answer with local codes. Repeated entries are
// not rejected either; CodeOf takes the first that fits.
std::optional<TargetCodes> TargetCodes::Parse(const QByteArray& json, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<TargetCodes> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!document.isObject() || !document.object().value(QStringLiteral("targets")).isArray())
        return fail(QStringLiteral("no \"targets\" array"));
    TargetCodes codes;
    const QJsonArray targets = document.object().value(QStringLiteral("targets")).toArray();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // The index counts from 0, so "targets[2]: " points to the third entry.
        const QString where = QStringLiteral("targets[%1]: ").arg(i);
        if (!targets[i].isObject())
            return fail(where + QStringLiteral("not an object"));
        const QJsonObject object = targets[i].toObject();
        // A missing key and a value that is not a string both give nullopt, so a code written as a
        // JSON number is refused.
        const auto text = [&object](const char* key) {
            const QJsonValue value = object.value(QLatin1String(key));
            return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
        };
        const std::optional<QString> name = text("target");
        const std::optional<AnalizType> target = name ? TargetNamed(*name) : std::nullopt;
        if (!target)
            return fail(where + QStringLiteral("\"target\" is not a target name"));
        const std::optional<QString> system = text("system");
        const std::optional<QString> code = text("code");
        const std::optional<QString> display = text("display");
        if (!system || (*system != QStringLiteral("LOINC") && *system != QStringLiteral("local")))
            return fail(where + QStringLiteral("\"system\" is neither \"LOINC\" nor \"local\""));
        if (!code || code->trimmed().isEmpty() || !display || display->trimmed().isEmpty())
            return fail(where + QStringLiteral("needs a \"code\" and a \"display\""));
        // The key may be left out, but a wrong type must fail: it would otherwise turn into an
        // empty assay below and make the entry apply to every assay.
        if (object.contains(QStringLiteral("assay")) && !text("assay"))
            return fail(where + QStringLiteral("\"assay\" is not a string"));
        Entry entry;
        entry.target = *target;
        // An empty assay marks the general entry of a target. The text is kept untrimmed, and
        // CodeOf compares it exactly.
        entry.assay = text("assay").value_or(QString());
        entry.code.system = *system == QStringLiteral("LOINC") ? TargetCode::System::Loinc
                                                               : TargetCode::System::Local;
        entry.code.code = code->trimmed();
        entry.code.display = display->trimmed();
        codes.entries.push_back(std::move(entry));
    }
    return codes;
}

std::optional<TargetCodes> TargetCodes::Load(const std::optional<QString>& sitePath, QString* error)
{
    // The built-in table is used only when no path is set. A path that is set but cannot be read
    // or parsed is an error, so a site does not get other codes than its own unnoticed.
    if (!sitePath || sitePath->isEmpty())
        return BuiltIn();
    QString readError;
    const std::optional<QByteArray> bytes = ReadFileBytes(*sitePath, &readError);
    if (!bytes) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    QString parseError;
    std::optional<TargetCodes> codes = Parse(*bytes, &parseError);
    // Parse knows only the content, so the path is put in front of its message here.
    if (!codes && error)
        *error = *sitePath + QStringLiteral(": ") + parseError;
    return codes;
}

TargetCode TargetCodes::CodeOf(AnalizType target, const QString& assay) const
{
    // Remembers the general entry while the search goes on, since an entry for the exact assay may
    // follow later in the table and takes precedence.
    const Entry* general = nullptr;
    for (const Entry& entry : entries) {
        if (entry.target != target)
            continue;
        // The test for an empty assay keeps a call without an assay from returning a general entry
        // here; that case is settled after the loop.
        if (!entry.assay.isEmpty() && entry.assay == assay)
            return entry.code;
        // Only the first general entry is kept, so a second one for the same target has no effect.
        if (entry.assay.isEmpty() && !general)
            general = &entry;
    }
    if (general)
        return general->code;
    // The note tells the reader of the export that the code is not from a table; RdmlWriter adds
    // it to the channel's note.
    TargetCode local = LocalCode(target);
    local.note = QStringLiteral("No laboratory code is mapped for target %1; local code %2 used")
                     .arg(NameOf(target), local.code);
    return local;
}

} // namespace Quenrix
