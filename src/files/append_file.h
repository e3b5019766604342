// Adding text at the end of a file, for logs such as the session's history:
// a missing file is created readable by its owner only from its first byte,
// and a link is followed to the file it names.
#pragma once

#include <string>
#include <string_view>

namespace files {

// False when the file could not be opened or the whole text not written.
bool appendPrivate(const std::string& path, std::string_view text);

}  // namespace files
