/*
 * Edits the corporate profile, which is the store's current user, and checks the password that
 * lets the start go on. Init copies the profile into view.inputs, SetInput changes and revalidates
 * them, and SaveAll writes them back and saves the store. The login panel runs from ShowLoginPanel
 * through ClickedSubmit or ClickedDisableTrue to Done, which calls loginDone. Two scheduler tasks
 * take the error line and the confirmation button away after a delay.
 */
#include "app/screens/options/CorporateSetupScreen.h"

#include "app/screens/options/OptionsDesktop.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCorporate, "quenrix.screens.corporate")

namespace Quenrix {

namespace {

// Field values are used directly as indices, so the enum must keep counting from 0 and kFields
// must equal the number of its entries.
std::size_t Index(CorporateSetupScreen::Field field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

CorporateSetupScreen::CorporateSetupScreen(Scheduler& timers, MainDataStorage& dataStore,
                                           std::function<void()> done)
    : scheduler(timers), store(dataStore), loginDone(std::move(done))
{
}

CorporateSetupScreen::~CorporateSetupScreen()
{
    // Both tasks call back through `this`, so neither may stay scheduled once the screen is gone.
    scheduler.Cancel(kErrorTask);
    scheduler.Cancel(kConfirmTask);
}

void CorporateSetupScreen::Changed()
{
    if (viewChanged)
        viewChanged();
}

UserData* CorporateSetupScreen::Profile() const
{
    // The pointer is not owning and is null without a current user. Init may replace the user, so
    // it should be fetched again rather than kept.
    return store.progress.currentUser.get();
}

bool CorporateSetupScreen::ValidateEmail(const QString& address)
{
    return OptionsDesktop::ValidateEmail(address);
}

bool CorporateSetupScreen::ValidateLength(const QString& s, int l)
{
    return s.size() >= l;
}

void CorporateSetupScreen::Init()
{
    qCInfo(lcCorporate).noquote() << "Init corporateScreenSetup";
    // An account that logged in (the administrator) is not the profile: its password must not
    // become the corporate one. The profile is a current user of its own, without a name.
    const UserPtr& current = store.progress.currentUser;
    // Only the store's pointer moves to the new empty record; the fields of the account that was
    // logged in are not altered.
    if (!current || !current->username.isEmpty()) {
        qCInfo(lcCorporate).noquote() << "Creating new userdata";
        store.progress.currentUser = std::make_shared<UserData>();
    }
    const UserData& p = *Profile();
    view.marks.fill(false);
    view.notall = true;
    view.all = false;
    // Must agree with the two indicators set above, because ValidateAll moves them only when
    // validity differs from wasValid. If it stayed true, a complete profile would go on showing as
    // incomplete.
    wasValid = false;
    // The profile holds only a digest, which cannot be shown as the password. An empty input means
    // that the stored one is kept.
    view.inputs[Index(Field::userpassword)].clear();
    view.inputs[Index(Field::fullName)] = p.fullName;
    view.inputs[Index(Field::passport)] = p.passport;
    view.inputs[Index(Field::date_of_birth)] = p.date_of_birth;
    view.inputs[Index(Field::email)] = p.email;
    view.inputs[Index(Field::phone)] = p.phone;
    view.inputs[Index(Field::doctors_name)] = p.doctors_name;
    view.inputs[Index(Field::doctors_email)] = p.doctors_email;
    view.inputs[Index(Field::address)] = p.clinic_address;
    view.inputs[Index(Field::gender)] = p.gender;
    ValidateAll();
}

void CorporateSetupScreen::SetInput(Field field, const QString& text)
{
    view.inputs[Index(field)] = text;
    ValidateAll();
}

bool CorporateSetupScreen::Valid(Field field) const
{
    const QString& s = view.inputs[Index(field)];
    switch (field) {
    case Field::userpassword: {
        const UserData* p = Profile();
        // An empty input is valid only when the profile already has a password. A typed one needs
        // two characters, so "a" fails even if a password is stored.
        return s.isEmpty() ? p && !p->userpassword.isEmpty() : ValidateLength(s, 2);
    }
    case Field::fullName:
    case Field::doctors_name:
        return ValidateLength(s, 2);
    case Field::passport:
    case Field::date_of_birth:
        // Only the length counts, not the format: "1.1.80" has six characters and passes.
        return ValidateLength(s, 6);
    case Field::phone:
        return ValidateLength(s, 10);
    case Field::email:
    case Field::doctors_email:
        return ValidateEmail(s);
    case Field::address:
    case Field::gender:
        return ValidateLength(s, 1);
    }
    return false;
}

void CorporateSetupScreen::ValidateAll()
{
    for (std::size_t i = 0; i < kFields; ++i)
        view.marks[i] = Valid(static_cast<Field>(i));
    const bool valid = IsValid();
    // The two indicators move only when the overall validity flips, but Changed runs each time
    // because a single mark may have changed.
    if (valid != wasValid) {
        wasValid = valid;
        view.all = valid;
        view.notall = !valid;
    }
    Changed();
}

bool CorporateSetupScreen::IsValid() const
{
    for (std::size_t i = 0; i < kFields; ++i)
        if (!Valid(static_cast<Field>(i)))
            return false;
    return true;
}

void CorporateSetupScreen::Save()
{
    // The two saves are independent: a failure is logged and the other one is still tried.
    if (!store.SaveDataVersion())
        qCWarning(lcCorporate).noquote() << "Settings not saved:" << store.LastError();
    if (!store.SaveGameProgress())
        qCWarning(lcCorporate).noquote() << "Progress not saved:" << store.LastError();
}

void CorporateSetupScreen::SaveAll()
{
    // Nothing is validated here, so incomplete inputs are stored too. The caller decides with
    // IsValid whether corporate mode may stay on.
    if (UserData* p = Profile()) {
        p->fullName = view.inputs[Index(Field::fullName)];
        p->passport = view.inputs[Index(Field::passport)];
        p->date_of_birth = view.inputs[Index(Field::date_of_birth)];
        // ValidateEmail ignores surrounding spaces, so they are removed before the address is
        // stored.
        p->email = view.inputs[Index(Field::email)].trimmed();
        p->phone = view.inputs[Index(Field::phone)];
        p->doctors_name = view.inputs[Index(Field::doctors_name)];
        p->doctors_email = view.inputs[Index(Field::doctors_email)].trimmed();
        p->clinic_address = view.inputs[Index(Field::address)];
        p->gender = view.inputs[Index(Field::gender)];
        const QString& password = view.inputs[Index(Field::userpassword)];
        if (!password.isEmpty())
            p->userpassword = QuenrixUtils::GetMd5Hash(password);
    }
    Save();
}

bool CorporateSetupScreen::GuardsStart(MainDataStorage& store)
{
    const UserPtr& user = store.progress.currentUser;
    // Without corporate mode or a current user there is nothing to ask a password for, and the
    // start goes on.
    if (!store.basicParamsData.isCorporate || !user)
        return false;
    if (user->userpassword.isEmpty()) {
        store.basicParamsData.isCorporate = false;
        return false;
    }
    return true;
}

void CorporateSetupScreen::ShowLoginPanel()
{
    view.loginPanel = true;
    view.passw.clear();
    view.debugText = false;
    view.btnSure = false;
    Changed();
}

void CorporateSetupScreen::SetLoginPassword(const QString& text)
{
    view.passw = text;
    Changed();
}

void CorporateSetupScreen::ClickedSubmit()
{
    const UserData* p = Profile();
    // The typed password is hashed the same way as in SaveAll, so that two digests are compared.
    // Without corporate mode or a profile the attempt counts as wrong.
    if (store.basicParamsData.isCorporate && p
        && QuenrixUtils::DigestsEqual(p->userpassword, QuenrixUtils::GetMd5Hash(view.passw))) {
        qCInfo(lcCorporate).noquote() << "Corporate login done";
        Done();
        return;
    }
    view.passw.clear();
    ShowDebug();
}

void CorporateSetupScreen::ShowDebug()
{
    view.debugText = true;
    Changed();
    // The line hides itself after 3 seconds, unless Done cancels the task first.
    scheduler.RunOnce(kErrorTask, kErrorSeconds, [this] { HideDebugText(); });
}

void CorporateSetupScreen::HideDebugText()
{
    view.debugText = false;
    // Goes up by one at each hide, which gives the view a value that differs after every fade.
    ++view.debugFades;
    Changed();
}

void CorporateSetupScreen::ClickedDisable()
{
    view.btnSure = true;
    Changed();
    // The confirmation is offered for 5 seconds; after that ClickedDisableTrue does nothing until
    // ClickedDisable is called again.
    scheduler.RunOnce(kConfirmTask, kConfirmSeconds, [this] { DisableSure(); });
}

void CorporateSetupScreen::DisableSure()
{
    view.btnSure = false;
    Changed();
}

void CorporateSetupScreen::ClickedDisableTrue()
{
    // Only the confirmation button does it, and only while it is shown.
    if (!view.btnSure)
        return;
    // The confirmation has been used, so its pending time-out has nothing left to hide.
    scheduler.Cancel(kConfirmTask);
    view.btnSure = false;
    store.basicParamsData.isCorporate = false;
    // With the digest gone, GuardsStart would not hold the start for this profile even if
    // corporate mode were on. Fields not cleared here, such as the name and the clinic data, stay.
    if (UserData* p = Profile()) {
        p->username.clear();
        p->userpassword.clear();
        p->passport.clear();
        p->date_of_birth.clear();
        p->phone.clear();
    }
    // Comes after both changes, so that the switched-off mode and the cleared profile are saved
    // together.
    Save();
    qCInfo(lcCorporate).noquote() << "Corporate mode switched off at the login panel";
    Done();
}

void CorporateSetupScreen::Done()
{
    // Without this the error task would still fire after the panel has closed.
    scheduler.Cancel(kErrorTask);
    view.loginPanel = false;
    view.passw.clear();
    view.debugText = false;
    Changed();
    // Called last, so the panel is already closed and its password cleared when the start goes on.
    if (loginDone)
        loginDone();
}

} // namespace Quenrix
