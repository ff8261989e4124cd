/*
 * Shows the archived results as a list and exports the chosen ones. The model holds no rows
 * itself: it reads them from the archive manager on each request and passes the manager's reset
 * and change callbacks on to Qt. The delegate paints a row straight from the manager's record, and
 * the view handles selection, opening, export and the empty state. The manager has to outlive the
 * view, and since it has a single slot for each callback, one model at a time can follow it.
 */
#include "ui/screens/ArchiveView.h"

#include "app/delivery/OutboxService.h"
#include "app/screens/archive/ArchiveManager.h"
#include "records/QuenrixUtils.h"
#include "ui/screens/ExportDialog.h"
#include "ui/screens/OutboxView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

// The result colours of the result screens: positive red, negative green, the rest yellow.
const QColor kPositive{255, 82, 0};
const QColor kNegative{175, 205, 84};
const QColor kOther{192, 255, 0};
const QColor kErrorBadge{232, 72, 85};
const QColor kAbortedBadge{255, 160, 40};

// Code 2 gets the positive colour and 1, 4 and 5 the negative one; a code such as 3 ends in the
// default. Code 0 does not arrive from the row painting, which skips it.
QColor ResultColour(int code)
{
    switch (code) {
    case 2:
        return kPositive;
    case 1:
    case 4:
    case 5:
        return kNegative;
    default:
        return kOther;
    }
}

QColor BadgeColour(MiniPlashkaController::Badge badge)
{
    using B = MiniPlashkaController::Badge;
    switch (badge) {
    case B::Bad:
    case B::IpcInvalid:
        return kPositive;
    case B::Good:
    case B::Valid:
    case B::IpcValid:
        return kNegative;
    default:
        return kOther;
    }
}

// A rounded badge with its text at (x, centre y); the badge's width.
int DrawBadge(QPainter& p, int x, int centreY, const QString& text, const QColor& colour,
              bool filled)
{
    // Measured with the painter's current font, so the caller has to set the font first or the box
    // will not fit its text.
    const QFontMetrics fm(p.font());
    // Ten pixels of margin on each side: a text 60 wide gives a badge of 80. The returned width
    // lets the caller move on to the next badge.
    const int w = fm.horizontalAdvance(text) + 20;
    const QRect box(x, centreY - 14, w, 28);
    p.setPen(QPen(colour, 2));
    p.setBrush(filled ? colour : QColor(0, 0, 0, 0));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(filled ? QColor(20, 20, 24) : colour);
    p.drawText(box, Qt::AlignCenter, text);
    return w;
}

// A delivery mark in the header indicator's colours.
QColor MarkColour(DeliveryMark::State state)
{
    using W = OutboxService::Worst;
    // Refused leaves the switch for the last return, so a value outside the enum would be drawn as
    // refused too, never as delivered.
    switch (state) {
    case DeliveryMark::State::Delivered:
        return OutboxColour(static_cast<int>(W::Delivered));
    case DeliveryMark::State::Waiting:
        return OutboxColour(static_cast<int>(W::Waiting));
    case DeliveryMark::State::Refused:
        break;
    }
    return OutboxColour(static_cast<int>(W::Refused));
}

// The marks at the row's right end, each a dot, the system's name and (room permitting) its
// state; the left edge they leave free.
int DrawDeliveries(QPainter& p, const QRect& r, int room, const std::vector<QString>& words,
                   const std::vector<DeliveryMark>& marks)
{
    const QFontMetrics fm(p.font());
    // Has to use the same sums as the drawing loop below: 30 for the dot and margins, 6 for the
    // gap. Two names of 50 take 2 * (50 + 30 + 6) = 172 without words. The words run parallel to
    // the marks, one for each index.
    const auto widthOf = [&](bool withWords) {
        int w = 0;
        for (std::size_t i = 0; i < marks.size(); ++i)
            w += fm.horizontalAdvance(withWords ? marks[i].destination + QLatin1Char(' ') + words[i]
                                                : marks[i].destination)
                 + 30 + 6;
        return w;
    };
    // Short of room the names and colours stay; the words are in the tooltip.
    const bool withWords = widthOf(true) <= room;
    // The block is laid out from its left edge so that it ends at the right of the row. If even
    // the bare names exceed the room, this edge simply moves further left and the caller has less
    // space for channels.
    int x = r.right() - 8 - widthOf(withWords);
    const int left = x;
    const int cy = r.center().y();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const QColor colour = MarkColour(marks[i].state);
        const QString name = marks[i].destination;
        const int nameWidth = fm.horizontalAdvance(name);
        const int w =
            (withWords ? fm.horizontalAdvance(name + QLatin1Char(' ') + words[i]) : nameWidth) + 30;
        const QRect chip(x, cy - 14, w, 28);
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(QColor(24, 27, 38));
        p.drawRoundedRect(chip, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPoint(chip.left() + 12, cy), 5, 5);
        p.setPen(kText);
        p.drawText(chip.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        if (withWords) {
            p.setPen(colour);
            // Name and word differ in colour and need two calls; the second starts where the name
            // ends. The leading space belongs to the word, as it did when the width was measured.
            p.drawText(chip.adjusted(22 + nameWidth, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QLatin1Char(' ') + words[i]);
        }
        x += w + 6;
    }
    return left;
}

} // namespace

