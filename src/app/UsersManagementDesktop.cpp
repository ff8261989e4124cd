#include "app/UsersManagementDesktop.h"
