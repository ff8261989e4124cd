// The desktop's share sheet over real files, with the desktop's URL handler replaced: one file
// opens itself, several open as a folder of their own, and without a handler the fallback copy
// takes them.
#include "reports/DesktopShareSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quenrix;

namespace {

// The file closes when it goes out of scope at the return, so the content is on disk before a
// caller uses the path. A failed open is recorded without stopping the test.
QString Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

class DesktopShare : public ::testing::Test {
protected:
    // The value of handlerExists is what the fake URL handler returns, and the URL is recorded in
    // either case. Both lambdas hold this, so a sheet must not outlive its fixture; the tests keep
    // it in a local variable.
    std::unique_ptr<DesktopShareSheet> Sheet(bool handlerExists)
    {
        auto fallback = std::make_unique<CopyToFolderShare>([this] {
            ++folderChoices;
            return dir.filePath(QStringLiteral("chosen"));
        });
        return std::make_unique<DesktopShareSheet>(dir.filePath(QStringLiteral("staging")),
                                                   std::move(fallback),
                                                   [this, handlerExists](const QUrl& url) {
                                                       opened.push_back(url);
                                                       return handlerExists;
                                                   });
    }

    QTemporaryDir dir;
    std::vector<QUrl> opened;
    int folderChoices = 0;
};

TEST_F(DesktopShare, OneFileOpensItselfSeveralOpenAsAFolderOfTheirOwn)
{
    const QString image = Write(dir.filePath(QStringLiteral("graphs_1.png")), "png");
    const QString csv = Write(dir.filePath(QStringLiteral("IPCResult_1.csv")), "csv");
    auto sheet = Sheet(true);

    const IShareSheet::Result one = sheet->Share({csv});
    ASSERT_TRUE(one.ok);
    ASSERT_EQ(opened.size(), 1u);
    // A single file is opened where it lies: the URL is that of the original, not of a copy under
    // staging.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(csv));

    const IShareSheet::Result two = sheet->Share({image, csv});
    ASSERT_TRUE(two.ok) << two.error.toStdString();
    ASSERT_EQ(opened.size(), 2u);
    const QDir batch(opened[1].toLocalFile());
    EXPECT_TRUE(batch.absolutePath().startsWith(dir.filePath(QStringLiteral("staging"))));
    EXPECT_EQ(batch.entryList(QDir::Files, QDir::Name),
              QStringList({"IPCResult_1.csv", "graphs_1.png"}));
    EXPECT_EQ(two.files.size(), 2);
    // A second batch does not mix with the first.
    sheet->Share({image, csv});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[2], opened[1]);
    // The handler accepted every URL, so the fallback never asked for a folder.
    EXPECT_EQ(folderChoices, 0);
}

TEST_F(DesktopShare, WithoutAHandlerTheFilesAreCopiedToAChosenFolder)
{
    const QString image = Write(dir.filePath(QStringLiteral("graphs_1.png")), "png");
    const QString csv = Write(dir.filePath(QStringLiteral("IPCResult_1.csv")), "csv");
    auto sheet = Sheet(false);
    const IShareSheet::Result result = sheet->Share({image, csv});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(folderChoices, 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("chosen"))).entryList(QDir::Files, QDir::Name),
              QStringList({"IPCResult_1.csv", "graphs_1.png"}));

    // A file that does not exist fails before the fallback asks for a folder, so the count stays
    // at the 1 left by the successful share.
    const IShareSheet::Result nothing = sheet->Share({dir.filePath(QStringLiteral("none.csv"))});
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(folderChoices, 1);
}

} // namespace