// Returns a localization key, not text for display; the tooltip and the painting both translate it
// themselves.
QString DeliveryWordKey(DeliveryMark::State state)
{
    switch (state) {
    case DeliveryMark::State::Delivered:
        return QStringLiteral("Outbox delivered");
    case DeliveryMark::State::Waiting:
        return QStringLiteral("Outbox waiting");
    case DeliveryMark::State::Refused:
        break;
    }
    return QStringLiteral("Outbox refused");
}

// --- Model -----------------------------------------------------------------------------------

ArchiveModel::ArchiveModel(ArchiveManager& archive_, Translator translate, QObject* parent)
    : QAbstractListModel(parent), archive(archive_), tr(std::move(translate))
{
    // Qt needs the begin call before the rows change and the end call after, so the manager has to
    // fire these two as a pair around its change. Without the bracket the list would keep indexes
    // into rows that are gone.
    archive.rowsAboutToReset = [this] { beginResetModel(); };
    archive.rowsReset = [this] { endResetModel(); };
    archive.rowChanged = [this](int row) {
        const QModelIndex at = index(row);
        dataChanged(at, at);
    };
}

// The callbacks capture this, and the manager may fire them after the model has gone.
ArchiveModel::~ArchiveModel()
{
    archive.rowsAboutToReset = nullptr;
    archive.rowsReset = nullptr;
    archive.rowChanged = nullptr;
}

int ArchiveModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(archive.Rows().size());
}

// Null for a row out of range, including the -1 of an invalid index. The pointer leads into the
// manager's own container, so use it at once and do not keep it over a reset.
const TestPlaskDesktop* ArchiveModel::RowAt(int row) const
{
    const auto& rows = archive.Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

QString ArchiveModel::IdentifierText(const TestPlaskDesktop& row) const
{
    // A row has either words to translate or an identifier as entered; the keys win when both are
    // there. The entered one loses its NUL characters before it is shown.
    if (row.identifierKeys.isEmpty())
        return QuenrixUtils::WithoutNuls(row.identifier);
    QStringList words;
    // The member tr is the Translator given to the constructor and hides QObject::tr.
    for (const QString& key : row.identifierKeys)
        words << tr(key);
    return words.join(QLatin1Char(' '));
}

QVariant ArchiveModel::data(const QModelIndex& index, int role) const
{
    const TestPlaskDesktop* row = RowAt(index.row());
    if (!row)
        return {};
    switch (role) {
    // The delegate does not use this text; it serves the list's type-ahead search and screen
    // readers, so it has to say in words what the row shows first.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return IdentifierText(*row) + QStringLiteral("  ") + row->date;
    case Qt::ToolTipRole: {
        // A row may have no test attached; the first tooltip line is then empty and the delivery
        // lines still follow.
        QStringList lines{row->test ? row->test->deviceID : QString()};
        lines << DeliveryLines(*row);
        return lines.join(QLatin1Char('\n'));
    }
    case kRowRole:
        return row->counterNum;
    default:
        return {};
    }
}

// Spells out the states in full, which the painted marks may leave out on a narrow row.
QStringList ArchiveModel::DeliveryLines(const TestPlaskDesktop& row) const
{
    QStringList lines;
    for (const DeliveryMark& mark : row.deliveries)
        lines << mark.destination + QStringLiteral(": ") + tr(DeliveryWordKey(mark.state));
    return lines;
}

// --- Delegate --------------------------------------------------------------------------------

ArchiveDelegate::ArchiveDelegate(ArchiveModel& model_, QObject* parent)
    : QStyledItemDelegate(parent), model(model_)
{
}

QSize ArchiveDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The list may ask before it has a width, and 600 stands in until then. The height is
    // constant, as the uniform item sizes set in the view require.
    return {option.rect.width() > 0 ? option.rect.width() : 600, kRowHeight};
}

