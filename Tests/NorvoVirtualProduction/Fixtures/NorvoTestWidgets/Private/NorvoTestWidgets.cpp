#include "NorvoTestWidgets.h"
