/*
 * Shows the state of ConsolePresenter in widgets and hands the user's choices back to it. The
 * constructor builds both columns, connects the signals and calls Render, which copies the
 * presenter's View into the widgets; RebuildParams makes the edits for the chosen command.
 * Changing a combo box or check box from code emits the same signals as a user's change, so Render
 * holds `rendering` true and the handlers then stay silent. The handlers do not call Render
 * themselves, so it has to be called when the presenter's state changes.
 */
#include "ui/screens/ConsoleView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace Quenrix::Ui {

namespace {

// Below this width the trace goes under the command instead of beside it.
constexpr int kSideBySideWidth = 900;

QPlainTextEdit* Lines(QWidget* parent, const QString& name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    e->setFont(mono);
    return e;
}

} // namespace

// The captions set here are translated once; Render renews only the texts that it sets itself. The
// presenter is kept by reference and has to outlive the view. Render comes last because it uses
// the widgets without null checks.
ConsoleView::ConsoleView(ConsolePresenter& p, Translator t, QWidget* parent)
    : QWidget(parent), presenter(p), translate(std::move(t))
{
    setObjectName(QStringLiteral("console"));
    // Also a window of its own: the dark theme's background and the lists' colours.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(StyleSheet()
                  + QStringLiteral("QWidget#console { background: #181b26; }"
                                   "QPlainTextEdit, QTableWidget { background: #222636;"
                                   " color: #eceef5; gridline-color: #3a4058; }"
                                   "QHeaderView::section { background: #2e3348; color: #eceef5;"
                                   " border: none; padding: 4px; }"));
    setFont(UiFont(15));
    columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    // The side-by-side minimum must not hold a narrow window wide: below it the columns stack.
    columns->setSizeConstraint(QLayout::SetNoConstraint);

    auto* left = new QWidget(this);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    auto* pick = new QFormLayout;
    devices = new QComboBox(left);
    devices->setObjectName(QStringLiteral("consoleDevices"));
    commands = new QComboBox(left);
    commands->setObjectName(QStringLiteral("consoleCommands"));
    pick->addRow(T(QStringLiteral("console device")), devices);
    pick->addRow(T(QStringLiteral("console command")), commands);
    l->addLayout(pick);
    // The parameter rows sit in a widget of their own, so ParamEdit searches only among them and
    // RebuildParams can empty the form without touching the choosers.
    paramBox = new QWidget(left);
    params = new QFormLayout(paramBox);
    params->setContentsMargins(0, 0, 0, 0);
    l->addWidget(paramBox);

    auto* buttons = new QHBoxLayout;
    send = new QPushButton(T(QStringLiteral("console send")), left);
    send->setObjectName(QStringLiteral("consoleSend"));
    send->setMinimumHeight(36);
    buttons->addWidget(send);
    buttons->addStretch();
    l->addLayout(buttons);
    confirmText = new QLabel(left);
    confirmText->setWordWrap(true);
    l->addWidget(confirmText);
    auto* confirmRow = new QHBoxLayout;
    confirm = new QPushButton(T(QStringLiteral("console confirm")), left);
    confirm->setObjectName(QStringLiteral("consoleConfirm"));
    cancel = new QPushButton(T(QStringLiteral("console cancel")), left);
    confirmRow->addWidget(confirm);
    confirmRow->addWidget(cancel);
    confirmRow->addStretch();
    l->addLayout(confirmRow);
    error = new QLabel(left);
    error->setObjectName(QStringLiteral("consoleError"));
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: #ff6b6b;"));
    l->addWidget(error);
    result = new QLabel(left);
    result->setObjectName(QStringLiteral("consoleResult"));
    l->addWidget(result);
    fields = new QTableWidget(0, 2, left);
    fields->setObjectName(QStringLiteral("consoleFields"));
    fields->horizontalHeader()->setStretchLastSection(true);
    fields->verticalHeader()->hide();
    fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(fields, 2);
    reports = Lines(left, QStringLiteral("consoleReports"));
    l->addWidget(reports, 1);

    auto* right = new QWidget(this);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    auto* traceBar = new QHBoxLayout;
    traceOn = new QCheckBox(T(QStringLiteral("console trace")), right);
    traceOn->setObjectName(QStringLiteral("consoleTraceOn"));
    pause = new QCheckBox(T(QStringLiteral("console pause")), right);
    filter = new QComboBox(right);
    filter->setObjectName(QStringLiteral("consoleTraceFilter"));
    traceBar->addWidget(traceOn);
    traceBar->addWidget(pause);
    traceBar->addWidget(filter, 1);
    r->addLayout(traceBar);
    auto* saveBar = new QHBoxLayout;
    saveText = new QPushButton(T(QStringLiteral("console save text")), right);
    saveJson = new QPushButton(T(QStringLiteral("console save json")), right);
    saveBar->addWidget(saveText);
    saveBar->addWidget(saveJson);
    saveBar->addStretch();
    r->addLayout(saveBar);
    trace = Lines(right, QStringLiteral("consoleTrace"));
    r->addWidget(trace, 1);

    // Long device and master names must not widen a phone-sized window.
    for (QComboBox* box : {devices, commands, filter}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    columns->addWidget(left, 1);
    columns->addWidget(right, 1);

    connect(devices, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering)
            presenter.SelectDevice(i);
    });
    connect(commands, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering)
            presenter.SelectCommand(i);
    });
    // These three need no `rendering` guard: Render changes only whether they are enabled or
    // visible, and that emits no clicked().
    connect(send, &QPushButton::clicked, this, [this] { presenter.ClickedSend(); });
    connect(confirm, &QPushButton::clicked, this, [this] { presenter.ClickedConfirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { presenter.ClickedCancel(); });
    connect(traceOn, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering)
            presenter.ClickedTrace(on);
    });
    connect(pause, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering)
            presenter.ClickedPause(on);
    });
    connect(filter, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Entry 0 is the caption for all devices and -1 means no entry; both go to the presenter
        // as an empty filter.
        if (!rendering)
            presenter.SetTraceFilter(i <= 0 ? QString() : filter->itemText(i));
    });
    connect(saveText, &QPushButton::clicked, this, [this] { Save(false); });
    connect(saveJson, &QPushButton::clicked, this, [this] { Save(true); });
    Render();
}

