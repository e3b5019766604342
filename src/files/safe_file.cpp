/*
 * Replaces a file by writing a fresh temporary beside it and, on commit, syncing it and renaming
 * it over the target, so the target is either the old file or the complete new one. Calls go open,
 * any number of write, then commit. abandon closes the handle and deletes the temporary; open, a
 * failed commit and the destructor all run it. The first write error is kept in failure, which
 * stops further writes until commit reports it, and a link target is resolved first so the link
 * keeps naming the new file.
 */
#include "files/safe_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>

#include "files/system_error.h"

#ifdef _WIN32
#include "files/windows_api.h"
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// Written in pieces of this size: a long CSV never sits whole in memory.
constexpr std::size_t kBufferSize = 64 * 1024;
// Fresh names tried before giving up on a folder full of look-alikes.
constexpr int kNameTries = 100;

std::string quoted(const std::string& path) { return "« " + path + " »"; }

// Where path sits: its folder, "." for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(
#ifdef _WIN32
      "\\/"
#else
      "/"
#endif
  );
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

// A path ending in a separator gives an empty name.
std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(
#ifdef _WIN32
      "\\/"
#else
      "/"
#endif
  );
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no other writer picks: the process, a counter and the clock; the
// exclusive create catches what this misses.
std::string temporaryName(const std::string& folder, const std::string& name, int attempt) {
  // Shared across all SafeFile objects; atomic, so two opens in one process never draw the same
  // number.
  static std::atomic<unsigned> counter{0};
  // (clock >> 4) % 1000000 keeps six digits of a shifted tick count; together with the attempt
  // number it varies the name between tries.
  const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const unsigned long process = GetCurrentProcessId();
  const char* separator = "\\";
#else
  const unsigned long process = static_cast<unsigned long>(getpid());
  const char* separator = "/";
#endif
  // The temporary lies in the target's own folder, so the final rename stays on one file system;
  // the leading dot hides it from plain POSIX listings.
  return folder + separator + "." + name + ".tmp-" + std::to_string(process) + "-" +
         std::to_string(counter++) + "-" + std::to_string((clock >> 4) % 1000000) + "-" + std::to_string(attempt);
}

#ifdef _WIN32

// Gives an empty string both for empty input and for a failed conversion, and callers take empty
// as failure.
std::wstring widen(const std::string& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return out;
}

std::string narrow(const std::wstring& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::string();
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

// The path as the system takes it at any length: a full path of MAX_PATH
// characters or more gets the prefix that lifts the limit.
std::wstring systemPath(const std::string& path) {
  // Each failed step falls back to the unprefixed wide path.
  const std::wstring wide = widen(path);
  if (wide.empty()) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // The first call returns the size needed, terminator included; a length not below that size
  // means the result did not fit.
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.size() < MAX_PATH || full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// FILE_FLAG_BACKUP_SEMANTICS lets folders open as well as files. Only attributes are asked for,
// with every sharing flag, so others using the file are not blocked.
HANDLE openForQuery(const std::string& path) {
  return CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The file a link names, by asking the system for the final path of the
// open file; the path itself when it is no link or names nothing.
std::string resolved(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
  // Only reparse points are resolved, and every failure returns the path unchanged.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const HANDLE file = openForQuery(path);
  if (file == INVALID_HANDLE_VALUE) return path;
  // 32768 wide characters is the longest path the wide file functions take.
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  CloseHandle(file);
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  return narrow(final);
}

#endif

}  // namespace

#ifdef _WIN32

// known stays false when the path cannot be opened or queried. The volume serial and the 64-bit
// file index together tell whether two paths name one file.
Identity identityOf(const std::string& path) {
  Identity identity;
  const HANDLE file = openForQuery(path);
  if (file == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(file, &information)) {
    identity.known = true;
    identity.device = information.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  }
  CloseHandle(file);
  return identity;
}

bool SafeFile::open(const std::string& path, Access, std::string& error) {
  abandon();
  target = resolved(path);
  const std::wstring wideTarget = systemPath(target);
  const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
  // A folder is refused; a missing target is accepted, since the rename will create it.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = quoted(path) + " est un dossier";
    return false;
  }
  const std::string folder = folderOf(target);
  // Up to kNameTries names are tried. Only a name clash moves on to the next one, and any other
  // error ends open at once.
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temporary = temporaryName(folder, nameOf(target), attempt);
    // CREATE_NEW: exclusive, and never through a link already there.
    const HANDLE file = CreateFileW(systemPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      windowsHandle = file;
      failure = 0;
      buffer.clear();
      return true;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      temporary.clear();
      error = "impossible d'écrire dans le dossier " + quoted(folder) + " : " + frenchWindowsError(code);
      return false;
    }
  }
  temporary.clear();
  error = "impossible d'écrire dans le dossier " + quoted(folder);
  return false;
}

