#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>

#include "files/system_error.h"
#include "text/visible.h"

#ifdef _WIN32
#include "files/windows_api.h"
#include <shellapi.h>
#else
#include <sys/stat.h>
#endif

namespace platform {

namespace {

// The system's message for an errno value, in French like the frame around
// it (strerror's texts are English, or follow the system's language).
std::string systemMessage(int error) { return files::frenchErrno(error); }

#ifdef _WIN32

std::wstring widen(const std::string& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return out;
}

std::string narrow(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating NUL
  return out;
}

// What the system is given for a path: the path as written, unless its full
// form reaches MAX_PATH characters, which a plain path cannot name; then the
// extended form of the full path.
std::wstring systemPath(const std::string& path) {
  const std::wstring wide = widen(path);
  if (wide.empty()) return wide;
  // A relative path can be short and still name a long full path.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.size() < MAX_PATH) return wide;
  return longPathForm(full);
}

std::FILE* openForReading(const std::string& path) { return _wfopen(systemPath(path).c_str(), L"rb"); }
std::FILE* openForWriting(const std::string& path) { return _wfopen(systemPath(path).c_str(), L"wb"); }

#else

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }
std::FILE* openForWriting(const std::string& path) { return std::fopen(path.c_str(), "wb"); }

#endif

}  // namespace

#ifdef _WIN32

std::wstring longPathForm(const std::wstring& full) {
  if (full.size() < MAX_PATH) return full;
  // Already in a form the plain-path rules do not apply to.
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::vector<std::string> arguments(int argc, char** argv) {
  // argv is in the ANSI code page, which cannot hold every file name.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i]));
  LocalFree(wide);
  return args;
}

bool pathMissing(const std::string& path) {
  if (GetFileAttributesW(systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_NETPATH;
}

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

#else

std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool pathMissing(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return false;
  // ENOTDIR too: a path that goes through a file names nothing that exists,
  // as Windows says with "path not found".
  return errno == ENOENT || errno == ENOTDIR;
}

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

#endif

bool readFile(const std::string& path, std::string& contents, std::string& error) {
  contents.clear();
  errno = 0;
  std::FILE* file = openForReading(path);
  if (file == nullptr) {
    const int code = errno;
    error = "open " + text::visiblePath(path) + ": " + systemMessage(code);
    return false;
  }
  // Room for the whole file at once where its size is known: growing the
  // text as it comes would briefly hold it twice.
  // Only a hint: a folder, for one, reports a size no one could hold.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    try {
      if (size > 0) contents.reserve(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
    }
    std::rewind(file);
  }
  char chunk[16384];
  errno = 0;  // a successful open may leave errno set
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    contents.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) {
    contents.clear();
    error = "read " + text::visiblePath(path) + ": " + systemMessage(code);
    return false;
  }
  return true;
}

bool writeFile(const std::string& path, std::string_view contents, std::string& error) {
  errno = 0;
  std::FILE* file = openForWriting(path);
  if (file == nullptr) {
    const int code = errno;
    error = "open " + text::visiblePath(path) + ": " + systemMessage(code);
    return false;
  }
  errno = 0;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  const int code = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "write " + text::visiblePath(path) + ": " + systemMessage(written ? errno : code);
    return false;
  }
  return true;
}

}  // namespace platform
