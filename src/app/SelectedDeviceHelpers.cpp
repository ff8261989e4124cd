#include "app/SelectedDeviceHelpers.h"
