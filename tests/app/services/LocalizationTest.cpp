#include "app/services/Localization.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace Quenrix {
namespace {

// Translators are installed into the application object, so the tests need one.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "test_app_localization";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// id -> translation of one .ts file of the source tree.
std::map<QString, QString> ReadTs(const QString& code)
{
    QFile file(QStringLiteral(QX_TRANSLATIONS_DIR "/quenrix_%1.ts").arg(code));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        else if (xml.name() == QLatin1String("translation"))
            table[id] = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

class LocalizationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(LocalizationTest, StartsInEnglishAndSwitchesAtRunTime)
{
    Localization l;
    EXPECT_EQ(l.Language(), QStringLiteral("en"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Not set"));
    EXPECT_EQ(l.Translate(QStringLiteral("Probopodgotovka")), QStringLiteral("Sample preparation"));

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(l.Language(), QStringLiteral("de"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Nicht festgelegt"));
    const auto translate = l.TranslateFunction();
    EXPECT_EQ(translate(QStringLiteral("Not set")), QStringLiteral("Nicht festgelegt"));

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("ru")));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Не задано"));
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("en")));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Not set"));
}

TEST_F(LocalizationTest, UnknownKeyShowsItselfAndUnknownLanguageIsRefused)
{
    Localization l;
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("ja")));
    EXPECT_EQ(l.Translate(QStringLiteral("no such key")), QStringLiteral("no such key"));
    EXPECT_EQ(l.Translate(QString()), QString());

    EXPECT_FALSE(l.SetLanguage(QStringLiteral("pt")));
    EXPECT_FALSE(l.SetLanguage(QString()));
    EXPECT_EQ(l.Language(), QStringLiteral("ja"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("未設定"));
}

TEST_F(LocalizationTest, EveryLanguageShowsTheTextsOfItsFile)
{
    const std::map<QString, QString> english = ReadTs(QStringLiteral("en"));
    ASSERT_GT(english.size(), 100u);
    for (const QString& code : Localization::Languages()) {
        Localization l;
        ASSERT_TRUE(l.SetLanguage(code)) << code.toStdString();
        const std::map<QString, QString> table = ReadTs(code);
        EXPECT_EQ(table.size(), english.size()) << code.toStdString();
        for (const auto& [key, text] : table)
            EXPECT_EQ(l.Translate(key), text) << code.toStdString() << ": " << key.toStdString();
    }
}

// A reduced table pair (translations/testdata): German leaves "only english" unfinished, so the
// English table answers it, not the stale source text of the German file.
TEST_F(LocalizationTest, MissingTranslationFallsBackToEnglish)
{
    Localization l(QStringLiteral(":/l10n-testdata"));
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Nicht festgelegt"));
    EXPECT_EQ(l.Translate(QStringLiteral("only english")), QStringLiteral("Only in English"));
    EXPECT_EQ(l.Translate(QStringLiteral("Probopodgotovka")), QStringLiteral("Probopodgotovka"));

    // No Russian table there: the language stays German.
    EXPECT_FALSE(l.SetLanguage(QStringLiteral("ru")));
    EXPECT_EQ(l.Language(), QStringLiteral("de"));
}

TEST_F(LocalizationTest, ListenersRunAfterEachChangeAndCanBeRemoved)
{
    Localization l;
    int calls = 0;
    QString seen;
    const int id = l.AddLanguageListener([&] {
        ++calls;
        seen = l.Translate(QStringLiteral("Not set"));
    });

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("Nicht festgelegt")); // the new language is in place
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(calls, 1); // no change, no call
    EXPECT_FALSE(l.SetLanguage(QStringLiteral("xx")));
    EXPECT_EQ(calls, 1);

    l.RemoveLanguageListener(id);
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("en")));
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace Quenrix
