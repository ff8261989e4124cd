/*
 * Paints one device cell from a snapshot and passes left clicks on. Current() gathers the
 * element's view, display name and free flag into `shown`; Refresh() gathers them again and, when
 * Same() finds a difference, replaces the snapshot and queues a repaint. paintEvent() and Label()
 * read `shown` and not the element, so a change in the element reaches the screen through
 * Refresh(). The text sizes and the choice between bar and ring also depend on what SetCompact()
 * last stored.
 */
#include "ui/cluster/GadgetElementView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Quenrix::Ui {

namespace {

// Drops percent signs and surrounding blanks before parsing, so "45 %" gives 45. Text that does
// not parse, such as an empty one, gives 0, and the clamp turns 130 into 100 so that neither the
// bar nor the ring is filled past its end.
double PercentOf(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const double value = digits.trimmed().toDouble(&ok);
    return ok ? std::clamp(value, 0.0, 100.0) : 0.0;
}

// Leaves its own pen, brush and font set on the painter; a caller has to set them again before it
// draws further.
void DrawWarningSign(QPainter& p, const QRectF& box)
{
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top());
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    p.setPen(QPen(QColor(30, 20, 0), 1.5));
    p.setBrush(QColor(255, 196, 0));
    p.drawPath(triangle);
    p.setPen(QColor(30, 20, 0));
    p.setFont(UiFont(static_cast<int>(box.height() * 0.7), true));
    p.drawText(box.adjusted(0, box.height() * 0.2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
}

void DrawCartridgeSign(QPainter& p, const QRectF& box)
{
    // A cartridge outline crossed out: the device rejected the cartridge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(box);
    const QRectF body = box.adjusted(box.width() * 0.32, box.height() * 0.18, -box.width() * 0.32,
                                     -box.height() * 0.18);
    p.setPen(QPen(QColor(40, 44, 70), 1.6));
    p.setBrush(QColor(200, 205, 225));
    p.drawRoundedRect(body, 1.5, 1.5);
    const QRectF slash = box.adjusted(box.width() * 0.18, box.height() * 0.18, -box.width() * 0.18,
                                      -box.height() * 0.18);
    p.setPen(
        QPen(QColor(220, 40, 50), std::max(2.0, box.width() * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slash.topLeft(), slash.bottomRight());
}

} // namespace

// `element` is kept by reference and has to outlive the view. Both functions may be empty: the
// label key and the uid are then shown as they are. With the first snapshot taken here, Refresh()
// returns false until something differs from it.
GadgetElementView::GadgetElementView(GadgetElement& element, Translator translate,
                                     std::function<QString(const QString&)> displayName,
                                     QWidget* parent)
    : QWidget(parent), el(element), tr(std::move(translate)), nameOf(std::move(displayName))
{
    // Qt does not clear the background for an opaque widget, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    shown = Current();
}

GadgetElementView::Shown GadgetElementView::Current() const
{
    Shown now;
    now.view = el.GetView();
    // An element that is assigned but has no uid is not free: it is painted as a full cell with an
    // empty name.
    now.free = el.uid.isEmpty() && !el.isAssigned;
    if (!el.uid.isEmpty())
        now.name = nameOf ? nameOf(el.uid) : el.uid;
    return now;
}

// Compares field by field; a field that paintEvent() or Label() starts to use has to be added here
// too, or its changes cause no repaint.
bool GadgetElementView::Same(const Shown& a, const Shown& b)
{
    const GadgetElement::View& x = a.view;
    const GadgetElement::View& y = b.view;
    return a.free == b.free && a.name == b.name && x.labelKey == y.labelKey
           && x.labelPrefix == y.labelPrefix && x.labelBold == y.labelBold
           && x.background == y.background && x.alpha == y.alpha
           && x.progressVisible == y.progressVisible && x.percentText == y.percentText
           && x.warningSign == y.warningSign && x.cartridgeSign == y.cartridgeSign
           && x.selectionFrame == y.selectionFrame && x.connectionLost == y.connectionLost;
}

// Repeated calls with the same values cost no repaint. A `cellWidth` of 0 means no common width,
// and labels are then fitted to their own cell.
void GadgetElementView::SetCompact(bool value, int cellWidth)
{
    if (compact == value && uniformWidth == cellWidth)
        return;
    compact = value;
    uniformWidth = cellWidth;
    update();
}

bool GadgetElementView::Refresh()
{
    Shown now = Current();
    if (Same(now, shown))
        return false;
    shown = std::move(now);
    update();
    return true;
}

QString GadgetElementView::Label() const
{
    const GadgetElement::View& v = shown.view;
    QString label = v.labelPrefix + (tr ? tr(v.labelKey) : v.labelKey);
    if (v.connectionLost) {
        // The last state stays readable under the mark: the run is the device's, not gone.
        const QString lost = QStringLiteral("Connection lost");
        label = (tr ? tr(lost) : lost) + QLatin1Char('\n') + label;
    }
    return label;
}

// The left press is not handed to QWidget, so it stays accepted and Qt sends the following moves
// and the release to this view as well. Other buttons go to the base class, which lets them pass
// on to the parent.
void GadgetElementView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (clicked)
        clicked(*this, event->modifiers());
    el.Clicked();
}

// Draws from back to front: background, face, signs, name, progress, label, selection frame.
// `body` is the room left for the label; the signs and the progress cut their share off it before
// the label is fitted.
void GadgetElementView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kWindowBg);
    const QRectF cell = QRectF(rect()).adjusted(3, 3, -3, -3);
    const double h = cell.height();
    const double radius = std::min(8.0, h * 0.12);

