/*
 * Builds the panel for the selected devices and keeps it in step with two presenters. All widgets
 * are created once; Render then picks one of three faces, a hint when there is nothing to show, a
 * scrolling page for one device or overlaid charts for several, and refills only the page it
 * shows. Clicks go to the presenters, and their viewChanged callbacks lead back to Render. Fixed
 * captions come from Retranslate, which needs both pages built, while captions that depend on the
 * state are set during rendering. A timer runs only while the progress ring is still moving
 * towards its target.
 */
#include "ui/screens/SelectedDeviceView.h"

#include "app/cluster/GadgetElement.h"
#include "app/screens/selected/MultiChartsDesktop.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "reports/ChartPainter.h"
#include "ui/screens/ChartWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Quenrix::Ui {

namespace {

// The position is the channel index shared by the legend buttons, their colours and the view's
// arrays: the button in row 2 sends "blue". A new order here must be matched in all of them.
const char* const kColourWords[4] = {"red", "yellow", "blue", "green"};

QLabel* Muted(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    label->setWordWrap(true);
    return label;
}

// Opacity has only two looks: from 0.99 up the background is solid (alpha 255), and below that it
// is faint (alpha 50), so 0.2 and 0.5 look the same. Solid yellow, channel 1, gets dark text
// because white would be hard to read on it. The channel is not checked; the callers pass 0 to 3.
QString LegendStyle(int channel, double opacity)
{
    const QColor c = ChartPainter::ChannelColours()[static_cast<std::size_t>(channel)];
    return QStringLiteral("QPushButton { background: rgba(%1,%2,%3,%4); color: %5;"
                          " border: 2px solid rgb(%1,%2,%3); padding: 4px 8px; }")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(opacity >= 0.99 ? 255 : 50)
        .arg(channel == 1 && opacity >= 0.99 ? QStringLiteral("#1a1a10")
                                             : QStringLiteral("#ffffff"));
}

// An empty text hides the label even when visible is true, so no blank line takes up room in the
// layout. Callers pass true where the text alone should decide.
void SetVisibleText(QLabel* label, bool visible, const QString& text)
{
    label->setVisible(visible && !text.isEmpty());
    label->setText(text);
}

// One legend a line: it names the channel's target and its result ("Influenza B - 14"),
// which two to a line would clip in the panel's width. A click hands over the colour word.
QGridLayout* LegendRow(QWidget* page, std::array<QPushButton*, 4>& buttons,
                       const std::function<void(const QString&)>& clicked)
{
    // This layout has no parent yet; the caller hands it to the page's layout with addLayout.
    auto* row = new QGridLayout();
    row->setSpacing(6);
    for (int c = 0; c < 4; ++c) {
        auto* b = new QPushButton(page);
        b->setMinimumHeight(30);
        // The lambda holds its own copy of the callback, since the reference passed in may be to a
        // temporary that is gone after this call. With the page as context, the connection ends
        // when the page is destroyed.
        QObject::connect(b, &QPushButton::clicked, page,
                         [clicked, c] { clicked(QString::fromLatin1(kColourWords[c])); });
        row->addWidget(b, c, 0);
        buttons[static_cast<std::size_t>(c)] = b;
    }
    return row;
}

} // namespace

// Two buttons side by side while their captions fit so, one above the other otherwise.
class PairRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Arrange();
    }
    // A new caption (another language) asks for a new layout.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            Arrange();
        return QWidget::event(event);
    }

private:
    // Adds up the preferred widths and the gaps and compares them with the row's width. Buttons of
    // 120 and 150 with a spacing of 6 need 276: at 276 they stand side by side, at 275 one above
    // the other. Hidden buttons count too, so opening a confirmation does not turn the row. The
    // layout's margins are not counted; the row built below sets them to zero.
    void Arrange()
    {
        // Events can arrive before a layout is set, and then there is nothing to arrange.
        auto* box = qobject_cast<QBoxLayout*>(layout());
        if (!box)
            return;
        int needed = box->spacing() * std::max(0, box->count() - 1);
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* w = box->itemAt(i)->widget())
                needed += w->sizeHint().width();
        const auto direction =
            needed <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Changing the direction invalidates the layout, which brings another LayoutRequest and
        // another call here. Leaving an equal direction alone ends that cycle.
        if (box->direction() != direction)
            box->setDirection(direction);
    }
};

