#pragma once

#include "app/screens/details/ReportPage.h"
#include "reports/ExportPage.h"
#include "reports/PDFCreator.h"

#include <functional>

// What the details screen's report and mail sequences use to turn the report page into files:
// the PNG captures of ExportPage and the certificate of PDFCreator. Created by the composition
// root with the interface's translate function and handed to the session as IReportRenderer.
namespace Quenrix {

class ReportRenderer final : public IReportRenderer {
public:
    using Translate = std::function<QString(const QString&)>;

    explicit ReportRenderer(Translate translate);

    QString PrepareImage(const ReportPage& page, const QString& folder,
                         std::int64_t unixNow) override;
    QString CreatePDF(const ReportPage& page, const UserData* user, std::int64_t timeTestStartUnix,
                      std::int64_t unixNow, const QString& folder) override;
    bool WriteCertificate(const ReportPage& page, const UserData* user,
                          std::int64_t timeTestStartUnix, std::int64_t unixNow, const QString& path,
                          QString* error) override;
    bool PrintCertificate(const ReportPage& page, const UserData* user,
                          std::int64_t timeTestStartUnix, std::int64_t unixNow,
                          QPagedPaintDevice& device, QString* error) override;

    const ExportPage& Pages() const { return exportPage; }
    const PDFCreator& Certificate() const { return pdfCreator; }

private:
    ExportPage exportPage;
    PDFCreator pdfCreator;
};

} // namespace Quenrix
