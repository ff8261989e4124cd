// What an operator does about a device from the window, on the simulated fleet in virtual
// time: an error explained and reset from the panel, a warning answered Continue or Refuse,
// a prepared test started from its own panel, and buttons that keep their place so that a
// double click never confirms what it only asked for.
#include "app/services/Localization.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/Style.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace Quenrix::UiTest {
namespace {

QRect InWindow(const QWidget& w, const QWidget& window)
{
    return {w.mapTo(&window, QPoint(0, 0)), w.size()};
}

class OperatorActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_actions");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=3&seed=5", dir.path(), 3, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
        ui.LogIn(QStringLiteral("Admin"), kPassword);
    }

    void TearDown() override
    {
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    Ui::MainWindow& Window() { return *ui.window; }
    Ui::SelectedDeviceView& Panel() { return Window().Panel(); }

    void Select(const GadgetElement& el)
    {
        Ui::GadgetElementView* cell = Window().Grid().ViewOf(el);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QCoreApplication::processEvents();
        ASSERT_EQ(Panel().Shown(), &el);
    }

    // A click on a button, where a person would point: its centre.
    void Press(QPushButton& b)
    {
        ASSERT_TRUE(b.isVisible() && b.isEnabled()) << b.text().toStdString();
        QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, b.rect().center());
        QCoreApplication::processEvents();
    }

    // A double click at the centre of `b`, delivered to whatever is there after the first.
    void DoubleClickAt(QPushButton& b)
    {
        const QPoint at = b.mapTo(&Window(), b.rect().center());
        QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, b.rect().center());
        QCoreApplication::processEvents();
        QWidget* under = Window().childAt(at);
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&Window(), at));
        QCoreApplication::processEvents();
    }

    void Shot(const QString& file)
    {
        for (int frame = 0; frame < 120; ++frame)
            fleet.session->Selected().Frame();
        Window().resize(1366, 768);
        QCoreApplication::processEvents();
        Window().RefreshNow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Window().grab().toImage().save(OutputPath(file))) << file.toStdString();
    }

    // The places of the header's buttons, by caption.
    std::map<QString, QRect> BarGeometry()
    {
        std::map<QString, QRect> places;
        for (QPushButton* b : Window().findChildren<QPushButton*>())
            if (b->isVisible() && b->parentWidget()
                && b->parentWidget()->objectName() == QStringLiteral("topBar"))
                places[b->objectName() + QLatin1Char('/') + b->text()] = InWindow(*b, Window());
        return places;
    }

    // A run of `el` started from its own panel.
    void StartFromThePanel(GadgetElement& el)
    {
        ASSERT_TRUE(fleet.Prepare({&el}));
        Select(el);
        ASSERT_TRUE(fleet.Until([&] { return Panel().StartButton().isVisible(); }));
        Press(Panel().StartButton());
        ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(el); }));
    }

    QTemporaryDir dir;
    VirtualFleet fleet;
    LoginWindow ui;
    std::unique_ptr<Localization> localization; // outlives the window
};

// Pulling the cartridge mid-run (error 0x503): the panel names the error, says what to do,
// and its Reset errors brings the device back to Available.
TEST_F(OperatorActionsTest, ErrorIsExplainedAndResetFromThePanel)
{
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 3u);
    GadgetElement& el = *els[0];
    StartFromThePanel(el);
    const std::string line = R"({"op":"error","serial":")" + Unlisted(el.master_uid)
                             + R"(","address":)" + std::to_string(el.nAddress)
                             + R"(,"code":"0x503"})";
    ASSERT_EQ(fleet.sim->ApplyControl(line), "");
    ASSERT_TRUE(fleet.Until([&] { return el.deviceStatus.status == DeviceStatus::Error; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(el.GetView().background, GadgetElement::Colour::Red);
    EXPECT_TRUE(Panel().StateText().contains(localization->Translate("ErrorAssayRejectDuringTest")))
        << Panel().StateText().toStdString();
    EXPECT_EQ(Panel().ErrorHelpText(), localization->Translate("error help 5"));
    Shot(QStringLiteral("actions_error_1366x768.png"));
    Press(Panel().HelpButton());
    EXPECT_EQ(Panel().HelpText(), localization->Translate("error help 5"));

    Press(Panel().ResetErrorsButton());
    ASSERT_TRUE(fleet.Until([&] { return el.deviceStatus.status == DeviceStatus::Available; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Panel().StateText().contains(localization->Translate("Available")))
        << Panel().StateText().toStdString();
    EXPECT_TRUE(Panel().ErrorHelpText().isEmpty());
    EXPECT_FALSE(Panel().ResetErrorsButton().isVisible());
}

struct Answer {
    const char* name;
    bool proceed;
};

class WarningAnswers : public OperatorActionsTest, public ::testing::WithParamInterface<Answer> {};

// The reason in words, in yellow (not the red of an error, nor the amber of a stopped run);
// Continue asks once more in a place of its own, and the answer takes: the run goes on, or
// Refuse stops it.
TEST_P(WarningAnswers, TakeAndTheRunGoesOnOrStops)
{
    const Answer& answer = GetParam();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 3u);
    GadgetElement& el = *els[1];
    StartFromThePanel(el);
    ASSERT_TRUE(fleet.sim->RaiseWarning(Unlisted(el.master_uid), el.nAddress, 0x301));
    const QString words = localization->Translate("W301");
    ASSERT_TRUE(fleet.Until([&] { return Panel().WarningText() == words; }))
        << Panel().WarningText().toStdString();
    EXPECT_TRUE(Panel().StateText().contains(words));
    EXPECT_EQ(el.GetView().background, GadgetElement::Colour::Yellow);
    const QColor yellow = Ui::ElementColour(GadgetElement::Colour::Yellow);
    for (GadgetElement::Colour other : {GadgetElement::Colour::Red, GadgetElement::Colour::Amber})
        EXPECT_NE(Ui::ElementColour(other), yellow);
    if (answer.proceed)
        Shot(QStringLiteral("actions_warning_1366x768.png"));

    if (answer.proceed) {
        QPushButton& proceed = Panel().WarningProceedButton();
        const QRect asked = InWindow(proceed, Window());
        DoubleClickAt(proceed);
        ASSERT_TRUE(Panel().WarningConfirmButton().isVisible());
        EXPECT_FALSE(InWindow(Panel().WarningConfirmButton(), Window()).intersects(asked));
        EXPECT_EQ(InWindow(proceed, Window()), asked);
        // The updates while the operator reads keep the question open.
        ASSERT_TRUE(fleet.Step() && fleet.Step());
        EXPECT_EQ(el.deviceStatus.status, DeviceStatus::Warning);
        Press(Panel().WarningConfirmButton());
    } else {
        Press(Panel().WarningRefuseButton());
    }
    // Once answered, the panel does not ask again while the device catches up.
    EXPECT_FALSE(Panel().WarningPanelShown());
    ASSERT_TRUE(fleet.Until([&] {
        EXPECT_FALSE(Panel().WarningPanelShown());
        return el.deviceStatus.status != DeviceStatus::Warning;
    }));
    if (answer.proceed) {
        EXPECT_EQ(el.deviceStatus.status, DeviceStatus::InProgress);
        const int points = el.deviceStatus.uCntPoints;
        ASSERT_TRUE(fleet.Until([&] { return el.deviceStatus.uCntPoints > points + 1; }));
    } else {
        ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Ended(el); }));
        EXPECT_TRUE(HasFlag(el.deviceStatus.Flags, Flag::UserInterrupted));
    }
    EXPECT_FALSE(Panel().WarningPanelShown());
}