// A label whose font shrinks (down to a floor) until its longest line fits: device error
// names are single long words that cannot wrap.
class FitLabel final : public QLabel {
public:
    FitLabel(int pixelSize, QWidget* parent) : QLabel(parent), base(pixelSize)
    {
        setFont(UiFont(base, true));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        // An explicit minimum replaces the one QLabel works out from its text, so a long word
        // cannot force the panel wider and is shrunk instead.
        setMinimumWidth(100);
    }
    // To be used instead of setText, which would leave the new text at the font size found for the
    // old one.
    void SetFitted(const QString& text)
    {
        if (text != QLabel::text())
            setText(text);
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Fit();
    }

private:
    // Starts from the base size every time, so the font grows back when a shorter text follows a
    // long one. A contents width of 240 leaves 228: a line that measures 250 at the base size is
    // tried one pixel smaller at a time until it fits or the size reaches 11, where it stays even
    // if still too wide. Lines are split only at line breaks, so a sentence that could wrap is
    // also shrunk towards a single line.
    void Fit()
    {
        const int room = contentsRect().width() - 12;
        // Before the first layout, or in a very narrow one, there is no width to fit to, and the
        // font stays as it is.
        if (room <= 0)
            return;
        int size = base;
        QFont f = UiFont(size, true);
        const QStringList lines = text().split(QLatin1Char('\n'));
        const auto widest = [&](const QFont& font) {
            const QFontMetrics m(font);
            int w = 0;
            for (const QString& line : lines)
                w = std::max(w, m.horizontalAdvance(line));
            return w;
        };
        while (size > 11 && widest(f) > room)
            f.setPixelSize(--size);
        // A new font can change the label's geometry and so bring another resize and another Fit;
        // setting it only when the size differs lets that settle.
        if (f.pixelSize() != font().pixelSize())
            setFont(f);
    }

    int base;
};

