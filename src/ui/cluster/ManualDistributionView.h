#pragma once

#include "ui/window/Style.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QHBoxLayout;

// The manual-distribution panel: the assigned columns A to L on top, one unassigned column
// per master below. A master's column is dragged by its header (or any of its cells) onto an
// assigned column; an assigned device is dragged up or down inside its column. The drag is
// done with plain mouse press, move and release (a picture of what is dragged follows the
// pointer), so it needs no nested event loop. Renders OptionsManualDistrib and forwards
// every action to it.
namespace Quenrix {

class GadgetElement;
class OptionsManualDistrib;

namespace Ui {

class GadgetElementView;

class ManualDistributionView final : public QWidget {
public:
    ManualDistributionView(OptionsManualDistrib& presenter, Translator translate,
                           std::function<QString(const QString&)> displayName,
                           QWidget* parent = nullptr);
    ~ManualDistributionView() override;

    void Render();
    void Retranslate();

    // Told by the Back button.
    std::function<void()> back;

    // For tests: the widgets a drag starts on and ends over.
    QWidget& AssignedColumnWidget(int column) const;
    QWidget& UnassignedHandle(int column) const;
    GadgetElementView& AssignedCellView(int column, int row) const;
    QPushButton& AutoButton() const { return *autoButton; }
    QPushButton& ClearButton() const { return *clearButton; }
    QPushButton& RemoveButton(int column) const;
    bool Dragging() const { return drag.started; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ColumnWidgets {
        QWidget* frame = nullptr;
        QWidget* header = nullptr;
        QLabel* title = nullptr;
        QPushButton* remove = nullptr;
        QWidget* body = nullptr;
        std::vector<GadgetElementView*> cells;
        int style = -1; // the frame's look last applied
    };
    enum class DragKind { None, Column, Cell };
    struct Drag {
        DragKind kind = DragKind::None;
        int column = -1;
        int row = -1;
        GadgetElement* element = nullptr;
        QPoint start;
        bool started = false;
        int hovered = -1; // assigned column under the pointer
        int targetRow = -1;
        QLabel* ghost = nullptr;
        QPoint hotSpot;
    };

    ColumnWidgets MakeColumn(QWidget* parent, bool top, int index);
    void SyncCells(ColumnWidgets& col, bool top, int index, int rows);
    int RowsToShow(bool top) const;
    bool Press(QObject* watched, const QPoint& global);
    void Move(const QPoint& global);
    void Release(const QPoint& global);
    void StartDrag(const QPoint& global);
    void EndDrag();
    int AssignedColumnAt(const QPoint& global) const;
    int RowAt(int column, const QPoint& global) const;
    void ScheduleRender();

    OptionsManualDistrib& distrib;
    Translator tr;
    std::function<QString(const QString&)> nameOf;
    QLabel* title = nullptr;
    QLabel* hint = nullptr;
    QLabel* unassignedTitle = nullptr;
    QLabel* noDevices = nullptr;
    QPushButton* autoButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* backButton = nullptr;
    QHBoxLayout* topRow = nullptr;
    QHBoxLayout* bottomRow = nullptr;
    std::vector<ColumnWidgets> assigned;
    std::vector<ColumnWidgets> unassigned;
    Drag drag;
    bool renderPending = false;
};

} // namespace Ui
} // namespace Quenrix