// Fills the row from both ends: name, date and badges from the left, delivery marks from the
// right, and the channels in what remains between them. The order matters, since the channels are
// measured before the marks and drawn after them.
void ArchiveDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const TestPlaskDesktop* row = model.RowAt(index.row());
    if (!row)
        return;
    QPainter& p = *painter;
    // Pairs with the restore at the end; the painter is shared with the other rows. The early
    // return above comes before it, so the two stay balanced.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(6, 3, -6, -3);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    p.setPen(QPen(selected ? kSelection : QColor(58, 64, 96), selected ? 2 : 1));
    p.setBrush(selected ? QColor(46, 53, 80) : hover ? QColor(40, 45, 66) : kPanelBg);
    p.drawRoundedRect(r, 6, 6);

    // The marker of a result nobody opened yet.
    if (row->marker) {
        p.setPen(Qt::NoPen);
        p.setBrush(kSelection);
        p.drawEllipse(QPoint(r.left() + 16, r.center().y()), 6, 6);
    }

    // The marker ends 22 pixels in, and the text starts at 32 with or without it, so names stay
    // aligned.
    const int textLeft = r.left() + 32;
    // A narrow row (a phone's) still shows the whole date.
    const int dateWidth = QFontMetrics(UiFont(14)).horizontalAdvance(row->date);
    // A third of the row, at most 360, but wide enough for the date up to half the row. With a
    // date of 150, a row of 900 gives max(300, 150) = 300 and a row of 300 gives max(100, 150) =
    // 150.
    const int textWidth =
        std::max(std::min(360, r.width() / 3), std::min(dateWidth, r.width() / 2));
    p.setFont(UiFont(17, true));
    // Muted when the name consists of translated words in place of an entered identifier.
    p.setPen(row->identifierKeys.isEmpty() ? kText : kMutedText);
    const QFontMetrics nameMetrics(p.font());
    p.drawText(QRect(textLeft, r.top() + 6, textWidth, 28), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(model.IdentifierText(*row), Qt::ElideRight, textWidth));
    p.setFont(UiFont(14));
    p.setPen(kMutedText);
    p.drawText(QRect(textLeft, r.top() + 32, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
               row->date);

    int x = textLeft + textWidth + 16;
    const int cy = r.center().y();
    // Set before the badges and the channel metrics: both DrawBadge and fm below measure with the
    // painter's current font.
    p.setFont(UiFont(14, true));
    if (row->errorBadge)
        x += DrawBadge(p, x, cy, model.Translate(QStringLiteral("Error")), kErrorBadge, true) + 10;
    if (row->resultBadge && !row->resultBadgeKey.isEmpty())
        x += DrawBadge(p, x, cy, model.Translate(row->resultBadgeKey), kAbortedBadge, false) + 10;
    if (row->badge.badge != MiniPlashkaController::Badge::None) {
        x += DrawBadge(p, x, cy, model.Translate(row->badge.textKey), BadgeColour(row->badge.badge),
                       true)
             + 10;
    }
    // The channels: colour, target and result, for every channel that measured a target. A
    // run that failed or was aborted has no result to read: "Negative" there would mislead.
    const QFontMetrics fm(p.font());
    const bool incomplete = row->errorBadge || row->resultBadge;
    // The channels are collected before they are drawn, because the delivery marks need to know
    // their total width first.
    struct Chip {
        int channel;
        int code;
        QString text;
        int width;
    };
    std::vector<Chip> chips;
    int chipsWidth = 0;
    for (int c = 0; c < 4 && !incomplete; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const int code = row->res[i];
        if (code == 0 || row->types[i] == AnalizType::none)
            continue;
        const QString text = model.Translate(QuenrixUtils::GetNameKey(row->types[i]))
                             + QStringLiteral(": ") + model.Translate(ResultWordKey(code));
        // The 34 covers 26 up to the text, 6 on its right and 2 to spare. A text of 100 makes a
        // chip of 134 and adds 142 to the total with its gap.
        chips.push_back({c, code, text, fm.horizontalAdvance(text) + 34});
        chipsWidth += chips.back().width + 8;
    }
    // The marks take the room the channels leave; they give up their words before a channel
    // gives up its place.
    int right = r.right() - 8;
    if (!row->deliveries.empty()) {
        std::vector<QString> words;
        for (const DeliveryMark& mark : row->deliveries)
            words.push_back(model.Translate(DeliveryWordKey(mark.state)));
        // With the row ending at 900, x at 400 and 284 of chips, the marks are offered 900 - 8 -
        // 684 = 208. A negative room is possible and only means that the words are dropped. The
        // result is the new right limit for the channels.
        right = DrawDeliveries(p, r, r.right() - 8 - (x + chipsWidth), words, row->deliveries) - 8;
    }
    for (const Chip& chip : chips) {
        // Stops at the first chip that does not fit, even if a later one would, so the channels on
        // show are an unbroken run from the first.
        if (x + chip.width > right)
            break;
        const QRect box(x, cy - 14, chip.width, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 27, 38));
        p.drawRoundedRect(box, 6, 6);
        p.setBrush(ChannelColour(chip.channel));
        p.drawRoundedRect(QRect(box.left() + 8, cy - 6, 12, 12), 3, 3);
        p.setPen(ResultColour(chip.code));
        p.drawText(box.adjusted(26, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, chip.text);
        x += chip.width + 8;
    }
    p.restore();
}

