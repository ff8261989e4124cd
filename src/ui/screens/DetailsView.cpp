/*
 * Builds the panel for one test's result and fills it from DetailsDesktop::View. The constructor
 * creates and connects the widgets, Retranslate sets the fixed captions, and Render copies the
 * view's texts and flags; each of the first two ends in the next, so a new panel is filled at
 * once. Clicks go to the presenter, and no click handler here renders: Render has to be called
 * after the presenter's state, onPrevious or onNext has changed. UsePortraitLayout rearranges the
 * same widgets for a narrow screen, which is why the layouts it needs are members.
 */
#include "ui/screens/DetailsView.h"

#include "app/screens/details/DetailsDesktop.h"
#include "reports/ChartPainter.h"
#include "ui/screens/ChartWidget.h"
#include "ui/screens/ExportDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

// The index is the channel number, shared with `legends`, the view's `lines` and the painter's
// colours, so the order here must not change alone.
const char* const kColourWords[4] = {"red", "yellow", "blue", "green"};

// A channel line: its colour fills the button while its curve is drawn, a dim tint when not.
QString LineStyle(int channel, double alpha, bool enabled)
{
    const QColor c = ChartPainter::ChannelColours()[static_cast<std::size_t>(channel)];
    // A limit just below 1.0 instead of an exact comparison, so that rounding cannot dim a drawn
    // curve's button. An alpha of 1.0 fills with 255, 0.5 only with 40.
    const bool full = alpha >= 0.99;
    // %1 to %3 occur twice and each arg() fills both places, in the background and in the border.
    // Channel 1, yellow, gets dark text once its fill is full, as white would be hard to read on
    // it; a disabled line fades its border to 90.
    return QStringLiteral("QPushButton { background: rgba(%1,%2,%3,%4); color: %5;"
                          " border: 2px solid rgba(%1,%2,%3,%6); padding: 6px 10px;"
                          " text-align: left; font-size: 17px; }")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(full ? 255 : 40)
        .arg(full && channel == 1 ? QStringLiteral("#1a1a10") : QStringLiteral("#ffffff"))
        .arg(enabled ? 255 : 90);
}

QLabel* Label(QWidget* parent, int size, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setFont(UiFont(size, bold));
    label->setWordWrap(true);
    return label;
}

} // namespace

