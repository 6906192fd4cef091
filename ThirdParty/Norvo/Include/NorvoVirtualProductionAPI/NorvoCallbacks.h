#pragma once

#include <functional>

namespace norvo
{

/**
 * The outcome of an operation the library finishes later: success, and a text that says what happened (the reason on
 * failure). The library may call it on a thread of its own. The text is valid only during the call.
 */
using ResultCallback = std::function<void(bool success, const char* message)>;

namespace Video
{

/** Called for every property a connected camera body reports: its key and its value as text. */
using CameraPropertyHandler = std::function<void(const char* key, const char* value)>;

/**
 * The outcome of a camera connection. On success `first` is the camera's model and `second` its firmware version; on
 * failure `first` is the reason and `second` is empty. On success the caller returns the handler that receives the
 * camera's properties from then on (an empty handler leaves the properties unreported); on failure its return is unused.
 */
using CameraConnectCallback = std::function<CameraPropertyHandler(bool success, const char* first, const char* second)>;

} // namespace Video

} // namespace norvo
