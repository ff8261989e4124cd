#pragma once

#include "app/screens/users/UsersManagementDesktop.h"
#include "app/session/DesktopSession.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/OptionsView.h"
#include "ui/window/LoginView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/UsersHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// What every window test needs: one QApplication (offscreen unless the environment says
// otherwise) and the folder the screenshots go to (QX_UI_OUTPUT_DIR of the test target).
namespace Quenrix::UiTest {

inline void EnsureApplication(const char* testName)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(testName), nullptr};
    if (!QApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Never destroyed: at exit Qt's own statics may already be gone.
        new QApplication(argc, argv);
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
    }
}

inline QString OutputPath(const QString& file)
{
    const QString folder = QStringLiteral(QX_UI_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + file;
}

// The operator window over a session as the application builds it: the login screen first,
// 1920 x 1080, shown. `options.users` is filled in; the rest is the caller's.
struct LoginWindow {
    void Open(DesktopSession& session, Ui::MainWindow::Options options)
    {
        usersHost = std::make_unique<Ui::SessionUsersHost>(session);
        users = std::make_unique<UsersManagementDesktop>(*usersHost, usersOptions);
        options.users = users.get();
        window = std::make_unique<Ui::MainWindow>(session, std::move(options));
        usersHost->userLabel = [this](const QString& name) { window->SetUserLabel(name); };
        users->Show();
        window->resize(1920, 1080);
        window->show();
        QCoreApplication::processEvents();
    }

    // Through the login screen; the working screen must follow.
    void LogIn(const QString& name, const QString& password)
    {
        window->Login().SetUser(name);
        window->Login().SetPassword(password);
        window->Login().Submit();
        ASSERT_TRUE(window->OnWorkingScreen());
    }

    // The window first: it renders the presenters below it.
    void Close()
    {
        window.reset();
        users.reset();
        usersHost.reset();
    }

    // The login screen's options (the site's defaults unless a test sets them before Open).
    UsersManagementDesktop::Options usersOptions;
    std::unique_ptr<Ui::SessionUsersHost> usersHost;
    std::unique_ptr<UsersManagementDesktop> users;
    std::unique_ptr<Ui::MainWindow> window;
};

// The checks every fitted child of `area` shares: inside `area`, or inside the scrolled page
// it sits on (which may be taller than the area); a button as wide as its caption and 12
// pixels; a wrapped text as tall as its lines, so nothing is drawn over it.
inline void ExpectChildFits(const QWidget& w, const QWidget& area)
{
    const QWidget* bounds = &area;
    for (const QWidget* p = &w; p && p != &area; p = p->parentWidget())
        if (p->parentWidget() && p->parentWidget()->parentWidget()
            && p->parentWidget()->parentWidget()->inherits("QScrollArea")) {
            bounds = p;
            break;
        }
    const QRect r(w.mapTo(bounds, QPoint(0, 0)), w.size());
    EXPECT_TRUE(bounds->rect().contains(r))
        << w.metaObject()->className() << " " << w.objectName().toStdString();
    if (const auto* b = qobject_cast<const QPushButton*>(&w); b && !b->text().isEmpty()) {
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 12)
            << b->text().toStdString();
    }
    if (const auto* l = qobject_cast<const QLabel*>(&w);
        l && l->wordWrap() && !l->text().isEmpty()) {
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
    }
}

// Everything a user must read on the wizard fits: the wizard inside the window, every shown
// widget inside the wizard, buttons `captionRoom` pixels wider than their captions and
// one-line labels as wide as their texts.
inline void ExpectWizardFits(const Ui::MainWindow& window, const QString& slide, int captionRoom)
{
    SCOPED_TRACE(slide.toStdString());
    const Ui::NewtestView& wizard = window.Wizard();
    ASSERT_TRUE(wizard.isVisible());
    const QRect area(wizard.mapTo(&window, QPoint(0, 0)), wizard.size());
    EXPECT_TRUE(window.rect().contains(area));
    for (const QWidget* w : wizard.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(&wizard, QPoint(0, 0)), w->size());
        EXPECT_TRUE(wizard.rect().contains(r)) << w->metaObject()->className();
        if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + captionRoom)
                << b->text().toStdString();
        }
        if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->text().toStdString();
        }
    }
}

// The options screen lies inside the window and its buttons and check boxes are wide enough
// for their captions.
inline void ExpectOptionsFits(const Ui::MainWindow& window, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    const Ui::OptionsView& screen = window.OptionsScreen();
    ASSERT_TRUE(screen.isVisible());
    for (const QPushButton* b : screen.findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16)
                << b->text().toStdString();
        }
    }
    for (const QCheckBox* c : screen.findChildren<QCheckBox*>()) {
        if (c->isVisible()) {
            EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 20)
                << c->text().toStdString();
        }
    }
    const QRect area(screen.mapTo(&window, QPoint(0, 0)), screen.size());
    EXPECT_TRUE(window.rect().contains(area));
}

} // namespace Quenrix::UiTest
