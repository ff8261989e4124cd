// A whole phone run on the simulated central and a virtual clock: scan, name filter,
// connect, subscribe, enumerate, the wizard's start, points in pages, the end of the run and
// its one archived copy, also across a dropped link.
#include "PhoneRig.h"

#include "app/core/WizardController.h"
#include "records/QuenrixUtils.h"
#include "records/codes/WizardCodeParser.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Quenrix {
namespace {

using Testing::PhoneRig;

constexpr double kSpeed = 120; // a 40-minute run in 20 s of virtual time
constexpr double kRunGuard = 120;

struct Page {
    int from = 0;
    int count = 0;
};

// The points pages the phone asked for, in order (GET_PD_DATA, read op).
std::vector<Page> PagesAskedFor(const std::vector<QByteArray>& writes)
{
    std::vector<Page> pages;
    for (const QByteArray& w : writes) {
        if (w.size() < 14 || static_cast<std::uint8_t>(w[7]) != 4 || w[8] != 1)
            continue;
        const auto u16 = [&](int at) {
            return static_cast<std::uint8_t>(w[at]) | static_cast<std::uint8_t>(w[at + 1]) << 8;
        };
        pages.push_back({u16(10), u16(12)});
    }
    return pages;
}

// The pages of the last fetch: from its first page (the one asked from point 0) on.
std::vector<Page> LastFetch(const std::vector<Page>& pages)
{
    const auto first =
        std::find_if(pages.rbegin(), pages.rend(), [](const Page& p) { return p.from == 0; });
    if (first == pages.rend())
        return {};
    return {first.base() - 1, pages.end()};
}

// Names the files as the renderer does and counts them; writes nothing.
class CountingRenderer final : public IReportRenderer {
public:
    QString PrepareImage(const ReportPage& page, const QString& folder, std::int64_t t) override
    {
        ++captures;
        lastPage = page;
        return folder + QStringLiteral("/graphs_") + QString::number(t) + QStringLiteral(".png");
    }
    QString CreatePDF(const ReportPage&, const UserData*, std::int64_t, std::int64_t t,
                      const QString& folder) override
    {
        ++certificates;
        return folder + QStringLiteral("/IPCResult_result_") + QString::number(t)
               + QStringLiteral(".pdf");
    }
    bool WriteCertificate(const ReportPage&, const UserData*, std::int64_t, std::int64_t,
                          const QString&, QString*) override
    {
        return false;
    }
    bool PrintCertificate(const ReportPage&, const UserData*, std::int64_t, std::int64_t,
                          QPagedPaintDevice&, QString*) override
    {
        return false;
    }
    int captures = 0;
    int certificates = 0;
    ReportPage lastPage;
};

class PhoneEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
    }

    // Two advertising devices (and the foreign one), the first or the second chosen;
    // `prepare` sets the rig up before it starts.
    void Open(int chosen, const std::function<void(PhoneRig&)>& prepare = {})
    {
        rig = std::make_unique<PhoneRig>(Sim::SimConfig{2, 1, 1.0, 7, 0, {}}, kSpeed);
        if (prepare)
            prepare(*rig);
        rig->Start();
        ASSERT_TRUE(rig->RunUntil([&] { return rig->session->Link().Found().size() == 2; }, 10))
            << "found: " << rig->session->Link().Found().size();
        rig->autoConnect = false;
        TransacterBluetooth& link = rig->session->Link();
        ASSERT_TRUE(rig->RunUntil([&] { return link.GetView().connectButtonVisible; }, 10));
        for (int i = 0; i < chosen; ++i)
            link.ClickedChangeSelectedDevice();
        link.ClickedConnect();
        rig->connectTo = link.Found()[static_cast<std::size_t>(chosen)].name;
        rig->autoConnect = true;
        ASSERT_TRUE(rig->RunUntil([&] { return link.isConnected; }, 10));
        ASSERT_TRUE(rig->RunUntil(
            [&] {
                const GadgetElement* el = rig->Element();
                return el && el->deviceStatus.status == DeviceStatus::Available
                       && el->deviceStatus.assayStatus == AssayStatus::Injected;
            },
            15))
            << "no device with a cartridge";
        serial = rig->sim->ListSerials().at(static_cast<std::size_t>(chosen));
    }

    GadgetElement& StartRun()
    {
        GadgetElement& el = *rig->Element();
        WizardCodeParser parser;
        parser.Init(rig->store->basicCodes, rig->store->basicParamsData.isManual);
        WizardSelectedPreset preset;
        EXPECT_TRUE(parser.ParseCode(QStringLiteral("0011"), preset));
        WizardController wizard(rig->session->Core());
        EXPECT_TRUE(wizard.CheckPermissions(&el));
        wizard.StartTest(&el, QStringLiteral("Sample"), preset);
        return el;
    }

    bool Ended(const GadgetElement* el) const
    {
        return el && el->isFinished && el->CurTest()
               && el->CurTest()->status == TestStatus::completed;
    }

    int Archived(const QString& uid) const
    {
        const auto& archive = rig->store->progress.completedTests;
        return static_cast<int>(std::count_if(archive.begin(), archive.end(), [&](const auto& t) {
            return t && t->deviceID == uid;
        }));
    }

    std::unique_ptr<PhoneRig> rig;
    std::string serial;
};

