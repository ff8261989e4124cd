// The login screen, its new-account panel, the account checks and the field filter, against
// a data store in a temporary folder and a fake host.
#include "app/screens/users/UsersManagementDesktop.h"
#include "app/services/Scheduler.h"
#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/SiteSettings.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "support/Accounts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// Drives the login screen and its new-account panel through the calls that typing and tapping
// would make, and compares what the user sees with what the host is told. The fixture is itself
// the host: it appends the screen's callbacks to lists in call order, so a test can check a whole
// sequence at once. The usual path is Show, SetLogin, SetPassword and ClickedApply, followed by
// checks on the view, those lists and the store's current user. Accounts sit in a store on a
// temporary folder, hold password digests instead of the typed text, and are read back from disk
// after a successful add. Delays run on a scheduler that moves when a test advances it.
const QString kAdminPassword = QStringLiteral("s3cret!");
// Spelled out here and not taken from the validator, so a changed key there makes these tests
// fail.
const QString kUseLatin = QStringLiteral("Use latin");

using Testing::Account;

// Each test passes *this as the host to a screen made on its own stack. That screen is gone before
// the fixture's members are destroyed, so its references stay valid.
class Users : public ::testing::Test, public IUsersHost {
protected:
    // Uses folder.path(), so folder has to be declared before store: members are built in
    // declaration order, whatever the order written here.
    Users() : store({folder.path(), QuenrixUtils::GetMd5Hash(kAdminPassword), false, {}})
    {
        // Puts an account named Admin first in the list, with the digest of kAdminPassword. The
        // skip test without an Admin relies on that position when it erases the first user.
        store.progress = GameProgressData::Default(QuenrixUtils::GetMd5Hash(kAdminPassword));
        // An ordinary account: the login table expects no administrator buttons for it. Its
        // two-character password is shorter than the minimum for new accounts, which the log-out
        // test uses.
        store.progress.users.push_back(Account(QStringLiteral("nurse"), QStringLiteral("pw")));
    }

    // IUsersHost
    MainDataStorage& Store() override { return store; }
    Scheduler& Timers() override { return scheduler; }
    // Show reports false, so a login after one Show reads {false, true} and a refused one stays at
    // {false}.
    void SetLogged(bool value) override { logged.push_back(value); }
    void SetDetailsRaw(bool raw) override { detailsRaw.push_back(raw); }
    void ShowAdminButtons(bool shown) override { adminButtons.push_back(shown); }
    void SetUserLabel(const QString& name) override { userLabel = name; }
    void CloseWorkingScreens() override { ++screensClosed; }

    // The login screen where the site allows self-registration.
    static UsersManagementDesktop::Options SelfRegistration()
    {
        UsersManagementDesktop::Options o;
        o.selfRegistration = true;
        return o;
    }

    // Reads the progress file back from disk, so a test sees what was saved and not what is in
    // memory. Failures are recorded with EXPECT, as the fatal ASSERT macros can't be used in a
    // function that returns a value.
    GameProgressData Saved() const
    {
        QString error;
        const auto bytes = ReadFileBytes(store.FilePath(store.gameProgressFile), &error);
        EXPECT_TRUE(bytes) << error.toStdString();
        // An unreadable file is decoded as an empty array, so an empty optional is not
        // dereferenced and the caller gets a result to check.
        auto progress = StoreCodec::ReadGameProgress(bytes.value_or(QByteArray()), &error);
        EXPECT_TRUE(progress) << error.toStdString();
        return progress.value_or(GameProgressData{});
    }

    // Declared first and so destroyed last: the directory is removed after the store that works in
    // it is gone.
    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler scheduler;
    std::vector<bool> logged;
    std::vector<bool> detailsRaw;
    std::vector<bool> adminButtons;
    // Neither empty nor a user name, so a check for either can't pass just because the label was
    // never set.
    QString userLabel = QStringLiteral("(unset)");
    int screensClosed = 0;
};

// --- The field filter and the button ---------------------------------------------------------

struct FilterCase {
    // The first two members are typed, the next two are what the filter must leave of them.
    const char16_t* login;
    const char16_t* password;
    const char16_t* keptLogin;
    const char16_t* keptPassword;
    bool enabled;
    // Whether the message is still shown at the end, which is not the same as whether the last
    // edit was filtered.
    bool useLatin;
};

