// The copy-to-folder share sheet on real files, and which store files are shared.
#include "app/services/ShareSheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Quenrix;

namespace {

// Creates the parent folders first, since QFile does not, and overwrites what the file held. The
// file closes on return, so the content is on disk for the next reader, and the returned path lets
// a call serve as an argument.
QString Write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// A file that cannot be opened reads as empty, so a missing copy fails the comparison with its
// expected content.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh fixture and so its own temporary folder, removed with everything in it
// when the test ends.
class ShareSheet : public ::testing::Test {
protected:
    QString In(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ShareSheet, CopiesTheExistingFilesIntoTheChosenFolderReplacingOlderCopies)
{
    const QString image = Write(In(QStringLiteral("cache/graphs_1.png")), "png");
    const QString csv = Write(In(QStringLiteral("cache/IPCResult_1.csv")), "csv new");
    const QString target = In(QStringLiteral("usb stick/results"));
    // Has the same name as the new csv, so the copy meets an existing file; writing it also
    // creates the target folder.
    Write(target + QStringLiteral("/IPCResult_1.csv"), "csv old");
    int asked = 0;
    CopyToFolderShare sheet([&] {
        ++asked;
        return target;
    });
    // Of four entries two are copied: gone.csv was never written and the second image is a
    // duplicate. The results keep the order of the input.
    const IShareSheet::Result result =
        sheet.Share({image, In(QStringLiteral("cache/gone.csv")), csv, image});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result.files, QStringList({target + QStringLiteral("/graphs_1.png"),
                                         target + QStringLiteral("/IPCResult_1.csv")}));
    EXPECT_EQ(Read(result.files[0]), "png");
    EXPECT_EQ(Read(result.files[1]), "csv new");
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2); // no partial copies left
    EXPECT_EQ(Read(csv), "csv new");                          // the originals stay
}

TEST_F(ShareSheet, NothingToShareOrACancelledChoiceCopiesNothing)
{
    int asked = 0;
    CopyToFolderShare cancelled([&] {
        ++asked;
        return QString();
    });
    // Neither a path never written nor an empty one counts as a file, so this fails with an error
    // text before the chooser is called.
    const IShareSheet::Result none = cancelled.Share({In(QStringLiteral("missing.csv")), {}});
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.isEmpty());
    EXPECT_EQ(asked, 0); // nobody is asked for a folder for nothing
    const IShareSheet::Result cancel = cancelled.Share({Write(In(QStringLiteral("a.csv")), "a")});
    EXPECT_FALSE(cancel.ok);
    // An empty error with ok false is how a caller tells a cancelled choice from a failure.
    EXPECT_TRUE(cancel.error.isEmpty());
    EXPECT_EQ(asked, 1);
}

TEST_F(ShareSheet, StoreFilesOldAndNewThatExistOnlyWithAProgressFile)
{
    struct Case {
        QStringList present;
        QStringList shared;
    };
    // Either progress file, gp.dat or GameProgress.dat, is enough for sharing; the fourth case has
    // both version files but no progress, so its list is empty. cf.dat is left out even beside a
    // progress file.
    const Case cases[] = {
        {{"dv.dat", "gp.dat", "cf.dat"}, {"dv.dat", "gp.dat"}},
        {{"DataVersion.dat", "GameProgress.dat", "dv.dat", "gp.dat"},
         {"DataVersion.dat", "GameProgress.dat", "dv.dat", "gp.dat"}},
        {{"GameProgress.dat"}, {"GameProgress.dat"}},
        {{"dv.dat", "DataVersion.dat", "cf.dat"}, {}},
        {{}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A numbered folder for each case keeps the files of one from showing up in the next.
        const QString folder = In(QString::number(++n));
        QDir().mkpath(folder);
        for (const QString& name : c.present)
            Write(folder + QLatin1Char('/') + name, "x");
        QStringList expected;
        for (const QString& name : c.shared)
            expected << folder + QLatin1Char('/') + name;
        EXPECT_EQ(StoreFilesToShare(folder), expected) << c.present.join(',').toStdString();
    }
}

} // namespace
