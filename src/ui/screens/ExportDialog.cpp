/*
 * Asks for the target file of a standard export and returns it with its format; the export itself
 * is not written here. One local table ties each format to its filter text, and serves both to
 * offer the filters and to read the choice back.
 */
#include "ui/screens/ExportDialog.h"

#include <QFileDialog>
#include <QStringList>

#include <array>

namespace Quenrix::Ui {

std::optional<std::pair<StandardFormat, QString>>
ChooseExportFile(QWidget* parent, const Translator& tr,
                 const std::function<QString(StandardFormat)>& suggestion)
{
    const std::array<std::pair<StandardFormat, QString>, 3> formats{{
        {StandardFormat::Rdml,
         tr(QStringLiteral("details export rdml")) + QStringLiteral(" (*.rdml)")},
        {StandardFormat::Hl7,
         tr(QStringLiteral("details export hl7")) + QStringLiteral(" (*.hl7)")},
        {StandardFormat::Fhir,
         tr(QStringLiteral("details export fhir")) + QStringLiteral(" (*.fhir.json)")},
    }};
    QStringList filters;
    for (const auto& format : formats)
        filters << format.second;
    // Preselects the RDML filter to match the name suggested below; the dialog overwrites it with
    // the filter picked.
    QString chosen = formats[0].second;
    QString path = QFileDialog::getSaveFileName(parent, tr(QStringLiteral("details export dialog")),
                                                suggestion(StandardFormat::Rdml),
                                                filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return std::nullopt;
    // A filter text that equals none of the three leaves the format at RDML.
    StandardFormat format = StandardFormat::Rdml;
    for (const auto& f : formats) {
        if (f.second == chosen)
            format = f.first;
    }
    if (!path.endsWith(FileExtension(format)))
        path += FileExtension(format);
    return std::pair(format, path);
}

} // namespace Quenrix::Ui