    // A free cell ends here with its dashed outline, so it shows no name, label or selection
    // frame.
    if (shown.free) {
        p.setPen(QPen(QColor(58, 63, 88), 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cell, radius, radius);
        return;
    }

    const GadgetElement::View& v = shown.view;
    // A device whose master is missing is greyed whatever its last state, with a dashed
    // outline in that state's colour so that the last state can still be told apart.
    const GadgetElement::Colour face =
        v.connectionLost ? GadgetElement::Colour::Grey : v.background;
    QColor bg = ElementColour(face);
    const QColor ink = ElementTextColour(face);
    // Holds for all that follows up to the reset near the end, so signs and text fade with the
    // face. The lower limit keeps a cell with alpha 0 faintly visible.
    p.setOpacity(std::clamp(v.connectionLost ? 0.8 : v.alpha, 0.15, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(cell, radius, radius);
    if (v.connectionLost) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ElementColour(v.background == GadgetElement::Colour::Grey
                                        ? GadgetElement::Colour::Red
                                        : v.background),
                      2.5, Qt::DashLine));
        p.drawRoundedRect(cell.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }

    // Top line: the device's display name, then the signs at the right.
    const int nameSize = std::clamp(static_cast<int>(h * 0.18), 12, 16);
    const double signSize = std::clamp(h * 0.26, 14.0, 24.0);
    const QRectF top(cell.left() + 7, cell.top() + 4, cell.width() - 14, signSize);
    const int signCount = (v.warningSign ? 1 : 0) + (v.cartridgeSign ? 1 : 0);
    // The fit is measured at size 10, the smallest the name is shrunk to further down, so the
    // signs move away when shrinking alone would not be enough.
    p.setFont(UiFont(10, true));
    // The name comes first: when it and the signs do not fit one line, the signs move to
    // the bottom right corner.
    const bool signsBelow =
        p.fontMetrics().horizontalAdvance(shown.name) + signCount * (signSize + 4) > top.width();
    const double signsTop = signsBelow ? cell.bottom() - signSize - 4 : top.top();
    double signsLeft = top.right();
    if (v.warningSign) {
        signsLeft -= signSize;
        DrawWarningSign(p, QRectF(signsLeft, signsTop, signSize, signSize));
        signsLeft -= 4;
    }
    if (v.cartridgeSign) {
        signsLeft -= signSize;
        DrawCartridgeSign(p, QRectF(signsLeft, signsTop, signSize, signSize));
        signsLeft -= 4;
    }
    p.setPen(ink);
    const double nameRight = signsBelow ? top.right() : signsLeft;
    const QRectF nameBox(top.left(), top.top(), std::max(0.0, nameRight - top.left()),
                         top.height());
    // A smaller name before an elided one: the operator reads it off the device.
    int fittedName = nameSize;
    p.setFont(UiFont(fittedName, true));
    while (fittedName > 10 && p.fontMetrics().horizontalAdvance(shown.name) > nameBox.width())
        p.setFont(UiFont(--fittedName, true));
    p.drawText(
        nameBox, Qt::AlignLeft | Qt::AlignVCenter,
        p.fontMetrics().elidedText(shown.name, Qt::ElideRight, static_cast<int>(nameBox.width())));

    // Body: the progress ring (with its percent) and the state label.
    QRectF body(cell.left() + 6, top.bottom() + 2, cell.width() - 12,
                cell.bottom() - top.bottom() - 6);
    if (signsBelow && signCount > 0)
        body.setBottom(signsTop - 1);
    // Narrow cells keep the label large: the progress becomes a bar along the bottom and
    // the percent a line under the label. Wide cells show the ring.
    QString percentLine;
    if (v.progressVisible && compact) {
        const double barHeight = std::clamp(h * 0.07, 4.0, 7.0);
        const QRectF track(cell.left() + 6, cell.bottom() - barHeight - 4, cell.width() - 12,
                           barHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(track, barHeight / 2, barHeight / 2);
        p.setBrush(QColor(30, 40, 0));
        QRectF done = track;
        done.setWidth(track.width() * PercentOf(v.percentText) / 100.0);
        p.drawRoundedRect(done, barHeight / 2, barHeight / 2);
        body.setBottom(track.top() - 2);
        percentLine = v.percentText;
    } else if (v.progressVisible && body.height() > 16) {
        // The ring takes at most 45 % of the width so that the label keeps the rest: a body of 100
        // by 50 gives a diameter of 45.
        const double d = std::min(body.height(), body.width() * 0.45);
        const QRectF ring(body.left() + 2, body.center().y() - d / 2, d, d);
        const double pen = std::max(3.0, d * 0.12);
        const QRectF arc = ring.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 70), pen));
        p.drawEllipse(arc);
        p.setPen(QPen(QColor(30, 40, 0), pen, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. Starting
        // at 90 degrees with a negative span runs clockwise from the top: 25 % gives -1440, a
        // quarter turn.
        const int span = -static_cast<int>(std::lround(PercentOf(v.percentText) * 3.6 * 16));
        p.drawArc(arc, 90 * 16, span);
        // The percent must sit inside the ring at every cell size.
        const double inner = d - 2 * pen - 2;
        int percentSize = std::clamp(static_cast<int>(d * 0.3), 9, 16);
        QFont percentFont = UiFont(percentSize, true);
        p.setFont(percentFont);
        while (percentSize > 8 && p.fontMetrics().horizontalAdvance(v.percentText) > inner) {
            percentFont.setPixelSize(--percentSize);
            p.setFont(percentFont);
        }
        p.setPen(ink);
        p.drawText(ring, Qt::AlignCenter, v.percentText);
        body.setLeft(ring.right() + 6);
    }
    QString label = Label();
    if (!percentLine.isEmpty())
        label += QLatin1Char('\n') + percentLine;
    int labelSize = std::clamp(static_cast<int>(h * 0.22), 12, 19);
    QFont font = UiFont(labelSize, true);
    p.setFont(font);
    // Shrink long labels ("short warming up") rather than clip them.
    // Fit against the grid's common cell width so that equal labels get equal sizes.
    QRectF fit = body;
    // The 18 matches the insets of the body, 6 for the cell and 12 inside it, so a cell of exactly
    // the common width is fitted against its own body.
    if (uniformWidth > 0)
        fit.setWidth(std::min(body.width(), uniformWidth - 18.0));
    // Measures with the font set on the painter, so each change of size has to be followed by
    // setFont() before the next test.
    const auto tooBig = [&] {
        const QRect need =
            p.fontMetrics().boundingRect(fit.toRect(), Qt::AlignCenter | Qt::TextWordWrap, label);
        return need.width() > fit.width() || need.height() > fit.height();
    };
    while (labelSize > 10 && tooBig()) {
        font.setPixelSize(--labelSize);
        p.setFont(font);
    }
    p.setPen(ink);
    p.drawText(body, Qt::AlignCenter | Qt::TextWordWrap, label);

    // The selection frame is drawn at full strength even on a faded cell.
    p.setOpacity(1.0);
    if (v.selectionFrame) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kSelection, 4));
        p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), radius, radius);
    }
}

} // namespace Quenrix::Ui