// Finds an edit by the object name that RebuildParams gave it; null when the form has no parameter
// of that name.
QLineEdit* ConsoleView::ParamEdit(const QString& name) const
{
    return paramBox->findChild<QLineEdit*>(QStringLiteral("param_") + name);
}

void ConsoleView::RebuildParams()
{
    // removeRow deletes the row's label and edit as well, so pointers from ParamEdit are invalid
    // after a rebuild.
    while (params->rowCount() > 0)
        params->removeRow(0);
    for (const ConsolePresenter::ParamRow& row : presenter.CurrentView().params) {
        auto* edit = new QLineEdit(paramBox);
        edit->setObjectName(QStringLiteral("param_") + row.name);
        edit->setPlaceholderText(row.hint);
        edit->setText(row.text);
        // The handler keeps a copy of the name, since `row` belongs to the presenter's view and
        // may be gone when the user types.
        const QString name = row.name;
        // textEdited comes only from the user's typing, so text set from code does not echo back
        // to the presenter.
        connect(edit, &QLineEdit::textEdited, this,
                [this, name](const QString& text) { presenter.SetParam(name, text); });
        params->addRow(name, edit);
    }
}

void ConsoleView::Render()
{
    rendering = true;
    const ConsolePresenter::View& v = presenter.CurrentView();
    if (devices->count() != v.devices.size()
        || (devices->count() > 0 && devices->itemText(0) != v.devices.front())) {
        devices->clear();
        devices->addItems(v.devices);
    }
    devices->setCurrentIndex(v.device);
    if (commands->count() != v.commands.size()) {
        commands->clear();
        commands->addItems(v.commands);
    }
    commands->setCurrentIndex(v.command);
    // The edits are rebuilt only for another command: a rebuild on each pass would take the focus
    // and the cursor away in the middle of typing. As shownCommand starts at -1, the first chosen
    // command gets its edits too.
    if (shownCommand != v.command) {
        shownCommand = v.command;
        RebuildParams();
    }
    // Send stays off while the presenter is busy or a confirmation is open, so the button cannot
    // start a second command in between.
    send->setEnabled(!v.busy && !v.confirming);
    confirmText->setVisible(v.confirming);
    confirmText->setText(T(QStringLiteral("console confirm question")) + QLatin1Char(' ')
                         + v.confirmText);
    confirm->setVisible(v.confirming);
    cancel->setVisible(v.confirming);
    error->setVisible(!v.error.isEmpty());
    error->setText(T(v.error));
    result->setText(v.busy ? T(QStringLiteral("console waiting"))
                           : (v.result.isEmpty() ? QString()
                                                 : T(QStringLiteral("console result"))
                                                       + QLatin1Char(' ') + v.result));
    // The rows must exist before setItem can fill them. The table owns its items and deletes the
    // one that a new item replaces; a shorter answer drops the surplus rows.
    fields->setRowCount(static_cast<int>(v.fields.size()));
    fields->setHorizontalHeaderLabels(
        {T(QStringLiteral("console field")), T(QStringLiteral("console value"))});
    for (int i = 0; i < static_cast<int>(v.fields.size()); ++i) {
        fields->setItem(i, 0, new QTableWidgetItem(v.fields[static_cast<std::size_t>(i)].first));
        fields->setItem(i, 1, new QTableWidgetItem(v.fields[static_cast<std::size_t>(i)].second));
    }
    fields->resizeColumnToContents(0);
    reports->setPlainText(v.reports.join(QLatin1Char('\n')));

    // The boxes follow the presenter's state, so a click that it did not take up is undone at the
    // next pass.
    traceOn->setChecked(v.traceOn);
    pause->setChecked(v.tracePaused);
    QStringList links{T(QStringLiteral("console all devices"))};
    links << v.traceLinks;
    QStringList shown;
    for (int i = 0; i < filter->count(); ++i)
        shown << filter->itemText(i);
    if (shown != links) {
        filter->clear();
        filter->addItems(links);
    }
    // `links` starts with the caption, so its indexes match the combo box: with two links, a
    // filter on the second gives 2. A filter whose link is gone gives -1, which selects nothing.
    filter->setCurrentIndex(
        v.traceFilter.isEmpty() ? 0 : static_cast<int>(links.indexOf(v.traceFilter)));
    const QString text = v.traceLines.join(QLatin1Char('\n'));
    // Replacing the text loses the selection and the scroll position, so unchanged lines leave the
    // user's place alone; new text is scrolled to its end.
    if (trace->toPlainText() != text) {
        trace->setPlainText(text);
        trace->verticalScrollBar()->setValue(trace->verticalScrollBar()->maximum());
    }
    // Must be reached on every way out of Render: left true, it would silence the choosers and
    // check boxes for good.
    rendering = false;
}

void ConsoleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 899 stacks the columns with the command on top, 900 puts them side by side.
    columns->setDirection(event->size().width() < kSideBySideWidth ? QBoxLayout::TopToBottom
                                                                   : QBoxLayout::LeftToRight);
}

void ConsoleView::Save(bool jsonLines)
{
    // chooseSavePath, when set, replaces the dialog and gets the same choice of format; an empty
    // path from either means cancelled, and nothing is written.
    const QString path =
        chooseSavePath ? chooseSavePath(jsonLines)
                       : QFileDialog::getSaveFileName(this, T(QStringLiteral("console save trace")),
                                                      jsonLines ? QStringLiteral("trace.jsonl")
                                                                : QStringLiteral("trace.txt"));
    if (path.isEmpty())
        return;
    if (!presenter.SaveTrace(path, jsonLines))
        error->setText(T(QStringLiteral("console save failed")) + QLatin1Char(' ') + path);
}

} // namespace Quenrix::Ui