// The presenter is kept by reference and must outlive the panel. The order counts: Retranslate and
// Render at the end use the widgets without null checks, so they must all be made before that.
DetailsView::DetailsView(DetailsDesktop& presenter, Translator translate, QWidget* parent)
    : QWidget(parent), details(presenter), tr(std::move(translate))
{
    setObjectName(QStringLiteral("panel"));
    setAttribute(Qt::WA_StyledBackground);
    // StrongFocus lets the panel itself take the keyboard by click or Tab, so that Escape reaches
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    column = layout;
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);

    // Title and navigation.
    top = new QHBoxLayout();
    title = Label(this, 24, true);
    // On two lines rather than cut where the navigation leaves it little room.
    title->setWordWrap(true);
    top->addWidget(title, 1);
    previous = new QPushButton(this);
    next = new QPushButton(this);
    back = new QPushButton(this);
    for (QPushButton* b : {previous, next, back}) {
        b->setMinimumHeight(40);
        b->setMinimumWidth(120);
        top->addWidget(b);
    }
    layout->addLayout(top);
    connect(previous, &QPushButton::clicked, this, [this] {
        if (onPrevious)
            onPrevious();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (onNext)
            onNext();
    });
    connect(back, &QPushButton::clicked, this, [this] { details.CallHidePanel(); });

    // Who, when, which device, how the run ended.
    info = new QGridLayout();
    info->setHorizontalSpacing(24);
    person = Label(this, 18, true);
    date = Label(this, 16);
    device = Label(this, 16);
    device->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    status = Label(this, 17, true);
    info->addWidget(person, 0, 0, 2, 1);
    info->addWidget(date, 0, 1);
    info->addWidget(device, 1, 1);
    info->addWidget(status, 0, 2, 2, 1);
    info->setColumnStretch(0, 2);
    info->setColumnStretch(1, 2);
    info->setColumnStretch(2, 3);
    layout->addLayout(info);

    body = new QHBoxLayout();
    body->setSpacing(16);
    auto* side = new QVBoxLayout();
    side->setSpacing(8);
    for (int c = 0; c < 4; ++c) {
        auto* b = new QPushButton(this);
        b->setMinimumHeight(40);
        b->setMinimumWidth(220);
        connect(b, &QPushButton::clicked, this,
                [this, c] { details.ClickedLegend(QString::fromLatin1(kColourWords[c])); });
        side->addWidget(b);
        legends[static_cast<std::size_t>(c)] = b;
    }
    verdict = Label(this, 19, true);
    verdict->setAlignment(Qt::AlignCenter);
    verdict->setMinimumHeight(90);
    verdict->setStyleSheet(QStringLiteral(
        "background: #11131c; border: 1px solid #59639a; border-radius: 6px; padding: 10px;"));
    side->addWidget(verdict);
    raw = new QCheckBox(this);
    raw->setFont(UiFont(15));
    // toggled() also fires when the box is set from code. Comparing with the view's state passes
    // on only a change that the presenter does not have yet.
    connect(raw, &QCheckBox::toggled, this, [this](bool on) {
        if (on != details.GetView().rawToggle)
            details.ClickedRawData(on);
    });
    side->addWidget(raw);
    whyButton = new QPushButton(this);
    whyButton->setMinimumHeight(40);
    connect(whyButton, &QPushButton::clicked, this, [this] { details.ClickedWhy(); });
    side->addWidget(whyButton);
    // Who did what to this test, from the audit trail.
    auditTitle = Label(this, 14, true);
    side->addWidget(auditTitle);
    // Long entries are cut with an ellipsis, and Render puts the whole line in the tooltip. The
    // height limit keeps a long trail from pushing the side column apart: further entries scroll.
    auditList = new QListWidget(this);
    auditList->setObjectName(QStringLiteral("detailsAudit"));
    auditList->setFont(UiFont(11));
    auditList->setStyleSheet(QStringLiteral(
        "QListWidget { background: #11131c; color: #eceef5; border: 1px solid #454b66; }"));
    auditList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auditList->setTextElideMode(Qt::ElideRight);
    auditList->setMaximumHeight(150);
    auditList->setSelectionMode(QAbstractItemView::NoSelection);
    side->addWidget(auditList);
    side->addStretch(1);
    body->addLayout(side, 0);

    auto* chartColumn = new QVBoxLayout();
    charts = new QPushButton(this);
    charts->setObjectName(QStringLiteral("chartsButton"));
    charts->setMinimumHeight(42);
    connect(charts, &QPushButton::clicked, this, [this] { details.ChartsButtonClicked(); });
    chartColumn->addWidget(charts);
    partial = Label(this, 16, true);
    partial->setStyleSheet(QStringLiteral("color: #ffa028;"));
    chartColumn->addWidget(partial);
    chart = new ChartWidget(this);
    chart->setMinimumSize(300, 200);
    // Chart, note and reasons have the same stretch in this column, so whichever Render shows
    // takes the free room.
    chartColumn->addWidget(chart, 1);
    noPoints = Label(this, 17);
    noPoints->setAlignment(Qt::AlignCenter);
    noPoints->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    chartColumn->addWidget(noPoints, 1);
    // The reasons take the curves' place while open: the screen keeps its size.
    why = Label(this, 15);
    why->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    why->setTextInteractionFlags(Qt::TextSelectableByMouse);
    why->setContentsMargins(12, 10, 12, 10);
    // setWidget hands the label over to the scroll area; hiding the area hides it too, so Render
    // switches only `whyArea`. Being resizable, the area fits the label to its own width, so that
    // the text wraps and scrolls downward.
    whyArea = new QScrollArea(this);
    whyArea->setWidgetResizable(true);
    whyArea->setWidget(why);
    whyArea->setMinimumSize(300, 200);
    whyArea->setStyleSheet(
        QStringLiteral("QScrollArea { background: #11131c; border: 1px solid #59639a;"
                       " border-radius: 6px; }"));
    chartColumn->addWidget(whyArea, 1);
    body->addLayout(chartColumn, 1);
    layout->addLayout(body, 1);

    saved = Label(this, 14);
    saved->setStyleSheet(QStringLiteral("color: #bdd600;"));
    saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(saved);
    shared = Label(this, 14);
    shared->setStyleSheet(QStringLiteral("color: #bdd600;"));
    shared->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shared);
    message = Label(this, 15, true);
    message->setStyleSheet(QStringLiteral("color: #ffd640;"));
    layout->addWidget(message);

    // The actions on the test.
    auto* actions = new QHBoxLayout();
    save = new QPushButton(this);
    save->setObjectName(QStringLiteral("startAll"));
    report = new QPushButton(this);
    email = new QPushButton(this);
    savePdf = new QPushButton(this);
    print = new QPushButton(this);
    exportButton = new QPushButton(this);
    sending = Label(this, 15);
    sending->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    remove = new QPushButton(this);
    remove->setObjectName(QStringLiteral("stopAll"));
    confirmRemove = new QPushButton(this);
    confirmRemove->setObjectName(QStringLiteral("confirmStop"));
    for (QPushButton* b : {save, report, email})
        actions->addWidget(b);
    actions->addWidget(sending);
    actions->addStretch(1);
    deleteHint = Label(this, 15);
    deleteHint->setStyleSheet(QStringLiteral("color: #ffd640;"));
    deleteHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actions->addWidget(deleteHint, 1);
    // The confirmation opens left of Delete, in room kept for it, and Delete stays where it is:
    // a double click on Delete cannot land on the confirmation.
    actions->addWidget(confirmRemove);
    actions->addWidget(remove);
    QSizePolicy keepRoom = confirmRemove->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    confirmRemove->setSizePolicy(keepRoom);
    for (QPushButton* b :
         {save, report, email, savePdf, print, exportButton, remove, confirmRemove}) {
        b->setMinimumHeight(42);
        b->setMinimumWidth(130);
    }
    // The certificate in a row of its own: the actions' row is full at the smallest window.
    auto* certificates = new QHBoxLayout();
    share = new QPushButton(this);
    share->setObjectName(QStringLiteral("shareButton"));
    sharePoints = new QPushButton(this);
    sharePoints->setObjectName(QStringLiteral("sharePointsButton"));
    for (QPushButton* b : {share, sharePoints})
        b->setMinimumHeight(42);
    for (QPushButton* b : {savePdf, print, exportButton, share, sharePoints}) {
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        certificates->addWidget(b);
    }
    // The loop makes the labels itself, so it needs the addresses of the members; a loop over the
    // pointers' values would leave the members unset. The ignored width hint lets a note shrink
    // below the length of its text.
    for (QLabel** note : {&certificate, &exported}) {
        *note = Label(this, 15, true);
        (*note)->setStyleSheet(QStringLiteral("color: #bdd600;"));
        (*note)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*note)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path
        certificates->addWidget(*note, 1);
    }
    certificates->addStretch(); // keeps the buttons on the left while the note is hidden
    layout->addLayout(certificates);
    layout->addLayout(actions);
    connect(save, &QPushButton::clicked, this, [this] { details.ClickedSaveResults(true); });
    connect(report, &QPushButton::clicked, this, [this] { details.ClickedPDF(); });
    connect(share, &QPushButton::clicked, this, [this] { details.ClickedShareMobile(); });
    connect(sharePoints, &QPushButton::clicked, this,
            [this] { details.ClickedSharPointsMobile(); });
    connect(email, &QPushButton::clicked, this, [this] { details.ClickedEmail(); });
    connect(savePdf, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr(QStringLiteral("details certificate dialog")), details.CertificateSuggestion(),
            tr(QStringLiteral("details certificate files")));
        if (!path.isEmpty())
            details.ClickedSaveCertificate(path);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // The chooser gets a function instead of one name, because the suggested file name depends
        // on the format. An empty result exports nothing.
        const auto chosen = ChooseExportFile(
            this, tr, [this](StandardFormat format) { return details.ExportSuggestion(format); });
        if (chosen)
            details.ClickedExportStandard(chosen->first, chosen->second);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        // The printer lives only until this handler returns, so the presenter must finish with it
        // inside the call. Nothing is printed unless the dialog is accepted.
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true); // the certificate places its texts on the whole sheet
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            details.ClickedPrintCertificate(printer);
    });
    // Deleting takes two buttons: the first reports the wish, and the second is shown only while
    // the view asks for a confirmation.
    connect(remove, &QPushButton::clicked, this, [this] { details.ClickedDelete(); });
    connect(confirmRemove, &QPushButton::clicked, this,
            [this] { details.ClickedDeleteConfirmed(); });

    Retranslate();
}

