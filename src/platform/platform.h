// What differs between Windows and POSIX systems, the console aside: the
// arguments as UTF-8, file status and reading, and the local time. All
// texts here, paths included, are UTF-8.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The command line, element 0 being the program's own path.
std::vector<std::string> arguments(int argc, char** argv);

// True only when the system reports that nothing exists under path; any
// other failure to query it is left to the read to report.
bool pathMissing(const std::string& path);

// Reads the file whole into contents. On failure returns false and sets error
// to "open <path>: <message>" or "read <path>: <message>".
bool readFile(const std::string& path, std::string& contents, std::string& error);

// Writes contents as the whole file, replacing it. On failure returns false
// and sets error to "open <path>: <message>" or "write <path>: <message>".
bool writeFile(const std::string& path, std::string_view contents, std::string& error);

// The current local date and time.
std::tm localTimeNow();

#ifdef _WIN32
// The form of a full path (drive or network) the system accepts at any
// length: unchanged below MAX_PATH characters, else with the "\\?\" or
// "\\?\UNC\" prefix that lifts the limit.
std::wstring longPathForm(const std::wstring& full);
#endif

}  // namespace platform
