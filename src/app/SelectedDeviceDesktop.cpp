#include "app/SelectedDeviceDesktop.h"
