/*
 * Builds the page on which a master's column is dragged onto an assigned column and devices are
 * moved between rows. The constructor creates one widget column per presenter column; Render()
 * then copies the presenter's state into them, with SyncCells() matching the views to the rows.
 * Changes come back through distrib.changed, which renders at once, and through each element's
 * viewChanged, which ScheduleRender() bundles. eventFilter() sees the mouse events of the cells
 * and the unassigned headers and turns them into Press(), Move() and Release(), which share `drag`
 * and report the outcome to the presenter.
 */
#include "ui/cluster/ManualDistributionView.h"

#include "app/cluster/GadgetElement.h"
#include "app/cluster/OptionsManualDistrib.h"
#include "app/services/Localization.h"
#include "ui/cluster/GadgetElementView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Quenrix::Ui {

namespace {

constexpr int kMinTopRows = 4;
constexpr int kMinBottomRows = 2;
constexpr int kCellHeight = 64;

// The frame's looks: normal, drop target offered, drop target under the pointer.
enum FrameStyle { kPlain = 0, kSensor = 1, kHovered = 2 };

// The selector holds the frame's object name, which keeps the style off the frame's children;
// MakeColumn() has to set the same name.
QString FrameSheet(int style)
{
    switch (style) {
    case kSensor:
        return QStringLiteral("QFrame#distColumn { background: #222636;"
                              " border: 2px dashed #8aa0ff; border-radius: 6px; }");
    case kHovered:
        return QStringLiteral("QFrame#distColumn { background: #2c3350;"
                              " border: 3px solid #ffd640; border-radius: 6px; }");
    default:
        return QStringLiteral("QFrame#distColumn { background: #222636;"
                              " border: 1px solid #3a4060; border-radius: 6px; }");
    }
}

// A master's serial as the transport lists it may carry a trailing NUL.
QString MasterText(const QString& serial)
{
    QString text = serial;
    text.remove(QChar(u'\0'));
    return text;
}

// The reverse of the free test in GadgetElementView::Current(), so an assigned row without a uid
// counts as occupied when the rows are counted.
bool HasDevice(const GadgetElement& el)
{
    return !el.uid.isEmpty() || el.isAssigned;
}

// Names of the dynamic properties stamped on the cells and the unassigned headers. Press() reads
// the area and the column index back from them.
const char* const kTop = "distTop";
const char* const kColumn = "distColumn";

} // namespace