// The progress ring: the share the presenter's ring shows, with its percent text inside.
class RingWidget final : public QWidget {
public:
    explicit RingWidget(QWidget* parent) : QWidget(parent) { setFixedSize(84, 84); }
    void Set(double fill, const QString& text)
    {
        // Tiny changes with the same text cause no repaint. The stored fill is left alone in that
        // case, so slow movement adds up against it until it passes the limit and is drawn.
        if (std::abs(fill - shownFill) < 1e-4 && text == shownText)
            return;
        shownFill = fill;
        shownText = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen 9 wide reaches 4.5 pixels beyond the line it follows; the inset of 6 keeps the
        // ring inside the widget.
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        p.setPen(QPen(QColor(60, 66, 92), 9));
        p.drawEllipse(r);
        // Flat ends make the arc stop exactly at its share; round ones would reach past it.
        p.setPen(QPen(ElementColour(GadgetElement::Colour::Lime), 9, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // start of 90 * 16 is therefore the top, and the negative span runs clockwise: a fill of
        // 0.25 gives -1440, a quarter turn ending at three o'clock. The clamp also turns the
        // initial -1 into an empty ring.
        p.drawArc(r, 90 * 16,
                  -static_cast<int>(std::lround(std::clamp(shownFill, 0.0, 1.0) * 360 * 16)));
        p.setPen(kText);
        p.setFont(UiFont(16, true));
        p.drawText(r, Qt::AlignCenter, shownText);
    }

private:
    // Outside the range 0 to 1, so that a first Set with a fill of 0 differs from it and is taken.
    double shownFill = -1;
    QString shownText;
};

// Keeps references to both presenters, which must outlive the view because its destructor still
// writes to them. Pages are built first, callbacks are set next, and Retranslate comes last, since
// it writes to widgets of both pages and then renders.
SelectedDeviceView::SelectedDeviceView(SelectedDeviceDesktop& selected, MultiChartsDesktop& charts,
                                       Translator translate, QWidget* parent)
    : QWidget(parent), presenter(selected), multi(charts), tr(std::move(translate))
{
    setObjectName(QStringLiteral("panel"));
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(330);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    empty = new QLabel(this);
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 17px;"));
    layout->addWidget(empty, 1);
    singlePage = BuildSingle();
    // An error with its help, the result and the badges can need more height than a 768-line
    // screen leaves: the panel scrolls then instead of pressing texts over each other.
    singleScroll = new QScrollArea(this);
    singleScroll->setObjectName(QStringLiteral("panelScroll"));
    // The page takes the viewport's width, so its labels wrap there; only the height can exceed
    // the view and scroll.
    singleScroll->setWidgetResizable(true);
    singleScroll->setFrameShape(QFrame::NoFrame);
    singleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    singleScroll->viewport()->setObjectName(QStringLiteral("panelViewport"));
    singlePage->setObjectName(QStringLiteral("panelPage"));
    // The selectors go by object name, so the transparent background reaches these three widgets
    // and not the labels, boxes and buttons inside them.
    singleScroll->setStyleSheet(
        QStringLiteral("QScrollArea#panelScroll, QWidget#panelViewport, QWidget#panelPage "
                       "{ background: transparent; }"));
    // The scroll area takes ownership of the page here.
    singleScroll->setWidget(singlePage);
    layout->addWidget(singleScroll, 1);
    multiPage = BuildMulti();
    layout->addWidget(multiPage, 1);

    // The ring eases towards its target once per drawn frame.
    frames = new QTimer(this);
    // 33 ms is about 30 steps a second.
    frames->setInterval(33);
    connect(frames, &QTimer::timeout, this, [this] {
        presenter.Frame();
        // RenderSingle starts the timer by the same limit of 1e-3. The two must stay equal, or the
        // timer could be started again for a difference that has just stopped it.
        if (std::abs(presenter.targetCircle - presenter.currentCircle) < 1e-3)
            frames->stop();
    });

    // The nested presenters for the help and the warning's confirmation report changes of their
    // own, and each leads to a full Render, because their state is shown on the same page.
    presenter.viewChanged = [this] { Render(); };
    presenter.WhatNext().viewChanged = [this] { Render(); };
    presenter.WarningConfirm().viewChanged = [this] { Render(); };
    multi.viewChanged = [this] {
        // Counts only the changes that the multi presenter reports, not renders with another cause
        // such as a new language. RenderMulti passes the number on to the chart.
        ++multiVersion;
        Render();
    };
    Retranslate();
}

// Sets the captions that do not depend on the device. Those that do, such as the warning's text
// and the New test button, are translated in RenderSingle and RenderMulti, which is why this ends
// with a Render.
void SelectedDeviceView::Retranslate()
{
    empty->setText(tr(QStringLiteral(
        "Click a device to follow it. Control-click adds devices; a column letter or a row "
        "number selects them together.")));
    batteryName->setText(tr(QStringLiteral("Battery")));
    batteryLow->setText(tr(QStringLiteral("Low battery")));
    clockName->setText(tr(QStringLiteral("Time")));
    noCartridge->setText(tr(QStringLiteral("No cartridge")));
    firmware->setText(tr(QStringLiteral("Firmware update required")));
    warningProceed->setText(tr(QStringLiteral("Continue")));
    warningConfirm->setText(tr(QStringLiteral("Sure? Continue")));
    warningRefuse->setText(tr(QStringLiteral("Stop the test")));
    rename->setText(tr(QStringLiteral("Rename")));
    start->setText(tr(QStringLiteral("Start this test")));
    resetErrors->setText(tr(QStringLiteral("Reset errors")));
    errorTitle->setText(tr(QStringLiteral("What to do")));
    details->setText(tr(QStringLiteral("Results")));
    previous->setText(tr(QStringLiteral("Previous result")));
    abort->setText(tr(QStringLiteral("Abort test")));
    confirmAbort->setText(tr(QStringLiteral("Confirm abort")));
    help->setText(tr(QStringLiteral("Help")));
    helpBack->setText(tr(QStringLiteral("Back")));
    helpNext->setText(tr(QStringLiteral("Next")));
    helpClose->setText(tr(QStringLiteral("Close")));
    multiHint->setText(tr(QStringLiteral("Click a curve to follow its device.")));
    for (ChartWidget* c : {chart, multiChart})
        c->SetTitles(tr(ChartPainter::TimeTitleKey()), tr(ChartPainter::ValueTitleKey()),
                     tr(ChartPainter::ThresholdKey()));
    Render();
}

// The callbacks capture this view, and the presenters live on after it; a change reported later
// would otherwise call into a destroyed object.
SelectedDeviceView::~SelectedDeviceView()
{
    presenter.viewChanged = nullptr;
    presenter.WhatNext().viewChanged = nullptr;
    presenter.WarningConfirm().viewChanged = nullptr;
    multi.viewChanged = nullptr;
}

// Creates the single-device page from top to bottom in the order it is read, without any captions:
// those come from Retranslate and RenderSingle. The widgets are stored in members but owned by
// their Qt parents. Nothing is hidden here; visibility is settled by the first RenderSingle.
QWidget* SelectedDeviceView::BuildSingle()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);

    header = new FitLabel(20, page);
    header->setMinimumHeight(42);
    layout->addWidget(header);
    deviceUid = Muted(page);
    assayId = new QLabel(page);
    assayId->setFont(UiFont(16, true));
    assayId->setWordWrap(true);
    layout->addWidget(deviceUid);
    layout->addWidget(assayId);

