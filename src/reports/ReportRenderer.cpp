/*
 * Forwards each report request to one of its two members and keeps no state of its own between
 * calls; the certificate is composed by pdfCreator and then written or printed by the static
 * functions of PDFCreator.
 */
#include "reports/ReportRenderer.h"

#include <utility>

namespace Quenrix {

// The function is copied into exportPage and only then moved into pdfCreator. This depends on
// exportPage being declared first; swapping the two members would have it copy a moved-from
// function.
ReportRenderer::ReportRenderer(Translate translate)
    : exportPage(translate), pdfCreator(std::move(translate))
{
}

QString ReportRenderer::PrepareImage(const ReportPage& page, const QString& folder,
                                     std::int64_t unixNow)
{
    return exportPage.PrepareImage(page, folder, unixNow);
}

QString ReportRenderer::CreatePDF(const ReportPage& page, const UserData* user,
                                  std::int64_t timeTestStartUnix, std::int64_t unixNow,
                                  const QString& folder)
{
    return pdfCreator.CreatePDF(page, user, timeTestStartUnix, unixNow, folder);
}

bool ReportRenderer::WriteCertificate(const ReportPage& page, const UserData* user,
                                      std::int64_t timeTestStartUnix, std::int64_t unixNow,
                                      const QString& path, QString* error)
{
    return PDFCreator::Write(path, pdfCreator.Texts(page, user, timeTestStartUnix, unixNow), error);
}

bool ReportRenderer::PrintCertificate(const ReportPage& page, const UserData* user,
                                      std::int64_t timeTestStartUnix, std::int64_t unixNow,
                                      QPagedPaintDevice& device, QString* error)
{
    return PDFCreator::Print(device, pdfCreator.Texts(page, user, timeTestStartUnix, unixNow),
                             error);
}

} // namespace Quenrix
