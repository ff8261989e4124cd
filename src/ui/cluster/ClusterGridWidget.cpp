#include "ui/cluster/ClusterGridWidget.h"

#include "ui/cluster/GadgetElementView.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace Quenrix::Ui {

namespace {

// A column or row header: the letter (or number) large, the master's serial under it in a
// size that fits the column.
class HeaderButton final : public QAbstractButton {
public:
    explicit HeaderButton(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void SetTexts(const QString& main, const QString& sub)
    {
        if (main == mainText && sub == subText)
            return;
        mainText = main;
        subText = sub;
        update();
    }
    // The column's master is missing: the header is outlined in red, its serial in red.
    void SetAlert(bool value)
    {
        if (alert == value)
            return;
        alert = value;
        update();
    }
    QSize sizeHint() const override { return {60, 48}; }
    QSize minimumSizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(alert ? QPen(QColor(232, 72, 85), 2) : QPen(QColor(69, 76, 112), 1));
        p.setBrush(isDown()       ? QColor(30, 34, 50)
                   : underMouse() ? QColor(61, 68, 98)
                                  : QColor(46, 51, 72));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(kText);
        const bool two = !subText.isEmpty();
        const QRectF top = two ? QRectF(r.left(), r.top() + 2, r.width(), r.height() * 0.5) : r;
        p.setFont(
            UiFont(std::clamp(static_cast<int>(r.height() * (two ? 0.38 : 0.45)), 12, 19), true));
        p.drawText(top, Qt::AlignCenter, mainText);
        if (two) {
            int size = std::clamp(static_cast<int>(r.height() * 0.3), 10, 15);
            p.setFont(UiFont(size, true));
            while (size > 8 && p.fontMetrics().horizontalAdvance(subText) > r.width() - 6)
                p.setFont(UiFont(--size, true));
            p.setPen(alert ? QColor(255, 130, 140) : kMutedText);
            const QRectF bottom(r.left() + 3, top.bottom() - 2, r.width() - 6,
                                r.bottom() - top.bottom());
            p.drawText(bottom, Qt::AlignCenter,
                       p.fontMetrics().elidedText(subText, Qt::ElideMiddle,
                                                  static_cast<int>(bottom.width())));
        }
    }

private:
    QString mainText;
    QString subText;
    bool alert = false;
};

// Drawn over the cells, transparent to the mouse: the keyboard focus's frame.
class FocusOverlay final : public QWidget {
public:
    FocusOverlay(QWidget* parent, std::function<QRect()> frame)
        : QWidget(parent), frameOf(std::move(frame))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect r = frameOf();
        if (r.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // White and dashed: it reads apart from the yellow selection frame it surrounds.
        QPen pen(QColor(255, 255, 255), 2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    std::function<QRect()> frameOf;
};

const QString kHeaderStyle = QStringLiteral(
    "QPushButton { background: #2e3348; border: 1px solid #454c70; border-radius: 4px;"
    " padding: 2px; font-size: 17px; font-weight: bold; color: #ffffff; }"
    "QPushButton:hover { background: #3d4462; }");

QString Unlisted(QString serial)
{
    serial.remove(QChar(u'\0'));
    return serial;
}

} // namespace

ClusterGridWidget::ClusterGridWidget(ClusterDesktop& clusters, Translator translate,
                                     std::function<QString(const QString&)> displayName,
                                     QWidget* parent)
    : QWidget(parent), cd(clusters), tr(std::move(translate)), nameOf(std::move(displayName))
{
    setObjectName(QStringLiteral("clusterGrid"));
    // A click on a cell or a header gives the grid the focus, so the arrow keys reach it.
    setFocusPolicy(Qt::StrongFocus);
    Build();
    focusOverlay = new FocusOverlay(this, [this] { return shownFrame; });
    focusOverlay->setGeometry(rect());
    focusOverlay->raise();
}

ClusterGridWidget::~ClusterGridWidget()
{
    // The presenters outlive the widgets: leave no hook pointing at a destroyed view.
    for (GadgetElementView* cell : cells)
        cell->Element().viewChanged = nullptr;
    for (std::size_t c = 0; c < cd.ColumnCount(); ++c)
        cd.Column(c).viewChanged = nullptr;
}

void ClusterGridWidget::Build()
{
    grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    corner = new QPushButton(this);
    // A smaller face than the headers: "All" is three characters in Japanese and German.
    corner->setStyleSheet(
        QString(kHeaderStyle)
            .replace(QStringLiteral("font-size: 17px"), QStringLiteral("font-size: 12px")));
    corner->setFixedSize(44, 48);
    corner->setFocusPolicy(Qt::NoFocus);
    connect(corner, &QPushButton::clicked, this, [this] {
        if (beforeClick)
            beforeClick(QGuiApplication::keyboardModifiers());
        cd.SelectorTool().SelectAll();
    });
    grid->addWidget(corner, 0, 0);

    std::size_t rows = 0;
    for (std::size_t c = 0; c < cd.ColumnCount(); ++c)
        rows = std::max(rows, cd.Column(c).Rows());

    for (std::size_t r = 0; r < rows; ++r) {
        auto* header = new HeaderButton(this);
        header->SetTexts(QString::number(r + 1), QString());
        header->setFixedWidth(44);
        header->setFocusPolicy(Qt::NoFocus);
        header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(header, &QPushButton::clicked, this, [this, r] {
            if (beforeClick)
                beforeClick(QGuiApplication::keyboardModifiers());
            cd.SelectorTool().SelectRow(static_cast<int>(r));
        });
        grid->addWidget(header, static_cast<int>(r) + 1, 0);
        grid->setRowStretch(static_cast<int>(r) + 1, 1);
        rowHeaders.push_back(header);
    }

    columns.resize(cd.ColumnCount());
    shownHeaders.assign(cd.ColumnCount(), QString());
    shownVisible.assign(cd.ColumnCount(), true);
    for (std::size_t c = 0; c < cd.ColumnCount(); ++c) {
        ClusterColumn& column = cd.Column(c);
        auto* header = new HeaderButton(this);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setFixedHeight(48);
        header->setFocusPolicy(Qt::NoFocus);
        connect(header, &QPushButton::clicked, this, [this, c] {
            if (beforeClick)
                beforeClick(QGuiApplication::keyboardModifiers());
            cd.SelectorTool().SelectColumn(cd.Column(c));
        });
        grid->addWidget(header, 0, static_cast<int>(c) + 1);
        grid->setColumnStretch(static_cast<int>(c) + 1, 1);
        columnHeaders.push_back(header);

        for (std::size_t r = 0; r < column.Rows(); ++r) {
            GadgetElement& el = column.At(r);
            auto* cell = new GadgetElementView(el, tr, nameOf, this);
            cell->clicked = [this](GadgetElementView&, Qt::KeyboardModifiers mods) {
                if (beforeClick)
                    beforeClick(mods);
            };
            el.viewChanged = [this, cell] {
                cell->Refresh();
                UpdateRows();
                if (elementChanged)
                    elementChanged(cell->Element());
            };
            grid->addWidget(cell, static_cast<int>(r) + 1, static_cast<int>(c) + 1);
            columns[c].push_back(cell);
            cells.push_back(cell);
        }
        column.viewChanged = [this] { RefreshColumns(); };
    }
    Retranslate();
}

void ClusterGridWidget::Retranslate()
{
    corner->setText(tr(QStringLiteral("All")));
    corner->setToolTip(tr(QStringLiteral("Select all devices (Control: finished runs only)")));
    for (QAbstractButton* header : rowHeaders)
        header->setToolTip(tr(QStringLiteral("Select this row")));
    // Forgets the painted headers: RefreshColumns sets the column tooltips again.
    for (QString& shown : shownHeaders)
        shown.clear();
    for (GadgetElementView* cell : cells)
        cell->Retranslate();
    RefreshColumns();
}

void ClusterGridWidget::RefreshColumns()
{
    for (std::size_t c = 0; c < cd.ColumnCount(); ++c) {
        const ClusterColumn& column = cd.Column(c);
        const ClusterColumn::View& v = column.GetView();
        QString letter =
            v.columnHeader.isEmpty() ? QString(QChar(u'A' + static_cast<int>(c))) : v.columnHeader;
        const QString master = Unlisted(column.myParentSerial);
        const QString text = letter + QLatin1Char('\n') + master
                             + (v.masterLost ? QStringLiteral("\n!") : QString());
        if (text != shownHeaders[c]) {
            shownHeaders[c] = text;
            auto* header = static_cast<HeaderButton*>(columnHeaders[c]);
            header->SetTexts(letter, master);
            header->SetAlert(v.masterLost);
            QString tip = master.isEmpty() ? tr(QStringLiteral("Select this column")) : master;
            if (v.masterLost)
                tip += QStringLiteral(": ") + tr(QStringLiteral("Connection lost"));
            columnHeaders[c]->setToolTip(tip);
        }
        if (v.visible != shownVisible[c]) {
            shownVisible[c] = v.visible;
            columnHeaders[c]->setVisible(v.visible);
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                columns[c][r]->setVisible(v.visible && (shownRows == 0 || r < shownRows));
            grid->setColumnStretch(static_cast<int>(c) + 1, v.visible ? 1 : 0);
            UpdateCompact();
        }
    }
    UpdateRows();
    // The selection may have moved: the frame follows it.
    UpdateFocusFrame();
}

void ClusterGridWidget::UpdateRows()
{
    std::size_t needed = std::min(kMinRows, rowHeaders.size());
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = needed; r < columns[c].size(); ++r)
            if (!columns[c][r]->Element().uid.isEmpty())
                needed = r + 1;
    if (needed == shownRows)
        return;
    shownRows = needed;
    for (std::size_t r = 0; r < rowHeaders.size(); ++r) {
        const bool shown = r < needed;
        rowHeaders[r]->setVisible(shown);
        grid->setRowStretch(static_cast<int>(r) + 1, shown ? 1 : 0);
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (r < columns[c].size())
                columns[c][r]->setVisible(shown && shownVisible[c]);
    }
}

void ClusterGridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateCompact();
    if (focusOverlay)
        focusOverlay->setGeometry(rect());
    UpdateFocusFrame();
}