    auto* indicators = new QGridLayout();
    indicators->setHorizontalSpacing(10);
    battery = new QProgressBar(page);
    // RenderSingle clamps the battery height to this same range.
    battery->setRange(0, 1000);
    battery->setTextVisible(true);
    battery->setMinimumWidth(120);
    batteryName = new QLabel(page);
    indicators->addWidget(batteryName, 0, 0);
    indicators->addWidget(battery, 0, 1);
    batteryLow = new QLabel(page);
    batteryLow->setStyleSheet(QStringLiteral("color: #ff8a94; font-weight: bold;"));
    indicators->addWidget(batteryLow, 0, 2);
    clock = new QLabel(page);
    clock->setFont(UiFont(16, true));
    indicators->addWidget(clock, 1, 1);
    clockName = new QLabel(page);
    indicators->addWidget(clockName, 1, 0);
    termo = new QLabel(page);
    termo->setStyleSheet(QStringLiteral("color: #ffd640; font-weight: bold;"));
    indicators->addWidget(termo, 1, 2);
    layout->addLayout(indicators);
    noCartridge = new QLabel(page);
    noCartridge->setStyleSheet(QStringLiteral("color: #ff8a94; font-weight: bold;"));
    firmware = new QLabel(page);
    firmware->setStyleSheet(QStringLiteral("color: #ffd640; font-weight: bold;"));
    layout->addWidget(noCartridge);
    layout->addWidget(firmware);

    working = new QWidget(page);
    auto* workingLayout = new QHBoxLayout(working);
    workingLayout->setContentsMargins(0, 0, 0, 0);
    ring = new RingWidget(working);
    workingLayout->addWidget(ring);
    auto* workingInfo = new QVBoxLayout();
    workingText = new QLabel(working);
    workingText->setFont(UiFont(16, true));
    workingText->setWordWrap(true);
    timeLeft = new QLabel(working);
    timeLeft->setFont(UiFont(15));
    progress = new QProgressBar(working);
    progress->setTextVisible(true);
    noPoints = Muted(working);
    workingInfo->addWidget(workingText);
    workingInfo->addWidget(timeLeft);
    workingInfo->addWidget(progress);
    workingInfo->addWidget(noPoints);
    workingLayout->addLayout(workingInfo, 1);
    layout->addWidget(working);

    result = new QLabel(page);
    result->setFont(UiFont(18, true));
    result->setWordWrap(true);
    result->setAlignment(Qt::AlignCenter);
    result->setStyleSheet(QStringLiteral(
        "background: #11131c; border: 1px solid #59639a; border-radius: 6px; padding: 8px;"));
    layout->addWidget(result);
    whyButton = new QPushButton(page);
    whyButton->setMinimumHeight(36);
    connect(whyButton, &QPushButton::clicked, this, [this] { presenter.ClickedWhy(); });
    layout->addWidget(whyButton);
    why = new QLabel(page);
    why->setFont(UiFont(14));
    why->setWordWrap(true);
    // The explanation can be marked with the mouse and copied.
    why->setTextInteractionFlags(Qt::TextSelectableByMouse);
    why->setStyleSheet(QStringLiteral(
        "background: #11131c; border: 1px solid #59639a; border-radius: 6px; padding: 8px;"));
    layout->addWidget(why);

    // An error says what to do about it, and offers the reset right there.
    errorBox = new QWidget(page);
    errorBox->setObjectName(QStringLiteral("errorBox"));
    errorBox->setAttribute(Qt::WA_StyledBackground);
    // Bound to the box's object name, so the labels inside do not get a border and background of
    // their own.
    errorBox->setStyleSheet(
        QStringLiteral("QWidget#errorBox { background: #3d1720; border: 2px solid #e84855;"
                       " border-radius: 6px; }"));
    auto* errorLayout = new QVBoxLayout(errorBox);
    errorTitle = new QLabel(errorBox);
    errorTitle->setFont(UiFont(15, true));
    errorTitle->setStyleSheet(QStringLiteral("color: #ff9aa3;"));
    errorHelp = new QLabel(errorBox);
    errorHelp->setFont(UiFont(15));
    errorHelp->setWordWrap(true);
    resetErrors = new QPushButton(errorBox);
    resetErrors->setObjectName(QStringLiteral("resetErrors"));
    resetErrors->setMinimumHeight(36);
    errorLayout->addWidget(errorTitle);
    errorLayout->addWidget(errorHelp);
    errorLayout->addWidget(resetErrors);
    layout->addWidget(errorBox);
    connect(resetErrors, &QPushButton::clicked, this, [this] { presenter.ClickedResetErrors(); });

