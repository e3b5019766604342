/*
 * Appends text to a file, creating it when absent, with a Windows version and a POSIX version
 * chosen at compile time. Both loop until every byte is out and stop at the first failed or empty
 * write. Both report success only when the write completed and the file closed without error.
 */
#include "files/append_file.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include "files/windows_api.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

#ifdef _WIN32

bool appendPrivate(const std::string& path, std::string_view text) {
  // MultiByteToWideChar takes an int length, so an empty path or one longer than INT_MAX is
  // refused before the UTF-8 conversion.
  if (path.empty() || path.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(path.size());
  // The first call asks for the wide length, and the second fills a buffer of that length.
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), size, wide.data(), length);
  // The user's own folders keep others out on Windows: no mode to give.
  const HANDLE file = CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool whole = true;
  while (whole && !text.empty()) {
    // WriteFile takes a DWORD count, so the text goes out in pieces of at most 2^30 bytes.
    const DWORD piece = text.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(text.size());
    DWORD written = 0;
    // A zero-byte write counts as failure, so the loop cannot spin without progress.
    whole = WriteFile(file, text.data(), piece, &written, nullptr) && written > 0;
    text.remove_prefix(written);
  }
  // CloseHandle is evaluated first, so the handle is closed after a failed write too.
  return CloseHandle(file) && whole;
}

#else

bool appendPrivate(const std::string& path, std::string_view text) {
  // O_APPEND places each write at the current end; 0600 applies only when the file is created, and
  // O_CLOEXEC keeps the descriptor out of child processes.
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return false;
  bool whole = true;
  while (whole && !text.empty()) {
    const ssize_t written = write(file, text.data(), text.size());
    // An interrupted write is retried; any other error, or a write of zero bytes, ends the loop
    // with false.
    if (written < 0 && errno == EINTR) continue;
    whole = written > 0;
    if (whole) text.remove_prefix(static_cast<std::size_t>(written));
  }
  // close runs whatever whole holds, so the descriptor is released on failure too.
  return close(file) == 0 && whole;
}

#endif

}  // namespace files
