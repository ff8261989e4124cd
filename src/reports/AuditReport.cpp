/*
 * Builds one HTML string from the audit view (a heading, a line on the chain's state and a
 * seven-column table), then has QTextDocument lay it out and print it through a QPdfWriter.
 * Captions go through the caller's translate function, and all text put into the HTML is escaped
 * first, so markup characters in a row show as typed. Success is judged by the file on disk after
 * printing.
 */
#include "reports/AuditReport.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace Quenrix {

bool WriteAuditPdf(const AuditDesktop::View& view,
                   const std::function<QString(const QString& key)>& translate, const QString& path,
                   QString* error)
{
    // An empty translate function is allowed: the key itself then serves as the caption.
    const auto translateKey = [&translate](const char* key) {
        const QString k = QString::fromLatin1(key);
        return translate ? translate(k) : k;
    };
    QString html =
        QStringLiteral("<h2>%1</h2><p>%2</p>")
            .arg(translateKey("audit title").toHtmlEscaped(),
                 (view.intact ? translateKey("audit chain intact").arg(view.total)
                              : translateKey("audit chain broken").arg(view.brokenAt))
                         .toHtmlEscaped()
                     + (view.chainProblem.isEmpty()
                            ? QString()
                            : QStringLiteral("<br>") + view.chainProblem.toHtmlEscaped()));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                           "<thead><tr>");
    for (const char* key : {"audit time", "audit operator", "audit workstation", "audit action",
                            "audit object", "audit before", "audit after"})
        html +=
            QStringLiteral("<th>") + translateKey(key).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>");
    for (const AuditRow& r : view.rows) {
        html += QStringLiteral("<tr>");
        // The order of these fields must match the header captions above, as nothing else ties a
        // cell to its column.
        for (const QString* f :
             {&r.time, &r.operatorName, &r.workstation, &r.action, &r.object, &r.before, &r.after})
            html += QStringLiteral("<td>") + f->toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(150);
    writer.setTitle(translateKey("audit title"));
    QTextDocument doc;
    doc.setDefaultStyleSheet(QStringLiteral("td, th { font-size: 7pt; } h2 { font-size: 12pt; }"));
    doc.setHtml(html);
    // Read after size and orientation are set, since the pixel rectangle depends on both.
    doc.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    doc.print(&writer);
    // print() returns no status, so a missing or zero-byte file counts as failure. Only this
    // branch writes to error, which must not be null here.
    if (!QFile::exists(path) || QFile(path).size() == 0) {
        *error = path + QStringLiteral(": the PDF could not be written");
        return false;
    }
    return true;
}

} // namespace Quenrix