    warning = new QWidget(page);
    warning->setObjectName(QStringLiteral("warningPanel"));
    warning->setAttribute(Qt::WA_StyledBackground);
    // Yellow, as the warning's cell: a warning waits for an answer, it is not an error.
    warning->setStyleSheet(
        QStringLiteral("QWidget#warningPanel { background: #3d3512; border: 2px solid #f6d02e;"
                       " border-radius: 6px; }"));
    auto* warningLayout = new QVBoxLayout(warning);
    warningText = new QLabel(warning);
    warningText->setFont(UiFont(16, true));
    warningText->setWordWrap(true);
    warningHint = new QLabel(warning);
    warningHint->setWordWrap(true);
    warningLayout->addWidget(warningText);
    warningLayout->addWidget(warningHint);
    auto* answers = new QHBoxLayout();
    warningProceed = new QPushButton(warning);
    warningConfirm = new QPushButton(warning);
    warningConfirm->setObjectName(QStringLiteral("confirmStop"));
    warningRefuse = new QPushButton(warning);
    warningRefuse->setObjectName(QStringLiteral("stopAll"));
    answers->addWidget(warningProceed);
    answers->addWidget(warningRefuse);
    warningLayout->addLayout(answers);
    // The confirmation opens on a row of its own below, never where Continue was clicked, and
    // keeps its room while closed so nothing moves: a double click cannot confirm.
    QSizePolicy keepRoom = warningConfirm->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    warningConfirm->setSizePolicy(keepRoom);
    warningLayout->addWidget(warningConfirm);
    layout->addWidget(warning);
    // Continue takes two steps. The first click only tells the confirmation presenter, whose
    // finalButton then makes RenderSingle show the second button. That one closes the confirmation
    // and resets the warning. Stopping the test asks for no second click here.
    connect(warningProceed, &QPushButton::clicked, this,
            [this] { presenter.WarningConfirm().ClickedButton(); });
    connect(warningConfirm, &QPushButton::clicked, this, [this] {
        presenter.WarningConfirm().HideButton();
        presenter.ClickedResetWarning();
    });
    connect(warningRefuse, &QPushButton::clicked, this, [this] { presenter.ClickedDenyWarning(); });