INSTANTIATE_TEST_SUITE_P(Table, WarningAnswers,
                         ::testing::Values(Answer{"Continue", true}, Answer{"Refuse", false}),
                         [](const ::testing::TestParamInfo<Answer>& row) {
                             return std::string(row.param.name);
                         });

// A prepared test starts from its own panel; the other prepared device stays Ready, and the
// header does not move when Start all comes and goes.
TEST_F(OperatorActionsTest, PreparedTestStartsFromItsPanelAndTheHeaderKeepsItsPlaces)
{
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 3u);
    Window().resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window().StartAllButton().isEnabled());
    const std::map<QString, QRect> idle = BarGeometry();
    ASSERT_TRUE(idle.count(QStringLiteral("startAll/") + Window().StartAllButton().text()));

    ASSERT_TRUE(fleet.Prepare({els[0], els[1]}));
    ASSERT_TRUE(fleet.Until([&] { return Window().StartAllButton().isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(BarGeometry(), idle);

    Select(*els[0]);
    ASSERT_TRUE(Panel().StartButton().isVisible());
    Press(Panel().StartButton());
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(*els[0]); }));
    EXPECT_EQ(els[1]->deviceStatus.status, DeviceStatus::Ready);
    EXPECT_FALSE(Panel().StartButton().isVisible());
    ASSERT_TRUE(fleet.Until([&] { return Window().StopAllButton().isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(BarGeometry(), idle);
}

// Stop all and the panel's abort ask first; the question opens beside them, not under the
// pointer, so a double click only asks.
TEST_F(OperatorActionsTest, ConfirmationsOpenAwayFromTheButtonThatAsked)
{
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 3u);
    StartFromThePanel(*els[2]);
    Window().resize(1366, 768);
    QCoreApplication::processEvents();
    ASSERT_TRUE(fleet.Until([&] { return Window().StopAllButton().isEnabled(); }));
    QCoreApplication::processEvents();
    const std::map<QString, QRect> before = BarGeometry();

    QPushButton& stopAll = Window().StopAllButton();
    const QRect asked = InWindow(stopAll, Window());
    DoubleClickAt(stopAll);
    ASSERT_TRUE(Window().ConfirmStopButton().isVisible());
    EXPECT_FALSE(InWindow(Window().ConfirmStopButton(), Window()).intersects(asked))
        << "confirm at " << InWindow(Window().ConfirmStopButton(), Window()).x() << ","
        << InWindow(Window().ConfirmStopButton(), Window()).width() << " asked at " << asked.x()
        << "," << asked.width();
    EXPECT_EQ(InWindow(stopAll, Window()), asked);
    std::map<QString, QRect> during = BarGeometry();
    during.erase(QStringLiteral("confirmStop/") + Window().ConfirmStopButton().text());
    EXPECT_EQ(during, before);
    Shot(QStringLiteral("actions_confirm_stop_1366x768.png"));
    ASSERT_TRUE(fleet.Step());
    EXPECT_TRUE(VirtualFleet::Running(*els[2]));

    QPushButton& abort = Panel().AbortButton();
    const QRect abortAt = InWindow(abort, Window());
    DoubleClickAt(abort);
    ASSERT_TRUE(Panel().ConfirmAbortButton().isVisible());
    EXPECT_FALSE(InWindow(Panel().ConfirmAbortButton(), Window()).intersects(abortAt));
    EXPECT_EQ(InWindow(abort, Window()), abortAt);
    ASSERT_TRUE(fleet.Step());
    EXPECT_TRUE(VirtualFleet::Running(*els[2]));
}

} // namespace
} // namespace Quenrix::UiTest