// Test names from the cases, in letters, digits and '_' only.
std::string Label(const QString& text)
{
    // Turns "a b/p" into "a_b_p". The ASCII test comes first because isLetterOrNumber also accepts
    // letters beyond ASCII, which would not survive the cast to char.
    std::string label;
    for (const QChar ch : text)
        label +=
            (ch.unicode() < 0x80 && ch.isLetterOrNumber()) ? static_cast<char>(ch.unicode()) : '_';
    return label;
}

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// FilterCase. Without it the struct would be printed as raw bytes, here mostly pointers that can
// change from run to run.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << Label(QString::fromUtf16(c.login) + u'/' + QString::fromUtf16(c.password));
}

class UsersFieldFilter : public ::testing::TestWithParam<FilterCase> {};

// Filters after each of the two edits and then checks the final state. The message has to outlast
// a clean edit: with "a b" and "p" the login run drops the space and raises it, the password run
// drops nothing, and it must still be shown.
TEST_P(UsersFieldFilter, KeepsTheAllowedCharactersAndEnablesWhenBothAreFilled)
{
    const FilterCase& c = GetParam();
    CredentialFields fields;
    // The validator works on this object in place, so the edits below go straight into fields and
    // take effect at the next Validate.
    UserPasswordValidator validator(fields);
    // A run on untouched fields comes first, as a starting point that must neither raise the
    // message nor enable the button.
    validator.Validate();
    fields.login = QString::fromUtf16(c.login);
    validator.Validate();
    fields.password = QString::fromUtf16(c.password);
    validator.Validate();

    EXPECT_EQ(fields.login, QString::fromUtf16(c.keptLogin));
    EXPECT_EQ(fields.password, QString::fromUtf16(c.keptPassword));
    EXPECT_EQ(fields.buttonEnabled, c.enabled);
    // The opacity follows the button state: 1.0 when enabled, 0.2 when greyed out.
    EXPECT_DOUBLE_EQ(fields.buttonOpacity, c.enabled ? 1.0 : 0.2);
    EXPECT_EQ(fields.message.shown, c.useLatin);
    EXPECT_EQ(fields.message.key, c.useLatin ? kUseLatin : QString());
}

// The button depends on what is left after filtering: a password of one foreign letter becomes
// empty, so the button stays off although something was typed. The last row holds the permitted
// symbols and must come through unchanged, without the message.
INSTANTIATE_TEST_SUITE_P(
    Table, UsersFieldFilter,
    ::testing::Values(FilterCase{u"", u"", u"", u"", false, false},
                      FilterCase{u"nurse", u"", u"nurse", u"", false, false},
                      FilterCase{u"", u"p", u"", u"p", false, false},
                      FilterCase{u"nurse", u"p", u"nurse", u"p", true, false},
                      FilterCase{u"\u0418\u0432\u0430\u043d", u"p", u"", u"p", false, true},
                      FilterCase{u"a b", u"p", u"ab", u"p", true, true},
                      FilterCase{u"ab", u"p\u00e4", u"ab", u"p", true, true},
                      FilterCase{u"ab", u"\u00e4", u"ab", u"", false, true},
                      FilterCase{u"x!@#$%^&*.?,[]{}<>~", u"Az09", u"x!@#$%^&*.?,[]{}<>~", u"Az09",
                                 true, false}));

TEST(UsersFilter, AllowsExactlyTheEightyCharacters)
{
    // The table's last row has 18 symbols; with 52 Latin letters and 10 digits that makes 80.
    // Adding or removing a permitted character has to change this number too.
    EXPECT_EQ(UserPasswordValidator::kAllowed.size(), 80);
    EXPECT_TRUE(UserPasswordValidator::IsAllowed(UserPasswordValidator::kAllowed));
    // The accented letter is here because being a letter is not enough: the check goes by the list
    // of permitted characters.
    for (const char16_t* bad : {u" ", u"-", u"_", u"'", u"\u00e9", u"\t"})
        EXPECT_FALSE(UserPasswordValidator::IsAllowed(QString::fromUtf16(bad)));
}

// Guards against a filter that looks for added characters by length alone: "abc" and its
// replacement both have three, yet the last one must go and leave "ab".
TEST(UsersFilter, ReplacingOneCharacterByAForeignOneIsFilteredToo)
{
    CredentialFields fields;
    UserPasswordValidator validator(fields);
    fields.login = QStringLiteral("abc");
    validator.Validate();
    fields.login = QString::fromUtf16(u"ab\u0436"); // same length
    validator.Validate();
    EXPECT_EQ(fields.login, QStringLiteral("ab"));
    EXPECT_EQ(fields.message.key, kUseLatin);
}

