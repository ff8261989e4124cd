#include "ui/window/LoginView.h"

#include "app/screens/users/UsersManagementDesktop.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

// Keeps the operator's cursor where it was when the presenter filters the text.
void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(text.size())));
}

void ShowMessage(QLabel* label, const MessageLine& line, const Translator& tr)
{
    QString text = line.shown ? tr(line.key) : QString();
    if (line.shown && !line.arg.isEmpty())
        text = text.arg(line.arg);
    label->setText(text);
}

} // namespace

LoginView::Form LoginView::MakeForm(QWidget* box, const QString& buttonKey)
{
    Form f;
    auto* form = new QFormLayout();
    form->setVerticalSpacing(10);
    f.user = new QLineEdit(box);
    f.user->setMinimumHeight(36);
    f.password = new QLineEdit(box);
    f.password->setEchoMode(QLineEdit::Password);
    f.password->setMinimumHeight(36);
    const auto name = [&] {
        auto* label = new QLabel(box);
        label->setFont(UiFont(16));
        return label;
    };
    f.user->setFont(UiFont(17));
    f.password->setFont(UiFont(17));
    f.userName = name();
    f.passwordName = name();
    form->addRow(f.userName, f.user);
    form->addRow(f.passwordName, f.password);
    static_cast<QVBoxLayout*>(box->layout())->addLayout(form);
    f.message = new QLabel(box);
    f.message->setWordWrap(true);
    f.message->setAlignment(Qt::AlignCenter);
    f.message->setStyleSheet(QStringLiteral("color: #ff8a94; font-weight: bold;"));
    box->layout()->addWidget(f.message);
    f.button = new QPushButton(box);
    f.buttonKey = buttonKey;
    f.button->setObjectName(QStringLiteral("startAll"));
    f.button->setMinimumHeight(44);
    box->layout()->addWidget(f.button);
    return f;
}

void LoginView::RetranslateForm(const Form& form, const Translator& tr)
{
    form.userName->setText(tr(QStringLiteral("User name")));
    form.passwordName->setText(tr(QStringLiteral("Password")));
    form.button->setText(tr(form.buttonKey));
}

LoginView::LoginView(UsersManagementDesktop& users, Translator translate, QString productWord,
                     QWidget* parent)
    : QWidget(parent), presenter(users), tr(std::move(translate))
{
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("panel"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedWidth(460);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(14);
    auto* title = new QLabel(productWord, box);
    title->setFont(UiFont(30, true));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    subtitle = new QLabel(box);
    subtitle->setFont(UiFont(18));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    layout->addWidget(subtitle);
    login = MakeForm(box, QStringLiteral("Log in"));
    login.user->setObjectName(QStringLiteral("loginUser"));
    login.password->setObjectName(QStringLiteral("loginPassword"));
    login.button->setDefault(true);

    auto* extra = new QHBoxLayout();
    newAccount = new QPushButton(box);
    skip = new QPushButton(box);
    extra->addWidget(newAccount);
    extra->addWidget(skip);
    layout->addLayout(extra);
    outer->addWidget(box, 0, Qt::AlignHCenter);

    accountPanel = new QFrame(this);
    accountPanel->setObjectName(QStringLiteral("panel"));
    accountPanel->setFixedWidth(460);
    auto* accountLayout = new QVBoxLayout(accountPanel);
    accountLayout->setContentsMargins(28, 18, 28, 18);
    accountLayout->setSpacing(12);
    accountTitle = new QLabel(accountPanel);
    accountTitle->setFont(UiFont(20, true));
    accountTitle->setAlignment(Qt::AlignCenter);
    accountLayout->addWidget(accountTitle);
    account = MakeForm(accountPanel, QStringLiteral("Create"));
    back = new QPushButton(accountPanel);
    accountLayout->addWidget(back);
    outer->addSpacing(12);
    outer->addWidget(accountPanel, 0, Qt::AlignHCenter);
    outer->addStretch(2);

    NewLoginUserUI& panel = presenter.NewLogin();
    connect(login.user, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter.SetLogin(text); });
    connect(login.password, &QLineEdit::textEdited, this,
            [this](const QString& text) { presenter.SetPassword(text); });
    connect(login.user, &QLineEdit::returnPressed, this, [this] { login.password->setFocus(); });
    connect(login.password, &QLineEdit::returnPressed, this, [this] { Submit(); });
    connect(login.button, &QPushButton::clicked, this, [this] { Submit(); });
    connect(skip, &QPushButton::clicked, this, [this] { presenter.ClickedSkip(); });
    connect(newAccount, &QPushButton::clicked, this, [&panel] { panel.ClickedShowPanel(); });
    connect(account.user, &QLineEdit::textEdited, this,
            [&panel](const QString& text) { panel.SetLogin(text); });
    connect(account.password, &QLineEdit::textEdited, this,
            [&panel](const QString& text) { panel.SetPassword(text); });
    connect(account.button, &QPushButton::clicked, this, [&panel] { panel.ClickedApply(); });
    connect(back, &QPushButton::clicked, this, [&panel] { panel.ClickedBack(); });
    Retranslate();
}

void LoginView::Retranslate()
{
    subtitle->setText(tr(QStringLiteral("Log in")));
    RetranslateForm(login, tr);
    RetranslateForm(account, tr);
    newAccount->setText(tr(QStringLiteral("New account")));
    skip->setText(tr(QStringLiteral("Skip")));
    accountTitle->setText(tr(QStringLiteral("New account")));
    back->setText(tr(QStringLiteral("Back")));
    Render();
}

void LoginView::Render()
{
    const UsersManagementDesktop::View& v = presenter.GetView();
    ShowText(login.user, v.fields.login);
    ShowText(login.password, v.fields.password);
    login.button->setEnabled(v.fields.buttonEnabled);
    ShowMessage(login.message, v.fields.message, tr);
    if (v.storeLoading)
        login.message->setText(
            QStringLiteral("%1 %2 %").arg(login.message->text()).arg(v.storePercent));
    skip->setVisible(v.skipShown);
    skip->setEnabled(!v.storeLoading);
    newAccount->setVisible(v.newAccountShown);

    const NewLoginUserUI::View& n = presenter.NewLogin().GetView();
    accountPanel->setVisible(n.fullPanel && n.workPanel);
    newAccount->setEnabled(!accountPanel->isVisibleTo(this) && !v.storeLoading);
    ShowText(account.user, n.fields.login);
    ShowText(account.password, n.fields.password);
    account.button->setEnabled(n.fields.buttonEnabled);
    ShowMessage(account.message, n.fields.message, tr);
}

void LoginView::SetUser(const QString& text)
{
    login.user->setText(text);
    presenter.SetLogin(text);
    Render();
}

void LoginView::SetPassword(const QString& text)
{
    login.password->setText(text);
    presenter.SetPassword(text);
    Render();
}

void LoginView::Submit()
{
    if (login.button->isEnabled())
        presenter.ClickedApply();
    Render();
}

QString LoginView::Message() const
{
    return login.message->text();
}

bool LoginView::LoginEnabled() const
{
    return login.button->isEnabled();
}

bool LoginView::NewAccountShown() const
{
    return accountPanel->isVisibleTo(this);
}

} // namespace Quenrix::Ui