// The firmware from revision 5060 on gives its last point whole; older firmware's is left
// for the next fetch.
TEST_F(PhoneEndToEnd, RunToItsEndArchivesOnceWithThePointsInPagesOfTwenty)
{
    struct Case {
        int device;
        bool dropsLastPoint;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.device);
        Open(c.device);
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& found : rig->session->Link().Found())
            EXPECT_TRUE(found.name.contains(QStringLiteral("Quenrix"))
                        || found.name.contains(QStringLiteral("Tavrel")))
                << found.name.toStdString();
        const int revision =
            static_cast<int>(rig->sim->InfoOf(serial, 0).value_or(SDeviceInfo{}).nRevision);
        ASSERT_EQ(revision < 5060, c.dropsLastPoint) << revision;

        GadgetElement& el = StartRun();
        const QString uid = el.uid;
        ASSERT_TRUE(rig->RunUntil([&] { return Ended(rig->Element()); }, kRunGuard))
            << "the run did not end";
        rig->Advance(5); // later polls of the finished device archive nothing more
        EXPECT_EQ(Archived(uid), 1);

        const int points = rig->sim->StatusOf(serial, 0).value_or(SDeviceStatus{}).uCntPoints;
        ASSERT_GT(points, 20);
        const std::vector<Page> fetch = LastFetch(PagesAskedFor(rig->central.writes));
        ASSERT_FALSE(fetch.empty());
        int asked = 0;
        for (std::size_t i = 0; i < fetch.size(); ++i) {
            EXPECT_EQ(fetch[i].from, static_cast<int>(20 * i));
            EXPECT_LE(fetch[i].count, 20);
            asked += fetch[i].count;
        }
        const int rest = points % 20;
        const int expected = points - rest + (rest > 1 ? (c.dropsLastPoint ? rest - 1 : rest) : 0);
        EXPECT_EQ(asked, expected) << "points " << points;
        const TestPtr& archived = rig->store->progress.completedTests.back();
        ASSERT_TRUE(archived->sample && archived->sample->Points);
        EXPECT_EQ(static_cast<int>(archived->sample->Points->size()), expected);
    }
}

// The second page of the fetch after the end never gets an answer (the queue gives it up
// without a handler): the phone fetches the points again and archives the run once, whole.
TEST_F(PhoneEndToEnd, AFinalPageNeverAnsweredIsFetchedAgainAndTheRunArchivedOnceWhole)
{
    Open(0);
    ASSERT_FALSE(HasFatalFailure());
    GadgetElement& el = StartRun();
    const QString uid = el.uid;
    int swallowed = 0;
    rig->central.swallow = [&](const QByteArray& w) {
        const std::vector<Page> page = PagesAskedFor({w});
        if (page.empty() || page[0].from != 20 || swallowed > 0)
            return false;
        const auto status = rig->sim->StatusOf(serial, 0);
        if (!status || status->status != DeviceStatus::Finished)
            return false;
        ++swallowed;
        return true;
    };
    ASSERT_TRUE(rig->RunUntil([&] { return Ended(rig->Element()); }, kRunGuard))
        << "the run did not end";
    EXPECT_EQ(swallowed, 1);
    rig->Advance(5);
    EXPECT_EQ(Archived(uid), 1);
    const int points = rig->sim->StatusOf(serial, 0).value_or(SDeviceStatus{}).uCntPoints;
    const TestPtr& archived = rig->store->progress.completedTests.back();
    ASSERT_TRUE(archived->sample && archived->sample->Points);
    // A last point alone is left to the next fetch, as in a run without failures.
    EXPECT_EQ(static_cast<int>(archived->sample->Points->size()),
              points % 20 == 1 ? points - 1 : points);
}

TEST_F(PhoneEndToEnd, ALinkDroppedMidRunIsRestoredFromTheDeviceRecordAndArchivedOnce)
{
    Open(0);
    ASSERT_FALSE(HasFatalFailure());
    GadgetElement& started = StartRun();
    const QString uid = started.uid;
    ASSERT_TRUE(rig->RunUntil(
        [&] {
            const GadgetElement* el = rig->Element();
            return el && el->deviceStatus.status == DeviceStatus::InProgress
                   && el->deviceStatus.uCntPoints > 5 && el->CurTest()
                   && el->CurTest()->timeDateUnix != 0;
        },
        kRunGuard));
    const QString cartridge = rig->Element()->CurTest()->cartridgeID;
    const int startTime = rig->Element()->CurTest()->timeDateUnix;

    ASSERT_TRUE(rig->simulated.DropLink(0));
    ASSERT_TRUE(rig->RunUntil([&] { return !rig->session->Link().isConnected; }, 1));
    EXPECT_EQ(rig->Element(), nullptr);

    // The operator reconnects; the run goes on and is recognised as the same test.
    ASSERT_TRUE(rig->RunUntil(
        [&] {
            const GadgetElement* el = rig->Element();
            return el && el->uid == uid && el->CurTest()
                   && el->deviceStatus.status == DeviceStatus::InProgress;
        },
        20))
        << "not reconnected";
    ASSERT_TRUE(rig->RunUntil([&] { return Ended(rig->Element()); }, kRunGuard));
    rig->Advance(3);
    EXPECT_EQ(rig->Element()->CurTest()->cartridgeID, cartridge);
    EXPECT_EQ(rig->Element()->CurTest()->timeDateUnix, startTime);
    EXPECT_EQ(Archived(uid), 1);

    // Seen finished again after another reconnect, the run is a duplicate: not archived.
    ASSERT_TRUE(rig->simulated.DropLink(0));
    ASSERT_TRUE(rig->RunUntil([&] { return !rig->session->Link().isConnected; }, 1));
    ASSERT_TRUE(rig->RunUntil(
        [&] {
            const GadgetElement* el = rig->Element();
            return el && el->uid == uid && el->isFinished;
        },
        20));
    rig->Advance(5);
    EXPECT_EQ(Archived(uid), 1);
}

