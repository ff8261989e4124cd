/*
 * Checks Localization through its public calls: switching languages, looking up keys, converting
 * codes and stored names, falling back to English and notifying listeners. Expected texts come
 * either from literals in the tests or from the .ts files, which ReadTs parses into a key-to-text
 * table to hold against what Translate returns. The tests build their own Localization objects, so
 * a chosen language does not carry over between them. What they share is the application object,
 * which has to exist before the first language is loaded.
 */
#include "app/services/Localization.h"
#include "records/ExplanationText.h"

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
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these must
    // be static too. Declared before app, they are also destroyed after it. A second call finds
    // app already built and creates nothing.
    static int argc = 1;
    static char name[] = "test_app_localization";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// id -> translation of one .ts file of the source tree.
std::map<QString, QString> ReadTs(const QString& code)
{
    QFile file(QStringLiteral(QX_TRANSLATIONS_DIR "/quenrix_%1.ts").arg(code));
    // ASSERT_TRUE would not compile in a function that returns a value, so a file that fails to
    // open is reported here and parsing goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString id;
    // The id of a message is met before its translation child, so it is carried over to that later
    // pass. If an id occurs twice, the later text wins.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        else if (xml.name() == QLatin1String("translation"))
            table[id] = xml.readElementText();
    }
    // atEnd() is true after a parse error as well as at the end of the document, so this tells a
    // broken file from a complete one.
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
    // This key differs from its English text, so English too must come from a table and not from
    // echoing the key.
    EXPECT_EQ(l.Translate(QStringLiteral("Probopodgotovka")), QStringLiteral("Sample preparation"));

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(l.Language(), QStringLiteral("de"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Nicht festgelegt"));
    // The function object is taken after the switch to German, and it must answer in that
    // language.
    const auto translate = l.TranslateFunction();
    EXPECT_EQ(translate(QStringLiteral("Not set")), QStringLiteral("Nicht festgelegt"));

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("ru")));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Не задано"));
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("pt")));
    EXPECT_EQ(l.Language(), QStringLiteral("pt"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Não definido"));
    EXPECT_EQ(l.Translate(QStringLiteral("finalPlus")), QStringLiteral("Resultado positivo"));
    // Translate leaves the placeholder in the text, and the caller fills in the number.
    EXPECT_EQ(l.Translate(QStringLiteral("Password too short")).arg(8),
              QStringLiteral("A palavra-passe precisa de pelo menos 8 caracteres"));
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("en")));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("Not set"));
}

TEST_F(LocalizationTest, UnknownKeyShowsItselfAndUnknownLanguageIsRefused)
{
    Localization l;
    // Starting from a language other than the initial English shows below that a refused switch
    // keeps the current one instead of resetting it.
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("ja")));
    EXPECT_EQ(l.Translate(QStringLiteral("no such key")), QStringLiteral("no such key"));
    EXPECT_EQ(l.Translate(QString()), QString());

    EXPECT_FALSE(l.SetLanguage(QStringLiteral("por"))); // a button's name, not a code
    EXPECT_FALSE(l.SetLanguage(QString()));
    EXPECT_EQ(l.Language(), QStringLiteral("ja"));
    EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QStringLiteral("未設定"));
}

TEST_F(LocalizationTest, LanguagesWithTheirStoredNames)
{
    // Names must match letter for letter in both directions. The order counts too, because the
    // codes gathered from here are compared with Languages() as a list.
    const std::pair<const char*, const char*> expected[] = {{"en", "English"},
                                                            {"ja", "Japan"},
                                                            {"de", "Deutch"},
                                                            {"ru", "Russian"},
                                                            {"pt", "Portuguese"}};
    QStringList codes;
    for (const auto& [code, name] : expected) {
        codes << QString::fromLatin1(code);
        EXPECT_EQ(Localization::LanguageName(QString::fromLatin1(code)), QString::fromLatin1(name));
        EXPECT_EQ(Localization::CodeOfLanguageName(QString::fromLatin1(name)),
                  QString::fromLatin1(code));
    }
    EXPECT_EQ(Localization::Languages(), codes);
    // An unknown code or name gives an empty string. A language's name in its own spelling is not
    // a stored name.
    EXPECT_EQ(Localization::LanguageName(QStringLiteral("por")), QString());
    EXPECT_EQ(Localization::CodeOfLanguageName(QStringLiteral("Português")), QString());
}