// `presenter` has to outlive the view, since the destructor still reaches into it, and `translate`
// is called without a test for empty. The view takes over distrib.changed and the viewChanged hook
// of each panel element, replacing any listener set there before. Columns are created for the
// presenter's columns of this moment; later renders fill, show or hide them but add none.
ManualDistributionView::ManualDistributionView(OptionsManualDistrib& presenter,
                                               Translator translate,
                                               std::function<QString(const QString&)> displayName,
                                               QWidget* parent)
    : QWidget(parent), distrib(presenter), tr(std::move(translate)), nameOf(std::move(displayName))
{
    setObjectName(QStringLiteral("optionsContent"));
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 14, 20, 14);
    outer->setSpacing(10);

    auto* top = new QHBoxLayout;
    title = new QLabel(this);
    title->setFont(UiFont(20, true));
    top->addWidget(title);
    top->addStretch(1);
    autoButton = new QPushButton(this);
    autoButton->setObjectName(QStringLiteral("startAll"));
    connect(autoButton, &QPushButton::clicked, this, [this] { distrib.ClickedAuto(); });
    clearButton = new QPushButton(this);
    clearButton->setObjectName(QStringLiteral("stopAll"));
    connect(clearButton, &QPushButton::clicked, this, [this] { distrib.ClickClear(); });
    backButton = new QPushButton(this);
    connect(backButton, &QPushButton::clicked, this, [this] {
        if (back)
            back();
    });
    for (QPushButton* b : {autoButton, clearButton, backButton}) {
        b->setMinimumHeight(40);
        top->addWidget(b);
    }
    outer->addLayout(top);
    hint = new QLabel(this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 15px;"));
    outer->addWidget(hint);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("optionsContent"));
    auto* areas = new QVBoxLayout(content);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(10);
    topRow = new QHBoxLayout;
    topRow->setSpacing(6);
    const std::vector<OptionsManualDistrib::Column>& top_ = distrib.AssignedColumns();
    for (std::size_t c = 0; c < top_.size(); ++c) {
        // The position in `assigned` has to equal the presenter's column index: the remove button
        // and the cells carry that index, and Render() pairs both lists by it.
        assigned.push_back(MakeColumn(content, true, static_cast<int>(c)));
        topRow->addWidget(assigned.back().frame, 1);
    }
    // Columns keep a cell's width; the room left over stays at the right.
    topRow->addStretch(1);
    areas->addLayout(topRow);
    unassignedTitle = new QLabel(content);
    unassignedTitle->setFont(UiFont(17, true));
    unassignedTitle->setStyleSheet(QStringLiteral("margin-top: 10px;"));
    areas->addWidget(unassignedTitle);
    noDevices = new QLabel(content);
    noDevices->setObjectName(QStringLiteral("noDevicesLabel"));
    noDevices->setStyleSheet(QStringLiteral("color: #a0a6be; font-size: 16px;"));
    areas->addWidget(noDevices);
    bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(6);
    const std::vector<OptionsManualDistrib::Column>& bottom = distrib.UnassignedColumns();
    for (std::size_t c = 0; c < bottom.size(); ++c) {
        unassigned.push_back(MakeColumn(content, false, static_cast<int>(c)));
        bottomRow->addWidget(unassigned.back().frame, 0, Qt::AlignTop);
    }
    bottomRow->addStretch(1);
    areas->addLayout(bottomRow);
    areas->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    distrib.changed = [this] { Render(); };
    // Every panel element tells its changes; one render per turn of the event loop.
    for (const auto* side : {&distrib.AssignedColumns(), &distrib.UnassignedColumns()})
        for (const OptionsManualDistrib::Column& col : *side)
            for (const OptionsManualDistrib::Cell& cell : col.cells)
                cell.element->viewChanged = [this] { ScheduleRender(); };
    // Sets the captions and also does the first Render(), which creates the cells, so it has to
    // come after all widgets and both column lists exist.
    Retranslate();
}

// The hooks capture `this` and the presenter lives on, so they are cleared here. A render still
// queued needs no care: its timer has this view as context, and Qt drops it with the view.
ManualDistributionView::~ManualDistributionView()
{
    distrib.changed = nullptr;
    for (const auto* side : {&distrib.AssignedColumns(), &distrib.UnassignedColumns()})
        for (const OptionsManualDistrib::Column& col : *side)
            for (const OptionsManualDistrib::Cell& cell : col.cells)
                cell.element->viewChanged = nullptr;
}

// Creates an empty column; SyncCells() fills `body` later. `index` is fixed for the life of the
// column. Only a top column gets a remove button, so `col.remove` must not be used for an
// unassigned one.
ManualDistributionView::ColumnWidgets ManualDistributionView::MakeColumn(QWidget* parent, bool top,
                                                                         int index)
{
    ColumnWidgets col;
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("distColumn"));
    frame->setMinimumWidth(96);
    frame->setMaximumWidth(top ? 200 : 180);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(5, 5, 5, 5);
    v->setSpacing(3);
    col.frame = frame;
    col.header = new QWidget(frame);
    auto* h = new QHBoxLayout(col.header);
    h->setContentsMargins(2, 0, 0, 0);
    h->setSpacing(4);
    col.title = new QLabel(col.header);
    col.title->setFont(UiFont(top ? 20 : 14, true));
    h->addWidget(col.title, 1);
    if (top) {
        col.remove = new QPushButton(QStringLiteral("\u2715"), col.header);
        col.remove->setObjectName(QStringLiteral("removeColumn"));
        col.remove->setFixedSize(30, 28);
        col.remove->setStyleSheet(QStringLiteral("padding: 0; font-size: 14px;"));
        connect(col.remove, &QPushButton::clicked, this,
                [this, index] { distrib.RemoveColumn(index); });
        h->addWidget(col.remove);
    } else {
        // The header is the handle a master's column is picked up by.
        col.header->setCursor(Qt::OpenHandCursor);
        col.header->setAttribute(Qt::WA_StyledBackground);
        col.header->setStyleSheet(
            QStringLiteral("background: #3a4266; border-radius: 4px; padding: 4px;"));
        col.header->setProperty(kTop, false);
        col.header->setProperty(kColumn, index);
        col.header->installEventFilter(this);
    }
    v->addWidget(col.header);
    col.body = new QWidget(frame);
    auto* cells = new QVBoxLayout(col.body);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(2);
    v->addWidget(col.body);
    return col;
}

