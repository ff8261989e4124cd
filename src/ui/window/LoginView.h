#pragma once

#include "ui/window/Style.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login screen: user name and password with the login button as the presenter enables
// it, its message line, and the new-account panel. Renders UsersManagementDesktop and its
// NewLoginUserUI; every edit and click goes to them.
namespace Quenrix {

class UsersManagementDesktop;

namespace Ui {

class LoginView final : public QWidget {
public:
    LoginView(UsersManagementDesktop& users, Translator translate, QString productWord,
              QWidget* parent = nullptr);

    // Renders the presenters' views (the window calls it on their change hooks).
    void Render();
    // Sets the fixed captions again in the current language, then renders.
    void Retranslate();

    // As typed by the operator.
    void SetUser(const QString& user);
    void SetPassword(const QString& password);
    // As a click on the login button.
    void Submit();
    QString Message() const;
    bool LoginEnabled() const;
    QPushButton& LoginButton() const { return *login.button; }
    bool NewAccountShown() const;
    // The way to the new-account panel (only where the site allows self-registration).
    QPushButton& NewAccountButton() const { return *newAccount; }

private:
    struct Form {
        QLineEdit* user = nullptr;
        QLineEdit* password = nullptr;
        QPushButton* button = nullptr;
        QLabel* message = nullptr;
        QLabel* userName = nullptr;
        QLabel* passwordName = nullptr;
        QString buttonKey;
    };
    Form MakeForm(QWidget* box, const QString& buttonKey);
    static void RetranslateForm(const Form& form, const Translator& tr);

    UsersManagementDesktop& presenter;
    Translator tr;
    Form login;
    Form account;
    QPushButton* skip = nullptr;
    QPushButton* newAccount = nullptr;
    QFrame* accountPanel = nullptr;
    QLabel* subtitle = nullptr;
    QLabel* accountTitle = nullptr;
    QPushButton* back = nullptr;
};

} // namespace Ui
} // namespace Quenrix
