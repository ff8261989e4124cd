#include "ui/window/PhoneWindow.h"

#include "app/session/PhoneSession.h"
#include "ui/cluster/GadgetElementView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Quenrix::Ui {

PhoneWindow::PhoneWindow(PhoneSession& phone, Translator translate, QString productWord,
                         QWidget* parent)
    : QMainWindow(parent), session(phone), tr(std::move(translate))
{
    if (!tr)
        tr = [](const QString& key) { return key; };
    setWindowTitle(productWord);
    setStyleSheet(StyleSheet());
    setFont(UiFont(15));
    resize(520, 900);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(productWord, central);
    title->setFont(UiFont(24, true));
    layout->addWidget(title);
    link = new QLabel(central);
    link->setWordWrap(true);
    link->setFont(UiFont(16, true));
    layout->addWidget(link);

    auto* buttons = new QHBoxLayout();
    TransacterBluetooth& bt = session.Link();
    scan = new QPushButton(central);
    connectButton = new QPushButton(central);
    disconnect = new QPushButton(central);
    connect(scan, &QPushButton::clicked, this, [&bt] { bt.OnScanClick(); });
    connect(connectButton, &QPushButton::clicked, this, [&bt] { bt.ClickedConnect(); });
    connect(disconnect, &QPushButton::clicked, this, [&bt] { bt.ClickedDisconnect(); });
    for (QPushButton* b : {scan, connectButton, disconnect}) {
        b->setMinimumHeight(40);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    ClusterDesktop& cd = session.Clusters();
    ClusterColumn& column = cd.Column(0);
    const auto nameOf = [this](const QString& uid) { return session.Core().GetManuf(uid); };
    for (std::size_t r = 0; r < std::min<std::size_t>(column.Rows(), 4); ++r) {
        GadgetElement& el = column.At(r);
        auto* cell = new GadgetElementView(el, tr, nameOf, central);
        cell->setMinimumHeight(80);
        el.viewChanged = [this, cell] {
            cell->Refresh();
            RefreshNow();
        };
        layout->addWidget(cell);
        cells.push_back(cell);
    }
    layout->addStretch(1);
    setCentralWidget(central);

    bt.viewChanged = [this] { RefreshNow(); };
    cd.viewChanged = [this] { RefreshNow(); };
    Retranslate();
}

void PhoneWindow::Retranslate()
{
    scan->setText(tr(QStringLiteral("Scan")));
    connectButton->setText(tr(QStringLiteral("Connect_bt")));
    disconnect->setText(tr(QStringLiteral("Disconnect")));
    for (GadgetElementView* cell : cells)
        cell->Retranslate();
    RefreshNow();
}

PhoneWindow::~PhoneWindow()
{
    session.Link().viewChanged = nullptr;
    session.Clusters().viewChanged = nullptr;
    for (GadgetElementView* cell : cells)
        cell->Element().viewChanged = nullptr;
}

void PhoneWindow::closeEvent(QCloseEvent* event)
{
    session.Stop();
    QMainWindow::closeEvent(event);
}

void PhoneWindow::RefreshNow()
{
    const TransacterBluetooth& bt = session.Link();
    const TransacterBluetooth::View& v = bt.GetView();
    QString text = bt.isConnected ? tr(QStringLiteral("Connected")) : tr(v.scanningLabel);
    if (!v.deviceName.isEmpty())
        text += QStringLiteral(" — ") + v.deviceName;
    if (!v.headerHint.isEmpty())
        text += QLatin1Char('\n') + tr(v.headerHint);
    link->setText(text);
    connectButton->setVisible(v.connectButtonVisible);
    disconnect->setVisible(bt.isConnected);
}

} // namespace Quenrix::Ui