// Sets the captions that do not depend on the test. Those of the charts and reasons buttons change
// with the state, so the view brings a key for them and Render translates it; the call at the end
// puts these into the new language as well.
void DetailsView::Retranslate()
{
    title->setText(tr(QStringLiteral("details title")));
    previous->setText(tr(QStringLiteral("details previous")));
    next->setText(tr(QStringLiteral("details next")));
    back->setText(tr(QStringLiteral("Back")));
    raw->setText(tr(QStringLiteral("details raw")));
    noPoints->setText(tr(QStringLiteral("details no points")));
    partial->setText(tr(QStringLiteral("details partial curves")));
    save->setText(tr(QStringLiteral("details save")));
    report->setText(tr(QStringLiteral("details report")));
    email->setText(tr(QStringLiteral("details email")));
    savePdf->setText(tr(QStringLiteral("details save pdf")));
    print->setText(tr(QStringLiteral("details print")));
    exportButton->setText(tr(QStringLiteral("details export")));
    share->setText(tr(QStringLiteral("details share")));
    sharePoints->setText(tr(QStringLiteral("details share points")));
    sending->setText(tr(QStringLiteral("details sending")));
    remove->setText(tr(QStringLiteral("details delete")));
    confirmRemove->setText(tr(QStringLiteral("details confirm delete")));
    deleteHint->setText(tr(QStringLiteral("details delete hint")));
    auditTitle->setText(tr(QStringLiteral("details audit trail")));
    chart->SetTitles(tr(ChartPainter::TimeTitleKey()), tr(ChartPainter::ValueTitleKey()),
                     tr(ChartPainter::ThresholdKey()));
    Render();
}