void ClusterGridWidget::UpdateFocusFrame()
{
    if (!focusOverlay)
        return;
    const QRect now = FocusFrame();
    if (now == shownFrame)
        return;
    // Only the frames' outlines: the cells below repaint where a frame was or comes.
    const auto outline = [](const QRect& r) {
        return r.isEmpty() ? QRegion() : QRegion(r) - QRegion(r.adjusted(4, 4, -4, -4));
    };
    focusOverlay->update(outline(shownFrame) + outline(now));
    shownFrame = now;
}

void ClusterGridWidget::keyPressEvent(QKeyEvent* event)
{
    int dColumn = 0;
    int dRow = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dColumn = -1;
        break;
    case Qt::Key_Right:
        dColumn = 1;
        break;
    case Qt::Key_Up:
        dRow = -1;
        break;
    case Qt::Key_Down:
        dRow = 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The panel shows the selected device already: Enter opens nothing more.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A step is a plain click on the neighbour: no Control held.
    if (beforeClick)
        beforeClick(Qt::NoModifier);
    cd.SelectorTool().SelectNeighbour(dColumn, dRow);
    UpdateFocusFrame();
}

void ClusterGridWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    UpdateFocusFrame();
}

void ClusterGridWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    UpdateFocusFrame();
}

QRect ClusterGridWidget::FocusFrame() const
{
    if (!hasFocus())
        return {};
    if (const GadgetElement* current = cd.SelectorTool().GetCurrentSingleSelected())
        if (const GadgetElementView* cell = ViewOf(*current); cell && cell->isVisible())
            return cell->geometry().adjusted(-2, -2, 2, 2);
    return rect().adjusted(2, 2, -2, -2);
}

void ClusterGridWidget::UpdateCompact()
{
    int visible = 0;
    for (bool v : shownVisible)
        visible += v ? 1 : 0;
    const QMargins m = grid->contentsMargins();
    const int available = width() - m.left() - m.right() - 44 - grid->horizontalSpacing() * visible;
    const int cellWidth = visible > 0 ? available / visible : 0;
    const bool compact = visible > 0 && cellWidth < 190;
    for (GadgetElementView* cell : cells)
        cell->SetCompact(compact, cellWidth);
}

int ClusterGridWidget::RefreshAll()
{
    int changed = 0;
    for (GadgetElementView* cell : cells)
        changed += cell->Refresh() ? 1 : 0;
    RefreshColumns();
    return changed;
}

GadgetElementView* ClusterGridWidget::ViewOf(const GadgetElement& el) const
{
    for (GadgetElementView* cell : cells)
        if (&cell->Element() == &el)
            return cell;
    return nullptr;
}

} // namespace Quenrix::Ui
