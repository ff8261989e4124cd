// The phone window's link trial on the simulated central: offered in debug mode on the
// connection screen, it scans, lists the devices with their signal strength, connects,
// subscribes and reads the device's information, each step timed; closed, the link manager
// scans again. Screenshots at 360 x 640 and 1080 x 1920.
#include "UiTestSupport.h"
#include "app/phone/PhoneRig.h"
#include "app/screens/console/LinkTrial.h"
#include "app/services/Localization.h"
#include "ui/phone/PhoneScreens.h"
#include "ui/screens/ConsoleView.h"
#include "ui/screens/LinkTrialView.h"
#include "ui/window/PhoneWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Page = Ui::PhoneScreens::Page;
using State = LinkTrial::StepState;

// Runs the phone window against a simulated rig whose time moves only when a test steps it. Waits
// are therefore counted in rig seconds, and a test has to go through Step or Until for scans,
// links and answers to make progress.
class PhoneLinkTrialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::EnsureApplication("test_ui_phone_trial");
        rig = std::make_unique<Testing::PhoneRig>(Sim::SimConfig{2, 1, 1.0, 7, 0, {}}, 1.0);
        // Copied to the rig before the screens are created and started, so the choice is in force
        // from the first moment of the run.
        rig->autoConnect = autoConnect;
        localization = std::make_unique<Localization>();
        rig->session->LogIn(QStringLiteral("Admin"));
        Ui::PhoneScreens::Options options;
        options.translate = localization->TranslateFunction();
        options.applicationVersion = QStringLiteral("9.9.9");
        // Placed inside the rig's own folder, so the tests write no cache elsewhere.
        options.tempFolder = rig->dir.path() + QStringLiteral("/cache");
        screens =
            std::make_unique<Ui::PhoneScreens>(*rig->session, rig->plugin, rig->settings, options);
        Ui::PhoneWindow::Options windowOptions;
        windowOptions.localization = localization.get();
        // The window is built on the screens, and the screens on the rig's session, plugin and
        // settings; each has to outlive what is built on it.
        window = std::make_unique<Ui::PhoneWindow>(*screens, windowOptions);
        window->resize(360, 640);
        window->show();
        // Started once the window is shown, so the window is there from the first page on.
        screens->Start();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Reverse order of creation: the window refers to the screens, the screens to the rig, and
        // both were given the localization, which goes last.
        window.reset();
        screens.reset();
        rig.reset();
        localization.reset();
    }

    // Advances the rig and then lets Qt handle what that queued, so the widgets reflect the new
    // state when it returns.
    void Step(double seconds = 0.05)
    {
        rig->Advance(seconds);
        QCoreApplication::processEvents();
    }

    // Steps the rig by 0.05 s until the condition holds. It is tested before each step, so one
    // that is already true costs no time, and once more at the end so that the last step counts.
    // The guard is in rig seconds: 5 allows about 100 steps.
    bool Until(const std::function<bool()>& condition, double guardSeconds = 30)
    {
        for (double t = 0; t < guardSeconds; t += 0.05) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    // Sends a real mouse click to the widget's centre. The visibility assertion ends this helper
    // alone, not the calling test, so a hidden button is reported and not clicked.
    void Click(QWidget& w)
    {
        ASSERT_TRUE(w.isVisible()) << w.metaObject()->className();
        QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
        QCoreApplication::processEvents();
    }

    // Saves the window at both sizes and checks at each that the visible buttons and lists of the
    // trial view lie within it. Events are processed after the resize and again after the refresh,
    // so the layout has settled before the grab.
    void Shoot(const QString& name)
    {
        for (const QSize size : {QSize(1080, 1920), QSize(360, 640)}) {
            window->resize(size);
            QCoreApplication::processEvents();
            window->RefreshNow();
            QCoreApplication::processEvents();
            const QString file =
                QStringLiteral("phone_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height());
            EXPECT_TRUE(window->grab().save(UiTest::OutputPath(file))) << file.toStdString();
            const Ui::LinkTrialView& view = window->LinkTrialScreen();
            for (const QWidget* w : view.findChildren<QWidget*>())
                if (w->isVisible()
                    && (qobject_cast<const QPushButton*>(w)
                        || qobject_cast<const QAbstractItemView*>(w)))
                    UiTest::ExpectChildFits(*w, view);
        }
        window->resize(360, 640);
        QCoreApplication::processEvents();
    }

    // Off for the link trial, which wants to pick and connect a device itself; PhoneConsoleTest
    // turns it on.
    bool autoConnect = false;
    std::unique_ptr<Testing::PhoneRig> rig;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Ui::PhoneScreens> screens;
    std::unique_ptr<Ui::PhoneWindow> window;
};

TEST_F(PhoneLinkTrialTest, ScanConnectSubscribeAndOneCommandInTheWindow)
{
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
    Step(1);
    Click(window->ConsentToggle());
    Click(window->StartButton());
    // The permission sheet is not always shown, so it is answered only if it is there.
    if (window->PermissionSheet().isVisible())
        Click(window->PermissionNextButton());
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Connection; }, 10));
    EXPECT_FALSE(window->LinkTrialButton().isVisible()) << "offered without the debug code";

    // The button follows the session's debug flag when the window refreshes, so the refresh has to
    // come before the check.
    rig->session->debug = true;
    window->RefreshNow();
    ASSERT_TRUE(window->LinkTrialButton().isVisible());
    // Offered once the BLE layer is up and the link manager scans.
    ASSERT_TRUE(Until([&] { return window->LinkTrialButton().isEnabled(); }, 5));
    Click(window->LinkTrialButton());
    ASSERT_TRUE(window->LinkTrialShown());
    Ui::LinkTrialView& view = window->LinkTrialScreen();

    Click(view.ScanButton());
    // Waits for the three devices and for the Scan button to be enabled again, which marks the end
    // of the scan. The limit is the scan's own length plus two seconds.
    ASSERT_TRUE(
        Until([&] { return view.DeviceList().count() == 3 && view.ScanButton().isEnabled(); },
              LinkTrial::kScanSeconds + 2))
        << view.DeviceList().count();
    EXPECT_TRUE(view.DeviceList().item(0)->text().contains(QStringLiteral("dBm")));
    // Try works on the current row, so a device is chosen first.
    view.DeviceList().setCurrentRow(0);
    Click(view.TryButton());
    // The Scan button is disabled while a trial runs, so its return shows that the steps are over.
    ASSERT_TRUE(Until([&] { return view.ScanButton().isEnabled(); }, 10));
    // The four steps each need a time in the third column, written with a trailing " s". The item
    // is tested first, because a step that was never filled in may have none.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(view.Steps().item(i, 2) && view.Steps().item(i, 2)->text().endsWith(" s")) << i;
    // The last step, row 3, names the command that was sent to read the device's information.
    EXPECT_TRUE(view.Steps().item(3, 1)->text().contains(QStringLiteral("GET_DEVICE_INFO")));
    Shoot(QStringLiteral("link_trial"));

    // Closing hands the central back, which the wait for found devices below confirms.
    Click(view.CloseButton());
    EXPECT_FALSE(window->LinkTrialShown());
    // The link manager has the central back and finds the devices again.
    ASSERT_TRUE(Until([&] { return window->FoundList().count() >= 2; }, 10));
}

