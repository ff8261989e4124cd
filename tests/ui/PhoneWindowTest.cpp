// The phone window on the simulated central and a virtual clock, walked by mouse and touch as
// an operator would: the first start with the introduction and the permissions, a connection
// to one of two advertised devices, the wizard to a started run, a dropped link during it, the
// end of the run on the details screen with its charts and share buttons, swipe stepping, the
// corporate profile set up in the options and guarding the next start; with screenshots of
// every screen in English and Japanese at 1080 x 1920 and 360 x 640, each checked to fit.
#include "UiTestSupport.h"
#include "app/phone/PhoneRig.h"

#include "app/services/Localization.h"
#include "app/services/ShareSheet.h"
#include "records/QuenrixUtils.h"
#include "reports/ReportRenderer.h"
#include "ui/phone/PhoneProfileViews.h"
#include "ui/phone/PhoneScreens.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/ChartWidget.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/OptionsView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/PhoneWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Quenrix {
namespace {

using Page = Ui::PhoneScreens::Page;
using Testing::PhoneRig;
using UiTest::EnsureApplication;
using UiTest::OutputPath;

constexpr double kSpeed = 120; // a 40-minute run in 20 s of virtual time
const QString kWalkCode = QStringLiteral("0011");
const QString kCorporatePassword = QStringLiteral("corp-Pass-7");

using Field = CorporateSetupScreen::Field;
// A complete corporate profile, as an operator types it.
const std::pair<Field, QString> kProfile[] = {
    {Field::userpassword, kCorporatePassword},
    {Field::fullName, QStringLiteral("Ann Example")},
    {Field::passport, QStringLiteral("AB123456")},
    {Field::date_of_birth, QStringLiteral("01.02.1990")},
    {Field::email, QStringLiteral("ann@example.org")},
    {Field::phone, QStringLiteral("+4912345678")},
    {Field::doctors_name, QStringLiteral("Dr Berg")},
    {Field::doctors_email, QStringLiteral("berg@clinic.example.org")},
    {Field::address, QStringLiteral("Main Street 1")},
    {Field::gender, QStringLiteral("f")},
};

class PhoneWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_phone");
        localization = std::make_unique<Localization>();
        renderer = std::make_unique<ReportRenderer>(localization->TranslateFunction());
        rig = MakeRig();
        Build();
    }

    static std::unique_ptr<PhoneRig> MakeRig(const QString& folder = {})
    {
        auto made = std::make_unique<PhoneRig>(Sim::SimConfig{2, 1, 1.0, 7, 0, {}}, kSpeed, folder);
        made->autoConnect = false;
        // A phone of the newer permission model that has not granted anything yet.
        made->plugin.needToAskPermissions = true;
        made->plugin.denied = {PermissionsController::permission_Scan,
                               PermissionsController::permission_Connect};
        made->plugin.grantOnRequest = true;
        return made;
    }

    // The screens and the window over the rig's session, started.
    void Build()
    {
        // The corporate profile is the current user: no account logs in over it.
        if (!CorporateSetupScreen::GuardsStart(*rig->store))
            rig->session->LogIn(QStringLiteral("Admin"));
        rig->session->SetShareSheet(&share);
        Ui::PhoneScreens::Options options;
        options.translate = localization->TranslateFunction();
        options.applicationVersion = QStringLiteral("9.9.9");
        options.language = [this] { return localization->Language(); };
        options.setLanguage = [this](const QString& code) {
            return localization->SetLanguage(code);
        };
        options.renderer = renderer.get();
        options.tempFolder = rig->dir.path() + QStringLiteral("/cache");
        screens =
            std::make_unique<Ui::PhoneScreens>(*rig->session, rig->plugin, rig->settings, options);
        Ui::PhoneWindow::Options windowOptions;
        windowOptions.localization = localization.get();
        window = std::make_unique<Ui::PhoneWindow>(*screens, windowOptions);
        window->resize(360, 640);
        window->show();
        screens->Start();
        QCoreApplication::processEvents();
    }

    // The application closed and opened again on the same data folder.
    void Restart()
    {
        window.reset();
        screens.reset();
        if (dataFolder.isEmpty()) {
            dataFolder = rig->dir.path();
            rig->dir.setAutoRemove(false); // TearDown removes it
        }
        rig.reset();
        rig = MakeRig(dataFolder);
        Build();
    }

    void TearDown() override
    {
        window.reset();
        screens.reset();
        rig.reset();
        renderer.reset();
        localization.reset();
        if (!dataFolder.isEmpty())
            QDir(dataFolder).removeRecursively();
    }

    // Both clocks move by `seconds`; the window renders what changed.
    void Step(double seconds = 0.05)
    {
        rig->Advance(seconds);
        QCoreApplication::processEvents();
    }

    bool Until(const std::function<bool()>& condition, double guardSeconds = 30)
    {
        for (double t = 0; t < guardSeconds; t += 0.05) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    void Click(QWidget& w)
    {
        ASSERT_TRUE(w.isVisible()) << w.metaObject()->className();
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
        QCoreApplication::processEvents();
    }

    // A mouse drag across the shown page, from its middle by (dx, dy).
    void Drag(int dx, int dy)
    {
        QWidget* page = &window->PageWidget(window->ShownPage());
        const QPoint from = page->rect().center();
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, dy));
        QCoreApplication::processEvents();
    }

    // One finger across the window.
    void TouchSwipe(int dx)
    {
        static QPointingDevice* screen = QTest::createTouchDevice();
        const QPoint from = window->rect().center();
        QTest::touchEvent(window.get(), screen).press(0, from);
        QTest::touchEvent(window.get(), screen).move(0, from + QPoint(dx / 2, 0));
        QTest::touchEvent(window.get(), screen).release(0, from + QPoint(dx, 0));
        QCoreApplication::processEvents();
    }

    GadgetElement* Device() const { return screens->Device(); }
    QString T(const char* key) const { return localization->Translate(QString::fromLatin1(key)); }

    QStringList Shared() const { return QDir(shareDir.path()).entryList(QDir::Files); }

    // A restart into the corporate login panel; the phone has granted its permissions.
    Ui::CorporateLoginView& RestartIntoCorporateLogin()
    {
        Restart();
        rig->plugin.denied.clear();
        EXPECT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
        EXPECT_TRUE(rig->session->CorporateLoginPending());
        EXPECT_TRUE(window->CorporateLogin().isVisible());
        return window->CorporateLogin();
    }

    // The first screen's start, through to the device screen of the first advertised device.
    void StartAndConnect()
    {
        Click(window->ConsentToggle());
        Click(window->StartButton());
        ASSERT_EQ(window->ShownPage(), Page::Connection);
        ASSERT_TRUE(Until([&] { return window->ConnectButton().isVisible(); }));
        Click(window->ConnectButton());
        ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::SelectedDevice; }));
    }

    // Every shown child of the page inside it, buttons as wide as their captions, one-line
    // labels as wide as their texts and wrapped ones as tall as their lines.
    void ExpectPageFits(const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        const QWidget& page = window->PageWidget(window->ShownPage());
        ASSERT_TRUE(page.isVisible());
        const QWidget& content = window->Content();
        EXPECT_TRUE(content.rect().contains(QRect(page.mapTo(&content, QPoint()), page.size())));
        // A page that scrolls does so downwards only: nothing lies beside the screen.
        QList<const QScrollArea*> areas = page.findChildren<const QScrollArea*>();
        if (const auto* self = qobject_cast<const QScrollArea*>(&page))
            areas.push_back(self);
        for (const QScrollArea* area : areas)
            if (area->isVisible() && area->widget()
                && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                EXPECT_LE(area->widget()->width(), area->viewport()->width())
                    << area->widget()->metaObject()->className();
            }
        for (const QWidget* w : page.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            UiTest::ExpectChildFits(*w, page);
            if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
                EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 20)
                    << c->text().toStdString();
            }
            const auto* l = qobject_cast<const QLabel*>(w);
            if (!l || l->text().isEmpty())
                continue;
            if (!l->wordWrap() && l->textFormat() != Qt::RichText && !l->text().contains('<')
                && !l->text().contains('\n')
                && l->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored) {
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                    << l->text().toStdString();
            }
        }
    }

    // The page shown, in English and Japanese at both sizes: a screenshot and the fit check
    // of each; then back to English at 360 x 640.
    // `arrange` runs before each picture (a scroll to what it is to show).
    void Shoot(const QString& name, const std::function<void()>& arrange = {})
    {
        if (!shooting)
            return;
        for (const char* language : {"en", "ja"}) {
            ASSERT_TRUE(localization->SetLanguage(QString::fromLatin1(language)));
            for (const QSize size : {QSize(1080, 1920), QSize(360, 640)}) {
                window->resize(size);
                QCoreApplication::processEvents();
                window->RefreshNow();
                QCoreApplication::processEvents();
                if (arrange) {
                    arrange();
                    QCoreApplication::processEvents();
                }
                const QString file = QStringLiteral("phone_%1_%2_%3x%4.png")
                                         .arg(name, QString::fromLatin1(language))
                                         .arg(size.width())
                                         .arg(size.height());
                EXPECT_TRUE(window->grab().save(OutputPath(file))) << file.toStdString();
                // The same layout at every size, zoomed to the window.
                EXPECT_DOUBLE_EQ(window->Zoom(), size.width() / 360.0);
                EXPECT_EQ(window->Content().size(), QSize(360, 640));
                ExpectPageFits(file);
            }
        }
        localization->SetLanguage(QStringLiteral("en"));
        window->resize(360, 640);
        QCoreApplication::processEvents();
    }

    // Through the introduction and the permissions to the connection screen.
    void FirstStart()
    {
        ASSERT_EQ(window->ShownPage(), Page::Loading);
        // The start-up's store load reports its progress there.
        window->SetLoadingPercent(42);
        EXPECT_TRUE(window->LoadingText().endsWith(QStringLiteral(" 42 %")))
            << window->LoadingText().toStdString();
        Shoot(QStringLiteral("loading"));
        ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
        Step(IntroController::kLaunchDelaySeconds + 0.1); // the introduction fades in
        EXPECT_TRUE(screens->Intro().GetView().introElement1);
        // The start is masked until the policy is accepted.
        EXPECT_FALSE(window->StartButton().isEnabled());
        Shoot(QStringLiteral("intro"));
        Click(window->PolicyButton());
        EXPECT_TRUE(window->PolicyPanel().isVisible());
        Shoot(QStringLiteral("privacy"));
        Click(window->PolicyCloseButton());
        EXPECT_FALSE(window->PolicyPanel().isVisible());
        Click(window->ConsentToggle());
        ASSERT_TRUE(window->StartButton().isEnabled());
        Click(window->StartButton());
        ASSERT_TRUE(window->PermissionSheet().isVisible());
        EXPECT_EQ(window->ShownPage(), Page::Intro);
        Shoot(QStringLiteral("permissions"));
        Click(window->PermissionNextButton());
        Shoot(QStringLiteral("permissions_waiting"));
        ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Connection; }, 10));
        EXPECT_EQ(rig->plugin.permissionRequests,
                  (std::vector<std::string>{PermissionsController::permission_Scan,
                                            PermissionsController::permission_Connect}));
    }

    // Picks the second of the two advertised devices in the list and connects.
    void ConnectSecond()
    {
        QListWidget& list = window->FoundList();
        ASSERT_TRUE(
            Until([&] { return list.count() == 2 && window->ConnectButton().isVisible(); }));
        Shoot(QStringLiteral("connection"));
        const QString name = list.item(1)->text();
        const QRect row = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCoreApplication::processEvents();
        Click(window->ConnectButton());
        ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::SelectedDevice; }));
        ASSERT_TRUE(rig->session->Link().Selected());
        EXPECT_EQ(rig->session->Link().Selected()->name, name);
        chosen = name;
        ASSERT_TRUE(Until([&] {
            const GadgetElement* el = Device();
            return el && el->deviceStatus.status == DeviceStatus::Available
                   && el->deviceStatus.assayStatus == AssayStatus::Injected;
        }));
        Shoot(QStringLiteral("device_ready"));
    }

    // The wizard by taps and swipes to a started run.
    void WizardToStartedRun()
    {
        Click(window->Selected().NewTestButton());
        ASSERT_EQ(window->ShownPage(), Page::NewTest);
        Ui::NewtestView& wizard = window->Wizard();
        const NewtestDesktop::View& v = screens->Newtest().GetView();
        bool swiped = false;
        for (int guard = 0; guard < 20 && v.active; ++guard) {
            ASSERT_TRUE(Until([&] { return !v.pauseShown; }, 10));
            Step(0.2);
            if (guard == 0)
                Shoot(QStringLiteral("wizard_first"));
            if (v.isText) {
                QTest::keyClicks(&wizard.NameEdit(), QStringLiteral("Phone sample"));
                Click(wizard.NextButton());
            } else if (v.isCodeParser) {
                QTest::keyClicks(&wizard.CodeEdit(), kWalkCode);
                Shoot(QStringLiteral("wizard_code"));
                Click(wizard.NextButton());
            } else if (v.isSwabUtm) {
                Click(wizard.SampleKindButton(0));
                Click(wizard.NextButton());
            } else if (v.isFinal) {
                Shoot(QStringLiteral("wizard_final"));
                Click(wizard.NextButton());
            } else if (!swiped) {
                Drag(-200, 10); // a swipe to the left is Next
                swiped = true;
            } else {
                Click(wizard.NextButton());
            }
        }
        EXPECT_TRUE(swiped);
        ASSERT_FALSE(v.active);
        ASSERT_TRUE(Until([&] {
            const GadgetElement* el = Device();
            return el && el->deviceStatus.status == DeviceStatus::InProgress;
        }));
        EXPECT_EQ(window->ShownPage(), Page::SelectedDevice);
        ASSERT_TRUE(Device()->CurTest());
        EXPECT_EQ(Device()->CurTest()->cartridgeID, QStringLiteral("Phone sample"));
    }

    std::unique_ptr<PhoneRig> rig;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<ReportRenderer> renderer;
    QString dataFolder; // kept over restarts
    // The operator's copy-to-folder choice of the share sheet.
    QTemporaryDir shareDir;
    CopyToFolderShare share{[this] { return shareDir.path(); }};
    std::unique_ptr<Ui::PhoneScreens> screens;
    std::unique_ptr<Ui::PhoneWindow> window;
    QString chosen;
    bool shooting = false;
};

