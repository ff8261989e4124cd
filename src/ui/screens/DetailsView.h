#pragma once

#include "ui/window/Style.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QListWidget;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// The result details screen: renders DetailsDesktop's view (who and when, the four channel
// lines as legends that switch their curve, the curves, status and verdict, the saved label
// and the message line) and forwards every click to it. Escape is Back. Previous and Next
// step through the archive through the two hooks; they stay hidden while a hook is empty.
namespace Quenrix {

class DetailsDesktop;

namespace Ui {

class ChartWidget;

class DetailsView final : public QWidget {
public:
    DetailsView(DetailsDesktop& presenter, Translator translate, QWidget* parent = nullptr);

    void Render();
    void Retranslate();
    // For a portrait screen, once: the title above the navigation, the facts in two columns,
    // the curves below the results.
    void UsePortraitLayout();

    std::function<void()> onPrevious;
    std::function<void()> onNext;

    QPushButton& BackButton() const { return *back; }
    QPushButton& SaveButton() const { return *save; }
    QPushButton& ReportButton() const { return *report; }
    QPushButton& EmailButton() const { return *email; }
    QPushButton& SavePdfButton() const { return *savePdf; }
    QPushButton& PrintButton() const { return *print; }
    QPushButton& ExportButton() const { return *exportButton; }
    // Phone: the chart area on demand, and the report with the points (or the points alone)
    // to the share sheet.
    QPushButton& ChartsButton() const { return *charts; }
    QPushButton& ShareButton() const { return *share; }
    QPushButton& SharePointsButton() const { return *sharePoints; }
    QString ShareText() const;
    QString NoPointsText() const;
    QString ExportText() const;
    QString CertificateText() const;
    QPushButton& DeleteButton() const { return *remove; }
    QPushButton& ConfirmDeleteButton() const { return *confirmRemove; }
    QPushButton& PreviousButton() const { return *previous; }
    QPushButton& NextButton() const { return *next; }
    QPushButton& Legend(int channel) const { return *legends.at(channel); }
    ChartWidget& Chart() const { return *chart; }
    QCheckBox& RawToggle() const { return *raw; }
    QString StatusText() const;
    QString VerdictText() const;
    QString MessageText() const;
    // The note over the curves of a run that was stopped or failed ("" when hidden).
    QString PartialText() const;
    // "Why this result?" and the reasons it opens in place of the curves ("" when closed).
    QPushButton& WhyButton() const { return *whyButton; }
    QString WhyText() const;
    // The audit trail's lines of the test shown.
    QListWidget& AuditList() const { return *auditList; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DetailsDesktop& details;
    Translator tr;
    QLabel* title = nullptr;
    QLabel* person = nullptr;
    QLabel* date = nullptr;
    QLabel* device = nullptr;
    QLabel* status = nullptr;
    QLabel* verdict = nullptr;
    QLabel* noPoints = nullptr;
    QLabel* partial = nullptr;
    QLabel* saved = nullptr;
    QLabel* message = nullptr;
    QLabel* auditTitle = nullptr;
    QListWidget* auditList = nullptr;
    QLabel* certificate = nullptr; // where the last certificate went
    QPushButton* exportButton = nullptr;
    QLabel* exported = nullptr; // where the last export went
    QPushButton* charts = nullptr;
    QPushButton* share = nullptr;
    QPushButton* sharePoints = nullptr;
    QLabel* shared = nullptr; // where the last share went
    QLabel* sending = nullptr;
    QLabel* deleteHint = nullptr;
    std::array<QPushButton*, 4> legends{};
    ChartWidget* chart = nullptr;
    QCheckBox* raw = nullptr;
    QPushButton* whyButton = nullptr;
    QScrollArea* whyArea = nullptr;
    QLabel* why = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* back = nullptr;
    QPushButton* save = nullptr;
    QPushButton* report = nullptr;
    QPushButton* email = nullptr;
    QPushButton* savePdf = nullptr;
    QPushButton* print = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* confirmRemove = nullptr;
    QVBoxLayout* column = nullptr;
    QHBoxLayout* top = nullptr;
    QGridLayout* info = nullptr;
    QHBoxLayout* body = nullptr;
};

} // namespace Ui
} // namespace Quenrix
