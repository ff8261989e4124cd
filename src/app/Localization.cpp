#include "app/Localization.h"