TEST_F(PhoneWindowTest, FirstStartConnectWizardDropAndEndOnTheDetailsScreen)
{
    FirstStart();
    ASSERT_FALSE(HasFatalFailure());
    ConnectSecond();
    ASSERT_FALSE(HasFatalFailure());
    WizardToStartedRun();
    ASSERT_FALSE(HasFatalFailure());
    const QString uid = Device()->uid;

    // The link drops mid-run: the connection screen, then the operator connects again.
    Step(2);
    ASSERT_TRUE(rig->simulated.DropLink(1));
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Connection; }, 5));
    ASSERT_TRUE(Until([&] { return window->ConnectButton().isVisible(); }));
    QListWidget& list = window->FoundList();
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() == chosen)
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                              list.visualItemRect(list.item(row)).center());
    Click(window->ConnectButton());
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::SelectedDevice; }));
    ASSERT_TRUE(Until([&] { return Device() && Device()->uid == uid; }));

    // The end of the run: archived once, and the details screen open on it.
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Details; }, 120));
    const auto& archive = rig->store->progress.completedTests;
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive.front()->deviceID, uid);
    EXPECT_EQ(archive.front()->status, TestStatus::completed);
    const DetailsDesktop::View& details = screens->Details().GetView();
    EXPECT_TRUE(details.shown);
    window->Details().grab().save(OutputPath(QStringLiteral("phone_walk_details_360x640.png")));

    // The curves behind the charts button.
    Ui::DetailsView& view = window->Details();
    EXPECT_FALSE(view.Chart().isVisible());
    EXPECT_EQ(view.ChartsButton().text(), T("Show charts"));
    Click(view.ChartsButton());
    EXPECT_TRUE(details.chartArea);
    EXPECT_TRUE(view.Chart().isVisible());
    EXPECT_TRUE(view.NoPointsText().isEmpty());
    EXPECT_EQ(view.ChartsButton().text(), T("Hide charts"));

    // The shown screen is the one that wrote the report of the run: its picture and .csv.
    ASSERT_TRUE(Until([&] { return !details.isEmailing; }, 5));
    const DetailsDesktop::ReportFiles& report = screens->Details().LastReport();
    EXPECT_TRUE(QFileInfo::exists(report.image)) << report.image.toStdString();
    EXPECT_TRUE(QFileInfo::exists(report.csv)) << report.csv.toStdString();

    // Share: the report picture and the points; then the points alone.
    Click(view.ShareButton());
    Step(0.2);
    const QStringList both = Shared();
    EXPECT_EQ(both.filter(QStringLiteral(".csv")).size(), 1) << both.join(' ').toStdString();
    EXPECT_EQ(both.filter(QStringLiteral(".png")).size(), 1) << both.join(' ').toStdString();
    EXPECT_TRUE(view.ShareText().startsWith(T("details shared")));
    Click(view.SharePointsButton());
    Step(0.2);
    EXPECT_TRUE(view.ShareText().contains(QStringLiteral(".csv")));
    EXPECT_FALSE(view.ShareText().contains(QStringLiteral(".png")));

    // Escape leaves the details for the archive; the tab bar goes back to the device.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Archive; }, 2));
    Click(window->TabButton(0));
    EXPECT_EQ(window->ShownPage(), Page::SelectedDevice);

    // The finished device's Results open the same screen on its test, the charts closed; the
    // device screen's charts toggle opens them there too.
    Click(window->Selected().ResultsButton());
    ASSERT_EQ(window->ShownPage(), Page::Details);
    ASSERT_TRUE(screens->Details().MyTest());
    EXPECT_EQ(screens->Details().MyTest()->cartridgeID, QStringLiteral("Phone sample"));
    EXPECT_FALSE(details.chartArea);
    screens->Selected().ClickedShowCharts();
    EXPECT_TRUE(details.chartArea);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Archive; }, 2));

    // The options share the store files the same way, and say where the phone is: no
    // position here, where the location is not allowed.
    Click(window->TabButton(2));
    ASSERT_EQ(window->ShownPage(), Page::Options);
    Ui::PhoneOptionsSection& section = window->PhoneSection();
    Click(section.ShareStoreButton());
    EXPECT_TRUE(Shared().contains(QStringLiteral("gp.dat"))) << Shared().join(' ').toStdString();
    EXPECT_TRUE(section.ShareNote().text().startsWith(T("phone share store done")));
    EXPECT_TRUE(rig->session->Locator().Unavailable());
    EXPECT_EQ(section.LocationLine().text(), T("location unavailable"));
}