// Sets texts and flags outright rather than step by step, so it can run at any time and repeatedly
// with the same outcome. Data goes one way: nothing in here reports back to the presenter, whose
// view is held by reference throughout.
void DetailsView::Render()
{
    const DetailsDesktop::View& v = details.GetView();
    person->setText(v.userLine);
    date->setText(v.dateLine);
    device->setText(v.deviceLabel);
    device->setVisible(!v.deviceLabel.isEmpty());
    status->setText(v.status);
    verdict->setText(v.verdict);
    verdict->setVisible(!v.verdict.isEmpty());
    if (auditList->count() != static_cast<int>(v.auditLines.size())
        || (auditList->count() > 0 && auditList->item(0)->text() != v.auditLines.front())) {
        auditList->clear();
        for (const QString& line : v.auditLines) {
            auditList->addItem(line);
            auditList->item(auditList->count() - 1)->setToolTip(line);
        }
    }
    auditTitle->setVisible(!v.auditLines.empty());
    auditList->setVisible(!v.auditLines.empty());
    // Fill and enabling are separate: a line may be dim because its curve is not drawn and still
    // be clickable.
    for (int c = 0; c < 4; ++c) {
        const DetailsDesktop::ResultLine& line = v.lines[static_cast<std::size_t>(c)];
        QPushButton* b = legends[static_cast<std::size_t>(c)];
        b->setText(line.typeName + QStringLiteral("  —  ") + line.result);
        b->setStyleSheet(LineStyle(c, line.backgroundAlpha, line.legendEnabled));
        b->setEnabled(line.legendEnabled);
    }
    charts->setVisible(v.chartsButtonShown);
    charts->setText(tr(v.chartsButtonKey));
    // Open reasons hide the chart and its notes but do not empty the chart: further down it still
    // gets its curves, so closing the reasons shows it up to date.
    chart->setVisible(v.chartArea && !v.whyShown);
    partial->setVisible(v.chartArea && v.partialCurves && !v.whyShown);
    // Behind the charts button the note answers the button; otherwise it stands for the chart.
    noPoints->setVisible(!v.whyShown
                         && (v.chartsButtonShown ? v.noPointsNote : !v.chartArea && v.active));
    whyButton->setVisible(v.whyButton);
    whyButton->setText(v.whyButtonKey.isEmpty() ? QString() : tr(v.whyButtonKey));
    whyArea->setVisible(v.whyShown);
    why->setText(v.whyText);
    // ChartWidget ignores a call with an unchanged redraw count, so rendering often costs no
    // repaint of the curves. Clear drops that count, so the same curves are taken again once the
    // chart area returns.
    if (v.chartArea)
        chart->ShowSingle(v.curves, v.curveRedraws);
    else
        chart->Clear();
    // The blocker keeps setChecked from emitting toggled(), so the box follows the view without
    // calling ClickedRawData; it ends with the block.
    if (raw->isChecked() != v.rawToggle) {
        const QSignalBlocker quiet(raw);
        raw->setChecked(v.rawToggle);
    }
    saved->setVisible(v.savedLabel);
    saved->setText(v.savedText);
    message->setVisible(!v.message.isEmpty());
    message->setText(v.message);

    save->setVisible(v.saveButton);
    report->setVisible(v.reportButton);
    // Report and email stay in place but are disabled while an email is on its way; `sending` is
    // shown for the same time.
    report->setEnabled(!v.isEmailing);
    email->setVisible(v.emailButton);
    email->setEnabled(!v.isEmailing);
    savePdf->setVisible(v.certificateButtons);
    print->setVisible(v.certificateButtons);
    certificate->setVisible(!v.certificateNote.isEmpty());
    certificate->setText(v.certificateNote);
    exportButton->setVisible(v.exportButton);
    share->setVisible(v.shareButtons);
    sharePoints->setVisible(v.shareButtons);
    shared->setVisible(!v.shareNote.isEmpty());
    shared->setText(v.shareNote.isEmpty() ? QString()
                                          : tr(QStringLiteral("details shared"))
                                                + QStringLiteral(": ") + v.shareNote);
    exported->setVisible(!v.exportNote.isEmpty());
    exported->setText(v.exportNote);
    sending->setVisible(v.isEmailing);
    remove->setVisible(v.deleteButton);
    confirmRemove->setVisible(v.deleteButton && v.confirmDeleteButton);
    deleteHint->setVisible(v.deleteButton && v.confirmDeleteButton);
    // Without its callback a button would do nothing, so it is hidden; a callback set later shows
    // it at the next Render.
    previous->setVisible(static_cast<bool>(onPrevious));
    next->setVisible(static_cast<bool>(onNext));
}

