#pragma once

#include "app/cluster/ClusterDesktop.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QAbstractButton;
class QPushButton;

// The cluster grid: one column per master (A to L), one element view per device position,
// column headers that select a column, row headers that select a row and a corner button
// that selects all. Renders ClusterDesktop's columns and elements; every click goes to the
// presenters. Element views repaint on their element's change hook only. With the keyboard
// focus, the arrow keys step the single selection to the neighbouring device and a focus
// frame marks the current device (the whole grid while none is selected).
namespace Quenrix::Ui {

class GadgetElementView;

class ClusterGridWidget final : public QWidget {
public:
    ClusterGridWidget(ClusterDesktop& clusters, Translator translate,
                      std::function<QString(const QString&)> displayName,
                      QWidget* parent = nullptr);
    ~ClusterGridWidget() override;

    // Told before a click reaches a presenter, with the keyboard modifiers of the click.
    std::function<void(Qt::KeyboardModifiers)> beforeClick;
    // Told after an element's view changed (the window follows the shown element).
    std::function<void(GadgetElement&)> elementChanged;

    // Column visibility and headers (letters and masters).
    void RefreshColumns();
    // Every element view against its element (after a bulk change).
    int RefreshAll();
    // The corner caption and the header tooltips again in the current language; every cell
    // repaints.
    void Retranslate();

    GadgetElementView* ViewOf(const GadgetElement& el) const;
    std::size_t ViewCount() const { return cells.size(); }
    QAbstractButton& ColumnHeader(std::size_t column) const { return *columnHeaders.at(column); }
    QPushButton& Corner() const { return *corner; }
    // Where the focus frame is drawn, in grid coordinates; empty while the grid has no focus.
    QRect FocusFrame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Build();
    void UpdateCompact();
    // Repaints the focus frame where it was and where it goes, when it moved.
    void UpdateFocusFrame();
    // Rows past the last one with a device stay hidden (at least kMinRows shown), so a
    // fleet of small clusters keeps large cells and a cluster of sixteen still fits.
    void UpdateRows();

    ClusterDesktop& cd;
    Translator tr;
    std::function<QString(const QString&)> nameOf;
    QGridLayout* grid = nullptr;
    QWidget* focusOverlay = nullptr;
    QRect shownFrame;
    QPushButton* corner = nullptr;
    std::vector<QAbstractButton*> columnHeaders;
    std::vector<QAbstractButton*> rowHeaders;
    std::vector<std::vector<GadgetElementView*>> columns; // [column][row]
    std::vector<GadgetElementView*> cells;
    std::vector<QString> shownHeaders;
    std::vector<bool> shownVisible;
    std::size_t shownRows = 0;
    static constexpr std::size_t kMinRows = 8;
};

} // namespace Quenrix::Ui