    auto* buttons = new QGridLayout();
    buttons->setSpacing(6);
    newTest = new QPushButton(page);
    // newTest and start share this object name: a style rule written for it matches both, but a
    // findChild by it returns just one of them.
    newTest->setObjectName(QStringLiteral("startAll"));
    start = new QPushButton(page);
    start->setObjectName(QStringLiteral("startAll"));
    rename = new QPushButton(page);
    details = new QPushButton(page);
    previous = new QPushButton(page);
    help = new QPushButton(page);
    const std::array<QPushButton*, 5> all{newTest, start, rename, details, previous};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->setMinimumHeight(36);
        // Fills the grid two to a row: newTest and start in row 0, rename and details in row 1,
        // previous alone in row 2. Help then spans both columns of row 3, so a sixth button would
        // still fit beside previous, while a seventh would collide with help.
        buttons->addWidget(all[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    help->setMinimumHeight(36);
    buttons->addWidget(help, 3, 0, 1, 2);
    layout->addLayout(buttons);

    // Abort stays where it is while its confirmation opens beside it (below it where the
    // panel is too narrow for both captions), in room kept for it.
    abortRow = new PairRow(page);
    // PairRow looks for a QBoxLayout and turns its direction; with another kind of layout the
    // buttons would no longer be rearranged.
    auto* abortLayout = new QBoxLayout(QBoxLayout::LeftToRight, abortRow);
    abortLayout->setContentsMargins(0, 0, 0, 0);
    abortLayout->setSpacing(6);
    abort = new QPushButton(abortRow);
    abort->setObjectName(QStringLiteral("stopAll"));
    confirmAbort = new QPushButton(abortRow);
    confirmAbort->setObjectName(QStringLiteral("confirmStop"));
    QSizePolicy abortRoom = confirmAbort->sizePolicy();
    abortRoom.setRetainSizeWhenHidden(true);
    confirmAbort->setSizePolicy(abortRoom);
    for (QPushButton* b : {abort, confirmAbort}) {
        b->setMinimumHeight(36);
        abortLayout->addWidget(b, 1);
    }
    layout->addWidget(abortRow);
    connect(newTest, &QPushButton::clicked, this, [this] { presenter.ClickedStartNewTest(); });
    connect(start, &QPushButton::clicked, this, [this] { presenter.ClickedLaunchTest(); });
    // Rename goes to the same presenter call as New test; the view's flags decide which of the two
    // buttons is on screen.
    connect(rename, &QPushButton::clicked, this, [this] { presenter.ClickedStartNewTest(); });
    connect(details, &QPushButton::clicked, this, [this] { presenter.ExpandClicked(); });
    connect(previous, &QPushButton::clicked, this, [this] { presenter.ExpandOldClicked(); });
    connect(abort, &QPushButton::clicked, this, [this] { presenter.ClickedAbortTest(); });
    // The second step of an abort: the first click goes to ClickedAbortTest, and this button
    // appears once the view sets areYouSureButton. The question is closed before the abort is
    // passed on.
    connect(confirmAbort, &QPushButton::clicked, this, [this] {
        presenter.StopShowingButton();
        presenter.ClickedAbortConfirmed();
    });
    connect(help, &QPushButton::clicked, this, [this] { presenter.ClickedWhatNext(); });

    helpPanel = new QWidget(page);
    helpPanel->setObjectName(QStringLiteral("helpPanel"));
    helpPanel->setAttribute(Qt::WA_StyledBackground);
    helpPanel->setStyleSheet(QStringLiteral("QWidget#helpPanel { background: #1d2440; border: 1px "
                                            "solid #5a78ff; border-radius: 6px; }"));
    auto* helpLayout = new QVBoxLayout(helpPanel);
    helpText = new QLabel(helpPanel);
    helpText->setWordWrap(true);
    helpLayout->addWidget(helpText);
    auto* helpButtons = new QHBoxLayout();
    helpBack = new QPushButton(helpPanel);
    helpNext = new QPushButton(helpPanel);
    helpClose = new QPushButton(helpPanel);
    helpButtons->addWidget(helpBack);
    helpButtons->addWidget(helpNext);
    helpButtons->addWidget(helpClose);
    helpLayout->addLayout(helpButtons);
    layout->addWidget(helpPanel);
    connect(helpBack, &QPushButton::clicked, this, [this] { presenter.WhatNext().ClickedBack(); });
    connect(helpNext, &QPushButton::clicked, this, [this] { presenter.WhatNext().ClickedNext(); });
    connect(helpClose, &QPushButton::clicked, this,
            [this] { presenter.WhatNext().ClickedClose(); });

    layout->addLayout(LegendRow(
        page, legends, [this](const QString& colour) { presenter.ClickedLegend(colour); }));
    chart = new ChartWidget(page);
    // The chart is the only item with a stretch factor, so it takes the height the rest leaves
    // over.
    layout->addWidget(chart, 1);
    return page;
}

// Creates the page for several devices, with its own legend buttons and chart, so the two pages
// share no widgets. Legend and curve clicks go to the multi presenter rather than to the
// single-device one. The title stays empty until RenderMulti writes the number of devices.
QWidget* SelectedDeviceView::BuildMulti()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    multiTitle = new QLabel(page);
    multiTitle->setFont(UiFont(20, true));
    layout->addWidget(multiTitle);
    layout->addLayout(LegendRow(page, multiLegends,
                                [this](const QString& colour) { multi.ClickedLegend(colour); }));
    multiChart = new ChartWidget(page);
    multiChart->clicked = [this](double x, double y) { multi.ClickedCharts(x, y); };
    layout->addWidget(multiChart, 1);
    multiHint = Muted(page);
    layout->addWidget(multiHint);
    return page;
}

// Only chooses which page is wanted. With no selection shown, Render displays the hint in either
// mode.
void SelectedDeviceView::SetMode(bool severalDevices)
{
    several = severalDevices;
    Render();
}

// Follows the same conditions as the single page in Render: null in the mode for several devices,
// when nothing is shown, or when the presenter has no element.
const GadgetElement* SelectedDeviceView::Shown() const
{
    return !several && presenter.GetView().shown ? presenter.Element() : nullptr;
}

// This and the similar getters below return the text only if its widget is not hidden. isVisibleTo
// looks at the widgets between it and this view, so the answer holds even when the view itself is
// not on screen, and also for text that is scrolled out of sight. The check matters because a
// hidden page keeps the texts of its last render.
QString SelectedDeviceView::StateText() const
{
    return singlePage->isVisibleTo(this) ? header->text() : QString();
}

QString SelectedDeviceView::WhyText() const
{
    return why->isVisibleTo(this) ? why->text() : QString();
}

QString SelectedDeviceView::ResultText() const
{
    return result->isVisibleTo(this) ? result->text() : QString();
}

QString SelectedDeviceView::AssayText() const
{
    return assayId->isVisibleTo(this) ? assayId->text() : QString();
}

// Hidden legends are left out, so a position in the list is not a channel number: with red hidden,
// the first text belongs to yellow.
QStringList SelectedDeviceView::LegendTexts() const
{
    QStringList texts;
    for (const QPushButton* legend : legends)
        if (legend->isVisibleTo(this))
            texts << legend->text();
    return texts;
}

// A visible chart without curves counts as not shown, and so do curves in a hidden chart.
bool SelectedDeviceView::CurvesShown() const
{
    return chart->isVisibleTo(this) && chart->HasCurves();
}

QString SelectedDeviceView::ErrorHelpText() const
{
    return errorBox->isVisibleTo(this) ? errorHelp->text() : QString();
}

QString SelectedDeviceView::WarningText() const
{
    return warning->isVisibleTo(this) ? warningText->text() : QString();
}

QString SelectedDeviceView::HelpText() const
{
    return helpPanel->isVisibleTo(this) ? helpText->text() : QString();
}

bool SelectedDeviceView::WarningPanelShown() const
{
    return warning->isVisibleTo(this);
}

// Shows exactly one of the three faces. A selection with several devices wanted gives the charts;
// one device gives the single page, but only if the presenter has its element; everything else
// gives the hint. Only the visible page is refilled, so a switch of page has to go through here.
void SelectedDeviceView::Render()
{
    const bool shown = presenter.GetView().shown;
    const bool showMulti = shown && several;
    const bool showSingle = shown && !several && presenter.Element();
    empty->setVisible(!showMulti && !showSingle);
    singleScroll->setVisible(showSingle);
    singlePage->setVisible(showSingle);
    multiPage->setVisible(showMulti);
    if (showSingle)
        RenderSingle();
    else if (showMulti)
        RenderMulti();
}

// Copies the presenter's whole view into the widgets each time, without tracking what changed, so
// every state-dependent caption and visibility must be set on every pass. Some steps use results
// of earlier ones: the help text reads the warning label filled above it.
void SelectedDeviceView::RenderSingle()
{
    const SelectedDeviceDesktop::View& v = presenter.GetView();
    const GadgetElement* el = presenter.Element();
    const GadgetElement::Colour colour =
        el ? el->GetView().background : GadgetElement::Colour::Grey;
    header->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 4px;")
            .arg(ElementColour(colour).name(), ElementTextColour(colour).name()));
    header->SetFitted(v.header.trimmed());
    deviceUid->setText(v.deviceUid);
    SetVisibleText(assayId, true, v.assayId);

