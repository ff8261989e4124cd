#include "app/services/JsonDownloader.h"

#include "app/services/Scheduler.h"
#include "records/codes/CodeTable.h"
#include "records/store/MainDataStorage.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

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

// Why a redirect from `from` to `to` may not be followed; empty when it may. The target
// passes the first address's check, and https is never left for plain http.
QString RedirectRefusal(const QUrl& from, const QUrl& to)
{
    if (!to.isValid())
        return QStringLiteral("an address that is not a URL");
    if (!IsAllowedAddress(to))
        return QStringLiteral("an address that is neither https nor this computer");
    if (from.scheme().toLower() == QLatin1String("https")
        && to.scheme().toLower() != QLatin1String("https"))
        return QStringLiteral("plain http from https");
    return {};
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
    scheduler.Cancel(kDeadlineTask);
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
    timedOut = false;
    redirects = 0;
    refusedRedirect.clear();
    if (address.isEmpty())
        return End(Failed, QStringLiteral("no code-table address configured"));
    if (!address.isValid())
        return End(Failed,
                   QStringLiteral("the code-table address is not a URL: ") + address.errorString());
    if (!IsAllowedAddress(address))
        return End(Failed, Shown(address)
                               + QStringLiteral(" refused: only https, or http to this computer"));

    if (!network)
        network = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    // Each redirect is shown to OnRedirected, which follows it only when it passes the checks.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // One more than OnRedirected follows, so that it is ours that refuses and says why.
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);
    // An inactivity time-out only: a server sending a byte now and then resets it.
    request.setTransferTimeout(kTransferTimeoutMs);
    qCInfo(lcCodes).noquote() << "Downloading the code table from" << Shown(address);
    QNetworkReply* started = network->get(request);
    reply = started;
    scheduler.RunOnce(kDeadlineTask, deadlineSeconds, [this] { OnDeadline(); });
    connect(started, &QNetworkReply::redirected, this,
            [this, started](const QUrl& target) { OnRedirected(started, target); });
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

void JsonDownloader::OnRedirected(QNetworkReply* from, const QUrl& target)
{
    if (from != reply)
        return;
    const QUrl current = from->url();
    const QUrl next = current.resolved(target);
    const QString why = redirects >= kMaxRedirects
                            ? QStringLiteral("more than %1 redirects").arg(kMaxRedirects)
                            : RedirectRefusal(current, next);
    if (why.isEmpty()) {
        ++redirects;
        qCInfo(lcCodes).noquote() << "Code table redirected to" << Shown(next);
        emit from->redirectAllowed();
        return;
    }
    refusedRedirect = QStringLiteral("redirected to %1, %2: not followed").arg(Shown(next), why);
    from->abort(); // finishes the reply at once
}

void JsonDownloader::OnDeadline()
{
    if (!reply)
        return;
    timedOut = true;
    reply->abort(); // finishes the reply at once
}

void JsonDownloader::OnReplyFinished()
{
    QNetworkReply* done = std::exchange(reply, nullptr);
    if (!done)
        return;
    scheduler.Cancel(kDeadlineTask);
    done->disconnect(this);
    done->deleteLater();
    if (!refusedRedirect.isEmpty())
        return End(Failed, refusedRedirect);
    if (timedOut)
        return End(
            Failed,
            QStringLiteral("the code table did not arrive within %1 s").arg(deadlineSeconds));
    if (tooLarge)
        return End(Failed,
                   QStringLiteral("the code table is larger than %1 bytes").arg(kMaxBodyBytes));
    if (done->error() != QNetworkReply::NoError)
        return End(Failed, done->errorString());
    // Only a success answer is the table (not, say, a redirect that was not followed).
    if (const int http = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        http < 200 || http >= 300)
        return End(Failed, QStringLiteral("the server answered with HTTP status %1").arg(http));
    // OnRedirected checked every address on the way; this is the last line of defence.
    if (!IsAllowedAddress(done->url()))
        return End(Failed, QStringLiteral("answered from %1, which is neither https nor this "
                                          "computer")
                               .arg(Shown(done->url())));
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
    problem = Redacted(why, address);
    if (!problem.isEmpty())
        qCWarning(lcCodes).noquote()
            << (status == Failed ? "Code table download failed:" : "Code table:") << problem;
    if (finished)
        finished();
}

QString JsonDownloader::Shown(const QUrl& url)
{
    if (url.password().isEmpty())
        return url.toDisplayString();
    // toDisplayString drops the password and would hide that there is one.
    QString shown = url.toDisplayString();
    const QString user = url.userName(QUrl::FullyEncoded);
    const qsizetype at = shown.indexOf(user + u'@');
    if (at >= 0)
        shown.insert(at + user.size(), QStringLiteral(":***"));
    return shown;
}

QString JsonDownloader::Redacted(const QString& text, const QUrl& url)
{
    QString out = text;
    if (!url.password().isEmpty()) {
        const QString shown = Shown(url);
        for (const QUrl::FormattingOptions form : {QUrl::FormattingOptions(QUrl::FullyEncoded),
                                                   QUrl::FormattingOptions(QUrl::PrettyDecoded)})
            out.replace(url.toString(form), shown);
        for (const QUrl::ComponentFormattingOption form :
             {QUrl::FullyDecoded, QUrl::FullyEncoded, QUrl::PrettyDecoded})
            if (const QString password = url.password(form); !password.isEmpty())
                out.replace(password, QStringLiteral("***"));
    }
    // Any other address with a password, e.g. one that did not parse or a redirect target.
    static const QRegularExpression credentials(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/?#@\s:]*:)[^/?#@\s]*@)"));
    out.replace(credentials, QStringLiteral("\\1***@"));
    return out;
}

} // namespace Quenrix
