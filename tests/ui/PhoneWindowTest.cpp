// The phone window on the simulated central and a virtual clock, walked by mouse and touch as
// an operator would: the first start with the introduction and the permissions, a connection
// to one of two advertised devices, the wizard to a started run, a dropped link during it, the
// end of the run on the details screen, and swipe stepping; with screenshots of every screen
// in English and Japanese at 1080 x 1920 and 360 x 640, each checked to fit.
#include "UiTestSupport.h"
#include "app/phone/PhoneRig.h"

#include "app/services/Localization.h"
#include "ui/phone/PhoneScreens.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/PhoneWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointingDevice>
#include <QScrollArea>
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

class PhoneWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_phone");
        rig = std::make_unique<PhoneRig>(Sim::SimConfig{2, 1, 1.0, 7, 0, {}}, kSpeed);
        rig->autoConnect = false;
        // A phone of the newer permission model that has not granted anything yet.
        rig->plugin.needToAskPermissions = true;
        rig->plugin.denied = {PermissionsController::permission_Scan,
                              PermissionsController::permission_Connect};
        rig->plugin.grantOnRequest = true;
        localization = std::make_unique<Localization>();
        rig->session->LogIn(QStringLiteral("Admin"));
        Ui::PhoneScreens::Options options;
        options.translate = localization->TranslateFunction();
        options.applicationVersion = QStringLiteral("9.9.9");
        options.language = [this] { return localization->Language(); };
        options.setLanguage = [this](const QString& code) {
            return localization->SetLanguage(code);
        };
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

    void TearDown() override
    {
        window.reset();
        screens.reset();
        rig.reset();
        localization.reset();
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
    void Shoot(const QString& name)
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

    // Escape leaves the details for the archive; the tab bar goes back to the device.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Archive; }, 2));
    Click(window->TabButton(0));
    EXPECT_EQ(window->ShownPage(), Page::SelectedDevice);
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
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Archive; }, 2));
    Shoot(QStringLiteral("archive"));
    Click(window->TabButton(2));
    ASSERT_EQ(window->ShownPage(), Page::Options);
    Shoot(QStringLiteral("options"));
}

} // namespace
} // namespace Quenrix
