#include "app/MultiChartsDesktop.h"
