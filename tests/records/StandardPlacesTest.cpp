// Where the executables keep their files when no option names a place: the XDG homes, and
// the system's site settings after the user's.
#include "records/StandardPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

namespace Quenrix {
namespace {

// Points the XDG homes at a temporary folder for one test, and puts them back.
class XdgHomes {
public:
    explicit XdgHomes(const QString& root)
    {
        for (const char* name : kNames) {
            saved.push_back(qEnvironmentVariableIsSet(name)
                                ? std::optional<QByteArray>(qgetenv(name))
                                : std::nullopt);
            qputenv(name, (root + QLatin1Char('/') + QString::fromLatin1(name)).toLocal8Bit());
        }
    }
    ~XdgHomes()
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved[i])
                qputenv(kNames[i], *saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    XdgHomes(const XdgHomes&) = delete;
    XdgHomes& operator=(const XdgHomes&) = delete;

private:
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::vector<std::optional<QByteArray>> saved;
};

void Touch(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(StandardPlaces, DataAndCacheAreTheXdgHomesOfTheApplication)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const XdgHomes homes(root.path());
    EXPECT_EQ(StandardPlaces::DataFolder(), root.filePath(QStringLiteral("XDG_DATA_HOME/quenrix")));
    EXPECT_EQ(StandardPlaces::CacheFolder(),
              root.filePath(QStringLiteral("XDG_CACHE_HOME/quenrix")));
}

TEST(StandardPlaces, SiteSettingsOfTheUserComeBeforeTheSystems)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const XdgHomes homes(root.path());
    const QString user = root.filePath(QStringLiteral("XDG_CONFIG_HOME/quenrix/site.ini"));
    const QString system = root.filePath(QStringLiteral("etc/quenrix/site.ini"));

    // Neither exists: the user's, where a site would put one.
    EXPECT_EQ(StandardPlaces::SiteSettingsFile(system), user);
    Touch(system);
    EXPECT_EQ(StandardPlaces::SiteSettingsFile(system), system);
    Touch(user);
    EXPECT_EQ(StandardPlaces::SiteSettingsFile(system), user);
    // A folder of that name is no settings file.
    EXPECT_EQ(StandardPlaces::SiteSettingsFile(root.filePath(QStringLiteral("etc"))), user);
    EXPECT_EQ(StandardPlaces::SiteSettingsCandidates().back(),
              QStringLiteral("/etc/quenrix/site.ini"));
}

} // namespace
} // namespace Quenrix
