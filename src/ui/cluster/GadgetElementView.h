#pragma once

#include "app/cluster/GadgetElement.h"
#include "ui/window/Style.h"

#include <QWidget>

#include <functional>

// One cell of the cluster grid: renders a GadgetElement's published view (state colour and
// label, progress ring, warning and cartridge signs, selection frame) and forwards clicks.
// Repaints only when what it shows differs from what it last painted.
namespace Quenrix::Ui {

class GadgetElementView final : public QWidget {
public:
    GadgetElementView(GadgetElement& element, Translator translate,
                      std::function<QString(const QString&)> displayName,
                      QWidget* parent = nullptr);

    GadgetElement& Element() const { return el; }
    // Compares the element's view with the one painted; schedules a repaint if it changed.
    // Returns true when it did.
    bool Refresh();
    // Repaints in the current language (the label is translated at each paint).
    void Retranslate() { update(); }
    // The state label as painted now.
    QString Label() const;
    // Told on a left click, before the element hears of it (the window sets the keys).
    std::function<void(GadgetElementView&, Qt::KeyboardModifiers)> clicked;

    // Narrow cells show the progress as a bar and the percent under the label; the grid
    // decides for all its cells at once so that they look alike.
    // `cellWidth`: the grid's common cell width, for text sizes alike in every cell.
    void SetCompact(bool compact, int cellWidth);

    QSize sizeHint() const override { return {128, 78}; }
    QSize minimumSizeHint() const override { return {72, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Shown {
        GadgetElement::View view;
        QString name;
        bool free = true;
    };
    Shown Current() const;
    static bool Same(const Shown& a, const Shown& b);

    GadgetElement& el;
    Translator tr;
    std::function<QString(const QString&)> nameOf;
    Shown shown;
    bool compact = false;
    int uniformWidth = 0;
};

} // namespace Quenrix::Ui
