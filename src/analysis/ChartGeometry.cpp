#include "analysis/ChartGeometry.h"
