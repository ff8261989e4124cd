/*
 * Picks out the files that can be shared and copies them into a chosen folder. Share() filters its
 * list through ExistingFiles() before it asks for the folder, so the operator is not asked when
 * there is nothing to copy. Each file is then copied under a temporary name and renamed; the first
 * failure ends the run, with the files finished so far listed in the result.
 */
#include "app/services/ShareSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcShare, "quenrix.services.share")

namespace Quenrix {

QStringList ExistingFiles(const QStringList& files)
{
    QStringList existing;
    QSet<QString> seen;
    for (const QString& file : files) {
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            if (!file.isEmpty())
                qCWarning(lcShare).noquote() << file + " File doesn't exists";
            continue;
        }
        // The canonical path resolves links and relative parts, so two spellings of one file count
        // as one; the first spelling given is kept.
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        existing.push_back(file);
    }
    return existing;
}

QStringList StoreFilesToShare(const QString& dataFolder)
{
    const QDir dir(dataFolder);
    const auto exists = [&dir](const char* name) {
        return QFileInfo(dir.filePath(QString::fromLatin1(name))).isFile();
    };
    // A version file without a progress file is not worth sharing, so the list stays empty then.
    if (!exists("GameProgress.dat") && !exists("gp.dat"))
        return {};
    QStringList files;
    for (const char* name : {"DataVersion.dat", "GameProgress.dat", "dv.dat", "gp.dat"})
        if (exists(name))
            files.push_back(dir.filePath(QString::fromLatin1(name)));
    return files;
}

CopyToFolderShare::CopyToFolderShare(std::function<QString()> chooser)
    : chooseFolder(std::move(chooser))
{
}

IShareSheet::Result CopyToFolderShare::Share(const QStringList& files)
{
    Result result;
    const QStringList existing = ExistingFiles(files);
    if (existing.isEmpty()) {
        result.error = QStringLiteral("nothing to share");
        return result;
    }
    const QString folder = chooseFolder ? chooseFolder() : QString();
    // Both ok == false and an empty error tell the caller of a cancel; a missing chooser ends here
    // too.
    if (folder.isEmpty())
        return result; // cancelled
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot create the folder ") + folder;
        return result;
    }
    const QDir dir(folder);
    for (const QString& file : existing) {
        const QString target = dir.filePath(QFileInfo(file).fileName());
        // A target that does not exist yet has an empty canonical path and so cannot match the
        // source, which is known to exist.
        if (QFileInfo(file).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
            result.files.push_back(target); // already there
            continue;
        }
        const QString partial = target + QStringLiteral(".part");
        // QFile::copy() does not overwrite, so a partial file left by an earlier run would make it
        // fail.
        QFile::remove(partial);
        if (!QFile::copy(file, partial)) {
            result.error = QStringLiteral("cannot copy ") + file + QStringLiteral(" to ") + folder;
            QFile::remove(partial);
            return result;
        }
        // QFile::rename() does not overwrite either, so the old file goes first, and only once the
        // new copy is complete.
        QFile::remove(target);
        if (!QFile::rename(partial, target)) {
            result.error = QStringLiteral("cannot write ") + target;
            QFile::remove(partial);
            return result;
        }
        result.files.push_back(target);
    }
    qCInfo(lcShare).noquote() << "Copied" << result.files.size() << "files to" << folder;
    result.ok = true;
    return result;
}

} // namespace Quenrix
