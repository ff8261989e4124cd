#pragma once

#include "app/screens/options/CorporateSetupScreen.h"
#include "ui/window/Style.h"

#include <QGroupBox>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The phone's own parts of the options and the start: the options' phone section (the
// doctor's address, the corporate profile, the store files' share, where the phone is), the
// corporate profile's set-up screen and the corporate login panel that guards the start. Each
// renders its presenter's view and forwards every edit and click to it. UI thread.
namespace Quenrix {

class CoordinatesLocator;
class OptionsDesktop;

namespace Ui {

// The set-up screen: one input per field of the profile with its check mark, the complete
// indicator, and Done (the options save the profile and leave the screen).
class CorporateSetupView final : public QWidget {
public:
    using Field = CorporateSetupScreen::Field;

    CorporateSetupView(CorporateSetupScreen& presenter, OptionsDesktop& options,
                       Translator translate, QWidget* parent = nullptr);

    void Render();
    void Retranslate();

    QLineEdit& Input(Field field) const { return *inputs[Index(field)]; }
    QLabel& Mark(Field field) const { return *marks[Index(field)]; }
    QLabel& CompleteLine() const { return *complete; }
    QPushButton& DoneButton() const { return *done; }

private:
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

    CorporateSetupScreen& corporate;
    OptionsDesktop& options;
    Translator tr;
    QLabel* title = nullptr;
    std::array<QLabel*, CorporateSetupScreen::kFields> captions{};
    std::array<QLineEdit*, CorporateSetupScreen::kFields> inputs{};
    std::array<QLabel*, CorporateSetupScreen::kFields> marks{};
    QLabel* complete = nullptr;
    QPushButton* done = nullptr;
};

// The corporate login panel: the password, the error line of a wrong one, and the way out of
// corporate mode behind its confirmation.
class CorporateLoginView final : public QWidget {
public:
    CorporateLoginView(CorporateSetupScreen& presenter, Translator translate,
                       QWidget* parent = nullptr);

    void Render();
    void Retranslate();

    QLineEdit& PasswordEdit() const { return *password; }
    QPushButton& SubmitButton() const { return *submit; }
    QLabel& ErrorLine() const { return *error; }
    QPushButton& DisableButton() const { return *disable; }
    QPushButton& ConfirmDisableButton() const { return *confirm; }

private:
    CorporateSetupScreen& corporate;
    Translator tr;
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* submit = nullptr;
    QLabel* error = nullptr;
    QPushButton* disable = nullptr;
    QPushButton* confirm = nullptr;
};

// The options' phone section.
class PhoneOptionsSection final : public QGroupBox {
public:
    PhoneOptionsSection(OptionsDesktop& presenter, const CoordinatesLocator& locator,
                        Translator translate, QWidget* parent = nullptr);

    void Render();
    void Retranslate();

    QCheckBox& DoctorToggle() const { return *doctorToggle; }
    QLineEdit& DoctorEdit() const { return *doctorEdit; }
    QLabel& DoctorMark() const { return *doctorMark; }
    QCheckBox& CorporateToggle() const { return *corporateToggle; }
    QPushButton& CorporateSetupButton() const { return *corporateSetup; }
    QPushButton& ShareStoreButton() const { return *shareStore; }
    QLabel& ShareNote() const { return *shareNote; }
    QLabel& LocationLine() const { return *location; }

private:
    OptionsDesktop& options;
    const CoordinatesLocator& locator;
    Translator tr;
    QCheckBox* doctorToggle = nullptr;
    QWidget* doctorSection = nullptr; // the address and its check mark
    QLineEdit* doctorEdit = nullptr;
    QLabel* doctorMark = nullptr;
    QCheckBox* corporateToggle = nullptr;
    QPushButton* corporateSetup = nullptr;
    QPushButton* shareStore = nullptr;
    QLabel* shareNote = nullptr;
    QLabel* location = nullptr;
};

// The location line the phone shows: the position with its map link, the search, or
// "location unavailable" (why is the locator's Reason).
QString LocationLine(const CoordinatesLocator& locator, const Translator& tr);

} // namespace Ui
} // namespace Quenrix