// Three archived tests: swipes on the details screen step through them both ways, by touch,
// mouse drag and arrow key, wrapping at either end.
TEST_F(PhoneWindowTest, SwipesStepThroughTheArchiveOnTheDetailsScreen)
{
    rig->plugin.denied.clear();
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
    Click(window->ConsentToggle());
    Click(window->StartButton());
    ASSERT_EQ(window->ShownPage(), Page::Connection);
    for (int i = 0; i < 3; ++i) {
        auto test = std::make_shared<CompletedTests>();
        test->deviceID = QStringLiteral("D%1").arg(i);
        test->cartridgeID = QStringLiteral("Sample %1").arg(i);
        test->status = TestStatus::completed;
        rig->store->progress.completedTests.push_back(test);
    }
    Click(window->TabButton(1));
    ASSERT_EQ(window->ShownPage(), Page::Archive);
    QListView& rows = window->Archive().List();
    ASSERT_TRUE(Until([&] { return rows.model()->rowCount() == 3; }, 1));
    const QRect first = rows.visualRect(rows.model()->index(0, 0));
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Details; }, 1));
    const auto shownId = [&] {
        const std::optional<CompletedTests>& t = screens->Details().MyTest();
        return t ? t->deviceID : QString();
    };
    ASSERT_EQ(shownId(), QStringLiteral("D0"));
    TouchSwipe(200); // to the right: the next test
    EXPECT_EQ(shownId(), QStringLiteral("D1"));
    Drag(220, 0);
    EXPECT_EQ(shownId(), QStringLiteral("D2"));
    QTest::keyClick(window.get(), Qt::Key_Right); // past the last: the first
    EXPECT_EQ(shownId(), QStringLiteral("D0"));
    Drag(-220, 0); // before the first: the last
    EXPECT_EQ(shownId(), QStringLiteral("D2"));
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(shownId(), QStringLiteral("D1"));
    Drag(20, 0); // too short for a swipe
    EXPECT_EQ(shownId(), QStringLiteral("D1"));
    EXPECT_EQ(window->ShownPage(), Page::Details);
}