// --- View ------------------------------------------------------------------------------------

ArchiveView::ArchiveView(ArchiveManager& archive_, Translator translate, QWidget* parent)
    : QWidget(parent), archive(archive_), tr(std::move(translate))
{
    setObjectName(QStringLiteral("archive"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout();
    back = new QPushButton(this);
    back->setObjectName(QStringLiteral("archiveBack"));
    back->setMinimumHeight(40);
    title = new QLabel(this);
    title->setFont(UiFont(22, true));
    count = new QLabel(this);
    count->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 15px;"));
    exportButton = new QPushButton(this);
    exportButton->setMinimumHeight(40);
    header->addWidget(back);
    header->addSpacing(12);
    header->addWidget(title);
    header->addWidget(count);
    header->addStretch(1);
    header->addWidget(exportButton);
    layout->addLayout(header);

    exportNote = new QLabel(this);
    exportNote->setStyleSheet(QStringLiteral("color: #bdd600; font-size: 15px;"));
    exportNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exportNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path
    exportNote->hide();
    layout->addWidget(exportNote);

    hint = new QLabel(this);
    hint->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 14px;"));
    layout->addWidget(hint);

    model = new ArchiveModel(archive, tr, this);
    list = new QListView(this);
    list->setObjectName(QStringLiteral("archiveList"));
    list->setModel(model);
    // The list does not take ownership of a delegate; passing it as the parent gets the delegate
    // deleted with it.
    list->setItemDelegate(new ArchiveDelegate(*model, list));
    // Every row has the same height: the view then never measures ten thousand rows.
    list->setUniformItemSizes(true);
    // Rows follow the window's width, so that the marks at their right end stay in sight.
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Several rows go into one export (a day's runs as one file).
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the list follow the pointer with no button pressed, for the hover colour the delegate
    // paints.
    list->setMouseTracking(true);
    list->setStyleSheet(QStringLiteral("QListView { background: #181b26; border: none; }"));
    layout->addWidget(list, 1);

    empty = new QLabel(this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 18px;"));
    // Shares the stretch with the list; Render shows one of the two, so whichever is visible fills
    // the space.
    layout->addWidget(empty, 1);

    // Enter and a double click both activate (the style decides; a single click only selects).
    connect(list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            archive.Clicked(index.row());
    });
    connect(back, &QPushButton::clicked, this, [this] {
        if (backClicked)
            backClicked();
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // Taken once and copied into the lambda, so that the suggested name is built from the same
        // rows whichever format is asked for.
        const std::vector<int> rows = ChosenRows();
        const auto chosen = ChooseExportFile(this, tr, [this, rows](StandardFormat format) {
            return archive.ExportSuggestion(format, rows);
        });
        if (chosen)
            ExportSelected(chosen->first, chosen->second);
    });
    // A reset loses the current row, so the first one is made current again. This is connected
    // after setModel, and Qt calls slots in the order of connection: the list has done its own
    // reset by then and does not wipe the new choice.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        list->scrollToTop();
        if (model->rowCount() > 0)
            list->setCurrentIndex(model->index(0));
        Render();
    });
    // Also sets the first visibility of the widgets, since it ends in Render.
    Retranslate();
}

ArchiveView::~ArchiveView()
{
    // The model detaches from the archive first: the list must not hear a late reset.
    list->setModel(nullptr);
    // Deleted by hand although it has a parent: the base class would remove it only later, after
    // this object's members are gone. A deleted child leaves its parent's list, so it is not
    // deleted twice.
    delete model;
    model = nullptr;
}

void ArchiveView::Render()
{
    const int rows = model->rowCount();
    int unopened = 0;
    for (const TestPlaskDesktop& row : archive.Rows())
        if (row.marker)
            ++unopened;
    // Twelve rows with three unopened read as "12  ·  3" and the translated word; with none
    // unopened only the 12 remains.
    count->setText(unopened > 0 ? QStringLiteral("%1  ·  %2 %3")
                                      .arg(rows)
                                      .arg(unopened)
                                      .arg(tr(QStringLiteral("archive unopened")))
                                : QString::number(rows));
    list->setVisible(rows > 0);
    // The hint is left out in touch mode, whatever the number of rows.
    hint->setVisible(rows > 0 && !touch);
    exportButton->setVisible(archive.CanExport() && rows > 0);
    empty->setVisible(rows == 0);
}

void ArchiveView::Retranslate()
{
    back->setText(QStringLiteral("\u2190 ") + tr(QStringLiteral("Back to devices")));
    exportButton->setText(tr(QStringLiteral("archive export")));
    title->setText(tr(QStringLiteral("Archive")));
    hint->setText(tr(QStringLiteral("archive hint")));
    empty->setText(tr(QStringLiteral("archive empty")));
    // The rows are translated while they are painted and the model reports no change, so without a
    // repaint they would keep the old language.
    list->viewport()->update();
    Render();
}

// The selected rows in the order the selection model gives them, not sorted. With nothing selected
// the current row stands in, and with no current row the result is empty.
std::vector<int> ArchiveView::ChosenRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty() && list->currentIndex().isValid())
        rows.push_back(list->currentIndex().row());
    return rows;
}

