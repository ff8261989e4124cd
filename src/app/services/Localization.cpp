#include "app/services/Localization.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <algorithm>
#include <array>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcLocalization, "quenrix.services.localization")

struct LanguageEntry {
    const char* code;
    const char* name; // as the settings store it (BasicParamsData.param_selectedLang)
};

constexpr std::array<LanguageEntry, 5> kLanguages{{
    {"en", "English"},
    {"ja", "Japan"},
    {"de", "Deutch"},
    {"ru", "Russian"},
    {"pt", "Portuguese"},
}};

} // namespace

QStringList Localization::Languages()
{
    QStringList codes;
    for (const LanguageEntry& entry : kLanguages)
        codes << QString::fromLatin1(entry.code);
    return codes;
}

QString Localization::LanguageName(const QString& code)
{
    for (const LanguageEntry& entry : kLanguages) {
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.name);
    }
    return {};
}

QString Localization::CodeOfLanguageName(const QString& name)
{
    for (const LanguageEntry& entry : kLanguages) {
        if (name == QLatin1String(entry.name))
            return QString::fromLatin1(entry.code);
    }
    return {};
}

Localization::Localization(QString translationsDir_) : translationsDir(std::move(translationsDir_))
{
    if (InstallEnglish())
        language = kEnglish;
}

Localization::~Localization()
{
    // A translator removes itself from the application when destroyed; the chosen language
    // goes first so that the order of the rest stays as it was.
    current.reset();
    english.reset();
}

std::unique_ptr<QTranslator> Localization::Load(const QString& code) const
{
    auto translator = std::make_unique<QTranslator>();
    const QString path =
        translationsDir + QStringLiteral("/quenrix_") + code + QStringLiteral(".qm");
    if (!translator->load(path)) {
        qCWarning(lcLocalization).noquote() << "Cannot load the translations " + path;
        return nullptr;
    }
    return translator;
}

bool Localization::InstallEnglish()
{
    if (english)
        return true;
    if (QCoreApplication::instance() == nullptr) {
        qCWarning(lcLocalization) << "No application object: texts are shown as their keys";
        return false;
    }
    std::unique_ptr<QTranslator> loaded = Load(kEnglish);
    if (!loaded || !QCoreApplication::installTranslator(loaded.get()))
        return false;
    english = std::move(loaded);
    return true;
}

bool Localization::SetLanguage(const QString& code)
{
    if (!Languages().contains(code)) {
        qCWarning(lcLocalization).noquote() << "Unknown language " + code;
        return false;
    }
    if (!InstallEnglish())
        return false;
    if (code == language)
        return true;

    if (code == kEnglish) {
        current.reset();
    } else {
        std::unique_ptr<QTranslator> loaded = Load(code);
        if (!loaded || !QCoreApplication::installTranslator(loaded.get()))
            return false;
        // The newest translator is asked first, English after it.
        current = std::move(loaded);
    }
    language = code;
    qCInfo(lcLocalization).noquote() << "Interface language " + code;

    // A listener may remove itself (or others) while it runs.
    const std::vector<std::pair<int, Listener>> toCall = listeners;
    for (const auto& [id, listener] : toCall) {
        const bool stillRegistered =
            std::any_of(listeners.begin(), listeners.end(),
                        [id = id](const auto& entry) { return entry.first == id; });
        if (stillRegistered && listener)
            listener();
    }
    return true;
}

QString Localization::Translate(const QString& key) const
{
    if (key.isEmpty())
        return key;
    const QByteArray id = key.toUtf8();
    // qtTrId asks the installed translators, newest first, and answers the id itself when none
    // has a text for it.
    const QString text = qtTrId(id.constData());
    return text.isEmpty() ? key : text;
}

std::function<QString(const QString&)> Localization::TranslateFunction() const
{
    return [this](const QString& key) { return Translate(key); };
}

int Localization::AddLanguageListener(Listener listener)
{
    const int id = nextListenerId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageListener(int id)
{
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Quenrix