// The screen has to run the filter from its setters, as nothing here calls Validate. The steps
// share one screen, so each starts from the fields of the one before: clearing the login in the
// third step must switch the button off although the password stays "s".
TEST_F(Users, ButtonFollowsEveryEdit)
{
    UsersManagementDesktop screen(*this);
    screen.Show();
    struct Step {
        const char* login;
        const char* password;
        bool enabled;
    };
    for (const Step& s : {Step{"Admin", "", false}, Step{"Admin", "s", true}, Step{"", "s", false},
                          Step{"A", "s", true}, Step{"A", "", false}}) {
        screen.SetLogin(QString::fromLatin1(s.login));
        screen.SetPassword(QString::fromLatin1(s.password));
        EXPECT_EQ(screen.GetView().fields.buttonEnabled, s.enabled) << s.login << "/" << s.password;
        EXPECT_DOUBLE_EQ(screen.GetView().fields.buttonOpacity, s.enabled ? 1.0 : 0.2);
    }
}

// --- Login -----------------------------------------------------------------------------------

struct LoginCase {
    const char* login;
    const char* password;
    const char* loggedInAs; // nullptr: refused
    // The value expected in ShowAdminButtons after a successful login; it has no effect on refused
    // cases.
    bool admin;
};

void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << Label(QString::fromLatin1(c.login) + u'/' + QString::fromLatin1(c.password));
}

// Users already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class UsersLogin : public Users, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(UsersLogin, ChecksNameExactlyAndThePasswordDigest)
{
    const LoginCase& c = GetParam();
    UsersManagementDesktop screen(*this);
    screen.Show();
    // Kept to show that a refusal leaves the current user as it was, whether that was an account
    // or null.
    const UserPtr before = store.progress.currentUser;
    screen.SetLogin(QString::fromLatin1(c.login));
    screen.SetPassword(QString::fromLatin1(c.password));
    screen.ClickedApply();

    const auto& view = screen.GetView();
    if (c.loggedInAs == nullptr) {
        // The single false comes from Show; a refused login must report nothing more to the host.
        EXPECT_EQ(logged, std::vector<bool>{false});
        EXPECT_EQ(store.progress.currentUser, before);
        EXPECT_EQ(view.fields.message.key, UsersManagementDesktop::kAuthError);
        EXPECT_TRUE(view.shown);
        EXPECT_FALSE(screen.isTweening);
        EXPECT_FALSE(view.fields.buttonEnabled);
        // The password has to be cleared after a failed check, but this is not asserted for an
        // empty login. There the button is off because the name is missing.
        if (*c.login != '\0') {
            EXPECT_TRUE(view.fields.password.isEmpty());
        }
        // The checks below are for a successful login and dereference the current user.
        return;
    }
    ASSERT_TRUE(store.progress.currentUser);
    EXPECT_EQ(store.progress.currentUser->username, QString::fromLatin1(c.loggedInAs));
    // False from Show, then true from the login, each reported once.
    EXPECT_EQ(logged, (std::vector<bool>{false, true}));
    EXPECT_EQ(detailsRaw, std::vector<bool>{false});
    EXPECT_EQ(adminButtons, std::vector<bool>{c.admin});
    EXPECT_EQ(userLabel, QString::fromLatin1(c.loggedInAs));
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(view.fadeOuts, 1);
    EXPECT_TRUE(screen.isTweening);
    // The password is wiped after success as well, so it does not linger in the hidden screen.
    EXPECT_TRUE(view.fields.password.isEmpty());
}

// The refused rows differ from a valid login in one respect each where possible: the case of the
// name, the case of one password letter, another account's password, an empty field, an unknown
// name. "Admin" with "pw" shows that the password has to belong to the named account.
INSTANTIATE_TEST_SUITE_P(Table, UsersLogin,
                         ::testing::Values(LoginCase{"Admin", "s3cret!", "Admin", true},
                                           LoginCase{"nurse", "pw", "nurse", false},
                                           LoginCase{"admin", "s3cret!", nullptr, false},
                                           LoginCase{"ADMIN", "s3cret!", nullptr, false},
                                           LoginCase{"Admin", "S3cret!", nullptr, false},
                                           LoginCase{"Admin", "pw", nullptr, false},
                                           LoginCase{"Admin", "", nullptr, false},
                                           LoginCase{"", "s3cret!", nullptr, false},
                                           LoginCase{"ghost", "pw", nullptr, false}));

