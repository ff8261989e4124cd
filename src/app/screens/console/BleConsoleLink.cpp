/*
 * Runs a console command over the BLE link by replaying it. Step runs the whole command against a
 * ReplayTransacter that holds the answers received so far; the first request with no answer is put
 * at the end of the core's queue, and when its answer arrives Step runs again with one more answer
 * known. A command that needs two requests therefore takes three passes, and the last one yields
 * the outcome given to `done`. The state of a command lives in its Exchange, shared between Step
 * and the queued completion.
 */
#include "app/screens/console/BleConsoleLink.h"

#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/supervision/SupervisionState.h"
#include "protocol/ITransacter.h"
#include "protocol/QuenrixMobile.h"

#include <algorithm>
#include <optional>

namespace Quenrix {

namespace {

// Set in byte 5 of the header when the answer is an error; such an answer is passed on as a single
// report.
constexpr std::uint8_t kErrorBit = 0x80;
constexpr int kHeader = 7;
// Header and chunk together fill one report: 7 + 57 = 64.
constexpr int kChunk = 57;

// One notification as the 64-byte reports the protocol instance reads: the same header, its
// payload cut into report-sized chunks. The declared total stays, so an answer that did not
// arrive whole reads as one that failed.
std::vector<Report> AsReports(const QByteArray& notification)
{
    // Bytes past the end of a short notification read as 0, so a cut answer never reads out of
    // bounds.
    auto at = [&](int i) -> std::uint8_t {
        return i < notification.size() ? static_cast<std::uint8_t>(notification[i]) : 0;
    };
    Report first{};
    for (int i = 0; i < kHeader; ++i)
        first[static_cast<std::size_t>(i)] = at(i);
    if (at(5) & kErrorBit) {
        for (std::size_t i = kHeader; i < first.size(); ++i)
            first[i] = at(static_cast<int>(i));
        return {first};
    }
    // Byte 4 gives the payload's length, but no more is taken than really came. With byte 4 at 100
    // and 107 bytes received, 100 are split into reports of 57 and 43.
    const int arrived =
        std::min<int>(at(4), std::max(0, static_cast<int>(notification.size()) - kHeader));
    std::vector<Report> reports;
    int offset = 0;
    // The body runs at least once, so an answer without payload still gives one report, with
    // length 0.
    do {
        Report r = first;
        const int chunk = std::min(kChunk, arrived - offset);
        // Each report carries the length of its own chunk here, not that of the whole payload.
        r[4] = static_cast<std::uint8_t>(std::max(0, chunk));
        for (int i = 0; i < chunk; ++i)
            r[static_cast<std::size_t>(kHeader + i)] = at(kHeader + offset + i);
        reports.push_back(r);
        offset += kChunk;
    } while (offset < arrived);
    return reports;
}

// The wire under a protocol instance that decodes answers the BLE link carried: requests are
// recorded; reads are answered from the answers known so far, and the first transaction
// past them is the one that still has to go out.
class ReplayTransacter final : public ITransacter {
public:
    struct Request {
        std::uint8_t address = 0;
        std::vector<std::uint8_t> payload;
    };

    // Keeps a reference to the answers, so their owner must outlive the transacter and must not
    // change them during a run.
    explicit ReplayTransacter(const std::vector<QByteArray>& known) : answers(known) {}

    int Init() override { return 0; }
    void Exit() override {}
    int List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials) override
    {
        serials.clear();
        return 0;
    }
    int Open(std::uint16_t, std::uint16_t, const std::string&) override { return 0; }
    void Close() override {}

    // The HID form: report number 0, then the report (header at 1, payload at 8).
    int Write(std::span<const std::uint8_t> bytes) override
    {
        if (bytes.size() < kHidReportSize)
            return 1;
        // A write after a read opens a new request; writes with no read between them are further
        // chunks of the same request and extend its payload. The position in `requests` is what
        // pairs a request with its answer.
        if (reading || requests.empty()) {
            requests.emplace_back();
            reading = false;
        }
        Request& r = requests.back();
        r.address = bytes[7];
        const std::size_t chunk = std::min<std::size_t>(bytes[5], kHidReportSize - 8);
        r.payload.insert(r.payload.end(), bytes.begin() + 8,
                         bytes.begin() + 8 + static_cast<std::ptrdiff_t>(chunk));
        return 0;
    }

