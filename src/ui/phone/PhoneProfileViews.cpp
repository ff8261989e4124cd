#include "ui/phone/PhoneProfileViews.h"

#include "app/screens/options/OptionsDesktop.h"
#include "app/services/CoordinatesLocator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quenrix::Ui {

namespace {

using Field = CorporateSetupScreen::Field;

constexpr int kButtonHeight = 48;

// The caption key of each field, in the presenter's order.
const std::array<QString, CorporateSetupScreen::kFields> kCaptionKeys{
    TrKey("corporate password"), TrKey("corporate full name"),     TrKey("corporate passport"),
    TrKey("corporate birth"),    TrKey("corporate email"),         TrKey("corporate phone"),
    TrKey("corporate doctor"),   TrKey("corporate doctors email"), TrKey("corporate address"),
    TrKey("corporate gender"),
};

const QString kMarkOn = QStringLiteral("✔");

QLabel* Wrapped(QWidget* parent, int pixelSize, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setFont(UiFont(pixelSize, bold));
    return l;
}

QPushButton* Button(QWidget* parent, const char* name = nullptr)
{
    auto* b = new QPushButton(parent);
    b->setMinimumHeight(kButtonHeight);
    if (name)
        b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A check mark that keeps its room while the field is not valid yet.
QLabel* CheckMark(QWidget* parent)
{
    auto* mark = new QLabel(kMarkOn, parent);
    mark->setFont(UiFont(18, true));
    mark->setStyleSheet(QStringLiteral("color: #bdd600;"));
    QSizePolicy keep = mark->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(keep);
    return mark;
}

// The operator's text stays as typed while the field has the focus.
void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text && !edit->hasFocus()) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

} // namespace

QString LocationLine(const CoordinatesLocator& locator, const Translator& tr)
{
    if (!locator.Coords().isEmpty())
        return locator.Coords();
    if (locator.Unavailable())
        return tr(CoordinatesLocator::kUnavailableKey);
    return tr(QStringLiteral("phone location searching"));
}

// --- The set-up screen ----------------------------------------------------------------------

CorporateSetupView::CorporateSetupView(CorporateSetupScreen& presenter, OptionsDesktop& opts,
                                       Translator translate, QWidget* parent)
    : QWidget(parent), corporate(presenter), options(opts), tr(std::move(translate))
{
    setObjectName(QStringLiteral("corporateSetup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    title = Wrapped(this, 24, true);
    layout->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("corporateForm"));
    // The page's dark ground under the fields, not the scroll area's light base.
    form->setStyleSheet(QStringLiteral("QWidget#corporateForm { background: #181b26; }"));
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    for (std::size_t i = 0; i < CorporateSetupScreen::kFields; ++i) {
        const auto field = static_cast<Field>(i);
        captions[i] = Wrapped(form, 15);
        inputs[i] = new QLineEdit(form);
        inputs[i]->setObjectName(QStringLiteral("corporateField%1").arg(i));
        inputs[i]->setMinimumHeight(36);
        if (field == Field::userpassword)
            inputs[i]->setEchoMode(QLineEdit::Password);
        marks[i] = CheckMark(form);
        const int row = static_cast<int>(i) * 2;
        grid->addWidget(captions[i], row, 0, 1, 2);
        grid->addWidget(inputs[i], row + 1, 0);
        grid->addWidget(marks[i], row + 1, 1);
        connect(inputs[i], &QLineEdit::textEdited, this,
                [this, field](const QString& text) { corporate.SetInput(field, text); });
    }
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);

    complete = Wrapped(this, 16, true);
    complete->setObjectName(QStringLiteral("corporateComplete"));
    layout->addWidget(complete);
    done = Button(this, "startAll");
    connect(done, &QPushButton::clicked, this, [this] { options.HideCorporateScreen(); });
    layout->addWidget(done);
    Retranslate();
}

