#include "reports/ChartPainter.h"
