// The one error line of a content fault: "<file>: <where>: <message>", at error level. Names and
// values quoted from the file are escaped (host/core/Printable.h), so no byte of a broken file
// reaches the terminal raw. Internal to src/host/content.
#pragma once

#include <string>

#include "host/core/Log.h"
#include "host/core/Printable.h"

namespace host::content {

inline void logContentError(const std::string& file, const std::string& message) {
    Log::error(printable(file + ": " + message));
}

}  // namespace host::content