bool SafeFile::flushBuffer() {
  std::string_view rest = buffer;
  while (failure == 0 && !rest.empty()) {
    const DWORD piece = rest.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(rest.size());
    DWORD written = 0;
    // A failed or zero-byte write stores the system error, and a code of 0 becomes disk full so
    // that failure is never left at 0.
    if (!WriteFile(static_cast<HANDLE>(windowsHandle), rest.data(), piece, &written, nullptr) || written == 0) {
      failure = static_cast<int>(GetLastError());
      if (failure == 0) failure = static_cast<int>(ERROR_DISK_FULL);
    }
    rest.remove_prefix(written);
  }
  // The buffer is emptied even on failure, and write refuses more data once failure is set.
  buffer.clear();
  return failure == 0;
}

bool SafeFile::commit(std::string& error) {
  if (windowsHandle == nullptr) {
    error = "aucun fichier en cours d'écriture";
    return false;
  }
  flushBuffer();
  // Data is forced to disk before the rename, so the new name never points at contents still in
  // memory.
  if (failure == 0 && !FlushFileBuffers(static_cast<HANDLE>(windowsHandle))) failure = static_cast<int>(GetLastError());
  CloseHandle(static_cast<HANDLE>(windowsHandle));
  windowsHandle = nullptr;
  if (failure == 0) {
    const std::wstring from = systemPath(temporary);
    const std::wstring to = systemPath(target);
    const bool exists = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
    // ReplaceFileW keeps the old file's attributes and security; it needs a
    // file to replace, and a plain move does the rest.
    const bool moved =
        (exists && ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // On success the temporary no longer exists under its own name, so clearing it stops abandon
    // from deleting the target.
    if (moved) {
      temporary.clear();
      return true;
    }
    failure = static_cast<int>(GetLastError());
  }
  // Reached after a write, flush or rename failure; abandon then deletes the temporary and the
  // target stays as it was.
  error = quoted(target) + " : " + frenchWindowsError(static_cast<unsigned long>(failure)) +
          " ; l'ancien fichier est resté tel quel";
  abandon();
  return false;
}

// Each field is reset, so calling this again, as the destructor does after commit, finds nothing
// left to do.
void SafeFile::abandon() {
  if (windowsHandle != nullptr) CloseHandle(static_cast<HANDLE>(windowsHandle));
  windowsHandle = nullptr;
  if (!temporary.empty()) DeleteFileW(systemPath(temporary).c_str());
  temporary.clear();
  buffer.clear();
  failure = 0;
}

#else

// stat follows links, so a link and the file it names give the same device and inode.
Identity identityOf(const std::string& path) {
  Identity identity;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return identity;
  identity.known = true;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

bool SafeFile::open(const std::string& path, Access access, std::string& error) {
  abandon();
  target = path;
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // Replaced where it lies, so the link keeps naming it.
    char real[PATH_MAX];
    // realpath fails when the link names nothing, and the path is refused rather than replacing
    // the link.
    if (realpath(path.c_str(), real) == nullptr) {
      error = quoted(path) + " est un lien vers un fichier absent";
      return false;
    }
    target = real;
  }
  // Private by default. Shared keeps an existing file's permission bits, or gives a new file 0666
  // less the process umask, as an ordinary create would: umask 022 gives 0644.
  mode_t mode = 0600;
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error = quoted(path) + " est un dossier";
      return false;
    }
    // Pipes, devices and sockets are refused, since a rename would replace them rather than write
    // into them.
    if (!S_ISREG(status.st_mode)) {
      error = quoted(path) + " n'est pas un fichier ordinaire";
      return false;
    }
    if (access == Access::Shared) mode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    error = quoted(path) + " : " + frenchErrno(errno);
    return false;
  } else if (access == Access::Shared) {
    // umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const std::string folder = folderOf(target);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temporary = temporaryName(folder, nameOf(target), attempt);
    // Exclusive, private from the first byte, and never through a link.
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) {
      // The temporary is created 0600 and widened only afterwards, so it is never more open before
      // its mode is set.
      if (mode != 0600) fchmod(file, mode);
      handle = file;
      failure = 0;
      buffer.clear();
      return true;
    }
    // ENOENT here means the folder itself is missing, which gets its own message.
    if (errno != EEXIST) {
      const int code = errno;
      temporary.clear();
      error = code == ENOENT ? "le dossier " + quoted(folder) + " n'existe pas"
                             : "impossible d'écrire dans le dossier " + quoted(folder) + " : " + frenchErrno(code);
      return false;
    }
  }
  temporary.clear();
  error = "impossible d'écrire dans le dossier " + quoted(folder);
  return false;
}

