#include "records/store/MainDataStorage.h"

#include "records/FileBytes.h"
#include "records/store/StoreCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Quenrix {

namespace {

// A code-table version as the integer it must be; nullopt for anything else.
std::optional<long long> VersionNumber(const QString& version)
{
    bool ok = false;
    const long long number = version.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

} // namespace

MainDataStorage::MainDataStorage(Options storeOptions) : options(std::move(storeOptions))
{
    if (!options.now)
        options.now = [] { return QDateTime::currentSecsSinceEpoch(); };
    progress = DefaultProgress();
    basicCodes = JsonWizardCoder::BuiltIn();
}

MainDataStorage::~MainDataStorage()
{
    if (self == this)
        self = nullptr;
}

GameProgressData MainDataStorage::DefaultProgress() const
{
    return GameProgressData::Default(options.defaultAdminPasswordMd5);
}

bool MainDataStorage::Init()
{
    self = this;
    problems.clear();
    basicParamsData = BasicParamsData{};
    progress = DefaultProgress();
    basicCodes = JsonWizardCoder::BuiltIn();

    CheckCodesFile();
    bool needToEraseSavedata = false;
    LoadDataVersion(needToEraseSavedata);
    if (onSmoothAlgorithm)
        onSmoothAlgorithm(basicParamsData.curSmoothAlg);
    if (onLanguage)
        onLanguage(basicParamsData.param_selectedLang);
    if (needToEraseSavedata) {
        // The old layout's archive is reset, as a settings layout change demands; the file
        // itself is kept aside so the results in it can still be recovered.
        if (!options.readOnly && QFileInfo::exists(FilePath(gameProgressFile))
            && MoveAside(gameProgressFile, QStringLiteral(".before-reset-")).isEmpty()) {
            blocked.push_back(gameProgressFile);
            problems.push_back(Problem{gameProgressFile,
                                       QStringLiteral("the settings layout changed, but the old "
                                                      "archive could not be moved aside"),
                                       QString()});
        }
        SaveDefaultProgress();
    } else {
        LoadGameProgress();
    }
    basicParamsData.ng_multiplier = 1;
    if (basicParamsData.numClusters == 0)
        basicParamsData.numClusters = 2;
    return problems.empty();
}

std::optional<QByteArray> MainDataStorage::ReadStoreFile(const QString& file)
{
    const QString path = FilePath(file);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    if (!bytes)
        Unusable(file, error);
    return bytes;
}

QString MainDataStorage::MoveAside(const QString& file, const QString& suffix)
{
    const QString path = FilePath(file);
    const QString stamp = QDateTime::fromSecsSinceEpoch(options.now(), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + suffix + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + suffix + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

void MainDataStorage::Unusable(const QString& file, const QString& reason)
{
    Problem problem{file, reason, QString()};
    if (!options.readOnly) {
        problem.keptAs = MoveAside(file, QStringLiteral(".unreadable-"));
        if (problem.keptAs.isEmpty())
            blocked.push_back(file);
    }
    problems.push_back(std::move(problem));
}

bool MainDataStorage::IsBlocked(const QString& file) const
{
    return std::find(blocked.begin(), blocked.end(), file) != blocked.end();
}

void MainDataStorage::SaveOrReport(const QString& file, bool saved)
{
    // A blocked file has its problem on the list already.
    if (!saved && !IsBlocked(file))
        problems.push_back(Problem{file, lastError, QString()});
}

bool MainDataStorage::WriteStoreFile(const QString& file, const std::optional<QByteArray>& bytes,
                                     const QString& encodeError)
{
    lastError.clear();
    if (options.readOnly)
        return true;
    const QString path = FilePath(file);
    if (IsBlocked(file)) {
        lastError = QStringLiteral("%1: not replaced, because the unreadable file could not be "
                                   "moved aside")
                        .arg(path);
        return false;
    }
    if (!bytes) {
        lastError = QStringLiteral("%1: %2").arg(path, encodeError);
        return false;
    }
    return WriteFileAtomically(path, *bytes, &lastError);
}

void MainDataStorage::CheckCodesFile()
{
    if (const std::optional<QByteArray> bytes = ReadStoreFile(codesFile)) {
        QString error;
        if (std::optional<JsonWizardCoder> stored = StoreCodec::ReadCodes(*bytes, &error)) {
            const std::optional<long long> storedVersion = VersionNumber(stored->version);
            const std::optional<long long> builtInVersion = VersionNumber(basicCodes.version);
            if (storedVersion && builtInVersion && *storedVersion >= *builtInVersion) {
                basicCodes = std::move(*stored);
                return;
            }
            if (!storedVersion)
                Unusable(codesFile,
                         QStringLiteral("the version \"%1\" is not a number").arg(stored->version));
        } else {
            Unusable(codesFile, error);
        }
    }
    basicCodes = JsonWizardCoder::BuiltIn();
    SaveOrReport(codesFile, SaveCodes());
}

void MainDataStorage::LoadDataVersion(bool& needToEraseSavedata)
{
    needToEraseSavedata = false;
    const std::optional<QByteArray> bytes = ReadStoreFile(dataVersionFile);
    if (bytes) {
        QString error;
        if (std::optional<BasicParamsData> stored = StoreCodec::ReadBasicParams(*bytes, &error)) {
            if (stored->version == BasicParamsData::CurrentVersion) {
                basicParamsData = std::move(*stored);
                return;
            }
            needToEraseSavedata = true;
            basicParamsData = BasicParamsData{};
            basicParamsData.param_selectedLang = stored->param_selectedLang;
        } else {
            Unusable(dataVersionFile, error);
            basicParamsData = BasicParamsData{};
        }
    }
    SaveOrReport(dataVersionFile, SaveDataVersion());
}

void MainDataStorage::LoadGameProgress()
{
    if (const std::optional<QByteArray> bytes = ReadStoreFile(gameProgressFile)) {
        QString error;
        if (std::optional<GameProgressData> stored = StoreCodec::ReadGameProgress(*bytes, &error)) {
            progress = std::move(*stored);
            return;
        }
        Unusable(gameProgressFile, error);
    }
    progress = DefaultProgress();
    SaveDefaultProgress();
}

bool MainDataStorage::SaveGameProgress()
{
    if (options.readOnly)
        return true;
    QString error;
    const bool written =
        WriteStoreFile(gameProgressFile, StoreCodec::Write(progress, &error), error);
    gameProgressWrites += written;
    return written;
}

bool MainDataStorage::SaveDataVersion()
{
    if (options.readOnly)
        return true;
    QString error;
    return WriteStoreFile(dataVersionFile, StoreCodec::Write(basicParamsData, &error), error);
}

bool MainDataStorage::SaveCodes()
{
    if (options.readOnly)
        return true;
    QString error;
    return WriteStoreFile(codesFile, StoreCodec::Write(basicCodes, &error), error);
}

bool MainDataStorage::DeleteGameProgress()
{
    progress = DefaultProgress();
    if (options.readOnly)
        return true;
    const QString path = FilePath(gameProgressFile);
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        lastError = QStringLiteral("%1: could not be deleted").arg(path);
        return false;
    }
    return SaveDefaultProgress();
}

bool MainDataStorage::SaveDefaultProgress()
{
    // An administrator without a password digest could never log in, and a saved user list
    // is not made again: keep it in memory until the site settings give the digest.
    if (options.defaultAdminPasswordMd5.isEmpty())
        return true;
    const bool saved = SaveGameProgress();
    SaveOrReport(gameProgressFile, saved);
    return saved;
}

} // namespace Quenrix
