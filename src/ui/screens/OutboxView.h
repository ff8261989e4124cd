#pragma once

#include "ui/window/Style.h"

#include <QPushButton>
#include <QWidget>

class QLabel;
class QTableWidget;

// The results' way to the laboratory's systems on screen: the header's indicator (a dot in
// the colour of the worst state, with the delivered / waiting / refused counts; a click opens
// the panel; hidden where no laboratory system is configured) and the outbox panel (every entry
// with its destination, test, state, attempts and last error; Retry and Hold for an administrator).
// They render the OutboxService and forward the clicks to it; what may be done is its decision.
namespace Quenrix {

class OutboxService;

namespace Ui {

class OutboxIndicator final : public QPushButton {
public:
    OutboxIndicator(OutboxService& service, Translator translate, QWidget* parent = nullptr);
    void Render();
    // The colour of the dot now.
    QColor DotColour() const { return dot; }
    // Where the header is short of room, the dot alone (the counts in the tooltip).
    void SetCompact(bool value);
    // The width it takes with its counts written out.
    int FullWidth() const;

private:
    QString Counts() const;

    OutboxService& service;
    Translator translate;
    QColor dot;
    bool compact = false;
};

class OutboxPanel final : public QWidget {
public:
    OutboxPanel(OutboxService& service, Translator translate, QWidget* parent = nullptr);
    void Render();
    QTableWidget& Table() const { return *table; }
    QPushButton& RetryButton() const { return *retry; }
    QPushButton& HoldButton() const { return *hold; }
    QLabel& ErrorLine() const { return *errorLine; }

private:
    QString Tr(const QString& key) const { return translate ? translate(key) : key; }
    QString SelectedId() const;
    void SyncButtons();
    void Act(bool retrying);

    OutboxService& service;
    Translator translate;
    QLabel* title = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* retry = nullptr;
    QPushButton* hold = nullptr;
    QLabel* errorLine = nullptr;
};

// The colour the indicator shows for the worst state (refused red, waiting amber, delivered
// green, off grey).
QColor OutboxColour(int worst);

} // namespace Ui
} // namespace Quenrix
