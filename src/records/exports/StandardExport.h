#pragma once

#include "records/SiteSettings.h"
#include "records/exports/ExportModel.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// The standard formats as one choice for the command line and the screens: the file each is
// written to and the site's part of what the writers need.
namespace Quenrix {

enum class StandardFormat { Rdml, Hl7, Fhir };

// "rdml", "hl7", "fhir"; nullopt for anything else.
std::optional<StandardFormat> StandardFormatNamed(std::string_view name);
// ".rdml", ".hl7", ".fhir.json".
QString FileExtension(StandardFormat format);

// The site's settings for the exports: the product word, the [hl7] names (sending application
// defaulting to the product word) and the target code table of exports/targetCodes (the
// built-in one without it). Nullopt with *error when the site's table cannot be read.
std::optional<ExportContext> ExportContextFromSite(const SiteSettings& settings, QString* error);

// The file the export of `tests` goes to in `folder` when none is chosen: named as the first
// test's sample file is, with "_and_N_more" for further tests, and the format's extension.
// "" when the first test has no sample to name it after.
QString SuggestedExportPath(StandardFormat format, const std::vector<ExportTest>& tests,
                            const QString& folder, const ExportContext& context);

// Writes the tests in `format` to `path` (atomically); false with *error ("PATH: reason").
bool WriteStandardExport(StandardFormat format, const std::vector<ExportTest>& tests,
                         const ExportContext& context, const QString& path, QString* error);

} // namespace Quenrix