bool ArchiveView::ExportSelected(StandardFormat format, const QString& path)
{
    const std::vector<int> rows = ChosenRows();
    QString error;
    const bool written = archive.ExportRows(format, rows, path, &error);
    exportNote->setStyleSheet(written ? QStringLiteral("color: #bdd600; font-size: 15px;")
                                      : QStringLiteral("color: #ffd640; font-size: 15px;"));
    // The count is filled in first and the path last, so a "%1" inside a folder name is not
    // mistaken for a placeholder. On failure the manager's error text follows the translated
    // message.
    exportNote->setText(written ? tr(QStringLiteral("archive export made"))
                                      .arg(rows.size())
                                      .arg(QDir::toNativeSeparators(path))
                                : tr(QStringLiteral("archive export failed")) + QStringLiteral(": ")
                                      + error);
    // Stays up after that; the next export overwrites its text and colour.
    exportNote->show();
    return written;
}

QString ArchiveView::ExportNote() const
{
    // isVisible is false while the whole archive is hidden, so a non-empty text counts as well and
    // the last note can still be read then.
    return exportNote->isVisible() || !exportNote->text().isEmpty() ? exportNote->text()
                                                                    : QString();
}

// Hides the screen's own back button, and the hint by way of Render; switching it off brings back
// the button, and the hint if there are rows.
void ArchiveView::SetTouchMode(bool on)
{
    touch = on;
    back->setVisible(!on);
    Render();
}

} // namespace Quenrix::Ui
