/*
 * Joins the RDML, HL7 and FHIR writers behind one choice of format. A caller can turn a word into
 * a format, build the context from the site settings, ask for a file path and then have the tests
 * written. WriteStandardExport makes all the bytes in memory before it touches the file, and
 * records the export in the audit trail once the file is written.
 */
#include "records/exports/StandardExport.h"

#include "records/FileBytes.h"
#include "records/audit/AuditTrail.h"
#include "records/exports/FhirWriter.h"
#include "records/exports/Hl7Writer.h"
#include "records/exports/RdmlWriter.h"
#include "records/exports/TestSaver.h"

#include <memory>

namespace Quenrix {

namespace {

// The word for the audit trail, the same one StandardFormatNamed accepts for the format.
QString FormatName(StandardFormat format)
{
    switch (format) {
    case StandardFormat::Rdml:
        return QStringLiteral("rdml");
    case StandardFormat::Hl7:
        return QStringLiteral("hl7");
    case StandardFormat::Fhir:
        break;
    }
    return QStringLiteral("fhir");
}

} // namespace

std::optional<StandardFormat> StandardFormatNamed(std::string_view name)
{
    // The comparison is exact, so "HL7" in capitals is not recognised.
    if (name == "rdml")
        return StandardFormat::Rdml;
    if (name == "hl7")
        return StandardFormat::Hl7;
    if (name == "fhir")
        return StandardFormat::Fhir;
    return std::nullopt;
}

QString FileExtension(StandardFormat format)
{
    switch (format) {
    case StandardFormat::Rdml:
        return QStringLiteral(".rdml");
    case StandardFormat::Hl7:
        return QStringLiteral(".hl7");
    case StandardFormat::Fhir:
        break;
    }
    return QStringLiteral(".fhir.json");
}

std::optional<ExportContext> ExportContextFromSite(const SiteSettings& settings, QString* error)
{
    QString codesError;
    std::optional<TargetCodes> codes =
        TargetCodes::Load(settings.Value(QStringLiteral("exports/targetCodes")), &codesError);
    if (!codes) {
        if (error)
            *error = QStringLiteral("the target code table ") + codesError;
        return std::nullopt;
    }
    // The clock, the manufacturer lookup and the software name and version are not filled in here.
    // They are left to the caller; without a clock, for instance, RdmlWriter dates its document
    // 1970.
    ExportContext context;
    context.productWord = settings.ProductWord();
    // Shared and constant, so copies of the context use one table.
    context.codes = std::make_shared<const TargetCodes>(std::move(*codes));
    const auto value = [&settings](const char* key) {
        return settings.Value(QString::fromLatin1(key)).value_or(QString());
    };
    // The product word stands in only when the setting yields no value; the three names below
    // become empty in that case.
    context.sendingApplication =
        settings.Value(QStringLiteral("hl7/sendingApplication")).value_or(context.productWord);
    context.sendingFacility = value("hl7/sendingFacility");
    context.receivingApplication = value("hl7/receivingApplication");
    context.receivingFacility = value("hl7/receivingFacility");
    return context;
}

QString SuggestedExportPath(StandardFormat format, const std::vector<ExportTest>& tests,
                            const QString& folder, const ExportContext& context)
{
    if (tests.empty() || !tests.front().test || !tests.front().test->sample)
        return QString();
    CompletedTests named = *tests.front().test;
    // The saver gets a pointer to these settings, so they must live as long as it does. Only the
    // folder is set.
    BasicParamsData params;
    params.savePath = folder;
    TestSaver::Context saverContext;
    saverContext.settings = &params;
    saverContext.manufacturerName = context.manufacturerName;
    TestSaver saver(std::move(saverContext));
    saver.PrepareSample(named);
    QString stem = saver.PathsFor(named).sample;
    // Removes exactly four characters, so it depends on the saver's extension. For three tests and
    // HL7, "a.csv" becomes "a_and_2_more.hl7".
    stem.chop(4); // ".csv"
    if (tests.size() > 1)
        stem += QStringLiteral("_and_%1_more").arg(tests.size() - 1);
    return stem + FileExtension(format);
}

bool WriteStandardExport(StandardFormat format, const std::vector<ExportTest>& tests,
                         const ExportContext& context, const QString& path, QString* error)
{
    QByteArray bytes;
    switch (format) {
    case StandardFormat::Rdml: {
        QString why;
        bytes = RdmlWriter(context).Archive(tests, &why);
        // An archive is never empty, even for no tests, so empty bytes can only mean a failure.
        if (bytes.isEmpty()) {
            if (error)
                *error = path + QStringLiteral(": ") + why;
            return false;
        }
        break;
    }
    case StandardFormat::Hl7:
        bytes = Hl7Writer(context).Messages(tests);
        break;
    case StandardFormat::Fhir:
        bytes = FhirWriter(context).Bundle(tests);
        break;
    }
    // Returns before the audit loop, so an export that was not written leaves no record.
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    // One record per test, all naming the same file; an entry without a test is skipped.
    for (const ExportTest& t : tests)
        if (t.test)
            AuditTrail::Record(
                AuditAction::kResultExported, AuditTrail::TestObject(*t.test), {},
                {{QStringLiteral("format"), FormatName(format)}, {QStringLiteral("file"), path}});
    return true;
}

} // namespace Quenrix