TEST_F(Users, AnAccountWithAnEmptyStoredDigestNeverLogsIn)
{
    // A default-made account has no digest. Neither an empty nor a filled password may match it,
    // so such an entry can't be entered by leaving the password blank.
    store.progress.users.push_back(std::make_shared<UserData>());
    store.progress.users.back()->username = QStringLiteral("blank");
    UsersManagementDesktop screen(*this);
    screen.Show();
    screen.SetLogin(QStringLiteral("blank"));
    for (const QString& password : {QString(), QStringLiteral("x")}) {
        screen.SetPassword(password);
        // Calls the check directly to see its result without the messages and field changes of
        // ClickedApply.
        EXPECT_FALSE(screen.CheckLoginPass());
    }
}

// The name alone must not end the search. The inserted order is other, first, second: the first
// match by name has the wrong password and is passed over, then the next one wins.
TEST_F(Users, FirstOfTwoIdenticalNamesWithThatPasswordLogsIn)
{
    const UserPtr first = Account(QStringLiteral("twin"), QStringLiteral("same"));
    const UserPtr second = Account(QStringLiteral("twin"), QStringLiteral("same"));
    const UserPtr other = Account(QStringLiteral("twin"), QStringLiteral("other"));
    store.progress.users.insert(store.progress.users.end(), {other, first, second});
    UsersManagementDesktop screen(*this);
    screen.Show();
    screen.SetLogin(QStringLiteral("twin"));
    screen.SetPassword(QStringLiteral("same"));
    ASSERT_TRUE(screen.CheckLoginPass());
    // Compares pointers, so the equal account further down the list would fail here.
    EXPECT_EQ(store.progress.currentUser, first);
}

// Logs in first so that the second Show has something to undo: a fade in progress, filled fields
// and a logged-in state.
TEST_F(Users, ShowResetsTheScreenAndStopsThePolling)
{
    UsersManagementDesktop screen(*this);
    screen.Show();
    screen.SetLogin(QStringLiteral("Admin"));
    screen.SetPassword(kAdminPassword);
    screen.ClickedApply();
    ASSERT_TRUE(screen.isTweening);
    // Gives the second Show more to reset than the login alone left behind.
    screen.DisplayText(QStringLiteral("x"));

    screen.Show();
    const auto& view = screen.GetView();
    EXPECT_EQ(logged, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(screen.isTweening);
    EXPECT_TRUE(view.active);
    EXPECT_TRUE(view.shown);
    // A running count that Show adds to and does not reset: one for each of the two calls.
    EXPECT_EQ(view.fadeIns, 2);
    EXPECT_TRUE(view.fields.login.isEmpty());
    EXPECT_TRUE(view.fields.password.isEmpty());
    EXPECT_FALSE(view.fields.buttonEnabled);
    EXPECT_FALSE(view.fields.message.shown);
    EXPECT_EQ(screen.cnt, 0);
}

TEST_F(Users, LogOutClosesTheScreensDropsTheRightsAndLetsAnotherAccountIn)
{
    // The third argument makes this an administrator, so the log-out below has buttons to take
    // away.
    store.progress.users.push_back(Account(QStringLiteral("chief"), QStringLiteral("c"), true));
    UsersManagementDesktop screen(*this);
    screen.ClickedLogOut(); // nobody logged in: nothing
    EXPECT_EQ(screensClosed, 0);
    screen.Show();
    screen.ClickedLogOut(); // on the login screen already: nothing
    EXPECT_EQ(screensClosed, 0);
    screen.SetLogin(QStringLiteral("chief"));
    screen.SetPassword(QStringLiteral("c"));
    screen.ClickedApply();
    // The log-out must start from a hidden login screen, as it is ignored while that screen is
    // shown.
    ASSERT_FALSE(screen.GetView().shown);

    screen.ClickedLogOut();
    const auto& view = screen.GetView();
    EXPECT_EQ(screensClosed, 1);
    EXPECT_EQ(logged, (std::vector<bool>{false, true, false}));
    // True from the login and false from the log-out. The two ignored log-outs above left no
    // entry.
    EXPECT_EQ(adminButtons, (std::vector<bool>{true, false}));
    EXPECT_TRUE(userLabel.isEmpty());
    EXPECT_TRUE(view.active);
    // Logging out brings the login screen back by itself; the test does not call Show again.
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.fields.login.isEmpty());
    EXPECT_FALSE(screen.isTweening);

    // An existing account logs in with its old (short) password: the minimum is for new ones.
    screen.SetLogin(QStringLiteral("nurse"));
    screen.SetPassword(QStringLiteral("pw"));
    screen.ClickedApply();
    EXPECT_EQ(store.progress.currentUser->username, QStringLiteral("nurse"));
    EXPECT_EQ(logged.back(), true);
    EXPECT_EQ(adminButtons.back(), false);
    EXPECT_EQ(userLabel, QStringLiteral("nurse"));
}

