#include "app/services/JsonDownloader.h"

#include "app/services/Scheduler.h"
#include "records/codes/CodeTable.h"
#include "records/store/MainDataStorage.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcCodes, "quenrix.services.codes")

namespace Quenrix {

namespace {

// Plain http only to this computer, so tests can serve the table locally; everything that
// leaves the machine goes over https with the platform's certificate checks.
bool IsAllowedAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

JsonDownloader::JsonDownloader(Scheduler& scheduler_, MainDataStorage& store_,
                               QNetworkAccessManager* network_, QUrl address_, QObject* parent)
    : QObject(parent), address(std::move(address_)), scheduler(scheduler_), store(store_),
      network(network_)
{
}

JsonDownloader::~JsonDownloader()
{
    scheduler.Cancel(kRetryTask);
    if (QNetworkReply* pending = std::exchange(reply, nullptr)) {
        pending->disconnect(this);
        pending->abort();
        pending->deleteLater();
    }
}

const JsonWizardCoder& JsonDownloader::GetData() const
{
    return store.basicCodes;
}

void JsonDownloader::DownloadData()
{
    if (MainDataStorage::Self() == nullptr) {
        scheduler.RunOnce(kRetryTask, 0.3, [this] { DownloadData(); });
        return;
    }
    if (store.basicParamsData.isAutoloadSuspended) {
        qCInfo(lcCodes) << "Code table update suspended by the operator";
        return;
    }
    StartDownload();
}

void JsonDownloader::StartDownload()
{
    if (reply)
        return;
    transactStatus = Downloading;
    problem.clear();
    body.clear();
    tooLarge = false;
    if (address.isEmpty())
        return End(Failed, QStringLiteral("no code-table address configured"));
    if (!address.isValid())
        return End(Failed,
                   QStringLiteral("the code-table address is not a URL: ") + address.errorString());
    if (!IsAllowedAddress(address))
        return End(Failed, address.toDisplayString()
                               + QStringLiteral(" refused: only https, or http to this computer"));

    if (!network)
        network = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    qCInfo(lcCodes).noquote() << "Downloading the code table from" << address.toDisplayString();
    QNetworkReply* started = network->get(request);
    reply = started;
    connect(started, &QNetworkReply::readyRead, this, [this, started] {
        body += started->readAll();
        if (body.size() > kMaxBodyBytes) {
            tooLarge = true;
            body.clear();
            started->abort(); // finishes the reply at once
        }
    });
    connect(started, &QNetworkReply::finished, this, &JsonDownloader::OnReplyFinished);
}

void JsonDownloader::OnReplyFinished()
{
    QNetworkReply* done = std::exchange(reply, nullptr);
    if (!done)
        return;
    done->disconnect(this);
    done->deleteLater();
    if (tooLarge)
        return End(Failed,
                   QStringLiteral("the code table is larger than %1 bytes").arg(kMaxBodyBytes));
    if (done->error() != QNetworkReply::NoError)
        return End(Failed, done->errorString());
    // The redirect policy keeps https on https; a loopback http start must stay local too.
    if (!IsAllowedAddress(done->url()))
        return End(Failed, QStringLiteral("redirected to %1, which is neither https nor this "
                                          "computer")
                               .arg(done->url().toDisplayString()));
    body += done->readAll();
    if (body.size() > kMaxBodyBytes)
        return End(Failed,
                   QStringLiteral("the code table is larger than %1 bytes").arg(kMaxBodyBytes));

    transactStatus = Received;
    qCInfo(lcCodes).noquote() << QStringLiteral(
                                     "Completed external code downloading. Received json string:\n")
                                     + QString::fromUtf8(body);
    QString error;
    std::optional<JsonWizardCoder> parsed = CodeTable::Parse(body, &error);
    body.clear();
    if (!parsed)
        return End(Received, QStringLiteral("the downloaded code table is not usable: ") + error);
    json = std::move(*parsed);
    qCInfo(lcCodes).noquote() << QStringLiteral("Parsed json string:\n")
                                     + QString::fromUtf8(CodeTable::ToJson(json));
    if (transactCompleted)
        transactCompleted(json);
    Adopt();
}

void JsonDownloader::Adopt()
{
    const std::optional<long long> current = CodeTable::Version(store.basicCodes);
    const std::optional<long long> downloaded = CodeTable::Version(json);
    if (!current || !downloaded || *current >= *downloaded) {
        qCInfo(lcCodes).noquote() << "Code table version" << json.version << "is not newer than"
                                  << store.basicCodes.version << "- kept the current one";
        return End(Received, {});
    }
    // Never hand the parser a table it would misread, however new.
    if (const QString why = CodeTable::Problem(json); !why.isEmpty())
        return End(Received, QStringLiteral("Downloaded code table refused: ") + why);

    qCInfo(lcCodes).noquote() << QStringLiteral("Saving new codes. New version number = ")
                                     + json.version;
    transactStatus = Adopted;
    store.basicCodes = json;
    if (!store.SaveCodes())
        return End(Adopted, QStringLiteral("the new code table is in use but could not be saved: ")
                                + store.LastError());
    End(Adopted, {});
}

void JsonDownloader::End(Status status, const QString& why)
{
    transactStatus = status;
    // Qt's error texts name the whole address, a password in it included.
    problem = why;
    for (const QUrl::ComponentFormattingOption form : {QUrl::FullyDecoded, QUrl::FullyEncoded})
        if (const QString password = address.password(form); !password.isEmpty())
            problem.replace(password, QStringLiteral("***"));
    if (!problem.isEmpty())
        qCWarning(lcCodes).noquote()
            << (status == Failed ? "Code table download failed:" : "Code table:") << problem;
    if (finished)
        finished();
}

} // namespace Quenrix
