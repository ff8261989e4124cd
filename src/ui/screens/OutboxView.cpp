/*
 * Draws the delivery state twice: as a button with a coloured dot and counts, and as a table with
 * two action buttons. Both widgets read the service afresh on every Render and keep no entries of
 * their own, so a change made elsewhere shows only once Render is called again. The panel's clicks
 * go through Act to the service and end in another Render, which keeps the chosen entry selected
 * by its id. Without a translator the keys themselves appear as text.
 */
#include "ui/screens/OutboxView.h"

#include "app/delivery/OutboxService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Quenrix::Ui {

// The argument is a Worst cast to int, because the header only forward-declares OutboxService and
// cannot name its nested enum there. Off leaves the switch and gets the grey at the end, as does a
// number that matches no case.
QColor OutboxColour(int worst)
{
    switch (static_cast<OutboxService::Worst>(worst)) {
    case OutboxService::Worst::Refused:
        return {0xe5, 0x48, 0x48};
    case OutboxService::Worst::Waiting:
        return {0xf5, 0xa6, 0x23};
    case OutboxService::Worst::Delivered:
        return {0x4c, 0xb0, 0x50};
    case OutboxService::Worst::Off:
        break;
    }
    return {0x80, 0x86, 0x9c};
}

OutboxIndicator::OutboxIndicator(OutboxService& s, Translator t, QWidget* parent)
    : QPushButton(parent), service(s), translate(std::move(t))
{
    setObjectName(QStringLiteral("outboxIndicator"));
    setMinimumHeight(40);
    setIconSize(QSize(14, 14));
    Render();
}

void OutboxIndicator::Render()
{
    const auto tr = [this](const QString& key) { return translate ? translate(key) : key; };
    // The dot is painted at 28 pixels for an icon size of 14, so it is scaled down by half: the
    // 24-pixel circle with its margin of 2 ends up 12 wide with a margin of 1.
    dot = OutboxColour(static_cast<int>(service.WorstState()));
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the icon.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(2, 2, 24, 24));
    }
    setIcon(QIcon(pixmap));
    setVisible(service.Configured());
    // The text and tooltip are set even though the button is now hidden, and the return keeps the
    // counts from replacing them.
    if (!service.Configured()) {
        setText(tr(QStringLiteral("Outbox off")));
        setToolTip(tr(QStringLiteral("No laboratory system is configured")));
        return;
    }
    // Short in the bar, where every language must fit; the words are in the tooltip.
    const Outbox::Counts counts = service.Counts();
    setText(compact ? QString() : Counts());
    // With no translator, 12 delivered, 3 waiting and 0 refused read "Outbox: 12 Outbox delivered,
    // 3 Outbox waiting, 0 Outbox refused".
    const QString words = QStringLiteral("%1: %2 %3, %4 %5, %6 %7")
                              .arg(tr(QStringLiteral("Outbox")))
                              .arg(counts.delivered)
                              .arg(tr(QStringLiteral("Outbox delivered")))
                              .arg(counts.waiting)
                              .arg(tr(QStringLiteral("Outbox waiting")))
                              .arg(counts.refused)
                              .arg(tr(QStringLiteral("Outbox refused")));
    setAccessibleName(words);
    setToolTip(service.Problem().isEmpty() ? words
                                           : words + QStringLiteral("\n") + service.Problem());
}

QString OutboxIndicator::Counts() const
{
    const Outbox::Counts counts = service.Counts();
    return QStringLiteral("%1 · %2 · %3")
        .arg(counts.delivered)
        .arg(counts.waiting)
        .arg(counts.refused);
}

void OutboxIndicator::SetCompact(bool value)
{
    // An unchanged mode returns here, so repeated calls do not paint the icon again.
    if (compact == value)
        return;
    compact = value;
    Render();
}

// Measures the counts themselves instead of the current caption, so the answer is the same in
// compact mode, where the caption is empty. Counts 50 pixels wide beside the 14-pixel icon give 14
// + 50 + 40 = 104.
int OutboxIndicator::FullWidth() const
{
    // Icon, gap and the button's padding around the counts.
    return iconSize().width() + fontMetrics().horizontalAdvance(Counts()) + 40;
}

