// A system error code (errno, or a Windows error) told in French, for the
// learner's messages: the system's own texts are English or follow the
// system's language. The common codes have words of their own (one table
// each); any other is "erreur système N", its number kept for a search.
#pragma once

#include <string>

namespace files {

std::string frenchErrno(int code);

#ifdef _WIN32
std::string frenchWindowsError(unsigned long code);
#endif

}  // namespace files
