/*
 * Supplies the empty desktop hook that Files calls after successful writes and renames.
 */
#include "host/files/FileSync.h"

namespace host {

void afterDurableWrite(const std::string&) {}

}  // namespace host