// Brings the first `rows` rows in line with the presenter's cells. A view is bound to its element
// for life, so a row whose element changed gets a new view in the old one's place: swapping two
// devices replaces two views. Rows beyond are hidden and kept for later.
void ManualDistributionView::SyncCells(ColumnWidgets& col, bool top, int index, int rows)
{
    const std::vector<OptionsManualDistrib::Column>& area =
        top ? distrib.AssignedColumns() : distrib.UnassignedColumns();
    const OptionsManualDistrib::Column& model = area[static_cast<std::size_t>(index)];
    rows = std::min<int>(rows, static_cast<int>(model.cells.size()));
    auto* layout = static_cast<QVBoxLayout*>(col.body->layout());
    for (int r = 0; r < rows; ++r) {
        GadgetElement& el = *model.cells[static_cast<std::size_t>(r)].element;
        const auto row = static_cast<std::size_t>(r);
        if (row < col.cells.size() && &col.cells[row]->Element() == &el) {
            col.cells[row]->show();
            col.cells[row]->Refresh();
            continue;
        }
        // A reorder moved another element to this row. The old view may be the one whose
        // event is being handled: it goes after the event.
        auto* view = new GadgetElementView(el, tr, nameOf, col.body);
        view->setFixedHeight(kCellHeight);
        // Cells of the lower area are stamped false as the headers are, so a drag from one of them
        // picks up the whole master's column.
        view->setProperty(kTop, top);
        view->setProperty(kColumn, index);
        view->installEventFilter(this);
        if (row < col.cells.size()) {
            GadgetElementView* old = col.cells[row];
            // The layout hands back the old view's item, which is then ours to delete.
            delete layout->replaceWidget(old, view);
            old->hide();
            old->removeEventFilter(this);
            old->deleteLater();
            col.cells[row] = view;
        } else {
            layout->addWidget(view);
            col.cells.push_back(view);
        }
        view->show();
    }
    for (std::size_t r = static_cast<std::size_t>(rows); r < col.cells.size(); ++r)
        col.cells[r]->hide();
}

// One count serves the whole area, so its columns line up: if the lowest device of the visible
// columns is in row 5, counted from 0, the result is 6.
int ManualDistributionView::RowsToShow(bool top) const
{
    const std::vector<OptionsManualDistrib::Column>& area =
        top ? distrib.AssignedColumns() : distrib.UnassignedColumns();
    int rows = top ? kMinTopRows : kMinBottomRows;
    for (const OptionsManualDistrib::Column& col : area) {
        if (!col.visible)
            continue;
        for (std::size_t r = 0; r < col.cells.size(); ++r)
            if (HasDevice(*col.cells[r].element))
                rows = std::max(rows, static_cast<int>(r) + 1);
    }
    return rows;
}

// A bulk change calls this once per element; the flag lets the first call queue a render and drops
// the rest until Render() clears it. The timer of 0 fires after the current event is handled.
void ManualDistributionView::ScheduleRender()
{
    if (renderPending)
        return;
    renderPending = true;
    QTimer::singleShot(0, this, [this] { Render(); });
}

