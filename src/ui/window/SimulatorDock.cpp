/*
 * Builds a dock panel that drives a simulator by hand: the constructor lays out the controls and
 * connects them, and the other methods serve those connections. A button under "Events" passes a
 * small action to Apply, which runs it against the simulator and shows either a success line or
 * the error text in the outcome label. The target is read from the master list and the address box
 * at the moment of the click. RefreshMasters keeps that list up to date, after a button that needs
 * it and on a timer. Two callbacks, for the grid's selection and for preparing a test, are looked
 * up only when clicked, so they may be set after construction or left empty.
 */
#include "ui/window/SimulatorDock.h"

#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Quenrix::Ui {

// The simulator must not be null, since the master list is filled from it before the constructor
// returns. The clock may be null: the speed box is then disabled.
SimulatorDock::SimulatorDock(std::shared_ptr<Sim::Simulator> simulator,
                             std::shared_ptr<Sim::RealClock> realClock, QWidget* parent)
    : QDockWidget(QStringLiteral("Simulator"), parent), sim(std::move(simulator)),
      clock(std::move(realClock))
{
    setObjectName(QStringLiteral("simulatorDock"));
    // Closable is left out of the features, so the dock can be moved and floated but has no close
    // button.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("panel"));
    body->setAttribute(Qt::WA_StyledBackground);
    // A smaller face than the operator's screens: the demo's panel leaves the room to them.
    body->setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 13px; padding: 4px 8px; }"
        " QLabel, QGroupBox { font-size: 13px; }"
        " QComboBox, QSpinBox, QDoubleSpinBox, QLineEdit { font-size: 13px; padding: 2px 4px; }"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);

    auto* target = new QGroupBox(QStringLiteral("Device"), body);
    auto* form = new QFormLayout(target);
    master = new QComboBox(target);
    master->setMinimumWidth(110);
    address = new QSpinBox(target);
    address->setRange(0, 15);
    form->addRow(QStringLiteral("Master"), master);
    form->addRow(QStringLiteral("Address"), address);
    auto* useSelected = new QPushButton(QStringLiteral("Use selected device"), target);
    form->addRow(useSelected);
    layout->addWidget(target);
    // The outcome label is created further down, which is fine because this runs only on a click.
    // An unset callback counts as no selection and gives the same message.
    connect(useSelected, &QPushButton::clicked, this, [this] {
        const auto chosen = selectedDevice ? selectedDevice() : std::nullopt;
        if (!chosen) {
            outcome->setText(QStringLiteral("Select one device in the grid first"));
            return;
        }
        // Takes in masters that appeared since the last poll, so that the lookup below can find
        // them.
        RefreshMasters();
        const int i = master->findText(QString::fromStdString(chosen->first));
        if (i >= 0)
            master->setCurrentIndex(i);
        address->setValue(chosen->second);
        outcome->setText(QStringLiteral("Target: %1 / %2")
                             .arg(QString::fromStdString(chosen->first))
                             .arg(chosen->second));
    });

    auto* actions = new QGroupBox(QStringLiteral("Events"), body);
    auto* buttons = new QGridLayout(actions);
    // The reference captures serve only while the constructor runs; the action itself is moved
    // into the connection and lives on with it.
    const auto button = [&](const QString& text, int row, int col, std::function<void()> action) {
        auto* b = new QPushButton(text, actions);
        connect(b, &QPushButton::clicked, this, std::move(action));
        buttons->addWidget(b, row, col);
    };
    button(QStringLiteral("Insert cartridge"), 0, 0, [this] {
        Apply(QStringLiteral("Cartridge inserted"), [this](std::string* e) {
            return sim->InsertCartridge(Master(), Address(), AssayStatus::Injected, e);
        });
    });
    button(QStringLiteral("Remove cartridge"), 0, 1, [this] {
        Apply(QStringLiteral("Cartridge removed"),
              [this](std::string* e) { return sim->RemoveCartridge(Master(), Address(), e); });
    });
    warningReason = new QSpinBox(actions);
    // The upper bound is the largest std::int16_t, so the cast on the click loses nothing.
    warningReason->setRange(1, 32767);
    warningReason->setPrefix(QStringLiteral("reason "));
    buttons->addWidget(warningReason, 1, 0);
    button(QStringLiteral("Raise warning"), 1, 1, [this] {
        Apply(QStringLiteral("Warning raised"), [this](std::string* e) {
            return sim->RaiseWarning(Master(), Address(),
                                     static_cast<std::int16_t>(warningReason->value()), e);
        });
    });
    errorCode = new QSpinBox(actions);
    errorCode->setRange(1, 0xffff);
    // Digits are shown and typed in hexadecimal: the value 1283 reads as 0x503. The range ends at
    // 0xffff, so the cast to std::uint16_t keeps the whole value.
    errorCode->setDisplayIntegerBase(16);
    errorCode->setPrefix(QStringLiteral("0x"));
    errorCode->setValue(0x503);
    buttons->addWidget(errorCode, 2, 0);
    button(QStringLiteral("Raise error"), 2, 1, [this] {
        Apply(QStringLiteral("Error raised"), [this](std::string* e) {
            return sim->RaiseError(Master(), Address(),
                                   static_cast<std::uint16_t>(errorCode->value()), e);
        });
    });
    button(QStringLiteral("Unplug master"), 3, 0, [this] {
        Apply(QStringLiteral("Master unplugged"),
              [this](std::string* e) { return sim->Unplug(Master(), e); });
    });
    button(QStringLiteral("Replug master"), 3, 1, [this] {
        Apply(QStringLiteral("Master replugged"),
              [this](std::string* e) { return sim->Replug(Master(), e); });
    });
    button(QStringLiteral("Add device"), 4, 0, [this] {
        Apply(QStringLiteral("Device added"),
              [this](std::string* e) { return sim->AddDevice(Master(), e); });
    });
    button(QStringLiteral("Add master"), 4, 1, [this] {
        Apply(QStringLiteral("Master added"), [this](std::string*) {
            // A new master gets at least one device: a configured count of 0 becomes 1.
            const std::string serial = sim->AddMaster(std::max(1, sim->Config().devicesPerCluster));
            // The list must hold the new serial before it can be selected. Apply composes its
            // message after the action, so that message names the new master.
            RefreshMasters();
            master->setCurrentIndex(master->findText(QString::fromStdString(serial)));
            return true;
        });
    });
    layout->addWidget(actions);

    auto* testBox = new QGroupBox(QStringLiteral("Test"), body);
    auto* testForm = new QFormLayout(testBox);
    code = new QLineEdit(QStringLiteral("0011"), testBox);
    testForm->addRow(QStringLiteral("Cartridge code"), code);
    auto* prepareButton = new QPushButton(QStringLiteral("Prepare test"), testBox);
    prepareButton->setToolTip(QStringLiteral(
        "On the selected devices, or on every device with a cartridge; then Start all"));
    testForm->addRow(prepareButton);
    connect(prepareButton, &QPushButton::clicked, this, [this] {
        outcome->setText(prepare ? prepare(code->text().trimmed())
                                 : QStringLiteral("Preparing tests is not available"));
    });
    layout->addWidget(testBox);

    auto* timeBox = new QGroupBox(QStringLiteral("Device time"), body);
    auto* timeForm = new QFormLayout(timeBox);
    speed = new QDoubleSpinBox(timeBox);
    speed->setRange(0.1, 5000);
    speed->setDecimals(1);
    speed->setSuffix(QStringLiteral(" × real time"));
    // Set before the signal is connected, so showing the clock's speed, rounded to one decimal and
    // held within the range, does not write it back to the clock.
    speed->setValue(clock ? clock->Speed() : 1.0);
    speed->setEnabled(clock != nullptr);
    timeForm->addRow(QStringLiteral("Speed"), speed);
    connect(speed, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (clock)
            clock->SetSpeed(value);
    });
    layout->addWidget(timeBox);

    outcome = new QLabel(body);
    outcome->setWordWrap(true);
    outcome->setStyleSheet(QStringLiteral("color: #ffd640; font-weight: bold;"));
    layout->addWidget(outcome);
    layout->addStretch(1);
    // Scrolls where the window is too low for every control.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // With the horizontal scroll bar off, a narrower dock would cut controls off with no way to
    // reach them.
    scroll->setMinimumWidth(body->minimumSizeHint().width());
    setWidget(scroll);

    RefreshMasters();
    // Masters come and go through other controls too (scenario events).
    auto* poll = new QTimer(this);
    // The timer belongs to the dock, so polling ends when the dock is destroyed.
    connect(poll, &QTimer::timeout, this, [this] { RefreshMasters(); });
    poll->start(2000);
}