    battery->setVisible(v.batteryBorder);
    battery->setValue(std::clamp(v.batteryHeight, 0, 1000));
    battery->setFormat(v.batteryText);
    battery->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: rgb(%1,%2,%3); }")
                               .arg(v.batteryColour.r)
                               .arg(v.batteryColour.g)
                               .arg(v.batteryColour.b));
    batteryLow->setVisible(v.redLabel);
    // A dash stands in while there is no timer, so the row keeps its place.
    clock->setText(v.timer ? v.timerLabel : QStringLiteral("—"));
    SetVisibleText(termo, v.termoSign, v.termoLabel);
    noCartridge->setVisible(v.noCartridge);
    firmware->setVisible(v.firmwareWarning);

    working->setVisible(v.panelWorking);
    workingText->setText(v.testIsWorking);
    SetVisibleText(timeLeft, true, v.timeLeft);
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of a
    // value. With a maximum of 200, a width of 230 is drawn as 200.
    const int maxBar = std::max(1, presenter.GetLayout().maxProgressbar);
    progress->setRange(0, maxBar);
    progress->setValue(std::clamp(v.progressWidth, 0, maxBar));
    progress->setFormat(v.percent);
    ring->setVisible(v.circleContainer || v.panelWorking);
    ring->Set(v.ringFill, v.circlePercent);
    // Starts the timer only if it is idle: start on a running QTimer begins the interval anew, and
    // renders less than 33 ms apart would keep putting off the next step.
    if (std::abs(presenter.targetCircle - presenter.currentCircle) >= 1e-3 && !frames->isActive())
        frames->start();
    SetVisibleText(noPoints, v.noPointsLabel, tr(QStringLiteral("No points received yet")));

    // An error has no finished panel; its partial-curves note shows all the same.
    SetVisibleText(result, v.panelFinished || v.btnError, v.resultText.trimmed());
    // The same condition that shows the result label, kept for the button and the explanation,
    // which make no sense without a result above them.
    const bool resultShown = (v.panelFinished || v.btnError) && !v.resultText.trimmed().isEmpty();
    whyButton->setVisible(resultShown && v.whyButton);
    whyButton->setText(v.whyButtonKey.isEmpty() ? QString() : tr(v.whyButtonKey));
    SetVisibleText(why, resultShown && v.whyShown, v.whyText);

    warning->setVisible(v.btnDropWarning);
    // A warning without a reason still gets a general heading, so the yellow box is not left
    // without a text.
    warningText->setText(v.warningReason.isEmpty() ? tr(QStringLiteral("Warning"))
                                                   : v.warningReason);
    // If both pictures are asked for, the cartridge hint wins.
    warningHint->setText(v.imgCartridge ? tr(QStringLiteral("Check the cartridge"))
                         : v.imgSticker
                             ? tr(QStringLiteral("Remove the sticker from the cartridge"))
                             : QString());
    warningHint->setVisible(v.imgCartridge || v.imgSticker);
    warningConfirm->setVisible(presenter.WarningConfirm().GetView().finalButton);

    errorBox->setVisible(v.btnError && !v.errorHelp.isEmpty());
    errorHelp->setText(v.errorHelp);
    resetErrors->setVisible(v.btnResetErrors);

    newTest->setVisible(v.btnStartNaming);
    newTest->setText(tr(QStringLiteral("New test")));
    start->setVisible(v.btnLaunchTest);
    rename->setVisible(v.btnRename);
    details->setVisible(v.panelFinished || v.btnError);
    previous->setVisible(v.btnExpandOldData);
    abortRow->setVisible(v.panelWorking);
    abort->setVisible(v.panelWorking);
    confirmAbort->setVisible(v.panelWorking && v.areYouSureButton);

    const WhatNextDesktop::View& w = presenter.WhatNext().GetView();
    helpPanel->setVisible(w.shown);
    help->setVisible(!w.shown);
    // The first page speaks of what the device shows now: its error, its warning.
    const QString firstPage =
        v.btnError && !v.errorHelp.isEmpty() ? v.errorHelp
        : v.btnDropWarning
            ? warningText->text()
            : tr(QStringLiteral("When a run ends, the result appears here and is saved to "
                                "the results folder. Remove the cartridge to start again."));
    helpText->setText(w.panel1 ? firstPage
                               : tr(QStringLiteral("Insert a new cartridge, then press New test "
                                                   "to name the sample and enter the cartridge "
                                                   "code.")));
    // There are two pages of help: Back works only on the second and Next only on the first.
    helpBack->setEnabled(w.panel2);
    helpNext->setEnabled(w.panel1);

    for (std::size_t c = 0; c < 4; ++c) {
        legends[c]->setVisible(v.legendShown[c] && !v.legends[c].isEmpty());
        legends[c]->setText(v.legends[c]);
        // A hidden curve counts as opacity 0.2, whatever the view holds for it, so its button
        // turns faint but stays there to be clicked again.
        legends[c]->setStyleSheet(
            LegendStyle(static_cast<int>(c), v.curveShown[c] ? v.legendOpacity[c] : 0.2));
    }
    chart->setVisible(v.graphCont);
    chart->ShowSingle(v.curves, v.curveRedraws);
}