// Writes the whole presenter state into the widgets, so it can be repeated freely. A direct call
// while a render is queued clears the flag too; the queued one still runs and finds little to
// change.
void ManualDistributionView::Render()
{
    renderPending = false;
    const std::vector<OptionsManualDistrib::Column>& top = distrib.AssignedColumns();
    const int topRows = RowsToShow(true);
    for (std::size_t c = 0; c < top.size() && c < assigned.size(); ++c) {
        const OptionsManualDistrib::Column& model = top[c];
        ColumnWidgets& col = assigned[c];
        col.frame->setVisible(model.visible);
        col.title->setText(model.header);
        col.remove->setVisible(model.removeButtonVisible);
        col.title->setToolTip(model.myParentSerial.isEmpty() ? QString()
                                                             : MasterText(model.myParentSerial));
        const int style = model.dropSensorEnlarged  ? kHovered
                          : model.dropSensorVisible ? kSensor
                                                    : kPlain;
        // Setting a style sheet makes Qt restyle the frame and its children, so it is done just on
        // a change of style.
        if (style != col.style) {
            col.style = style;
            col.frame->setStyleSheet(FrameSheet(style));
        }
        SyncCells(col, true, static_cast<int>(c), topRows);
    }
    const std::vector<OptionsManualDistrib::Column>& bottom = distrib.UnassignedColumns();
    const int bottomRows = RowsToShow(false);
    for (std::size_t c = 0; c < bottom.size() && c < unassigned.size(); ++c) {
        const OptionsManualDistrib::Column& model = bottom[c];
        ColumnWidgets& col = unassigned[c];
        col.frame->setVisible(model.visible);
        const QString master = MasterText(model.myParentSerial);
        col.title->setText(QStringLiteral("\u2630 ")
                           + col.title->fontMetrics().elidedText(master, Qt::ElideMiddle, 120));
        col.header->setToolTip(master);
        if (col.style != kPlain) {
            col.style = kPlain;
            col.frame->setStyleSheet(FrameSheet(kPlain));
        }
        // A hidden column keeps its cells as they were; the render that shows it again syncs them.
        if (model.visible)
            SyncCells(col, false, static_cast<int>(c), bottomRows);
    }
    noDevices->setVisible(distrib.NoDevicesLabelVisible());
}

void ManualDistributionView::Retranslate()
{
    title->setText(tr(QStringLiteral("Manual distribution")));
    hint->setText(tr(QStringLiteral("Drag a master's column from below onto a column above. Drag "
                                    "a device up or down to change its row.")));
    autoButton->setText(tr(QStringLiteral("Automatic distribution")));
    clearButton->setText(tr(QStringLiteral("Clear")));
    backButton->setText(tr(QStringLiteral("Back")));
    unassignedTitle->setText(tr(QStringLiteral("Unassigned devices")));
    noDevices->setText(tr(QStringLiteral("No unassigned devices online")));
    for (ColumnWidgets& col : assigned) {
        col.remove->setToolTip(tr(QStringLiteral("Remove assignment")));
        for (GadgetElementView* cell : col.cells)
            cell->Retranslate();
    }
    for (ColumnWidgets& col : unassigned)
        for (GadgetElementView* cell : col.cells)
            cell->Retranslate();
    Render();
}

// ---- Drag ----

