#include "ui/window/Style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Quenrix::Ui {

QColor ElementColour(GadgetElement::Colour colour)
{
    switch (colour) {
    case GadgetElement::Colour::Grey:
        return {106, 111, 147};
    case GadgetElement::Colour::Blue:
        return {90, 120, 255};
    case GadgetElement::Colour::Lime:
        return {189, 214, 0};
    case GadgetElement::Colour::Red:
        return {232, 72, 85};
    case GadgetElement::Colour::Amber:
        return {214, 128, 24};
    case GadgetElement::Colour::Yellow:
        return {246, 208, 46};
    }
    return {106, 111, 147};
}

QColor ElementTextColour(GadgetElement::Colour colour)
{
    // White on lime or yellow fails contrast; near-black reads at a distance.
    const bool light =
        colour == GadgetElement::Colour::Lime || colour == GadgetElement::Colour::Yellow;
    return light ? QColor(20, 24, 10) : QColor(255, 255, 255);
}

QColor ChannelColour(int channel)
{
    switch (channel) {
    case 0:
        return {235, 64, 64};
    case 1:
        return {240, 200, 30};
    case 2:
        return {70, 140, 255};
    default:
        return {60, 200, 90};
    }
}

QFont UiFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QIcon MakeHeaderIcon(HeaderIcon kind)
{
    // Drawn, not taken from a font or the platform theme: the same on every machine, white
    // on the dark buttons.
    constexpr int kSize = 48;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case HeaderIcon::Options:
        // Three sliders.
        for (int i = 0; i < 3; ++i) {
            const double y = 10 + i * 14;
            const double knob = i == 1 ? 30 : 16;
            p.drawLine(QPointF(6, y), QPointF(42, y));
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(QPointF(knob, y), 4.5, 4.5);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case HeaderIcon::LogOut: {
        // A door left open and an arrow leaving through it.
        QPainterPath door;
        door.moveTo(26, 8);
        door.lineTo(8, 8);
        door.lineTo(8, 40);
        door.lineTo(26, 40);
        p.drawPath(door);
        p.drawLine(QPointF(18, 24), QPointF(42, 24));
        p.drawLine(QPointF(34, 16), QPointF(42, 24));
        p.drawLine(QPointF(34, 32), QPointF(42, 24));
        break;
    }
    case HeaderIcon::FullScreen:
    case HeaderIcon::Windowed: {
        // Four corners, pointing out for full screen and in for windowed.
        const bool out = kind == HeaderIcon::FullScreen;
        const double tip = out ? 6 : 18; // the corner's point, in the top left quarter
        for (int corner = 0; corner < 4; ++corner) {
            const double sx = corner % 2 == 0 ? 1 : -1;
            const double sy = corner < 2 ? 1 : -1;
            const auto at = [&](double x, double y) {
                return QPointF(24 + sx * (x - 24), 24 + sy * (y - 24));
            };
            QPainterPath path;
            path.moveTo(at(tip, out ? 18 : 6));
            path.lineTo(at(tip, tip));
            path.lineTo(at(out ? 18 : 6, tip));
            p.drawPath(path);
        }
        break;
    }
    }
    p.end();
    return QIcon(pixmap);
}

QString StyleSheet()
{
    return QStringLiteral(R"(
QMainWindow, QWidget#central, QDialog { background: #181b26; color: #eceef5; }
QWidget { color: #eceef5; }
QLabel { background: transparent; }
QScrollBar:vertical { background: #1d2030; width: 10px; margin: 0; border: none; }
QScrollBar:horizontal { background: #1d2030; height: 10px; margin: 0; border: none; }
QScrollBar::handle:vertical { background: #4a5278; min-height: 28px; border-radius: 4px; }
QScrollBar::handle:horizontal { background: #4a5278; min-width: 28px; border-radius: 4px; }
QScrollBar::handle:hover { background: #5d679a; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QStatusBar { background: #22263a; color: #eceef5; }
QStatusBar QLabel { padding: 2px 8px; }
QWidget#topBar { background: #22263a; border-bottom: 1px solid #3a4060; }
QWidget#outboxPanel { background: #22263a; border: 1px solid #5a78ff; border-radius: 6px; }
QWidget#outboxPanel QTableWidget { background: #1a1d2b; color: #eceef5; gridline-color: #3a4060;
    border: 1px solid #3a4060; selection-background-color: #3a4a8a; selection-color: #ffffff; }
QWidget#outboxPanel QHeaderView { background: #2e3348; }
QWidget#outboxPanel QHeaderView::section { background: #2e3348; color: #eceef5; padding: 4px 6px;
    border: none; border-right: 1px solid #3a4060; }
QWidget#panel, QFrame#panel { background: #222636; border: 1px solid #3a4060; border-radius: 6px; }
QPushButton { background: #3a4266; border: 1px solid #59639a; border-radius: 5px;
              padding: 6px 14px; font-size: 15px; font-weight: bold; color: #ffffff; }
QPushButton:hover { background: #4a548a; }
QComboBox { background: #3a4266; border: 1px solid #59639a; border-radius: 5px;
            padding: 5px 10px; font-size: 15px; font-weight: bold; color: #ffffff; }
QComboBox QAbstractItemView { background: #22263a; color: #ffffff;
                              selection-background-color: #4a548a; }
QPushButton:pressed { background: #2c3350; }
QPushButton:disabled { background: #2a2e40; color: #6c7290; border-color: #3a3f58; }
QPushButton#startAll { background: #5a78ff; border-color: #8aa0ff; }
QPushButton#stopAll { background: #8a3340; border-color: #e84855; }
QPushButton#confirmStop { background: #e84855; border-color: #ff9aa3; }
QPushButton#startAll:disabled, QPushButton#stopAll:disabled, QPushButton#confirmStop:disabled {
              background: #2a2e40; color: #7d83a3; border-color: #3a3f58; }
QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: #11131c; border: 1px solid #59639a;
              border-radius: 4px; padding: 4px 6px; color: #ffffff; font-size: 16px; }
QDockWidget { color: #eceef5; font-weight: bold; }
QDockWidget::title { background: #2e3348; padding: 6px; }
QGroupBox { border: 1px solid #3a4060; border-radius: 5px; margin-top: 14px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #a0a6be; }
QProgressBar { background: #11131c; border: 1px solid #59639a; border-radius: 4px;
               text-align: center; color: #ffffff; height: 20px; }
QProgressBar::chunk { background: #bdd600; border-radius: 3px; }
QSplitter::handle { background: #2e3348; }
QFileDialog QAbstractItemView { background: #11131c; color: #eceef5; border: 1px solid #3a4060;
              alternate-background-color: #181b26; selection-background-color: #4a548a;
              selection-color: #ffffff; font-size: 15px; }
QFileDialog QHeaderView::section { background: #2e3348; color: #eceef5; padding: 4px 6px;
              border: none; border-right: 1px solid #3a4060; font-weight: bold; }
QFileDialog QToolButton { background: #c8cde0; border: 1px solid #59639a; border-radius: 4px;
              padding: 3px; }
QFileDialog QToolButton:hover { background: #e4e7f2; }
QFileDialog QToolButton:disabled { background: #5a6078; }
QFileDialog QLabel { color: #eceef5; font-size: 15px; }
QMenu { background: #22263a; color: #eceef5; border: 1px solid #3a4060; }
QMenu::item:selected { background: #4a548a; }
)");
}

} // namespace Quenrix::Ui
