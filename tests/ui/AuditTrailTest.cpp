// The audit trail in the window over the simulated fleet: each audited action, done as an
// operator does it, leaves its entry with the right object and operator (one table); no
// password or digest reaches the log; the administrator's audit view with its chain line,
// filter and exports, and the details screen's lines of its test, with screenshots.
#include "records/audit/AuditTrail.h"
#include "app/screens/audit/AuditDesktop.h"
#include "app/services/Localization.h"
#include "records/exports/StandardExport.h"
#include "reports/ReportRenderer.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/AuditView.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/OptionsView.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix::UiTest {
namespace {

// Distinctive values, so that searching the log's bytes for them cannot match something else by
// chance.
const QString kBobPassword = QStringLiteral("Bob!pass123");
const QString kBobNewPassword = QStringLiteral("Bob!new4567");

// Joins three parts: the virtual fleet, a trail writing its log to a temporary folder, and a
// window with a login. Tests act through the window or the session, then read the log back from
// disk, so what they check is what was really written.
class AuditTrailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_audit");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=3&seed=5", dir.path(), 2, localization->TranslateFunction()));
        // The workstation name is fixed here, so entries can be compared on whatever machine the
        // tests run. Later calls to the static Record name no trail; they reach the one set up
        // here.
        trail = std::make_unique<AuditTrail>(
            AuditTrail::Options{Folder(), {}, {}, QStringLiteral("lab-ws-1")});
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
    }

    void TearDown() override
    {
        // The trail is released after the window and the fleet, whose actions it records. The
        // localization goes last because both were given it.
        ui.Close();
        fleet.Close();
        trail.reset();
        localization.reset();
    }

    QString Folder() const { return dir.path() + QStringLiteral("/data"); }

    // Reads the file anew on each call. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value; after a failure the list may be empty or incomplete.
    std::vector<AuditEntry> Entries() const
    {
        std::vector<AuditEntry> entries;
        QString error;
        EXPECT_TRUE(AuditLog::ReadEntries(Folder(), &entries, &error)) << error.toStdString();
        return entries;
    }

    QImage Shot(QWidget& w, const QString& file)
    {
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    void Advance(double seconds)
    {
        // Small steps let timers that start other timers run in turn. The time is rounded up to
        // whole steps: 0.25 seconds takes three of them.
        for (double t = 0; t < seconds; t += 0.1)
            fleet.timers->Advance(0.1);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<Localization> localization;
    VirtualFleet fleet;
    std::unique_ptr<AuditTrail> trail;
    LoginWindow ui;
};

// One row of the table: what to do and the entry it must leave.
struct ActionCase {
    const char* name;
    const char* action;
    std::function<void()> act;
    // A function rather than a value, because it is asked after the action. The tests it names do
    // not exist yet when the table is built.
    std::function<QString()> object; // the object the entry names
    // Most rows act as the administrator. The refused login overrides this, since nobody is logged
    // in at that point.
    QString operatorName = QStringLiteral("Admin");
};

// The rows form one session and depend on those before them: bob is added, changed and then
// deleted, and a test has to be archived before it can be opened or exported. A new row must go
// where its state exists.
TEST_F(AuditTrailTest, EveryAuditedActionLeavesItsEntry)
{
    DesktopSession& s = *fleet.session;
    // Filled in by the rows that prepare and archive, and read by later ones through captures by
    // reference.
    GadgetElement* running = nullptr;
    GadgetElement* stopped = nullptr;
    TestPtr archived;
    ReportRenderer renderer(localization->TranslateFunction());
    const QString account = QStringLiteral("account:");
    // Dereferences the archived test, so it may be used only from the row that finds it onwards.
    const auto test = [&archived] { return AuditTrail::TestObject(*archived); };
    const ActionCase cases[] = {
        {"refused login", AuditAction::kLoginRefused,
         [&] {
             ui.window->Login().SetUser(QStringLiteral("Admin"));
             ui.window->Login().SetPassword(QStringLiteral("wrong-one"));
             ui.window->Login().Submit();
         },
         [&] { return account + QStringLiteral("Admin"); }, QString()},
        {"login", AuditAction::kLogin, [&] { ui.LogIn(QStringLiteral("Admin"), kPassword); },
         [&] { return account + QStringLiteral("Admin"); }},
        {"account added", AuditAction::kAccountAdded,
         [&] {
             s.ShowOptions();
             s.Options().ShowUsers();
             s.Options().ShowAddUser();
             s.Options().SetUserLogin(QStringLiteral("bob"));
             s.Options().SetUserPassword(kBobPassword);
             // Created as an administrator so that the next row can take the right away, which
             // gives the entry differing values before and after.
             s.Options().SetUserAdminToggle(true);
             s.Options().ClickedApplyUser();
         },
         [&] { return account + QStringLiteral("bob"); }},
        {"account changed", AuditAction::kAccountChanged,
         [&] {
             // Index 1 is the account just added, after the administrator at 0.
             s.Options().ShowModifyUser(1);
             s.Options().SetUserPassword(kBobNewPassword);
             s.Options().SetUserAdminToggle(false);
             s.Options().ClickedApplyUser();
         },
         [&] { return account + QStringLiteral("bob"); }},
        {"account deleted", AuditAction::kAccountDeleted,
         [&] {
             s.Options().HideAddUser();
             s.Options().ClickedDeleteUser(1);
             s.Options().ConfirmDeleting();
         },
         [&] { return account + QStringLiteral("bob"); }},
        {"settings changed", AuditAction::kSettingsChanged,
         [&] {
             s.Options().HideUsers();
             s.Options().SetNumberInput(OptionsDesktop::NumberInput::ampTime, QStringLiteral("45"));
             // Closing the options is part of the action: the changed number is applied with it.
             ASSERT_TRUE(s.CloseOptions());
         },
         [] { return QStringLiteral("settings"); }},
        {"test prepared", AuditAction::kTestPrepared,
         [&] {
             const std::vector<GadgetElement*> els = fleet.AllAvailable();
             // Two devices are needed: one runs to its end to give a result, the other is stopped
             // on the way. An assertion in here leaves only the lambda, so the loop below looks
             // for fatal failures itself.
             ASSERT_GE(els.size(), 2u);
             running = els[0];
             stopped = els[1];
             ASSERT_TRUE(fleet.Prepare({running, stopped}));
         },
         [&] { return AuditTrail::TestObject(*running->CurTest()); }},
        {"test started", AuditAction::kTestStarted,
         [&] {
             // The amplification time is held in minutes and StartTest takes seconds, so 45
             // becomes 2700.
             s.Core().StartTest(*stopped, stopped->CurTest()->ampTime * 60);
             s.Core().StartTest(*running, running->CurTest()->ampTime * 60);
         },
         [&] { return AuditTrail::TestObject(*running->CurTest()); }},
        {"warning answered", AuditAction::kWarningConfirmed,
         [&] {
             ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(*running); }));
             Ui::GadgetElementView* cell = ui.window->Grid().ViewOf(*running);
             ASSERT_TRUE(cell);
             // Selects the device, so that the answer to the warning goes to this one.
             QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
             QCoreApplication::processEvents();
             s.Selected().ClickedResetWarning();
         },
         [&] { return AuditTrail::TestObject(*running->CurTest()); }},
        {"test stopped", AuditAction::kTestStopped,
         [&] {
             ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(*stopped); }));
             s.Core().StopTestDirect(*stopped);
         },
         [&] { return AuditTrail::TestObject(*stopped->CurTest()); }},
        {"result archived", AuditAction::kResultArchived,
         [&] {
             ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Ended(*running); }, 4000));
             // The finished test is recognised by the device's uid. Empty pointers are skipped,
             // and if several match, the last one stays.
             for (const TestPtr& t : s.Store().progress.completedTests)
                 if (t && t->id == running->uid)
                     archived = t;
             ASSERT_TRUE(archived);
         },
         test},
        {"result saved", AuditAction::kResultSaved, [] {}, test},
        {"result opened", AuditAction::kResultOpened,
         [&] { s.MenuHost().ShowDetails(archived, false); }, test},
        {"result exported", AuditAction::kResultExported,
         [&] {
             ASSERT_TRUE(s.Details().ClickedExportStandard(StandardFormat::Hl7,
                                                           dir.path() + QStringLiteral("/r.hl7")));
         },
         test},
        {"certificate", AuditAction::kResultReported,
         [&] {
             // The renderer stays set for the mail row too, which takes it away again. It is a
             // local of this test and would be gone before TearDown closes the session.
             s.SetReportRenderer(&renderer);
             ASSERT_TRUE(
                 s.Details().ClickedSaveCertificate(dir.path() + QStringLiteral("/cert.pdf")));
         },
         test},
        {"result mailed", AuditAction::kResultMailed,
         [&] {
             s.Details().ClickedPDF();
             // Mailing goes on after the click, so time has to pass before its entry is looked
             // for.
             Advance(3);
             s.SetReportRenderer(nullptr);
         },
         test},
        {"result deleted", AuditAction::kResultDeleted,
         [&] {
             // Deleting takes a request and a confirmation. The shared pointer keeps the test
             // alive afterwards, so its object can still be named.
             s.Details().ClickedDelete();
             s.Details().ClickedDeleteConfirmed();
         },
         test},
        {"logout", AuditAction::kLogout, [&] { ui.users->ClickedLogOut(); },
         [&] { return account + QStringLiteral("Admin"); }},
    };
    std::size_t seen = 0;
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Stops here when an action failed; going on could dereference a device or test that was
        // never set.
        if (HasFatalFailure())
            return;
        const std::vector<AuditEntry> entries = Entries();
        const QString object = c.object();
        // Searches the whole log for the first entry with this action and object. Both have to
        // match, as one action may be recorded for several objects.
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const AuditEntry& e) {
            return e.action == QLatin1String(c.action) && e.object == object;
        });
        ASSERT_NE(found, entries.end()) << "no " << c.action << " of " << object.toStdString();
        EXPECT_EQ(found->operatorName, c.operatorName);
        EXPECT_EQ(found->workstation, QStringLiteral("lab-ws-1"));
        // The log may only grow; a smaller count would mean that an action had removed entries.
        EXPECT_GE(entries.size(), seen);
        seen = entries.size();
    }
    const std::vector<AuditEntry> entries = Entries();
    const auto changed = std::find_if(entries.begin(), entries.end(), [](const AuditEntry& e) {
        return e.action == QLatin1String(AuditAction::kAccountChanged);
    });
    ASSERT_NE(changed, entries.end());
    EXPECT_EQ(changed->before.value(QStringLiteral("isAdmin")).toBool(), true);
    EXPECT_EQ(changed->after.value(QStringLiteral("isAdmin")).toBool(), false);
    // The log shows that a password was set but masks its value.
    EXPECT_EQ(changed->after.value(QStringLiteral("userpassword")).toString(),
              QStringLiteral("***"));
    const auto settings = std::find_if(entries.begin(), entries.end(), [](const AuditEntry& e) {
        return e.action == QLatin1String(AuditAction::kSettingsChanged);
    });
    // The iterator needs no check of its own: the loop above has already required an entry with
    // this action.
    EXPECT_EQ(settings->after.value(QStringLiteral("ampTime")).toInt(), 45);
    EXPECT_TRUE(AuditLog::Verify(Folder()).intact)
        << AuditLog::Verify(Folder()).problem.toStdString();

    // No password, nor its digest, is anywhere in the log.
    QFile log(Folder() + QLatin1String(AuditLog::kLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    // The mistyped password is searched for as well, since a refused login must not leave what was
    // typed. Each is looked for as plain text and as its MD5 digest.
    for (const QString& secret :
         {kPassword, kBobPassword, kBobNewPassword, QStringLiteral("wrong-one")}) {
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(bytes.contains(QuenrixUtils::GetMd5Hash(secret).toUtf8()))
            << secret.toStdString();
    }
}

TEST_F(AuditTrailTest, StoreProblemsFoundAtStartUpAreRecorded)
{
    QTemporaryDir other;
    QFile broken(other.path() + QStringLiteral("/gp.dat"));
    // The damaged file has to be in place before the store starts, because the problem is found
    // during Init.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a store file at all");
    broken.close();
    // A trail with its own folder, so the entries below come from this log and not from the
    // fixture's.
    AuditTrail local({other.path(), [] { return QString(); }, {}, QStringLiteral("lab-ws-1")});
    {
        MainDataStorage store({other.path(), QuenrixUtils::GetMd5Hash(kPassword), false, {}});
        store.Init();
        ASSERT_FALSE(store.Problems().empty());
        // The problems are collected by Init and written to the trail by this separate call.
        AuditTrail::RecordStoreProblems(store);
    }
    std::vector<AuditEntry> entries;
    QString error;
    ASSERT_TRUE(AuditLog::ReadEntries(other.path(), &entries, &error));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].action, QLatin1String(AuditAction::kStoreProblem));
    EXPECT_EQ(entries[0].object, QStringLiteral("store:/gp.dat"));
    // The unreadable file is kept under another name, and the entry tells the administrator which.
    EXPECT_TRUE(entries[0].after.value(QStringLiteral("keptAs")).toString().contains("unreadable"));
}

