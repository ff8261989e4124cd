#pragma once

#include <QDockWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The demo's control panel over the in-process simulated fleet: pick a master and a device,
// insert or remove its cartridge, raise a warning or an error, unplug and replug a master,
// add a device or a master, and change how fast device time runs.
namespace Quenrix {
namespace Sim {
class RealClock;
class Simulator;
} // namespace Sim

namespace Ui {

class SimulatorDock final : public QDockWidget {
public:
    SimulatorDock(std::shared_ptr<Sim::Simulator> simulator, std::shared_ptr<Sim::RealClock> clock,
                  QWidget* parent = nullptr);

    // The master serial (without NUL) and address of the device selected in the grid, if any.
    std::function<std::optional<std::pair<std::string, int>>()> selectedDevice;

    // Prepares a test with that cartridge code as the wizard's last step does (on the
    // selected devices, or on every device ready for one); returns what to show.
    std::function<QString(const QString& code)> prepare;

    // The last control's outcome, as shown.
    QString Outcome() const;
    void RefreshMasters();

private:
    void Apply(const QString& what, const std::function<bool(std::string*)>& action);
    std::string Master() const;
    int Address() const;

    std::shared_ptr<Sim::Simulator> sim;
    std::shared_ptr<Sim::RealClock> clock;
    std::vector<std::string> known; // every master seen, unplugged ones included
    QComboBox* master = nullptr;
    QSpinBox* address = nullptr;
    QSpinBox* errorCode = nullptr;
    QSpinBox* warningReason = nullptr;
    QDoubleSpinBox* speed = nullptr;
    QLineEdit* code = nullptr;
    QLabel* outcome = nullptr;
};

} // namespace Ui
} // namespace Quenrix