    int Read(Report& bytes, std::uint32_t) override
    {
        bytes.fill(0);
        if (requests.empty())
            return -1;
        const std::size_t k = requests.size() - 1;
        // The first read after a write loads the answer of the latest request; later reads hand
        // out its remaining reports.
        if (!reading) {
            reading = true;
            pending = k < answers.size() ? AsReports(answers[k]) : std::vector<Report>();
            next = 0;
        }
        if (k >= answers.size()) {
            // Only the first unanswered request is kept, because whatever the protocol writes
            // after that failure rests on an answer it did not get.
            if (!missing)
                missing = k;
            return -1;
        }
        if (next >= pending.size())
            return -1;
        bytes = pending[next++];
        return 0;
    }

    std::vector<Request> requests;
    std::optional<std::size_t> missing;

private:
    const std::vector<QByteArray>& answers;
    bool reading = false;
    std::vector<Report> pending;
    std::size_t next = 0;
};

} // namespace

struct BleConsoleLink::Exchange {
    ConsoleDevice device;
    Console::ConsoleCommand cmd;
    Console::Arguments args;
    Done done;
    std::vector<QByteArray> answers;
    std::vector<TracedReport> reports;
};

BleConsoleLink::BleConsoleLink(CoreMobile& e, IQueueHost& q, std::function<void()> check)
    : engine(e), queue(q), checkQueue(std::move(check))
{
}

BleConsoleLink::~BleConsoleLink() = default;

// Gives at most one device, at address 0 in a cluster of one.
std::vector<ConsoleDevice> BleConsoleLink::Devices()
{
    const std::optional<QString> address = engine.SelectedAddress();
    if (!queue.IsQueueConnected() || !address)
        return {};
    const std::uint64_t serial = engine.LastInfo().nSerial;
    const QString key = serial != 0 ? DeviceKey(serial) : *address;
    return {{key.toStdString(), {address->toStdString(), 0}, 1}};
}

// Returns false without calling `done` when the link is down. If the command ends without needing
// an answer, `done` runs before this returns.
bool BleConsoleLink::Send(const ConsoleDevice& device, const Console::ConsoleCommand& cmd,
                          const Console::Arguments& args, Done done)
{
    if (!queue.IsQueueConnected() || !engine.SelectedAddress())
        return false;
    auto exchange = std::make_shared<Exchange>();
    exchange->device = device;
    exchange->cmd = cmd;
    exchange->args = args;
    exchange->done = std::move(done);
    Step(exchange, true);
    return true;
}

void BleConsoleLink::Step(const std::shared_ptr<Exchange>& x, bool checkNow)
{
    // A fresh replay and protocol instance each pass, so the command starts from its first request
    // and meets the known answers in the same order.
    auto replay = std::make_shared<ReplayTransacter>(x->answers);
    Console::Outcome outcome;
    {
        QuenrixMobile q;
        q.SetTraced(false); // the engine traced the real reports
        q.SetTransacter(replay);
        outcome = Console::Run(q, x->device.adr, x->cmd, x->args, x->device.clusterSize);
    }
    // No unanswered request means that the outcome is final, whether it succeeded or failed. Its
    // reports are replaced by the ones gathered from the real exchanges.
    if (!replay->missing || *replay->missing >= replay->requests.size()) {
        outcome.reports = x->reports;
        if (x->done)
            x->done(std::move(outcome));
        return;
    }
    const ReplayTransacter::Request& request = replay->requests[*replay->missing];
    SendingQueueData data;
    data.command = SendingCommand::ConsoleBT;
    data.nAddress = request.address;
    data.bytes = request.payload;
    // Holds the link weakly: the completion may run after the link is destroyed, and must test
    // this before it uses `this`.
    std::weak_ptr<int> token = alive;
    data.rawDone = [this, token, x](RawAnswer answer) {
        if (token.expired())
            return;
        x->reports.insert(x->reports.end(), answer.reports.begin(), answer.reports.end());
        // An empty notification ends the command as a transport failure, without another pass. The
        // reports gathered so far are still handed over.
        if (answer.notification.isEmpty()) {
            Console::Outcome none;
            none.result = 1;
            none.resultText = Console::ResultText(x->cmd, 1);
            none.reports = x->reports;
            none.sent = false;
            if (x->done)
                x->done(std::move(none));
            return;
        }
        x->answers.push_back(answer.notification);
        // Inside the engine's completion, which checks the queue next.
        Step(x, false);
    };
    queue.QueueList().push_back(std::move(data));
    if (checkNow && checkQueue)
        checkQueue();
}

} // namespace Quenrix