QString SimulatorDock::Outcome() const
{
    return outcome->text();
}

// Merges the simulator's serials into the known ones and rebuilds the combo box only when there
// are new ones.
void SimulatorDock::RefreshMasters()
{
    // Serials are only ever added, so a master the simulator no longer lists can still be chosen,
    // for instance to replug it.
    for (const std::string& serial : sim->ListSerials())
        if (std::find(known.begin(), known.end(), serial) == known.end())
            known.push_back(serial);
    // Comparing counts is enough because the box is filled from this growing list: 2 entries
    // against 3 known means a rebuild, equal counts mean nothing new. The regular poll thus leaves
    // the box alone.
    if (master->count() == static_cast<int>(known.size()))
        return;
    // Clearing the box loses the selection, so it is remembered by text and restored below; on the
    // first fill nothing matches and the first entry is taken.
    const QString current = master->currentText();
    master->clear();
    for (const std::string& serial : known)
        master->addItem(QString::fromStdString(serial));
    const int i = master->findText(current);
    master->setCurrentIndex(i >= 0 ? i : 0);
}

std::string SimulatorDock::Master() const
{
    // Empty while no master is known.
    return master->currentText().toStdString();
}

int SimulatorDock::Address() const
{
    return address->value();
}

// Runs the action with a place for its error text. On success the label reads like "Warning
// raised: M1 / 3", with the address added even for actions on a whole master; on failure it shows
// the error text alone.
void SimulatorDock::Apply(const QString& what, const std::function<bool(std::string*)>& action)
{
    std::string error;
    if (action(&error))
        outcome->setText(
            QStringLiteral("%1: %2 / %3").arg(what, master->currentText()).arg(address->value()));
    else
        outcome->setText(QString::fromStdString(error));
}

} // namespace Quenrix::Ui
