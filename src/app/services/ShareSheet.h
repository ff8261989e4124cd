#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Handing result files to whatever the platform offers for passing files on: Android's share
// intent, a desktop's default application or file manager, or a plain copy into a folder the
// operator picks. The details screen (report image and .csv, or the .csv alone) and the
// options (the store files) share through it. UI thread.
namespace Quenrix {

class IShareSheet {
public:
    struct Result {
        bool ok = false;
        QStringList files; // where the files went (or what was handed over)
        QString error;     // why not, when !ok ("" when the operator cancelled)
    };

    virtual ~IShareSheet() = default;
    // Offers the files; names of files that do not exist are left out. Nothing to share is a
    // failure with an error.
    virtual Result Share(const QStringList& files) = 0;
};

// Copies the files into a folder the operator picks. The chooser is the window's dialog; ""
// means the operator cancelled. A file of the same name in the folder is replaced, never
// half-written: the copy goes to a temporary name first.
class CopyToFolderShare final : public IShareSheet {
public:
    explicit CopyToFolderShare(std::function<QString()> chooseFolder);
    Result Share(const QStringList& files) override;

private:
    std::function<QString()> chooseFolder;
};

// The files of `files` that exist, in order, each once.
QStringList ExistingFiles(const QStringList& files);

// The store files the options share: the earlier layout's "DataVersion.dat" and
// "GameProgress.dat" and today's "dv.dat" and "gp.dat" of `dataFolder`, those that exist;
// none when neither an old nor a new progress file exists.
QStringList StoreFilesToShare(const QString& dataFolder);

} // namespace Quenrix