// LoginCompleted is called again while the first fade-out runs. Without the guard the host would
// get a second true and the fade would be counted twice.
TEST_F(Users, ASecondCompletionWhileFadingOutDoesNothing)
{
    UsersManagementDesktop screen(*this);
    screen.Show();
    screen.SetLogin(QStringLiteral("Admin"));
    screen.SetPassword(kAdminPassword);
    screen.ClickedApply();
    screen.LoginCompleted(true);
    EXPECT_EQ(logged, (std::vector<bool>{false, true}));
    EXPECT_EQ(screen.GetView().fadeOuts, 1);
}

TEST_F(Users, WhileTheStoreLoadsNoLoginIsCheckedThenItIsOffered)
{
    // The one value sets the first option, which permits Skip. The refusal of ClickedSkip below is
    // therefore due to the loading alone.
    UsersManagementDesktop screen(*this, UsersManagementDesktop::Options{true});
    screen.Show();
    screen.StoreLoading(40);
    screen.SetLogin(QStringLiteral("Admin"));
    screen.SetPassword(QStringLiteral("s3cret!"));
    // A reference to the live view: the checks after StoreLoaded read the new state through it.
    const auto& view = screen.GetView();
    EXPECT_TRUE(view.storeLoading);
    EXPECT_EQ(view.storePercent, 40);
    EXPECT_EQ(view.fields.message.key, UsersManagementDesktop::kLoading);
    // Both fields are filled, which would normally enable the button; loading takes precedence.
    EXPECT_FALSE(view.fields.buttonEnabled);
    screen.ClickedApply();
    screen.ClickedSkip();
    EXPECT_FALSE(screen.CheckLoginPass());
    EXPECT_EQ(logged, std::vector<bool>{false});
    EXPECT_FALSE(store.progress.currentUser);
    EXPECT_EQ(view.fields.password, QStringLiteral("s3cret!")); // kept for the login to come

    screen.StoreLoaded();
    EXPECT_FALSE(view.storeLoading);
    EXPECT_FALSE(view.fields.message.shown);
    // StoreLoaded has to work out the button state again on its own, since no edit follows that
    // would do it.
    EXPECT_TRUE(view.fields.buttonEnabled);
    screen.ClickedApply();
    ASSERT_TRUE(store.progress.currentUser);
    EXPECT_EQ(store.progress.currentUser->username, QStringLiteral("Admin"));
    EXPECT_EQ(logged, (std::vector<bool>{false, true}));
}

TEST_F(Users, SkipIsRefusedUnlessTheSiteAllowsIt)
{
    UsersManagementDesktop screen(*this);
    screen.Show();
    EXPECT_FALSE(screen.GetView().skipShown);
    // The button is hidden, but the call is made anyway: the refusal has to be in the handler and
    // not just in the view.
    screen.ClickedSkip();
    EXPECT_EQ(logged, std::vector<bool>{false});
    EXPECT_FALSE(store.progress.currentUser);
    EXPECT_TRUE(screen.GetView().shown);
}

TEST_F(Users, AllowedSkipLogsInAsAdminWithoutTheAdministratorElements)
{
    UsersManagementDesktop screen(*this, UsersManagementDesktop::Options{true});
    screen.Show();
    EXPECT_TRUE(screen.GetView().skipShown);
    screen.ClickedSkip();
    ASSERT_TRUE(store.progress.currentUser);
    EXPECT_EQ(store.progress.currentUser->username, QStringLiteral("Admin"));
    EXPECT_EQ(logged, (std::vector<bool>{false, true}));
    // Skip enters as Admin but hides the administrator buttons, whereas a login as Admin with the
    // password shows them.
    EXPECT_EQ(adminButtons, std::vector<bool>{false});
    EXPECT_EQ(userLabel, QStringLiteral("Admin"));
    EXPECT_FALSE(screen.GetView().shown);
}

TEST_F(Users, AllowedSkipWithoutAnAdminKeepsTheCurrentUser)
{
    // Admin is the first entry, so nurse is left at the front. With no Admin to switch to, Skip
    // has to carry on with the user already set.
    store.progress.users.erase(store.progress.users.begin());
    store.progress.currentUser = store.progress.users.front();
    UsersManagementDesktop screen(*this, UsersManagementDesktop::Options{true});
    screen.Show();
    screen.ClickedSkip();
    EXPECT_EQ(store.progress.currentUser->username, QStringLiteral("nurse"));
    EXPECT_EQ(userLabel, QStringLiteral("nurse"));
}

