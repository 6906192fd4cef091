#include "NorvoHeadlessModule.h"

DEFINE_LOG_CATEGORY(LogNorvoHeadless);

IMPLEMENT_MODULE(FNorvoHeadless, NorvoHeadless)
