/*
 * Answers the details screen's questions in the phone setting by passing them to the core, its
 * store, the link and the locator. Settings and the current user are read at each call, so a
 * change shows up in the next answer. Notices that the screen is being left travel the other way,
 * out to callbacks that may be unset.
 */
#include "app/session/PhoneReviewHost.h"

#include "app/core/CoreDesktop.h"
#include "app/services/CoordinatesLocator.h"
#include "records/store/MainDataStorage.h"

namespace Quenrix {

PhoneDetailsHost::PhoneDetailsHost(CoreDesktop& core_, Parts parts_)
    : core(core_), parts(std::move(parts_))
{
}

Scheduler& PhoneDetailsHost::Timers()
{
    return core.Timers();
}

MainDataStorage& PhoneDetailsHost::Store()
{
    return core.Store();
}

QString PhoneDetailsHost::Translate(const QString& key) const
{
    if (translate)
        return translate(key);
    return core.Translate(key);
}

QString PhoneDetailsHost::GetManuf(const QString& uid) const
{
    return core.GetManuf(uid);
}

std::optional<int> PhoneDetailsHost::FirmwareOf(const QString& uid) const
{
    return core.state.FirmwareOf(uid);
}

int PhoneDetailsHost::SmoothingAlgorithm() const
{
    return core.Store().basicParamsData.curSmoothAlg;
}

int PhoneDetailsHost::ThreeCovidRule() const
{
    return core.Store().basicParamsData.isThreeCovidNew;
}

// Lends the store's pointer: null when no user is set, and good only while the store keeps that
// user.
const UserData* PhoneDetailsHost::CurrentUser() const
{
    return core.Store().progress.currentUser.get();
}

QString PhoneDetailsHost::CurrentUserName() const
{
    return core.LoggedInUserName();
}

QString PhoneDetailsHost::LocationText() const
{
    return parts.locator.Coords();
}

QString PhoneDetailsHost::ConnectedDeviceName() const
{
    // With no device selected the name comes back empty.
    const auto* selected = parts.link.Selected();
    return selected ? selected->name : QString();
}

void PhoneDetailsHost::ReturnToMenu(bool toMainMenu)
{
    // The phone's details screen leaves to the archive, where swipes do nothing.
    core.SetScreenState(ScreenState::Archive);
    if (returnToMenu)
        returnToMenu(toMainMenu);
}

void PhoneDetailsHost::DetailsLeft()
{
    if (detailsLeft)
        detailsLeft();
}

} // namespace Quenrix