// Every phone screen in English and Japanese at 1080 x 1920 and 360 x 640, each fit-checked.
TEST_F(PhoneWindowTest, EveryScreenFitsInEnglishAndJapaneseAtBothSizes)
{
    shooting = true;
    FirstStart();
    ASSERT_FALSE(HasFatalFailure());
    ConnectSecond();
    ASSERT_FALSE(HasFatalFailure());
    WizardToStartedRun();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return Device()->deviceStatus.uCntPoints > 40; }, 60));
    for (int frame = 0; frame < 120; ++frame)
        screens->Selected().Frame();
    Shoot(QStringLiteral("device_running"));
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Details; }, 120));
    // The details' own texts follow a language change made while they are open.
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("ja")));
    EXPECT_TRUE(screens->Details().GetView().userLine.startsWith(
        localization->Translate(QStringLiteral("tested user name"))))
        << screens->Details().GetView().userLine.toStdString();
    Shoot(QStringLiteral("details"));
    Click(window->Details().ChartsButton());
    // Down to the curves and the actions: charts, share, report and delete.
    Shoot(QStringLiteral("details_charts"), [&] {
        auto& area = static_cast<QScrollArea&>(window->PageWidget(Page::Details));
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    });
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Archive; }, 2));
    Shoot(QStringLiteral("archive"));
    Click(window->TabButton(2));
    ASSERT_EQ(window->ShownPage(), Page::Options);
    Shoot(QStringLiteral("options"));
}

