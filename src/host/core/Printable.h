// Text from input (file contents, file and object names, program arguments) made safe to quote in
// a message: a terminal shows it as written and control bytes cannot move the cursor, change
// colours or hide the rest of the line. Every message that quotes input goes through this.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with every byte that does not print written as an escape: "\n", "\r", "\t", other control
// bytes and DEL as "\x1b", C1 controls (U+0080..U+009F) as "\u009b", and bytes that are not valid
// UTF-8 as "\xff". Printable ASCII and valid UTF-8 stay as they are, backslashes included.
std::string printable(std::string_view text);

}  // namespace host