TEST_F(LocalizationTest, EveryLanguageShowsTheTextsOfItsFile)
{
    const std::map<QString, QString> english = ReadTs(QStringLiteral("en"));
    // Without this, an empty English table would let the comparisons below pass without checking
    // much.
    ASSERT_GT(english.size(), 100u);
    for (const QString& code : Localization::Languages()) {
        Localization l;
        ASSERT_TRUE(l.SetLanguage(code)) << code.toStdString();
        const std::map<QString, QString> table = ReadTs(code);
        // The sizes reveal a missing entry, which the loop below cannot notice, as it visits just
        // the keys this file has.
        EXPECT_EQ(table.size(), english.size()) << code.toStdString();
        for (const auto& [key, text] : table)
            EXPECT_EQ(l.Translate(key), text) << code.toStdString() << ": " << key.toStdString();
    }
}

// Reduced tables (translations/testdata): German and Portuguese leave "only english"
// unfinished, so the English table answers it, not the stale source text of their files.
TEST_F(LocalizationTest, MissingTranslationFallsBackToEnglish)
{
    // The expected texts hold non-ASCII letters, so they are read with fromUtf8 below, while the
    // codes are plain Latin-1.
    const std::pair<const char*, const char*> cases[] = {{"de", "Nicht festgelegt"},
                                                         {"pt", "Não definido"}};
    for (const auto& [code, notSet] : cases) {
        Localization l(QStringLiteral(":/l10n-testdata"));
        ASSERT_TRUE(l.SetLanguage(QString::fromLatin1(code))) << code;
        EXPECT_EQ(l.Translate(QStringLiteral("Not set")), QString::fromUtf8(notSet)) << code;
        EXPECT_EQ(l.Translate(QStringLiteral("only english")), QStringLiteral("Only in English"))
            << code;
        // The reduced tables have no text for this key in either language, so the last step of the
        // fallback returns the key itself.
        EXPECT_EQ(l.Translate(QStringLiteral("Probopodgotovka")), QStringLiteral("Probopodgotovka"))
            << code;

        // No Russian table there: the language stays as it was.
        EXPECT_FALSE(l.SetLanguage(QStringLiteral("ru"))) << code;
        EXPECT_EQ(l.Language(), QString::fromLatin1(code));
    }
}

TEST_F(LocalizationTest, ListenersRunAfterEachChangeAndCanBeRemoved)
{
    Localization l;
    int calls = 0;
    QString seen;
    // The listener calls back into the object that is notifying it, so the new table must be in
    // use before listeners run.
    const int id = l.AddLanguageListener([&] {
        ++calls;
        seen = l.Translate(QStringLiteral("Not set"));
    });

    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("Nicht festgelegt")); // the new language is in place
    // Choosing the current language again counts as success, though nobody is notified.
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("de")));
    EXPECT_EQ(calls, 1); // no change, no call
    EXPECT_FALSE(l.SetLanguage(QStringLiteral("xx")));
    EXPECT_EQ(calls, 1);

    l.RemoveLanguageListener(id);
    // This is a real change, from German to English, so an unchanged count proves the removal.
    ASSERT_TRUE(l.SetLanguage(QStringLiteral("en")));
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationTest, TheExportsEnglishExplanationIsTheEnglishTranslation)
{
    const std::map<QString, QString> english = ReadTs(QStringLiteral("en"));
    // The check runs one way: each explanation key needs an equal English text, but the .ts file
    // may hold further keys.
    for (const auto& [key, text] : ExplanationKeys()) {
        const auto it = english.find(key);
        // Stops before the end iterator would be dereferenced below.
        ASSERT_NE(it, english.end()) << key.toStdString();
        EXPECT_EQ(it->second, text) << key.toStdString();
    }
}

} // namespace
} // namespace Quenrix