// --- Account checks ------------------------------------------------------------------------

struct AccountCase {
    const char* login;
    const char* password;
    // False runs the checks without appending anything.
    bool isAdd;
    bool isAdmin;
    // Also the expected return value. With isAdd false the call returns false even when the checks
    // pass, so a caller has to look at the message to tell the two apart.
    bool added;
    const char* message; // "" : none shown
};

// The suffixes keep rows apart that share name and password, such as "bob" with "seven!7" as an
// addition and as a check.
void PrintTo(const AccountCase& c, std::ostream* os)
{
    *os << Label(QString::fromLatin1(c.login) + u'/' + QString::fromLatin1(c.password))
        << (c.isAdd ? "_add" : "_check") << (c.isAdmin ? "_admin" : "");
}

class UsersAccountChecks : public Users, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(UsersAccountChecks, RefusesOrAppendsAndSaves)
{
    const AccountCase& c = GetParam();
    NewUserController controller(store);
    MessageLine line;
    // The list size before the call; a refusal must keep it, an addition must raise it by one.
    const std::size_t count = store.progress.users.size();
    EXPECT_EQ(controller.ApplyAddNewUser(QString::fromLatin1(c.login),
                                         QString::fromLatin1(c.password), line, c.isAdd, c.isAdmin),
              c.added);
    EXPECT_EQ(line.key, QString::fromLatin1(c.message));
    EXPECT_EQ(line.shown, *c.message != '\0');
    if (!c.added) {
        EXPECT_EQ(store.progress.users.size(), count);
        return;
    }
    ASSERT_EQ(store.progress.users.size(), count + 1);
    const UserData& user = *store.progress.users.back();
    EXPECT_EQ(user.username, QString::fromLatin1(c.login));
    EXPECT_EQ(user.isAdmin, c.isAdmin);
    // The stored value is the digest, and the next check makes sure the typed text itself was not
    // kept.
    EXPECT_EQ(user.userpassword, QuenrixUtils::GetMd5Hash(QString::fromLatin1(c.password)));
    EXPECT_NE(user.userpassword, QString::fromLatin1(c.password));
    EXPECT_TRUE(user.fullName.isEmpty());
    // Nothing here asks for a save, so finding the account on disk proves that ApplyAddNewUser
    // wrote it.
    const GameProgressData saved = Saved();
    ASSERT_EQ(saved.users.size(), count + 1);
    // Compares contents, not pointers: the saved account is a separate object made by the decoder.
    EXPECT_EQ(*saved.users.back(), user);
}

// The rows also fix which message wins: with both fields empty it is the one for the name.
// "seven!7" has seven characters and is refused, "eight!88" has eight and passes. "admin" is
// accepted beside "Admin" because names are case-sensitive. "bob" can recur since each row gets a
// fresh fixture.
INSTANTIATE_TEST_SUITE_P(
    Table, UsersAccountChecks,
    ::testing::Values(
        AccountCase{"", "pw", true, false, false, "Please type name"},
        AccountCase{"", "", true, false, false, "Please type name"},
        AccountCase{"bob", "", true, false, false, "password not null"},
        AccountCase{"Admin", "longer!1", true, false, false, "Username already exists"},
        AccountCase{"nurse", "longer!1", true, true, false, "Username already exists"},
        AccountCase{"b o", "longer!1", true, false, false, "Use latin"},
        // Eight characters at least, for a new account and for a change.
        AccountCase{"bob", "pw", true, false, false, "Password too short"},
        AccountCase{"bob", "seven!7", true, false, false, "Password too short"},
        AccountCase{"bob", "seven!7", false, false, false, "Password too short"},
        AccountCase{"bob", "longer!1", false, false, false, ""},
        AccountCase{"admin", "longer!1", true, false, true, ""},
        AccountCase{"bob", "eight!88", true, false, true, ""},
        AccountCase{"chief", "longer!1", true, true, true, ""}));