bool ManualDistributionView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps an event from the watched widget. That is done for the moves and the
    // release of a running drag; a plain click passes through untouched.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            Press(watched, mouse->globalPosition().toPoint());
        break; // the press still selects the element
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (drag.kind == DragKind::None || !(mouse->buttons() & Qt::LeftButton))
            break;
        // Global positions are used since the widget that was pressed keeps receiving the moves
        // after the pointer has left it.
        Move(mouse->globalPosition().toPoint());
        if (drag.started)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || drag.kind == DragKind::None)
            break;
        const bool wasDragging = drag.started;
        Release(mouse->globalPosition().toPoint());
        if (wasDragging)
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only notes what was pressed; a drag starts in Move(). EndDrag() first clears away a drag whose
// release did not arrive. On a return of false the kind is left as EndDrag() reset it, so
// eventFilter() ignores the moves that follow.
bool ManualDistributionView::Press(QObject* watched, const QPoint& global)
{
    EndDrag();
    const QVariant top = watched->property(kTop);
    const QVariant column = watched->property(kColumn);
    if (!top.isValid() || !column.isValid())
        return false;
    drag.column = column.toInt();
    drag.start = global;
    if (!top.toBool()) {
        drag.kind = DragKind::Column;
        return true;
    }
    auto* view = dynamic_cast<GadgetElementView*>(watched);
    if (!view)
        return false;
    drag.kind = DragKind::Cell;
    drag.element = &view->Element();
    return true;
}

void ManualDistributionView::Move(const QPoint& global)
{
    if (!drag.started) {
        // With a start distance of 10, a move by 4 and 5 pixels sums to 9 and still counts as a
        // click.
        if ((global - drag.start).manhattanLength() < QApplication::startDragDistance())
            return;
        StartDrag(global);
        if (!drag.started)
            return;
    }
    if (drag.ghost)
        drag.ghost->move(mapFromGlobal(global) - drag.hotSpot);
    if (drag.kind == DragKind::Column) {
        const int over = AssignedColumnAt(global);
        // The presenter is told on a change of column alone, and about the column left before the
        // one entered. -1 stands for no column.
        if (over != drag.hovered) {
            if (drag.hovered >= 0)
                distrib.RoutedElement(drag.hovered);
            if (over >= 0)
                distrib.RoveredElement(over);
            drag.hovered = over;
        }
    } else {
        // A device stays in its own column: the horizontal position is ignored.
        drag.targetRow = RowAt(drag.column, global);
    }
}

// Checks against the presenter whether the pressed thing may be dragged, then sets `started`,
// announces the drag and creates the picture that follows the pointer. Refusals come before
// `started` is set, so EndDrag() sends the presenter nothing for them.
void ManualDistributionView::StartDrag(const QPoint& global)
{
    QWidget* picture = nullptr;
    if (drag.kind == DragKind::Column) {
        const auto& bottom = distrib.UnassignedColumns();
        if (drag.column < 0 || drag.column >= static_cast<int>(bottom.size())
            || bottom[static_cast<std::size_t>(drag.column)].myParentSerial.isEmpty()) {
            EndDrag();
            return;
        }
        picture = unassigned[static_cast<std::size_t>(drag.column)].frame;
        drag.started = true;
        distrib.ShowSensors();
    } else {
        const auto& top = distrib.AssignedColumns();
        if (drag.column < 0 || drag.column >= static_cast<int>(top.size()) || !drag.element
            || !drag.element->isAssigned) {
            EndDrag();
            return;
        }
        const auto& cells = top[static_cast<std::size_t>(drag.column)].cells;
        // The row is looked up by the element's address now, not remembered from the press, so a
        // reorder in between still gives the current row.
        const auto it = std::find_if(cells.begin(), cells.end(), [this](const auto& cell) {
            return cell.element.get() == drag.element;
        });
        if (it == cells.end() || !it->draggable) {
            EndDrag();
            return;
        }
        drag.row = static_cast<int>(it - cells.begin());
        picture = assigned[static_cast<std::size_t>(drag.column)]
                      .cells[static_cast<std::size_t>(drag.row)];
        drag.started = true;
        drag.element->StartDragging();
    }
    drag.ghost = new QLabel(this);
    drag.ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag.ghost->setPixmap(picture->grab());
    drag.ghost->setStyleSheet(QStringLiteral("border: 2px solid #ffd640;"));
    drag.ghost->adjustSize();
    // Measured from the press and not from the current position: pressed 10 right of and 8 below
    // the picture's corner, the ghost is held at that very spot.
    drag.hotSpot = drag.start - picture->mapToGlobal(QPoint(0, 0));
    drag.ghost->move(mapFromGlobal(global) - drag.hotSpot);
    drag.ghost->show();
    drag.ghost->raise();
}

