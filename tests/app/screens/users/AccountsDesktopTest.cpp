// The administrator's account management on its own, against a data store in a temporary
// folder. Its operations are tested through the options screen that shows it
// (OptionsDesktopTest); here what it promises that screen, and the account lookup it shares
// with the login screen.
#include "app/screens/users/AccountsDesktop.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"
#include "support/Accounts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Testing::Account;

class Accounts : public ::testing::Test, public IAccountsHost {
protected:
    Accounts() : store({folder.path(), QuenrixUtils::GetMd5Hash(QStringLiteral("x")), false, {}})
    {
        store.progress = GameProgressData::Default(QuenrixUtils::GetMd5Hash(QStringLiteral("x")));
        store.progress.users.push_back(Account(QStringLiteral("nurse"), QStringLiteral("pw")));
        accounts.viewChanged = [this] { ++tells; };
    }

    // IAccountsHost
    MainDataStorage& Store() override { return store; }
    bool AdminRights() const override { return admin; }

    QTemporaryDir folder;
    MainDataStorage store;
    bool admin = true;
    int tells = 0;
    AccountsDesktop accounts{*this};
};

// Opening and closing the list are the showing screen's change: it tells the view once.
TEST_F(Accounts, OpeningAndClosingTellNothing)
{
    accounts.ShowAddUser();
    tells = 0;
    ASSERT_TRUE(accounts.Open());
    EXPECT_EQ(tells, 0);
    EXPECT_FALSE(accounts.GetView().addModifyPanel || accounts.GetView().deletePanel);
    ASSERT_EQ(accounts.GetView().rows.size(), 2U);
    EXPECT_EQ(accounts.GetView().rows[1].name, QStringLiteral("nurse"));

    accounts.ShowAddUser();
    accounts.ClickedDeleteUser(1);
    EXPECT_EQ(tells, 2);
    accounts.ClosePanels();
    EXPECT_FALSE(accounts.GetView().addModifyPanel || accounts.GetView().deletePanel);
    EXPECT_EQ(tells, 2);
}

TEST_F(Accounts, AnOperatorCannotOpenTheList)
{
    admin = false;
    EXPECT_FALSE(accounts.Open());
    EXPECT_TRUE(accounts.GetView().rows.empty());
    EXPECT_EQ(tells, 0);
}

TEST(FindAccount, FirstOfExactlyThatName)
{
    GameProgressData progress;
    progress.users = {nullptr, Account(QStringLiteral("nurse"), QStringLiteral("a")),
                      Account(QStringLiteral("nurse"), QStringLiteral("b"))};
    EXPECT_EQ(FindAccount(progress, QStringLiteral("nurse")), progress.users[1]);
    EXPECT_EQ(FindAccount(progress, QStringLiteral("Nurse")), nullptr);
    EXPECT_EQ(FindAccount(progress, QString()), nullptr);
    EXPECT_EQ(FindAccount(GameProgressData{}, QStringLiteral("nurse")), nullptr);
}

} // namespace
} // namespace Quenrix
