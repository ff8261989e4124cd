#pragma once

#include "ui/window/Style.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QScrollArea;
class QProgressBar;
class QPushButton;
class QTimer;

// The panel beside the grid. One device: SelectedDeviceDesktop's view (state, sample,
// battery, clock, time left, progress bar and ring, warning panel with its answers, abort
// with its confirmation, results, help panel, legends and curves). Several devices: the
// multi-device chart view (MultiChartsDesktop) with its legends. Every click goes to them.
namespace Quenrix {

class GadgetElement;
class MultiChartsDesktop;
class SelectedDeviceDesktop;

namespace Ui {

class ChartWidget;
class FitLabel;
class RingWidget;

class SelectedDeviceView final : public QWidget {
public:
    SelectedDeviceView(SelectedDeviceDesktop& selected, MultiChartsDesktop& charts,
                       Translator translate, QWidget* parent = nullptr);
    ~SelectedDeviceView() override;

    // Renders the presenters' views (on their change hooks).
    void Render();
    // Sets the fixed captions again in the current language, then renders.
    void Retranslate();
    // The cluster view's choice: nothing, one device or several.
    void SetMode(bool several);

    const GadgetElement* Shown() const;
    QString StateText() const;
    QString ResultText() const;
    // "Why this result?" under the result, and the reasons it opens ("" when closed).
    QPushButton& WhyButton() const { return *whyButton; }
    QString WhyText() const;
    QString AssayText() const;
    // The legend texts shown above the single device's chart, and whether it draws curves.
    QStringList LegendTexts() const;
    bool CurvesShown() const;
    bool ShowingSeveral() const { return several; }
    // The multi view's title: how many devices are selected.
    QString MultiTitleText() const;
    bool WarningPanelShown() const;
    QPushButton& NewTestButton() const { return *newTest; }
    QPushButton& AbortButton() const { return *abort; }
    QPushButton& ConfirmAbortButton() const { return *confirmAbort; }
    QPushButton& StartButton() const { return *start; }
    QPushButton& ResetErrorsButton() const { return *resetErrors; }
    QPushButton& WarningProceedButton() const { return *warningProceed; }
    QPushButton& WarningConfirmButton() const { return *warningConfirm; }
    QPushButton& WarningRefuseButton() const { return *warningRefuse; }
    QPushButton& HelpButton() const { return *help; }
    QPushButton& ResultsButton() const { return *details; }
    // The single device's chart and the multi-device overlay.
    const ChartWidget& Chart() const { return *chart; }
    const ChartWidget& MultiChart() const { return *multiChart; }
    // What the panel tells the operator to do about the error or warning shown ("" if none).
    QString ErrorHelpText() const;
    QString WarningText() const;
    QString HelpText() const;

private:
    void RenderSingle();
    void RenderMulti();
    QWidget* BuildSingle();
    QWidget* BuildMulti();

    SelectedDeviceDesktop& presenter;
    MultiChartsDesktop& multi;
    Translator tr;
    bool several = false;

    QLabel* empty = nullptr;
    QLabel* batteryName = nullptr;
    QLabel* clockName = nullptr;
    QPushButton* helpClose = nullptr;
    QLabel* multiHint = nullptr;
    QWidget* singlePage = nullptr;
    QScrollArea* singleScroll = nullptr; // holds singlePage: a tall state scrolls, never squeezes
    QWidget* multiPage = nullptr;
    // One device.
    FitLabel* header = nullptr;
    QLabel* deviceUid = nullptr;
    QLabel* assayId = nullptr;
    QProgressBar* battery = nullptr;
    QLabel* batteryLow = nullptr;
    QLabel* clock = nullptr;
    QLabel* termo = nullptr;
    QLabel* noCartridge = nullptr;
    QLabel* firmware = nullptr;
    QWidget* working = nullptr;
    QLabel* workingText = nullptr;
    QLabel* timeLeft = nullptr;
    QProgressBar* progress = nullptr;
    RingWidget* ring = nullptr;
    QLabel* noPoints = nullptr;
    QLabel* result = nullptr;
    QPushButton* whyButton = nullptr;
    QLabel* why = nullptr;
    QWidget* errorBox = nullptr;
    QLabel* errorTitle = nullptr;
    QLabel* errorHelp = nullptr;
    QPushButton* resetErrors = nullptr;
    QWidget* warning = nullptr;
    QLabel* warningText = nullptr;
    QLabel* warningHint = nullptr;
    QPushButton* warningProceed = nullptr;
    QPushButton* warningConfirm = nullptr;
    QPushButton* warningRefuse = nullptr;
    QPushButton* newTest = nullptr;
    QPushButton* start = nullptr;
    QWidget* abortRow = nullptr;
    QPushButton* rename = nullptr;
    QPushButton* details = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* abort = nullptr;
    QPushButton* confirmAbort = nullptr;
    QPushButton* help = nullptr;
    QWidget* helpPanel = nullptr;
    QLabel* helpText = nullptr;
    QPushButton* helpBack = nullptr;
    QPushButton* helpNext = nullptr;
    std::array<QPushButton*, 4> legends{};
    ChartWidget* chart = nullptr;
    QTimer* frames = nullptr;
    // Several devices.
    QLabel* multiTitle = nullptr;
    std::array<QPushButton*, 4> multiLegends{};
    ChartWidget* multiChart = nullptr;
    int multiVersion = 0;
};

} // namespace Ui
} // namespace Quenrix
