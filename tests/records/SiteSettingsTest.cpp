// The site settings file: the archive switch of the desktop's runs.
#include "records/SiteSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

// Archiving is the default, and only an explicit refusal in the [archive] section turns it off. An
// empty file, a section without the key and the same key under [mail] all leave it on.
TEST(SiteSettings, DesktopRunsAreArchivedUnlessTheSiteSaysNo)
{
    struct Case {
        const char* ini;
        bool archived;
    };
    // The refusals cover false, no, off and 0, with "desktopRuns = False" showing that capitals
    // and spaces around the equals sign do not matter.
    const Case cases[] = {
        {"", true},
        {"[archive]\n", true},
        {"[archive]\ndesktopRuns=true\n", true},
        {"[archive]\ndesktopRuns=1\n", true},
        {"[archive]\ndesktopRuns=false\n", false},
        {"[archive]\ndesktopRuns = False\n", false},
        {"[archive]\ndesktopRuns=no\n", false},
        {"[archive]\ndesktopRuns=off\n", false},
        {"[archive]\ndesktopRuns=0\n", false},
        {"[mail]\ndesktopRuns=false\n", true}, // another section's key
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        const QString path = folder.filePath(QStringLiteral("site.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        // Closing flushes the buffered text, so Load reads this case's content.
        file.close();
        EXPECT_EQ(SiteSettings::Load(path).ArchiveDesktopRuns(), c.archived);
    }
    EXPECT_TRUE(SiteSettings().ArchiveDesktopRuns()); // no file at all
}

} // namespace
} // namespace Quenrix
