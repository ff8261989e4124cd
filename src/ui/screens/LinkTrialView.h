#pragma once

#include "app/screens/console/LinkTrial.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace Quenrix::Ui {

// The phone's link trial: Scan, the devices heard with their signal strength, Try on the
// chosen one, the four steps with their outcome and time, and what the device said of
// itself. Renders LinkTrial::View; Close hands the page back (`closed`).
class LinkTrialView final : public QWidget {
public:
    LinkTrialView(LinkTrial& trial, Translator translate, QWidget* parent = nullptr);

    void Render();
    std::function<void()> closed;

    QPushButton& ScanButton() const { return *scan; }
    QPushButton& TryButton() const { return *tryButton; }
    QPushButton& CloseButton() const { return *close; }
    QListWidget& DeviceList() const { return *devices; }
    QTableWidget& Steps() const { return *steps; }

private:
    QString T(const QString& key) const { return translate ? translate(key) : key; }

    LinkTrial& trial;
    Translator translate;
    QLabel* title = nullptr;
    QPushButton* scan = nullptr;
    QPushButton* tryButton = nullptr;
    QPushButton* stop = nullptr;
    QPushButton* close = nullptr;
    QListWidget* devices = nullptr;
    QTableWidget* steps = nullptr;
    QLabel* info = nullptr;
};

} // namespace Quenrix::Ui
