/*
 * Shares files by opening a local URL on the desktop: the file itself when there is one, or a new
 * folder when there are several. If gathering or opening fails, the fallback sheet, when given,
 * receives the list of existing files rather than the gathered ones, and its answer is returned as
 * it is.
 */
#include "reports/DesktopShareSheet.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesktopShare, "quenrix.reports.share")

namespace Quenrix {

DesktopShareSheet::DesktopShareSheet(QString stagingFolder, std::unique_ptr<IShareSheet> fallback_,
                                     Opener opener)
    : staging(std::move(stagingFolder)), fallback(std::move(fallback_)), open(std::move(opener))
{
    // From here on the opener is set, so Share calls it without a check.
    if (!open)
        open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

IShareSheet::Result DesktopShareSheet::Share(const QStringList& files)
{
    const QStringList existing = ExistingFiles(files);
    if (existing.isEmpty())
        return {false, {}, QStringLiteral("nothing to share")};
    QStringList handed = existing;
    QString target = existing.front();
    // Folder names join the current second and a running count, so two batches in one second, such
    // as share_500_1 and share_500_2, stay apart.
    if (existing.size() > 1) {
        // The batch gets a folder of its own, so the file manager shows these files only.
        const QString batch = QDir(staging).filePath(
            QStringLiteral("share_%1_%2").arg(QDateTime::currentSecsSinceEpoch()).arg(++batches));
        CopyToFolderShare copy([batch] { return batch; });
        const Result copied = copy.Share(existing);
        if (!copied.ok)
            return fallback ? fallback->Share(existing) : copied;
        // The result then names the gathered files, not the originals.
        handed = copied.files;
        target = batch;
    }
    if (open(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()))) {
        qCInfo(lcDesktopShare).noquote() << "Handed to the desktop:" << target;
        return {true, handed, {}};
    }
    qCWarning(lcDesktopShare).noquote()
        << "The desktop has no handler for" << target << "- copying to a folder instead";
    if (fallback)
        return fallback->Share(existing);
    return {false, {}, QStringLiteral("the desktop cannot open ") + target};
}

} // namespace Quenrix
