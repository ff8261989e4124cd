// The service console in the desktop window over the simulated fleet: opened by an
// administrator, one command answered field by field, a changing command held for its
// confirmation, the live trace; screenshots at the desktop's and the phone's sizes.
#include "ui/screens/ConsoleView.h"

#include "app/screens/console/ConsolePresenter.h"
#include "app/services/Localization.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/Accounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using namespace UiTest;

// The fixture opens the window without logging in, so the test itself can check what the console
// button does before and after an administrator signs in.
class ConsoleViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_console");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        // The translate function comes from the localization object, so that object has to exist
        // before the fleet opens.
        ASSERT_TRUE(
            fleet.Open("sim:2?devices=3&seed=5", dir.path(), 8, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
        // Passes the users host's flag on to the window. The test relies on this link when it
        // expects the console button to appear after the login.
        ui.usersHost->adminButtons = [this](bool shown) { ui.window->SetConsoleAllowed(shown); };
    }

    void TearDown() override
    {
        // The trace is one object for the whole process. Switching it off and emptying it keeps
        // this test's reports out of the next one.
        ReportTrace::Global().SetEnabled(false);
        ReportTrace::Global().Clear();
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    QImage Shot(QWidget& w, int width, int height, const QString& file)
    {
        // The events processed after the resize let the layout settle before the picture is taken.
        // A failed save is reported, but the image is still returned.
        w.resize(width, height);
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    void ExpectFits(const Ui::ConsoleView& console)
    {
        // The search takes in nested children. Hidden widgets, scroll bars and direct children of
        // a scroll area are passed over, since a viewport's content may be larger than what it
        // shows.
        for (const QWidget* w : console.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->parentWidget() == nullptr
                || w->parentWidget()->inherits("QAbstractScrollArea")
                || w->parentWidget()->inherits("QTableWidget") || w->inherits("QScrollBar"))
                continue;
            // Only the controls an operator clicks or types in are measured; labels and plain
            // containers are not.
            if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w)
                || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QLineEdit*>(w))
                ExpectChildFits(*w, console);
        }
    }

    // Members are destroyed in reverse order, so the folder the fleet was opened on goes last.
    QTemporaryDir dir;
    std::unique_ptr<Localization> localization; // outlives the window
    VirtualFleet fleet;
    LoginWindow ui;
};

TEST_F(ConsoleViewTest, AnAdministratorSendsACommandAndFollowsTheTrace)
{
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    ASSERT_FALSE(ui.window->ConsoleButton().isVisibleTo(ui.window.get()));
    ui.LogIn(QStringLiteral("Admin"), kPassword);
    ASSERT_TRUE(ui.window->ConsoleButton().isVisibleTo(ui.window.get()));
    // Two times three devices from the address given in SetUp make the six expected here and in
    // the console's list.
    ASSERT_EQ(fleet.AllAvailable().size(), 6u);

    QTest::mouseClick(&ui.window->ConsoleButton(), Qt::LeftButton);
    Ui::ConsoleView* console = ui.window->Console();
    ASSERT_TRUE(console && console->isVisible());
    ASSERT_EQ(console->Devices().count(), 6);

    console->Devices().setCurrentIndex(4);
    // findText returns -1 for an unknown name, and that index would leave no command selected.
    console->Commands().setCurrentIndex(console->Commands().findText("GET_DEVICE_INFO"));
    QTest::mouseClick(&console->SendButton(), Qt::LeftButton);
    // The answer arrives later. The wait ends at the first row, so the exact count after it also
    // needs the rows to appear together.
    ASSERT_TRUE(fleet.Until([&] { return console->Fields().rowCount() > 0; }));
    EXPECT_EQ(console->Fields().rowCount(), 12);
    EXPECT_EQ(console->Fields().item(0, 0)->text(), QStringLiteral("nProtocolVersion"));

    QTest::mouseClick(console->findChild<QCheckBox*>("consoleTraceOn"), Qt::LeftButton);
    ASSERT_TRUE(ReportTrace::Global().Enabled());
    // An empty text edit already counts one block, so the limit stands well above that. The test
    // sent only GET_DEVICE_INFO, so the GET_DEVICE_STATUS looked for next comes from other
    // traffic.
    ASSERT_TRUE(fleet.Until([&] { return console->TraceLines().blockCount() > 10; }));
    EXPECT_TRUE(console->TraceLines().toPlainText().contains("GET_DEVICE_STATUS"));

    const QImage large = Shot(*console, 1366, 768, QStringLiteral("console_1366x768.png"));
    EXPECT_FALSE(large.isNull());
    ExpectFits(*console);

    // A changing command waits for its confirmation.
    console->Commands().setCurrentIndex(console->Commands().findText("SET_ASSAY_STATUS"));
    // The edit is looked up after the command is chosen, because the parameters belong to that
    // command.
    QLineEdit* stat = console->ParamEdit("stat");
    ASSERT_TRUE(stat);
    QTest::keyClicks(stat, "2");
    QTest::mouseClick(&console->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(console->ConfirmButton().isVisible());
    Shot(*console, 1366, 768, QStringLiteral("console_confirm_1366x768.png"));
    QTest::mouseClick(&console->ConfirmButton(), Qt::LeftButton);
    // Both conditions are needed: the confirmation has gone, and Send is ready for another
    // command.
    ASSERT_TRUE(fleet.Until([&] {
        return !console->ConfirmButton().isVisible() && console->SendButton().isEnabled();
    }));

    // The phone's size: the trace goes under the command and everything still fits.
    Shot(*console, 360, 640, QStringLiteral("console_phone_360x640.png"));
    // resize() never goes below a widget's minimum size, so a console that needs more room would
    // show here as wider than 360.
    EXPECT_EQ(console->width(), 360);
    ExpectFits(*console);
}

} // namespace
} // namespace Quenrix
