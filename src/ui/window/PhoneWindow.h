#pragma once

#include "ui/window/Style.h"

#include <QMainWindow>

#include <vector>

class QLabel;
class QPushButton;

// The phone setting's window on a desktop: the link (scan, connect, disconnect and what the
// link manager says) and the devices of the one column.
namespace Quenrix {

class PhoneSession;

namespace Ui {

class GadgetElementView;

class PhoneWindow final : public QMainWindow {
public:
    PhoneWindow(PhoneSession& session, Translator translate, QString productWord,
                QWidget* parent = nullptr);
    ~PhoneWindow() override;

    void RefreshNow();
    // Sets the fixed captions again in the current language and redraws the cells.
    void Retranslate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PhoneSession& session;
    Translator tr;
    QLabel* link = nullptr;
    QPushButton* scan = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* disconnect = nullptr;
    std::vector<GadgetElementView*> cells;
    bool refreshPending = false;
};

} // namespace Ui
} // namespace Quenrix
