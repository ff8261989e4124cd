// The corporate profile's set-up screen and login panel against a data store in a temporary
// folder on a virtual clock.
#include "app/screens/options/CorporateSetupScreen.h"

#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Quenrix {
namespace {

using F = CorporateSetupScreen::Field;
// The same digest goes into the store's settings and into the default progress, so users.front()
// carries it as its password. A later test compares against it to see that saving a profile left
// that account alone.
const QString kAdminDigest = QuenrixUtils::GetMd5Hash(QStringLiteral("admin-pw"));

// The member order matters: folder comes before store because the store's constructor takes
// folder.path(), and screen comes last so that it is destroyed before the store and scheduler it
// was built with. logins counts the runs of the callback handed to the screen.
class Corporate : public ::testing::Test {
protected:
    Corporate() : store({folder.path(), kAdminDigest, false, {}})
    {
        // The store is filled in memory instead of through Init(), so a test starts from the
        // default accounts with no file in the folder.
        store.progress = GameProgressData::Default(kAdminDigest);
        screen = std::make_unique<CorporateSetupScreen>(scheduler, store, [this] { ++logins; });
    }

    // A complete profile typed in.
    void FillValid()
    {
        // Init() comes first because it reloads the inputs. After a save it leaves the password
        // input empty, so text typed before it would be lost.
        screen->Init();
        screen->SetInput(F::userpassword, QStringLiteral("corp-Pass-7"));
        screen->SetInput(F::fullName, QStringLiteral("Aiko Tanaka"));
        screen->SetInput(F::passport, QStringLiteral("TR1234"));
        screen->SetInput(F::date_of_birth, QStringLiteral("1990-01-02"));
        screen->SetInput(F::email, QStringLiteral("aiko@lab.test"));
        screen->SetInput(F::phone, QStringLiteral("0312345678"));
        screen->SetInput(F::doctors_name, QStringLiteral("Dr Mori"));
        screen->SetInput(F::doctors_email, QStringLiteral("mori@clinic.jp"));
        screen->SetInput(F::address, QStringLiteral("1 Chome"));
        screen->SetInput(F::gender, QStringLiteral("F"));
    }