// The corporate profile set up in the options by taps and typing; at the next start its login
// panel stands before everything, refuses a wrong password for 3 s and lets the right one
// through to the connection.
TEST_F(PhoneWindowTest, CorporateProfileSetUpInTheOptionsGuardsTheNextStart)
{
    shooting = true;
    rig->plugin.denied.clear();
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
    EXPECT_FALSE(window->CorporateLogin().isVisible());
    Click(window->ConsentToggle());
    Click(window->StartButton());
    ASSERT_EQ(window->ShownPage(), Page::Connection);
    Click(window->TabButton(2));
    ASSERT_EQ(window->ShownPage(), Page::Options);
    Ui::PhoneOptionsSection& section = window->PhoneSection();
    // The doctor's address: kept only once it is a valid one, with its check mark.
    EXPECT_FALSE(section.DoctorEdit().isVisible());
    Click(section.DoctorToggle());
    ASSERT_TRUE(section.DoctorEdit().isVisible());
    QTest::keyClicks(&section.DoctorEdit(), QStringLiteral("berg@clinic"));
    EXPECT_FALSE(section.DoctorMark().isVisible());
    EXPECT_TRUE(rig->store->basicParamsData.doctors_email.isEmpty());
    QTest::keyClicks(&section.DoctorEdit(), QStringLiteral(".example.org"));
    EXPECT_TRUE(section.DoctorMark().isVisible());
    EXPECT_EQ(rig->store->basicParamsData.doctors_email, QStringLiteral("berg@clinic.example.org"));
    EXPECT_FALSE(section.CorporateSetupButton().isVisible());
    // Switched on without a profile: the set-up screen opens at once.
    Click(section.CorporateToggle());
    Ui::CorporateSetupView& setup = window->CorporateSetup();
    ASSERT_TRUE(setup.isVisible());
    EXPECT_EQ(setup.CompleteLine().text(), T("corporate incomplete"));
    for (const auto& [field, text] : kProfile) {
        SCOPED_TRACE(static_cast<int>(field));
        EXPECT_FALSE(setup.Mark(field).isVisible());
        QTest::keyClicks(&setup.Input(field), text.left(text.size() - 4));
        if (field == Field::phone) { // seven characters are too few for a phone number
            EXPECT_FALSE(setup.Mark(field).isVisible());
        }
        QTest::keyClicks(&setup.Input(field), text.right(4));
        EXPECT_TRUE(setup.Mark(field).isVisible());
    }
    EXPECT_EQ(setup.CompleteLine().text(), T("corporate complete"));
    Shoot(QStringLiteral("corporate_setup"));
    Click(setup.DoneButton());
    EXPECT_FALSE(setup.isVisible());
    EXPECT_TRUE(window->OptionsPage().isVisible());
    EXPECT_TRUE(section.CorporateSetupButton().isVisible());
    EXPECT_TRUE(rig->store->basicParamsData.isCorporate);
    ASSERT_TRUE(rig->store->progress.currentUser);
    EXPECT_EQ(rig->store->progress.currentUser->userpassword,
              QuenrixUtils::GetMd5Hash(kCorporatePassword));
    EXPECT_EQ(rig->store->progress.currentUser->passport, QStringLiteral("AB123456"));
    Click(window->TabButton(0));

    Ui::CorporateLoginView& login = RestartIntoCorporateLogin();
    ASSERT_FALSE(HasFailure());
    QTest::keyClicks(&login.PasswordEdit(), QStringLiteral("corp-pass-7"));
    Click(login.SubmitButton());
    EXPECT_TRUE(login.ErrorLine().isVisible());
    EXPECT_TRUE(login.PasswordEdit().text().isEmpty());
    EXPECT_TRUE(rig->session->CorporateLoginPending());
    Shoot(QStringLiteral("corporate_login"));
    Step(CorporateSetupScreen::kErrorSeconds + 0.1);
    EXPECT_FALSE(login.ErrorLine().isVisible());
    QTest::keyClicks(&login.PasswordEdit(), kCorporatePassword);
    Click(login.SubmitButton());
    EXPECT_FALSE(login.isVisible());
    EXPECT_FALSE(rig->session->CorporateLoginPending());
    // The link waits for the first screen's start and the permissions.
    Step(1);
    EXPECT_EQ(rig->central.scans, 0);
    StartAndConnect();
    EXPECT_TRUE(rig->store->basicParamsData.isCorporate);
}