// Tries the lengths on both sides of each limit: 7 and 8 for a minimum of 8, 11 and 12 for a
// minimum of 12.
TEST_F(Users, ThePasswordMinimumIsTheSitesAndTheMessageNamesIt)
{
    struct Case {
        int minimum;
        const char* password;
        bool added;
    } const cases[] = {{8, "abcdefg", false},
                       {8, "abcdefgh", true},
                       {12, "abcdefghijk", false},
                       {12, "abcdefghijkl", true},
                       {1, "a", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        NewUserController controller(store, c.minimum);
        MessageLine line;
        // Free in each round, because the number grows with the list: it starts at two accounts,
        // so "user2" is refused, then added, and the next round uses "user3".
        const QString name = QStringLiteral("user%1").arg(store.progress.users.size());
        EXPECT_EQ(
            controller.ApplyAddNewUser(name, QString::fromLatin1(c.password), line, true, false),
            c.added);
        if (c.added)
            continue;
        EXPECT_EQ(line.key, UserPasswordValidator::kPasswordTooShort);
        // The number travels beside the key, so one key serves whatever minimum is set.
        EXPECT_EQ(line.arg, QString::number(c.minimum));
    }
}

// Anything but a recognised yes leaves registration off, including "truely" and an empty value.
// The minimum falls back to 8 when it is absent, not a number, zero, negative or as large as 129;
// spaces around it are ignored, so " 12 " gives 12.
TEST(SiteAccounts, SelfRegistrationAndPasswordMinimumFromTheSite)
{
    struct Case {
        const char* selfRegistration; // nullptr: absent
        const char* minPasswordLength;
        bool allowed;
        int minimum;
    } const cases[] = {
        {nullptr, nullptr, false, 8}, {"true", "10", true, 10}, {"yes", "1", true, 1},
        {"On", "0", true, 8},         {"1", "-3", true, 8},     {"false", "abc", false, 8},
        {"no", "129", false, 8},      {"", " 12 ", false, 12},  {"truely", "8", false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selfRegistration ? c.selfRegistration : "(absent)") + "/"
                     + (c.minPasswordLength ? c.minPasswordLength : "(absent)"));
        // Made anew for each case, so an absent key is not filled by the case before.
        SiteSettings site;
        if (c.selfRegistration)
            site.Set(QStringLiteral("accounts/selfRegistration"),
                     QString::fromLatin1(c.selfRegistration));
        if (c.minPasswordLength)
            site.Set(QStringLiteral("accounts/minPasswordLength"),
                     QString::fromLatin1(c.minPasswordLength));
        const UsersManagementDesktop::Options o = UsersManagementDesktop::Options::FromSite(site);
        EXPECT_EQ(o.selfRegistration, c.allowed);
        EXPECT_EQ(o.minPasswordLength, c.minimum);
        // Neither of these two settings may switch Skip on.
        EXPECT_FALSE(o.allowSkip);
    }
}

// The same exact comparison as at login, so "Nurse" is free while "nurse" is taken. An empty name
// counts as not found.
TEST_F(Users, FindsExistingNamesCaseSensitively)
{
    NewUserController controller(store);
    EXPECT_TRUE(controller.FindExistingUsers(QStringLiteral("Admin")));
    EXPECT_TRUE(controller.FindExistingUsers(QStringLiteral("nurse")));
    EXPECT_FALSE(controller.FindExistingUsers(QStringLiteral("admin")));
    EXPECT_FALSE(controller.FindExistingUsers(QStringLiteral("Nurse")));
    EXPECT_FALSE(controller.FindExistingUsers(QString()));
}

// --- The new-account panel ------------------------------------------------------------------

TEST_F(Users, NewAccountPanelStartsHidden)
{
    UsersManagementDesktop screen(*this);
    const auto& panel = screen.NewLogin().GetView();
    EXPECT_FALSE(panel.bg);
    EXPECT_FALSE(panel.fullPanel);
    EXPECT_FALSE(panel.workPanel);
}

TEST_F(Users, WithoutSelfRegistrationTheLoginScreenCreatesNoAccount)
{
    UsersManagementDesktop screen(*this);
    screen.Show();
    EXPECT_FALSE(screen.GetView().newAccountShown);
    NewLoginUserUI& panel = screen.NewLogin();
    EXPECT_FALSE(panel.Allowed());
    panel.ClickedShowPanel();
    EXPECT_FALSE(panel.GetView().fullPanel);
    EXPECT_FALSE(panel.GetView().workPanel);
    // Not even a panel driven without being shown creates one.
    panel.SetLogin(QStringLiteral("bob"));
    // Long enough to pass the length check, so the missing permission is what stops the account.
    panel.SetPassword(QStringLiteral("longer!1"));
    const std::size_t count = store.progress.users.size();
    panel.ClickedApply();
    EXPECT_EQ(store.progress.users.size(), count);
    EXPECT_FALSE(NewUserController(store).FindExistingUsers(QStringLiteral("bob")));
}

