#pragma once

#include "records/QuenrixUtils.h"
#include "records/store/StoreRecords.h"

#include <memory>

namespace Quenrix::Testing {

// An operator account as the data store keeps it: the password only as its digest.
inline UserPtr Account(const QString& name, const QString& password, bool isAdmin = false)
{
    auto user = std::make_shared<UserData>();
    user->username = name;
    user->userpassword = QuenrixUtils::GetMd5Hash(password);
    user->isAdmin = isAdmin;
    return user;
}

} // namespace Quenrix::Testing
