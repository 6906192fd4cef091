#pragma once

// The library's own inner types stay out of its exported interface, even when they are nested in an exported class.
#define NORVO_INTERNAL __attribute__((visibility("hidden")))