TEST_F(Users, NewAccountFromTheLoginScreenIsOrdinaryAndTheScreenSaysSo)
{
    UsersManagementDesktop screen(*this, SelfRegistration());
    screen.Show();
    EXPECT_TRUE(screen.GetView().newAccountShown);
    NewLoginUserUI& panel = screen.NewLogin();
    panel.ClickedShowPanel();
    EXPECT_TRUE(panel.GetView().fullPanel);
    EXPECT_TRUE(panel.GetView().bg);
    EXPECT_TRUE(panel.GetView().workPanel);
    EXPECT_FALSE(panel.GetView().fields.buttonEnabled);

    panel.SetLogin(QStringLiteral("bob"));
    panel.SetPassword(QStringLiteral("pw"));
    // Two characters are enough for the button; the minimum length is checked on Apply.
    EXPECT_TRUE(panel.GetView().fields.buttonEnabled);
    // Too short: refused, with the minimum named.
    panel.ClickedApply();
    EXPECT_FALSE(NewUserController(store).FindExistingUsers(QStringLiteral("bob")));
    EXPECT_EQ(panel.GetView().fields.message.key, UserPasswordValidator::kPasswordTooShort);
    EXPECT_EQ(panel.GetView().fields.message.arg, QStringLiteral("8"));
    EXPECT_TRUE(panel.GetView().workPanel);
    // Just the password is typed again, so the refused attempt must have kept the login "bob".
    panel.SetPassword(QStringLiteral("pw!long1"));
    panel.ClickedApply();

    const UserData& bob = *store.progress.users.back();
    EXPECT_EQ(bob.username, QStringLiteral("bob"));
    EXPECT_FALSE(bob.isAdmin);
    // The confirmation goes to the login screen's message line, since the panel is closing.
    EXPECT_EQ(screen.GetView().fields.message.key, UsersManagementDesktop::kUserAdded);
    EXPECT_FALSE(panel.GetView().bg);
    EXPECT_FALSE(panel.GetView().workPanel);
    // The work area and background go at once, while the outer panel stays until 0.6 s have
    // passed: still there at 0.59, gone after another 0.01.
    EXPECT_TRUE(panel.GetView().fullPanel);
    EXPECT_TRUE(panel.GetView().fields.password.isEmpty());
    scheduler.Advance(0.59);
    EXPECT_TRUE(panel.GetView().fullPanel);
    scheduler.Advance(0.01);
    EXPECT_FALSE(panel.GetView().fullPanel);

    // The new account logs in.
    screen.SetLogin(QStringLiteral("bob"));
    screen.SetPassword(QStringLiteral("pw!long1"));
    screen.ClickedApply();
    EXPECT_EQ(store.progress.currentUser->username, QStringLiteral("bob"));
    EXPECT_EQ(adminButtons, std::vector<bool>{false});
}

TEST_F(Users, RefusedNewAccountKeepsThePanelOpenWithItsMessage)
{
    UsersManagementDesktop screen(*this, SelfRegistration());
    screen.Show();
    NewLoginUserUI& panel = screen.NewLogin();
    int added = 0;
    // Counts successful additions; a refusal must not call it.
    panel.onUserAdded = [&] { ++added; };
    panel.ClickedShowPanel();
    panel.SetLogin(QStringLiteral("nurse"));
    panel.SetPassword(QStringLiteral("longer!1"));
    panel.ClickedApply();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(panel.GetView().fields.message.key, NewUserController::kUserExists);
    EXPECT_TRUE(panel.GetView().workPanel);
    // No hide may be waiting, or the panel would close later under the user's correction.
    EXPECT_EQ(scheduler.Pending(), 0u);
}

// Back starts the 0.6 s hide and the panel is reopened at 0.3 s. Advancing to 1.3 s passes the
// moment the old hide was due, so an uncancelled one would close the reopened panel.
TEST_F(Users, ReopeningThePanelCancelsItsPendingHide)
{
    UsersManagementDesktop screen(*this, SelfRegistration());
    NewLoginUserUI& panel = screen.NewLogin();
    panel.ClickedShowPanel();
    panel.SetLogin(QStringLiteral("typed"));
    panel.ClickedBack();
    scheduler.Advance(0.3);
    panel.ClickedShowPanel();
    scheduler.Advance(1.0);
    EXPECT_TRUE(panel.GetView().fullPanel);
    EXPECT_TRUE(panel.GetView().workPanel);
    // Reopening starts with empty fields; the login typed before Back is gone.
    EXPECT_TRUE(panel.GetView().fields.login.isEmpty());
}

} // namespace
} // namespace Quenrix
