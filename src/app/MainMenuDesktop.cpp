#include "app/MainMenuDesktop.h"