OutboxPanel::OutboxPanel(OutboxService& s, Translator t, QWidget* parent)
    : QWidget(parent), service(s), translate(std::move(t))
{
    setObjectName(QStringLiteral("outboxPanel"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    title = new QLabel(this);
    title->setFont(UiFont(20, true));
    layout->addWidget(title);
    table = new QTableWidget(0, 5, this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);
    auto* buttons = new QHBoxLayout();
    retry = new QPushButton(this);
    hold = new QPushButton(this);
    for (QPushButton* b : {retry, hold}) {
        b->setMinimumHeight(40);
        buttons->addWidget(b);
    }
    errorLine = new QLabel(this);
    errorLine->setStyleSheet(QStringLiteral("color: #e57373;"));
    buttons->addWidget(errorLine, 1);
    layout->addLayout(buttons);
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] { SyncButtons(); });
    connect(retry, &QPushButton::clicked, this, [this] { Act(true); });
    connect(hold, &QPushButton::clicked, this, [this] { Act(false); });
    Render();
}

void OutboxPanel::Render()
{
    title->setText(Tr(QStringLiteral("Outbox")));
    retry->setText(Tr(QStringLiteral("Outbox retry")));
    hold->setText(Tr(QStringLiteral("Outbox hold")));
    table->setHorizontalHeaderLabels(
        {Tr(QStringLiteral("Outbox destination")), Tr(QStringLiteral("Outbox test")),
         Tr(QStringLiteral("Outbox state")), Tr(QStringLiteral("Outbox attempts")),
         Tr(QStringLiteral("Outbox last error"))});
    // Read before the rows are refilled, because setItem deletes the items that carry the ids. The
    // selection then follows the entry: if it moves from row 2 to row 0, row 0 is selected.
    const QString selected = SelectedId();
    const std::vector<OutboxEntry> entries = service.Entries();
    table->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (const OutboxEntry& e : entries) {
        const QString state = StateName(e.state);
        const QStringList cells{DestinationName(e.destination).toUpper(), e.test,
                                Tr(QStringLiteral("Outbox state ") + state),
                                QString::number(e.attempts), e.lastError};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The id goes on every cell, so SelectedId may read whichever selected item comes
            // first.
            item->setData(Qt::UserRole, e.id);
            if (column == 2) {
                // Delivered is green and Pending amber; every other state, Held as well as
                // Refused, is red.
                const OutboxService::Worst worst =
                    e.state == OutboxState::Delivered ? OutboxService::Worst::Delivered
                    : e.state == OutboxState::Pending ? OutboxService::Worst::Waiting
                                                      : OutboxService::Worst::Refused;
                item->setForeground(OutboxColour(static_cast<int>(worst)));
            }
            table->setItem(row, column, item);
        }
        if (e.id == selected)
            table->selectRow(row);
        ++row;
    }
    table->resizeColumnsToContents();
    // Called directly as well, because an entry can change its state while the selection stays the
    // same, and then no selection signal arrives.
    SyncButtons();
}

QString OutboxPanel::SelectedId() const
{
    const QList<QTableWidgetItem*> items = table->selectedItems();
    return items.isEmpty() ? QString() : items.front()->data(Qt::UserRole).toString();
}

// Looks the selected entry up in the service instead of reading the table's translated state text.
// CanManage decides whether the buttons are visible, the entry's state whether they are enabled:
// Refused or Held allows Retry, Pending allows Hold, and no entry allows neither.
void OutboxPanel::SyncButtons()
{
    const std::optional<OutboxEntry> entry = [this]() -> std::optional<OutboxEntry> {
        const QString id = SelectedId();
        for (const OutboxEntry& e : service.Entries())
            if (e.id == id)
                return e;
        return std::nullopt;
    }();
    const bool manage = service.CanManage() && entry;
    retry->setVisible(service.CanManage());
    hold->setVisible(service.CanManage());
    // manage is tested first, so an empty entry is not dereferenced here or in the next statement.
    retry->setEnabled(
        manage && (entry->state == OutboxState::Refused || entry->state == OutboxState::Held));
    hold->setEnabled(manage && entry->state == OutboxState::Pending);
}

void OutboxPanel::Act(bool retrying)
{
    const QString id = SelectedId();
    QString error;
    const bool done = retrying ? service.Retry(id, &error) : service.Hold(id, &error);
    // Success clears an older message. Render leaves this line alone, so an error stays readable
    // until the next Retry or Hold.
    errorLine->setText(done ? QString() : error);
    Render();
}

} // namespace Quenrix::Ui