void ManualDistributionView::Release(const QPoint& global)
{
    if (!drag.started) {
        EndDrag();
        return;
    }
    // The last move event may lie behind the release point; this brings the hovered column or
    // target row up to date before they are used.
    Move(global);
    // `drag` is reset before the presenter is called, so a render or event that the call sets off
    // finds no drag in progress.
    const Drag done = drag;
    drag.ghost = nullptr; // EndDrag below must not see it twice
    if (done.ghost) {
        done.ghost->hide();
        done.ghost->deleteLater();
    }
    drag = Drag{};
    if (done.kind == DragKind::Column) {
        // The target column is not passed here: the presenter was told of it through
        // RoveredElement() and RoutedElement() in Move().
        distrib.CompletedDrag(done.column);
    } else if (done.element && done.targetRow >= 0) {
        if (!distrib.DropGadget(*done.element, done.column, done.targetRow))
            Render();
    }
}

// Cancels whatever is in progress and may be called with no drag at all. The picture goes through
// deleteLater(), since this can run inside a mouse event.
void ManualDistributionView::EndDrag()
{
    if (drag.ghost) {
        drag.ghost->hide();
        drag.ghost->deleteLater();
    }
    if (drag.started && drag.kind == DragKind::Column)
        distrib.CompletedDrag(-1); // hides the drop sensors
    drag = Drag{};
}

// `global` is in screen coordinates. Hidden columns are skipped, and a point in the gap between
// two columns gives -1.
int ManualDistributionView::AssignedColumnAt(const QPoint& global) const
{
    for (std::size_t c = 0; c < assigned.size(); ++c) {
        const QWidget* frame = assigned[c].frame;
        if (!frame->isVisible())
            continue;
        if (QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()).contains(global))
            return static_cast<int>(c);
    }
    return -1;
}

// Takes the first visible cell whose lower edge is below the pointer. Points above the column give
// its first row and points below it the last, and the gap of 2 between cells counts to the lower
// one: with a cell 64 high at y 200, y 263 is row 0 and y 264 row 1. The result is -1 for a column
// out of range or without visible cells.
int ManualDistributionView::RowAt(int column, const QPoint& global) const
{
    if (column < 0 || column >= static_cast<int>(assigned.size()))
        return -1;
    const std::vector<GadgetElementView*>& cells = assigned[static_cast<std::size_t>(column)].cells;
    int last = -1;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const GadgetElementView* cell = cells[r];
        if (!cell->isVisible())
            continue;
        const QPoint topLeft = cell->mapToGlobal(QPoint(0, 0));
        if (global.y() < topLeft.y() + cell->height())
            return static_cast<int>(r);
        last = static_cast<int>(r);
    }
    return last;
}

// The index is checked by at(), which throws std::out_of_range; a negative column turns into a
// huge unsigned number and throws as well.
QWidget& ManualDistributionView::AssignedColumnWidget(int column) const
{
    return *assigned.at(static_cast<std::size_t>(column)).frame;
}

QWidget& ManualDistributionView::UnassignedHandle(int column) const
{
    return *unassigned.at(static_cast<std::size_t>(column)).header;
}

// Rows exist as far as a render has created them, and a view returned here may be hidden.
GadgetElementView& ManualDistributionView::AssignedCellView(int column, int row) const
{
    return *assigned.at(static_cast<std::size_t>(column)).cells.at(static_cast<std::size_t>(row));
}

QPushButton& ManualDistributionView::RemoveButton(int column) const
{
    return *assigned.at(static_cast<std::size_t>(column)).remove;
}

} // namespace Quenrix::Ui
