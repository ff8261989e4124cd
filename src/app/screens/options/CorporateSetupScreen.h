#pragma once

#include "app/services/Localization.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <functional>

// The corporate profile of the phone: its set-up screen (the person's and the clinic's data
// and a password, each field with its check mark) and the corporate login panel that guards
// the start while corporate mode is on, with the way out of corporate mode behind a
// confirmation. The profile is the data store's current user; its password is kept as the
// store keeps account passwords (the MD5 digest) and compared in constant time. The options
// screen opens the set-up screen; the phone session shows the login panel at start. UI thread.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

class CorporateSetupScreen {
public:
    enum class Field {
        userpassword,
        fullName,
        passport,
        date_of_birth,
        email,
        phone,
        doctors_name,
        doctors_email,
        address,
        gender,
    };
    static constexpr std::size_t kFields = 10;

    static constexpr double kErrorSeconds = 3.0;
    static constexpr double kConfirmSeconds = 5.0;
    static inline const QString kErrorTask = QStringLiteral("CorporateSetupScreen.error");
    static inline const QString kConfirmTask = QStringLiteral("CorporateSetupScreen.confirm");
    // The error line's key.
    static inline const QString kWrongPasswordKey = TrKey("corporate wrong password");

    struct View {
        std::array<QString, kFields> inputs;
        std::array<bool, kFields> marks{};
        bool notall = true; // the incomplete indicator
        bool all = false;   // the complete indicator
        // The corporate login panel.
        bool loginPanel = false;
        QString passw;
        bool debugText = false; // the error line ("corporate wrong password")
        int debugFades = 0;
        bool btnSure = false; // the confirmation of leaving corporate mode
    };

    // `loginDone`: the core's CorporateLoginDone (the start goes on).
    CorporateSetupScreen(Scheduler& scheduler, MainDataStorage& store,
                         std::function<void()> loginDone);
    ~CorporateSetupScreen();
    CorporateSetupScreen(const CorporateSetupScreen&) = delete;
    CorporateSetupScreen& operator=(const CorporateSetupScreen&) = delete;

    // Fills the inputs from the profile (made as an empty current user when there is none)
    // and validates them; the password input starts empty.
    void Init();
    void SetInput(Field field, const QString& text);
    void ValidateAll();
    bool IsValid() const;
    static bool ValidateEmail(const QString& address);
    // At least `l` characters.
    static bool ValidateLength(const QString& s, int l);
    // Stores the inputs into the profile (a new password as its digest, an empty input keeps
    // the stored one) and saves the settings and the progress.
    void SaveAll();

    // The login panel: shown at start while corporate mode guards it.
    void ShowLoginPanel();
    void SetLoginPassword(const QString& text);
    void ClickedSubmit();
    void ShowDebug();
    void HideDebugText();
    void ClickedDisable();
    void DisableSure();
    void ClickedDisableTrue();

    // Whether corporate mode guards the start now. A profile without a password cannot guard
    // it: corporate mode is switched off (not saved) as the start-up does.
    static bool GuardsStart(MainDataStorage& store);

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    bool Valid(Field field) const;
    UserData* Profile() const;
    void Changed();
    void Save();
    void Done();

    Scheduler& scheduler;
    MainDataStorage& store;
    std::function<void()> loginDone;
    View view;
    bool wasValid = false;
};

} // namespace Quenrix
