#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTranslator;

// The interface language. Every text the application shows is a localization key; this class
// answers the key's text in the chosen language. The translations are compiled from
// translations/quenrix_<code>.ts and embedded as resources (":/i18n/quenrix_<code>.qm"), so
// the binary needs no files beside it. Created once by the composition root after the
// QCoreApplication; the core and the presenters receive `Translate` as a function, the views
// register a listener to retranslate when the language changes (installing a translator also
// sends QEvent::LanguageChange to every widget). UI thread only.
namespace Quenrix {

// Marks a string literal as a localization key for the key-coverage check
// (translations/check_keys.py) where code publishes a key for a view instead of translating
// it on the spot.
inline QString TrKey(const char* key)
{
    return QString::fromUtf8(key);
}

class Localization final {
public:
    using Listener = std::function<void()>;

    static inline const QString kEnglish = QStringLiteral("en");

    // The codes of the embedded languages, in the order a language list shows them.
    static QStringList Languages();
    // The language name the settings store ("English", "Japan", "Deutch", "Russian",
    // "Portuguese"), which is also the key of the language's displayed name; empty for an
    // unknown code.
    static QString LanguageName(const QString& code);
    // The code of a stored language name; empty for an unknown name.
    static QString CodeOfLanguageName(const QString& name);

    // The embedded translations of the application.
    static inline const QString kResourceDir = QStringLiteral(":/i18n");

    // Installs English from `translationsDir` (quenrix_<code>.qm files). Without a
    // QCoreApplication nothing is installed and every key shows itself.
    explicit Localization(QString translationsDir = kResourceDir);
    // Removes the translators from the application.
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Switches the interface language; false (and nothing changes) for an unknown code, when
    // the translations cannot be loaded or there is no QCoreApplication. The listeners run
    // after a change only, not when `code` is already the language.
    bool SetLanguage(const QString& code);
    // The current language code; empty until a language is installed.
    const QString& Language() const { return language; }

    // The text of `key` in the current language; the English text when the language has none,
    // and `key` itself when no language knows it. Never empty for a non-empty key.
    QString Translate(const QString& key) const;
    // `Translate` as the function the core and the presenters take.
    std::function<QString(const QString&)> TranslateFunction() const;

    // Registers a callback run after every language change; the id removes it again.
    int AddLanguageListener(Listener listener);
    void RemoveLanguageListener(int id);

private:
    bool InstallEnglish();

    std::unique_ptr<QTranslator> Load(const QString& code) const;

    QString translationsDir;
    QString language;
    std::unique_ptr<QTranslator> english; // installed first: the fallback of every language
    std::unique_ptr<QTranslator> current; // the chosen language; null while it is English
    std::vector<std::pair<int, Listener>> listeners;
    int nextListenerId = 1;
};

} // namespace Quenrix
