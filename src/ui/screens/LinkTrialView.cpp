/*
 * Shows the state of a link trial and passes the operator's clicks on to it. Scan, Try, Stop and
 * Close call the trial without redrawing, and Render copies the trial's current view into the
 * widgets, so whoever learns of a change in the trial has to call Render. The only state kept here
 * is the selected row of the device list, which decides what Try is given and whether it can be
 * pressed.
 */
#include "ui/screens/LinkTrialView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

// Waiting leaves the switch and shares the last return with any value outside the enum. With no
// default label, a compiler can warn when a new state is not handled.
QString StateKey(LinkTrial::StepState state)
{
    switch (state) {
    case LinkTrial::StepState::Running:
        return QStringLiteral("trial running");
    case LinkTrial::StepState::Passed:
        return QStringLiteral("trial passed");
    case LinkTrial::StepState::Failed:
        return QStringLiteral("trial failed");
    case LinkTrial::StepState::Waiting:
        break;
    }
    return QStringLiteral("trial waiting");
}

} // namespace

LinkTrialView::LinkTrialView(LinkTrial& t, Translator tr, QWidget* parent)
    : QWidget(parent), trial(t), translate(std::move(tr))
{
    setObjectName(QStringLiteral("linkTrial"));
    // A plain QWidget subclass paints no style sheet background without this attribute. The sheet
    // below finds the widget by its object name, so the two must change together.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#linkTrial { background: #181b26; }"
                                 "QListWidget, QTableWidget { background: #222636; color: #eceef5;"
                                 " gridline-color: #3a4058; }"
                                 "QHeaderView::section { background: #2e3348; color: #eceef5;"
                                 " border: none; padding: 4px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(10);
    title = new QLabel(this);
    title->setFont(UiFont(22, true));
    layout->addWidget(title);
    devices = new QListWidget(this);
    devices->setObjectName(QStringLiteral("trialDevices"));
    layout->addWidget(devices, 1);
    // The four rows are fixed here; Render fills no more than these, whatever number of steps the
    // trial reports.
    steps = new QTableWidget(4, 3, this);
    steps->setObjectName(QStringLiteral("trialSteps"));
    steps->verticalHeader()->hide();
    // The outcome takes what the step's name and its time leave.
    steps->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    steps->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    steps->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    steps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    steps->setWordWrap(false);
    steps->setTextElideMode(Qt::ElideRight);
    steps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    steps->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(steps, 1);
    info = new QLabel(this);
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* row = new QHBoxLayout;
    scan = new QPushButton(this);
    tryButton = new QPushButton(this);
    stop = new QPushButton(this);
    close = new QPushButton(this);
    for (QPushButton* b : {scan, tryButton, stop, close}) {
        b->setMinimumHeight(44);
        row->addWidget(b, 1);
    }
    layout->addLayout(row);

    connect(scan, &QPushButton::clicked, this, [this] { trial.ClickedScan(); });
    connect(tryButton, &QPushButton::clicked, this,
            [this] { trial.ClickedTry(devices->currentRow()); });
    connect(stop, &QPushButton::clicked, this, [this] { trial.ClickedStop(); });
    // The trial is told to stop before the page is handed back, whether or not it is running. The
    // hook is optional and may be left empty.
    connect(close, &QPushButton::clicked, this, [this] {
        trial.ClickedStop();
        if (closed)
            closed();
    });
    // Try depends on the selected row, so a new selection has to redraw the buttons. Render can
    // change the row itself and is then entered a second time through this signal.
    connect(devices, &QListWidget::currentRowChanged, this, [this] { Render(); });
    Render();
}

void LinkTrialView::Render()
{
    const LinkTrial::View& v = trial.CurrentView();
    title->setText(T(QStringLiteral("trial title")));
    scan->setText(T(QStringLiteral("trial scan button")));
    tryButton->setText(T(QStringLiteral("trial try")));
    stop->setText(T(QStringLiteral("trial stop")));
    close->setText(T(QStringLiteral("trial close")));

    const int row = devices->currentRow();
    // Clearing the list also drops the selection, so it is rebuilt only when the number of devices
    // changes. With three devices before and after, the items stay, only their texts are
    // rewritten, and the selection holds by position.
    if (devices->count() != static_cast<int>(v.devices.size())) {
        devices->clear();
        for (std::size_t i = 0; i < v.devices.size(); ++i)
            devices->addItem(QString());
    }
    for (std::size_t i = 0; i < v.devices.size(); ++i) {
        const LinkTrial::Advertised& d = v.devices[i];
        // A device without a name shows its address. An rssi of 0 counts as no reading and gives a
        // dash, while -60 gives "-60 dBm".
        QString text = (d.name.isEmpty() ? d.address : d.name) + QStringLiteral("   ")
                       + (d.rssi != 0 ? QStringLiteral("%1 dBm").arg(d.rssi) : QStringLiteral("—"));
        if (!d.passesFilter)
            text += QStringLiteral("   (") + T(QStringLiteral("trial not ours")) + QLatin1Char(')');
        devices->item(static_cast<int>(i))->setText(text);
    }
    // The trial's choice is taken over only when no row was selected, so it never overrides the
    // operator. Setting the row runs Render again from within; that inner call finds a row
    // selected and does not come back here.
    if (v.chosen >= 0 && row < 0 && v.chosen < devices->count())
        devices->setCurrentRow(v.chosen);

    steps->setHorizontalHeaderLabels({T(QStringLiteral("trial step")),
                                      T(QStringLiteral("trial outcome")),
                                      T(QStringLiteral("trial time"))});
    for (int i = 0; i < static_cast<int>(v.steps.size()) && i < steps->rowCount(); ++i) {
        const LinkTrial::Step& s = v.steps[static_cast<std::size_t>(i)];
        QString outcome = T(StateKey(s.state));
        // The detail goes through the translator like the state, so a failed step reads as the
        // text of "trial failed", a colon and the translated detail.
        if (!s.detail.isEmpty())
            outcome += QStringLiteral(": ") + T(s.detail);
        // Only a finished step has a time: 1.234 seconds shows as "1.23 s", a waiting or running
        // step shows nothing.
        const QString time =
            s.state == LinkTrial::StepState::Passed || s.state == LinkTrial::StepState::Failed
                ? QStringLiteral("%1 s").arg(s.seconds, 0, 'f', 2)
                : QString();
        // The table owns its items and deletes the one it replaces, so new items on each Render do
        // not pile up.
        steps->setItem(i, 0, new QTableWidgetItem(T(s.name)));
        steps->setItem(i, 1, new QTableWidgetItem(outcome));
        steps->setItem(i, 2, new QTableWidgetItem(time));
    }

    info->setVisible(v.info.has_value());
    if (v.info) {
        QString mfg = QString::fromLatin1(v.info->szMfgSerial.c_str());
        // The serial number is shown in upper-case hexadecimal, so 48879 reads BEEF. The
        // manufacturer's text goes in last, so a percent sign followed by a digit in it is not
        // taken for a placeholder.
        info->setText(T(QStringLiteral("trial device said"))
                      + QStringLiteral(" %1, firmware %2, %3")
                            .arg(QString::number(v.info->nSerial, 16).toUpper())
                            .arg(v.info->nFirmwareVersion)
                            .arg(mfg));
    }
    // The current row is read afresh, because the rebuild or the preselection above may have
    // changed it since the start of this call.
    scan->setEnabled(!v.running);
    tryButton->setEnabled(!v.running && devices->currentRow() >= 0);
    stop->setEnabled(v.running);
}

} // namespace Quenrix::Ui
