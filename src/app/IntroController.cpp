#include "app/IntroController.h"