// Unlike the getters above, this does not check visibility: it returns the title last rendered,
// and an empty text before the first RenderMulti.
QString SelectedDeviceView::MultiTitleText() const
{
    return multiTitle->text();
}

// Fills the title and legends from the view, then gives the chart the curves of all devices at
// once. It runs only while this page is the visible one.
void SelectedDeviceView::RenderMulti()
{
    const MultiChartsDesktop::View& v = multi.GetView();
    multiTitle->setText(tr(QStringLiteral("Selected devices")) + QStringLiteral(": ")
                        + QString::number(v.selectedDevices));
    for (std::size_t c = 0; c < 4; ++c) {
        const MultiChartsDesktop::LegendItem& item = v.legends[c];
        multiLegends[c]->setVisible(item.visible && !item.text.isEmpty());
        // A legend with a key is translated; otherwise its text appears as it stands.
        multiLegends[c]->setText(item.textKey.isEmpty() ? item.text : tr(item.textKey));
        multiLegends[c]->setStyleSheet(LegendStyle(static_cast<int>(c), item.opacity));
    }
    std::vector<CurveSet> sets;
    // Gathers one set of curves per device, in the order of the presenter's container.
    for (const auto& [uid, manager] : multi.UidToChart())
        sets.push_back(manager.Curves());
    // All the sets share one value range and one time span, with the number of points converted to
    // minutes, so the curves of different devices can be compared directly. The sets are moved and
    // must not be used after this call.
    multiChart->ShowOverlay(std::move(sets),
                            ChartScale{v.minValue, v.maxValue, ChartScale::MinutesOf(v.maxPoints)},
                            v.threshold, multiVersion);
}

} // namespace Quenrix::Ui