void DetailsView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        details.CallHidePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString DetailsView::StatusText() const
{
    return status->text();
}

QString DetailsView::VerdictText() const
{
    return verdict->text();
}

QString DetailsView::MessageText() const
{
    return message->text();
}

QString DetailsView::ExportText() const
{
    return exported->text();
}

QString DetailsView::CertificateText() const
{
    return certificate->text();
}

QString DetailsView::ShareText() const
{
    // isHidden() asks for the label's own flag, so this also answers while the window is not on
    // screen.
    return shared->isHidden() ? QString() : shared->text();
}

QString DetailsView::NoPointsText() const
{
    // The caption is fixed and stays in the hidden label, so the text alone would not tell whether
    // the note is shown.
    return noPoints->isHidden() ? QString() : noPoints->text();
}

QString DetailsView::WhyText() const
{
    // isVisible() also needs each parent to be shown: before the panel is on screen this is empty
    // even with the reasons open.
    return whyArea->isVisible() ? why->text() : QString();
}

QString DetailsView::PartialText() const
{
    return partial->isVisible() ? partial->text() : QString();
}

// Call it once: nothing here restores the wide layout, and each further call would add another
// stretch to the navigation row. Only places and sizes change; texts, connections and the work of
// Render stay as they are.
void DetailsView::UsePortraitLayout()
{
    top->removeWidget(title);
    column->insertWidget(0, title);
    top->insertStretch(0, 1);
    for (QPushButton* b : {previous, next, back})
        b->setMinimumWidth(0);
    // All four leave the grid before they get new cells: name across the first row, date and
    // device side by side, status across the last.
    for (QLabel* l : {person, date, device, status})
        info->removeWidget(l);
    info->addWidget(person, 0, 0, 1, 2);
    info->addWidget(date, 1, 0);
    info->addWidget(device, 1, 1);
    info->addWidget(status, 2, 0, 1, 2);
    // The third column is empty now; with its old stretch of 3 beside 2 and 2 it would still take
    // three sevenths of the width.
    info->setColumnStretch(2, 0);
    body->setDirection(QBoxLayout::TopToBottom);
    chart->setMinimumHeight(280);
    for (QPushButton* b : legends)
        b->setMinimumWidth(0);
    whyArea->setMinimumHeight(280);
    // The captions decide the actions' widths: the phone's row holds three at most.
    for (QPushButton* b : {save, report, email, savePdf, print, remove, confirmRemove})
        b->setMinimumWidth(0);
    column->setContentsMargins(10, 10, 10, 10);
    // Delete is right-aligned and stays put when the confirmation opens beside it, so the
    // confirmation needs no room kept while hidden.
    QSizePolicy room = confirmRemove->sizePolicy();
    room.setRetainSizeWhenHidden(false);
    confirmRemove->setSizePolicy(room);
}

} // namespace Quenrix::Ui