void CorporateSetupView::Retranslate()
{
    title->setText(tr(QStringLiteral("corporate setup title")));
    for (std::size_t i = 0; i < CorporateSetupScreen::kFields; ++i)
        captions[i]->setText(tr(kCaptionKeys[i]));
    done->setText(tr(QStringLiteral("corporate done")));
    Render();
}

void CorporateSetupView::Render()
{
    const CorporateSetupScreen::View& v = corporate.GetView();
    for (std::size_t i = 0; i < CorporateSetupScreen::kFields; ++i) {
        ShowText(inputs[i], v.inputs[i]);
        marks[i]->setVisible(v.marks[i]);
    }
    complete->setText(
        tr(v.all ? QStringLiteral("corporate complete") : QStringLiteral("corporate incomplete")));
    complete->setStyleSheet(v.all ? QStringLiteral("color: #bdd600;")
                                  : QStringLiteral("color: #ffd640;"));
}

// --- The login panel ------------------------------------------------------------------------

CorporateLoginView::CorporateLoginView(CorporateSetupScreen& presenter, Translator translate,
                                       QWidget* parent)
    : QWidget(parent), corporate(presenter), tr(std::move(translate))
{
    setObjectName(QStringLiteral("corporateLogin"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#corporateLogin { background: #222636; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(12);
    title = Wrapped(this, 24, true);
    text = Wrapped(this, 16);
    text->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    password = new QLineEdit(this);
    password->setObjectName(QStringLiteral("corporatePassword"));
    password->setEchoMode(QLineEdit::Password);
    password->setMinimumHeight(42);
    submit = Button(this, "startAll");
    error = Wrapped(this, 16, true);
    error->setStyleSheet(QStringLiteral("color: #ff6b6b;"));
    disable = Button(this);
    confirm = Button(this, "confirmStop");
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(password);
    layout->addWidget(submit);
    layout->addWidget(error);
    layout->addStretch(1);
    layout->addWidget(disable);
    layout->addWidget(confirm);
    connect(password, &QLineEdit::textEdited, this,
            [this](const QString& t) { corporate.SetLoginPassword(t); });
    connect(password, &QLineEdit::returnPressed, this, [this] { corporate.ClickedSubmit(); });
    connect(submit, &QPushButton::clicked, this, [this] { corporate.ClickedSubmit(); });
    connect(disable, &QPushButton::clicked, this, [this] { corporate.ClickedDisable(); });
    connect(confirm, &QPushButton::clicked, this, [this] { corporate.ClickedDisableTrue(); });
    Retranslate();
}

void CorporateLoginView::Retranslate()
{
    title->setText(tr(QStringLiteral("corporate login title")));
    text->setText(tr(QStringLiteral("corporate login text")));
    submit->setText(tr(QStringLiteral("corporate login")));
    error->setText(tr(CorporateSetupScreen::kWrongPasswordKey));
    disable->setText(tr(QStringLiteral("corporate disable")));
    confirm->setText(tr(QStringLiteral("corporate disable sure")));
    Render();
}

void CorporateLoginView::Render()
{
    const CorporateSetupScreen::View& v = corporate.GetView();
    // A wrong password is cleared by the presenter; what is typed stays otherwise.
    if (password->text() != v.passw) {
        const QSignalBlocker quiet(password);
        password->setText(v.passw);
    }
    error->setVisible(v.debugText);
    confirm->setVisible(v.btnSure);
}

// --- The options' phone section -------------------------------------------------------------

PhoneOptionsSection::PhoneOptionsSection(OptionsDesktop& presenter,
                                         const CoordinatesLocator& positions, Translator translate,
                                         QWidget* parent)
    : QGroupBox(parent), options(presenter), locator(positions), tr(std::move(translate))
{
    setObjectName(QStringLiteral("groupPhone"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    doctorToggle = new QCheckBox(this);
    doctorToggle->setObjectName(QStringLiteral("doctorsMailMark"));
    layout->addWidget(doctorToggle);
    doctorSection = new QWidget(this);
    auto* doctorRow = new QHBoxLayout(doctorSection);
    doctorRow->setContentsMargins(0, 0, 0, 0);
    doctorEdit = new QLineEdit(doctorSection);
    doctorEdit->setObjectName(QStringLiteral("doctorsMailInput"));
    doctorEdit->setMinimumHeight(36);
    doctorMark = CheckMark(doctorSection);
    doctorRow->addWidget(doctorEdit, 1);
    doctorRow->addWidget(doctorMark);
    layout->addWidget(doctorSection);
    corporateToggle = new QCheckBox(this);
    corporateToggle->setObjectName(QStringLiteral("corporateMark"));
    layout->addWidget(corporateToggle);
    corporateSetup = Button(this);
    corporateSetup->setObjectName(QStringLiteral("corporateSetupButton"));
    layout->addWidget(corporateSetup);
    shareStore = Button(this);
    shareStore->setObjectName(QStringLiteral("shareStoreFiles"));
    layout->addWidget(shareStore);
    shareNote = Wrapped(this, 14);
    shareNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shareNote);
    location = Wrapped(this, 14);
    location->setObjectName(QStringLiteral("locationLine"));
    location->setStyleSheet(QStringLiteral("color: #a0a6be;"));
    location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(location);

    connect(doctorToggle, &QCheckBox::clicked, this,
            [this](bool on) { options.ClickedDoctorToggle(on); });
    connect(doctorEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { options.TypingDoctorEmail(text); });
    connect(corporateToggle, &QCheckBox::clicked, this,
            [this](bool on) { options.ClickedCorporateToggle(on); });
    connect(corporateSetup, &QPushButton::clicked, this,
            [this] { options.ClickedCorporateSetup(); });
    connect(shareStore, &QPushButton::clicked, this, [this] { options.ClickedShareStoreFiles(); });
    Retranslate();
}

void PhoneOptionsSection::Retranslate()
{
    setTitle(tr(QStringLiteral("phone options group")));
    doctorToggle->setText(tr(QStringLiteral("phone doctor toggle")));
    doctorEdit->setPlaceholderText(tr(QStringLiteral("phone doctor address")));
    corporateToggle->setText(tr(QStringLiteral("phone corporate toggle")));
    corporateSetup->setText(tr(QStringLiteral("phone corporate setup")));
    shareStore->setText(tr(QStringLiteral("phone share store")));
    Render();
}

void PhoneOptionsSection::Render()
{
    const OptionsDesktop::View& v = options.GetView();
    {
        const QSignalBlocker quiet(doctorToggle);
        doctorToggle->setChecked(v.doctorsMailMark);
    }
    doctorSection->setVisible(v.doctorsMail);
    ShowText(doctorEdit, v.doctorsMailInput);
    doctorMark->setVisible(v.galkaEmail);
    {
        const QSignalBlocker quiet(corporateToggle);
        corporateToggle->setChecked(v.corporateMark);
    }
    corporateSetup->setVisible(v.corporateSetupButton);
    if (!v.storeShareNote.isEmpty()) {
        shareNote->setText(tr(QStringLiteral("phone share store done")) + QStringLiteral(": ")
                           + v.storeShareNote);
        shareNote->setStyleSheet(QStringLiteral("color: #bdd600;"));
    } else if (!v.storeShareError.isEmpty()) {
        shareNote->setText(tr(QStringLiteral("details share failed")) + QStringLiteral(": ")
                           + v.storeShareError);
        shareNote->setStyleSheet(QStringLiteral("color: #ffd640;"));
    } else {
        shareNote->clear();
    }
    shareNote->setVisible(!shareNote->text().isEmpty());
    location->setText(Ui::LocationLine(locator, tr));
    location->setToolTip(locator.Reason());
}

} // namespace Quenrix::Ui