    const CorporateSetupScreen::View& V() const { return screen->GetView(); }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler scheduler;
    int logins = 0;
    std::unique_ptr<CorporateSetupScreen> screen;
};

// Each case starts from a full valid profile and replaces one field, so the validity of the whole
// form hangs on that field alone. The texts sit on either side of a limit: a passport of 5
// characters fails and one of 6 passes, a phone of 9 digits fails and one of 10 passes.
TEST_F(Corporate, EachFieldHasItsRuleAndTheProfileNeedsThemAll)
{
    struct Case {
        F field;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {F::userpassword, "x", false},
        {F::userpassword, "xy", true},
        {F::fullName, "A", false},
        {F::fullName, "Al", true},
        {F::passport, "12345", false},
        {F::passport, "123456", true},
        {F::date_of_birth, "1.1.9", false},
        {F::date_of_birth, "1.1.90", true},
        {F::email, "a@b", false},
        {F::email, "A@BC.DE", true},
        {F::phone, "123456789", false},
        {F::phone, "1234567890", true},
        {F::doctors_name, "D", false},
        {F::doctors_name, "Dr", true},
        {F::doctors_email, "d@clinic.jp.", false},
        {F::doctors_email, " d@clinic.jp ", true},
        {F::address, "", false},
        {F::address, "x", true},
        {F::gender, "", false},
        {F::gender, "M", true},
    };
    for (const Case& c : cases) {
        FillValid();
        ASSERT_TRUE(screen->IsValid());
        EXPECT_TRUE(V().all);
        screen->SetInput(c.field, QString::fromUtf8(c.text));
        // The value of the Field enum doubles as the index into marks, so the order of both has to
        // stay the same.
        const auto i = static_cast<std::size_t>(c.field);
        EXPECT_EQ(V().marks[i], c.valid) << i << " '" << c.text << "'";
        EXPECT_EQ(screen->IsValid(), c.valid) << i << " '" << c.text << "'";
        EXPECT_EQ(V().all, c.valid);
        EXPECT_EQ(V().notall, !c.valid);
    }
}

TEST_F(Corporate, SavingKeepsThePasswordAsADigestAndAnEmptyInputKeepsIt)
{
    FillValid();
    screen->SaveAll();
    ASSERT_TRUE(store.progress.currentUser);
    const UserData& profile = *store.progress.currentUser;
    EXPECT_EQ(profile.userpassword, QuenrixUtils::GetMd5Hash(QStringLiteral("corp-Pass-7")));
    EXPECT_EQ(profile.clinic_address, "1 Chome");
    EXPECT_EQ(profile.doctors_email, "mori@clinic.jp");

    // Opened again: the password input is empty, the stored password keeps the field valid.
    screen->Init();
    EXPECT_EQ(V().inputs[static_cast<std::size_t>(F::userpassword)], "");
    // An empty password input would fail the two-character rule; the digest saved before satisfies
    // it instead.
    EXPECT_TRUE(screen->IsValid());
    screen->SetInput(F::fullName, QStringLiteral("Aiko T."));
    screen->SaveAll();
    // Had the second save hashed the empty input, the stored digest would have changed and the old
    // password would no longer log in.
    EXPECT_EQ(store.progress.currentUser->userpassword,
              QuenrixUtils::GetMd5Hash(QStringLiteral("corp-Pass-7")));

    // The saved store holds the same.
    MainDataStorage reloaded({folder.path(), kAdminDigest, false, {}});
    // A second store on the same folder reads the files back, so this checks what reached the disk
    // and not the objects in memory.
    ASSERT_TRUE(reloaded.Init());
    ASSERT_TRUE(reloaded.progress.currentUser);
    EXPECT_EQ(reloaded.progress.currentUser->fullName, "Aiko T.");
}

TEST_F(Corporate, AnAccountThatLoggedInIsNotTurnedIntoTheProfile)
{
    // currentUser now points to the same object as the list entry. Filling in the profile through
    // it would overwrite the name and password of the Admin account, so saving has to put a
    // separate object in its place.
    store.progress.currentUser = store.progress.users.front(); // "Admin" logged in
    FillValid();
    screen->SaveAll();
    EXPECT_EQ(store.progress.users.front()->userpassword, kAdminDigest);
    EXPECT_EQ(store.progress.users.front()->fullName, "");
    ASSERT_NE(store.progress.currentUser, store.progress.users.front());
    EXPECT_EQ(store.progress.currentUser->fullName, "Aiko Tanaka");
}

TEST_F(Corporate, TheLoginPanelOpensTheStartOnlyForTheProfilesPassword)
{
    FillValid();
    screen->SaveAll();
    store.basicParamsData.isCorporate = true;
    ASSERT_TRUE(CorporateSetupScreen::GuardsStart(store));
    screen->ShowLoginPanel();

    // The wrong entries are nothing, the right password with its capital in lower case, and the
    // right one with a trailing space: the input is neither trimmed nor matched regardless of
    // case.
    for (const char* wrong : {"", "corp-pass-7", "corp-Pass-7 "}) {
        screen->SetLoginPassword(QString::fromUtf8(wrong));
        screen->ClickedSubmit();
        EXPECT_TRUE(V().debugText) << wrong;
        EXPECT_EQ(V().passw, "");
        EXPECT_EQ(logins, 0);
    }
    // The clock stood still during the tries, so the message is still up 0.1 s before
    // kErrorSeconds have passed and gone 0.1 s after.
    scheduler.Advance(CorporateSetupScreen::kErrorSeconds - 0.1);
    EXPECT_TRUE(V().debugText);
    scheduler.Advance(0.2);
    EXPECT_FALSE(V().debugText);

    screen->SetLoginPassword(QStringLiteral("corp-Pass-7"));
    screen->ClickedSubmit();
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(V().loginPanel);

    // Corporate mode off: the panel lets nobody through.
    store.basicParamsData.isCorporate = false;
    screen->SetLoginPassword(QStringLiteral("corp-Pass-7"));
    screen->ClickedSubmit();
    EXPECT_EQ(logins, 1);
}

TEST_F(Corporate, AProfileWithoutPasswordGuardsNothingAndSwitchesCorporateModeOff)
{
    store.basicParamsData.isCorporate = true;
    // Without a profile the call only answers no. With a profile that has no password it also
    // clears isCorporate, so it is not a pure query.
    EXPECT_FALSE(CorporateSetupScreen::GuardsStart(store)); // no profile
    EXPECT_TRUE(store.basicParamsData.isCorporate);
    store.progress.currentUser = std::make_shared<UserData>();
    EXPECT_FALSE(CorporateSetupScreen::GuardsStart(store));
    EXPECT_FALSE(store.basicParamsData.isCorporate);
}

TEST_F(Corporate, LeavingCorporateModeNeedsTheConfirmationWithinFiveSeconds)
{
    FillValid();
    screen->SaveAll();
    store.basicParamsData.isCorporate = true;
    screen->ShowLoginPanel();

    screen->ClickedDisableTrue(); // not asked yet
    EXPECT_TRUE(store.basicParamsData.isCorporate);
    // The question opens a window of kConfirmSeconds in which ClickedDisableTrue() counts. Before
    // the question, or 0.1 s after the window has closed, the confirmation has no effect.
    screen->ClickedDisable();
    EXPECT_TRUE(V().btnSure);
    scheduler.Advance(CorporateSetupScreen::kConfirmSeconds + 0.1);
    EXPECT_FALSE(V().btnSure);
    screen->ClickedDisableTrue(); // too late
    EXPECT_TRUE(store.basicParamsData.isCorporate);
    EXPECT_EQ(logins, 0);

    screen->ClickedDisable();
    scheduler.Advance(CorporateSetupScreen::kConfirmSeconds - 0.5);
    screen->ClickedDisableTrue();
    EXPECT_FALSE(store.basicParamsData.isCorporate);
    // Leaving the mode runs the same callback as a correct password, so the start opens without a
    // login.
    EXPECT_EQ(logins, 1);
    const UserData& profile = *store.progress.currentUser;
    EXPECT_EQ(profile.userpassword, "");
    EXPECT_EQ(profile.passport, "");
    EXPECT_EQ(profile.date_of_birth, "");
    EXPECT_EQ(profile.phone, "");
    EXPECT_EQ(profile.fullName, "Aiko Tanaka"); // the rest stays
    MainDataStorage reloaded({folder.path(), kAdminDigest, false, {}});
    ASSERT_TRUE(reloaded.Init());
    EXPECT_FALSE(reloaded.basicParamsData.isCorporate);
}

TEST(DigestsEqual, ComparesWholeDigestsIgnoringCase)
{
    const QString d = QuenrixUtils::GetMd5Hash(QStringLiteral("pw"));
    EXPECT_TRUE(QuenrixUtils::DigestsEqual(d, d.toUpper()));
    EXPECT_FALSE(QuenrixUtils::DigestsEqual(d, d.left(31)));
    // Two empty digests count as different, so an account without a stored digest can't be matched
    // by an empty one.
    EXPECT_FALSE(QuenrixUtils::DigestsEqual(QString(), QString()));
    QString other = d;
    // Only the last of the 32 characters is changed: a '0' becomes '1' and anything else becomes
    // '0', so the copy differs whatever the digest ends with.
    other[31] = other[31] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_FALSE(QuenrixUtils::DigestsEqual(d, other));
}

} // namespace
} // namespace Quenrix