// Interrupted writes are retried; a zero-byte write is recorded as ENOSPC so that failure is never
// left at 0.
bool SafeFile::flushBuffer() {
  std::string_view rest = buffer;
  while (failure == 0 && !rest.empty()) {
    const ssize_t written = ::write(handle, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failure = written < 0 ? errno : ENOSPC;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer.clear();
  return failure == 0;
}

bool SafeFile::commit(std::string& error) {
  if (handle < 0) {
    error = "aucun fichier en cours d'écriture";
    return false;
  }
  flushBuffer();
  // fsync before the rename means the name never points at data that has not reached the disk.
  if (failure == 0 && fsync(handle) != 0) failure = errno;
  // A close error counts only when nothing failed earlier, so the first error is the one reported.
  if (::close(handle) != 0 && failure == 0) failure = errno;
  handle = -1;
  // On POSIX, rename replaces the target in one step, so readers see either the old file or the
  // new one.
  if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure == 0) {
    temporary.clear();
    // The rename itself reaches the disk with its folder.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened skips this sync, and the commit still succeeds.
    if (folder >= 0) {
      fsync(folder);
      ::close(folder);
    }
    return true;
  }
  // failure holds the first errno met; abandon then deletes the temporary.
  error = quoted(target) + " : " + frenchErrno(failure) + " ; l'ancien fichier est resté tel quel";
  abandon();
  return false;
}

void SafeFile::abandon() {
  if (handle >= 0) ::close(handle);
  handle = -1;
  if (!temporary.empty()) unlink(temporary.c_str());
  temporary.clear();
  buffer.clear();
  failure = 0;
}

#endif

// A SafeFile dropped without commit leaves the target untouched and removes its temporary.
SafeFile::~SafeFile() { abandon(); }

void SafeFile::write(std::string_view text) {
  // Writes before open or after a failure are dropped; commit reports the stored failure.
  if (!isOpen() || failure != 0) return;
  buffer.append(text);
  // Text collects in the buffer until it reaches kBufferSize, and is then written out and the
  // buffer emptied.
  if (buffer.size() >= kBufferSize) flushBuffer();
}

// Open, one write, commit. On any failure error is set and the old file stays, and the SafeFile
// destructor removes the temporary.
bool writeWhole(const std::string& target, std::string_view contents, SafeFile::Access access, std::string& error) {
  SafeFile file;
  if (!file.open(target, access, error)) return false;
  file.write(contents);
  return file.commit(error);
}

}  // namespace files