TEST_F(AuditTrailTest, TheAdministratorsViewFiltersVerifiesAndExports)
{
    ui.LogIn(QStringLiteral("Admin"), kPassword);
    // Three starts of the same device one second apart. Only the end of the object tells them
    // apart: 1800000000, 1800000001 and 1800000002.
    for (int i = 0; i < 3; ++i)
        AuditTrail::Record(AuditAction::kTestStarted,
                           AuditTrail::TestObject(QStringLiteral("5158097"), 1'800'000'000 + i));
    AuditTrail::Record(AuditAction::kResultExported,
                       AuditTrail::TestObject(QStringLiteral("5158097"), 1'800'000'001), {},
                       {{QStringLiteral("format"), QStringLiteral("hl7")}});
    ui.window->ShowOptions();
    QCoreApplication::processEvents();
    Ui::OptionsView& options = ui.window->OptionsScreen();
    ASSERT_TRUE(options.AuditButton().isVisible());
    options.AuditButton().click();
    Ui::AuditView* view = options.Audit();
    ASSERT_TRUE(view && view->isVisible());
    const int all = view->Table().rowCount();
    EXPECT_GE(all, 5); // the login and the four above
    // The chain line states how many entries it covers, which must agree with the unfiltered
    // table.
    EXPECT_TRUE(view->ChainLine().text().contains(QString::number(all)))
        << view->ChainLine().text().toStdString();
    Shot(*view, QStringLiteral("audit_view_en.png"));

    // The filter takes effect on Apply, not while typing.
    view->TestEdit().setText(QStringLiteral("5158097/1800000001"));
    view->ApplyButton().click();
    // The second start and the export share this object; the other two starts differ in the last
    // digit.
    EXPECT_EQ(view->Table().rowCount(), 2);
    QString csvPath = dir.path() + QStringLiteral("/audit.csv");
    QString pdfPath = OutputPath(QStringLiteral("audit_view_en.pdf")); // for people to look at
    // Stands in for the file dialog, which would block the test. One handler serves both exports
    // by looking at the extension of the suggested name. It captures locals, so it must not be
    // called once this test has returned.
    view->chooseFile = [&](const QString&, const QString& suggested, const QString&) {
        return suggested.endsWith(QLatin1String(".pdf")) ? pdfPath : csvPath;
    };
    view->CsvButton().click();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // The export follows the filter: two rows, not the whole log. The fourth piece is what split
    // gives after the last line break.
    EXPECT_EQ(lines.size(), 4); // header, two rows, the empty rest
    EXPECT_TRUE(lines[0].startsWith("time,operator,workstation,action,object,before,after"));
    view->PdfButton().click();
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));

    // An entry edited behind the application's back: the view names it.
    const QString logPath = Folder() + QLatin1String(AuditLog::kLogFile);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QByteArray bytes = log.readAll();
    log.close();
    // Changes one digit and keeps the length, so the file still reads as a log and only the chain
    // can tell. The number belongs to the third start, which is entry 4 after the login.
    bytes.replace("1800000002", "1800000009");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    log.write(bytes);
    log.close();
    view->TestEdit().clear();
    view->ApplyButton().click();
    // Leaves the options and opens the audit view again, so the chain line is read from a view
    // opened after the edit.
    fleet.session->CloseOptions();
    options.AuditButton().click();
    EXPECT_TRUE(view->ChainLine().text().contains(QStringLiteral("entry 4")))
        << view->ChainLine().text().toStdString();
    localization->SetLanguage(QStringLiteral("ja"));
    // Changing the language does not reach this view by itself here; its texts are set again by
    // this call.
    view->Retranslate();
    Shot(*view, QStringLiteral("audit_view_broken_ja.png"));
    localization->SetLanguage(QStringLiteral("en"));
}

TEST_F(AuditTrailTest, TheDetailsScreenListsItsTestsEntries)
{
    ui.LogIn(QStringLiteral("Admin"), kPassword);
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("1A2B3C");
    test->deviceID = test->id;
    // A finished test with an empty sample is enough, since only its entries in the trail are of
    // interest.
    test->status = TestStatus::completed;
    test->timeDateUnix = 1'700'000'000;
    test->sample = Sample{};
    // Prepared and started carry a time ten seconds before the result's own. They have to be
    // counted as entries of this test all the same.
    AuditTrail::Record(AuditAction::kTestPrepared, AuditTrail::TestObject(test->id, 1'699'999'990));
    AuditTrail::Record(AuditAction::kTestStarted, AuditTrail::TestObject(test->id, 1'699'999'990));
    AuditTrail::Record(AuditAction::kResultArchived, AuditTrail::TestObject(*test));
    // The same device at a much earlier time is another test, so this entry must stay out of the
    // list.
    AuditTrail::Record(AuditAction::kResultArchived,
                       AuditTrail::TestObject(test->id, 1'600'000'000));
    // Opening the details is itself audited, which gives the fourth line.
    fleet.session->MenuHost().ShowDetails(test, false);
    ui.window->RefreshNow();
    QCoreApplication::processEvents();
    QListWidget& list = ui.window->Details().AuditList();
    ASSERT_EQ(list.count(), 4); // prepared, started, archived and the opening just now
    // The list runs from oldest to newest, and each line shows the operator who was logged in when
    // it was recorded.
    EXPECT_TRUE(list.item(0)->text().contains(QStringLiteral("test_prepared · Admin")));
    EXPECT_TRUE(list.item(3)->text().contains(QLatin1String("result_opened")));
    EXPECT_TRUE(list.isVisible());
    Shot(*ui.window, QStringLiteral("audit_details_en.png"));
}

} // namespace
} // namespace Quenrix::UiTest