// Leaving corporate mode at the login panel: the first tap only shows the confirmation, which
// goes again after 5 s; confirmed, the profile's password and identity are cleared and the
// start goes on.
TEST_F(PhoneWindowTest, LeavingCorporateModeAtTheLoginPanelTakesItsConfirmation)
{
    CorporateSetupScreen& profile = rig->session->Corporate();
    profile.Init();
    for (const auto& [field, text] : kProfile)
        profile.SetInput(field, text);
    ASSERT_TRUE(profile.IsValid());
    profile.SaveAll();
    rig->store->basicParamsData.isCorporate = true;
    ASSERT_TRUE(rig->store->SaveDataVersion());

    Ui::CorporateLoginView& login = RestartIntoCorporateLogin();
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(login.ConfirmDisableButton().isVisible());
    Click(login.DisableButton());
    EXPECT_TRUE(login.ConfirmDisableButton().isVisible());
    Step(CorporateSetupScreen::kConfirmSeconds + 0.1);
    EXPECT_FALSE(login.ConfirmDisableButton().isVisible());
    EXPECT_TRUE(rig->session->CorporateLoginPending());
    EXPECT_TRUE(rig->store->basicParamsData.isCorporate);

    Click(login.DisableButton());
    Click(login.ConfirmDisableButton());
    EXPECT_FALSE(login.isVisible());
    EXPECT_FALSE(rig->session->CorporateLoginPending());
    EXPECT_FALSE(rig->store->basicParamsData.isCorporate);
    const UserData& user = *rig->store->progress.currentUser;
    EXPECT_TRUE(user.userpassword.isEmpty());
    EXPECT_TRUE(user.passport.isEmpty());
    EXPECT_TRUE(user.phone.isEmpty());
    EXPECT_EQ(user.fullName, QStringLiteral("Ann Example"));
    StartAndConnect();
}

} // namespace
} // namespace Quenrix