// The phone's end of a run: the element shown, the copy archived once and opened in the
// details screen, its capture and certificate made, the .csv written into the cache folder,
// and the result mail asked for, which without a mail account says so in the message line.
TEST_F(PhoneEndToEnd, TheSavedCopyOpensInTheDetailsAndIsReportedOnce)
{
    CountingRenderer renderer;
    Open(0, [&](PhoneRig& r) {
        r.plugin.locationAllowed = true;
        r.plugin.statusAfterStart = LocationServiceStatus::Running;
        r.plugin.fix = GeoFix{35.5, 139.25};
        r.session->SetReportRenderer(&renderer);
        r.session->SetTempFolder(r.dir.filePath(QStringLiteral("cache")));
    });
    ASSERT_FALSE(HasFatalFailure());
    std::vector<bool> shown;
    rig->session->showElement = [&](GadgetElement&, bool isError) { shown.push_back(isError); };
    std::vector<DetailsDesktop::ReportFiles> reports;
    DetailsDesktop& details = rig->session->Details();
    details.reportWritten = [&](const DetailsDesktop::ReportFiles& f) { reports.push_back(f); };
    GadgetElement& el = StartRun();
    const QString uid = el.uid;
    ASSERT_TRUE(rig->RunUntil([&] { return Ended(rig->Element()); }, kRunGuard));
    rig->Advance(5);
    ASSERT_EQ(Archived(uid), 1);
    EXPECT_EQ(shown, std::vector<bool>{false});

    const CompletedTests& archived = *rig->store->progress.completedTests.back();
    EXPECT_EQ(rig->session->Core().screenState, ScreenState::Details);
    EXPECT_TRUE(details.GetView().shown);
    ASSERT_TRUE(details.MyTest());
    EXPECT_EQ(details.MyTest()->timeDateUnix, archived.timeDateUnix);
    EXPECT_EQ(details.MyTest()->deviceID, archived.deviceID);
    EXPECT_TRUE(details.GetView().chartsButtonShown);

    EXPECT_EQ(renderer.captures, 1);
    EXPECT_EQ(renderer.certificates, 1);
    ASSERT_EQ(reports.size(), 1u);
    const QString cache = rig->dir.filePath(QStringLiteral("cache"));
    EXPECT_EQ(QFileInfo(reports[0].csv).path(), cache);
    EXPECT_TRUE(QFileInfo::exists(reports[0].csv));
    EXPECT_EQ(renderer.lastPage.timeLabel, QuenrixUtils::GetDateTimeString(archived.timeDateUnix));
    EXPECT_FALSE(details.isEmailing);
    EXPECT_TRUE(details.GetView().message.contains(QStringLiteral("Mail is not configured")))
        << details.GetView().message.toStdString();
    EXPECT_EQ(rig->session->DetailsHost().LocationText(), "Location: 35.5 139.25");
}

// Corporate mode guards the start: no scan before the corporate login.
TEST_F(PhoneEndToEnd, TheCorporateLoginComesBeforeTheLink)
{
    rig = std::make_unique<PhoneRig>(Sim::SimConfig{1, 1, 1.0, 7, 0, {}}, kSpeed);
    auto profile = std::make_shared<UserData>();
    profile->userpassword = QuenrixUtils::GetMd5Hash(QStringLiteral("corp-Pass-7"));
    rig->store->progress.currentUser = profile;
    rig->store->basicParamsData.isCorporate = true;
    rig->session->Start();
    rig->Advance(5);
    EXPECT_TRUE(rig->session->CorporateLoginPending());
    EXPECT_TRUE(rig->session->Corporate().GetView().loginPanel);
    EXPECT_EQ(rig->central.scans, 0);
    rig->session->Corporate().SetLoginPassword(QStringLiteral("corp-Pass-7"));
    rig->session->Corporate().ClickedSubmit();
    EXPECT_FALSE(rig->session->CorporateLoginPending());
    ASSERT_TRUE(rig->RunUntil([&] { return rig->session->Link().Found().size() == 1; }, 10));
    EXPECT_GE(rig->central.scans, 1);
}

} // namespace
} // namespace Quenrix