// The service console over the linked device: offered in debug mode in the device's header, a
// read-only command goes at once and its decoded answer and reports are shown; closed, the
// device screen is back.
class PhoneConsoleTest : public PhoneLinkTrialTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, where the flag is read.
    PhoneConsoleTest() { autoConnect = true; }
};

// Goes from the intro to a linked device without picking one, then sends a single command through
// the console and reads the decoded fields.
TEST_F(PhoneConsoleTest, TheLinkedDevicesInformationThroughTheConsole)
{
    ASSERT_TRUE(Until([&] { return window->ShownPage() == Page::Intro; }, 5));
    Step(1);
    Click(window->ConsentToggle());
    Click(window->StartButton());
    if (window->PermissionSheet().isVisible())
        Click(window->PermissionNextButton());
    // Linked, and the core's poll has seen the device.
    ASSERT_TRUE(Until(
        [&] {
            return window->ShownPage() == Page::SelectedDevice
                   && rig->session->Core().IsQueueConnected();
        },
        30));
    EXPECT_FALSE(window->ConsoleButton().isVisible()) << "offered without the debug code";

    rig->session->debug = true;
    window->RefreshNow();
    Click(window->ConsoleButton());
    ASSERT_TRUE(window->ConsoleShown());
    Ui::ConsoleView& console = window->ConsoleScreen();
    // One device is linked, so the console lists just that one, and the information command is
    // already the current choice. Send can thus be pressed without selecting anything.
    ASSERT_EQ(console.Devices().count(), 1);
    ASSERT_EQ(console.Commands().currentText(), QStringLiteral("GET_DEVICE_INFO"));
    Click(console.SendButton());
    // Rows appear once the answer has been decoded, so a filled table shows that the command went
    // out and came back.
    ASSERT_TRUE(Until([&] { return console.Fields().rowCount() > 0; }, 5));
    bool serial = false;
    // Looks through the rows for the field named nSerial with a value that is not empty. A match
    // in an earlier row is kept, so its position does not matter.
    for (int row = 0; row < console.Fields().rowCount(); ++row)
        serial = serial
                 || (console.Fields().item(row, 0)->text() == QStringLiteral("nSerial")
                     && !console.Fields().item(row, 1)->text().isEmpty());
    EXPECT_TRUE(serial);
    // The polls went on meanwhile: the link is still the core's.
    EXPECT_TRUE(rig->session->Link().isConnected);

    window->resize(360, 640);
    QCoreApplication::processEvents();
    window->RefreshNow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        window->grab().save(UiTest::OutputPath(QStringLiteral("phone_console_360x640.png"))));
    // Hidden buttons are skipped, since their geometry says nothing about the layout on show.
    for (const QWidget* w : console.findChildren<QPushButton*>())
        if (w->isVisible())
            UiTest::ExpectChildFits(*w, console);

    Click(window->ConsoleCloseButton());
    EXPECT_FALSE(window->ConsoleShown());
}

} // namespace
} // namespace Quenrix
