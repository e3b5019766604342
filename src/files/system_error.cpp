/*
 * Turns a system error code into French words by searching one table per kind of code from the
 * top; the first row with the code wins, and a code in no row becomes "erreur système N". The
 * Windows table mostly points at an errno row instead of repeating its words, so both kinds of
 * error read the same. That table is compiled only under _WIN32.
 */
#include "files/system_error.h"

#include <cerrno>
#include <string_view>

#include "files/windows_api.h"

namespace files {

namespace {

// One row of the errno table. The text views a string literal, so building the table allocates
// nothing.
struct ErrnoText {
  int code;
  std::string_view text;
};

// The errors a learner's file operations meet, in the words of the messages
// around them; any other keeps its number, which is what can be looked up.
const ErrnoText kErrnoTexts[] = {
    {ENOENT, "ce fichier ou ce dossier n'existe pas"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {EACCES, "permission refusée"},
    {EPERM, "permission refusée"},
    {ENOSPC, "plus de place sur le disque"},
#ifdef EDQUOT
    {EDQUOT, "quota de disque dépassé"},
#endif
    {EFBIG, "fichier trop grand"},
    {EROFS, "disque en lecture seule"},
    {EEXIST, "le fichier existe déjà"},
    {EIO, "erreur d'entrée-sortie du disque"},
    {ENAMETOOLONG, "nom de fichier trop long"},
#ifdef ELOOP
    {ELOOP, "trop de liens symboliques"},
#endif
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts"},
    {ENOMEM, "mémoire insuffisante"},
    {EBUSY, "fichier occupé"},
    {EXDEV, "le fichier est sur un autre disque"},
    {EBADF, "fichier fermé"},
    {EPIPE, "la sortie a été fermée"},
    {EINVAL, "nom ou opération refusés par le système"},
    {0, "erreur inconnue"},
};

}  // namespace

// Returns the words of the first matching row, so EACCES and EPERM both read "permission refusée"
// and 0 reads "erreur inconnue". Any code not in the table, say 12345, comes back as "erreur
// système 12345".
std::string frenchErrno(int code) {
  for (const ErrnoText& row : kErrnoTexts) {
    if (row.code == code) return std::string(row.text);
  }
  return "erreur système " + std::to_string(code);
}

#ifdef _WIN32
namespace {

// Each Windows error told as the errno it matches, or in words of its own
// where none does.
struct WindowsText {
  DWORD code;
  int sameAs;             // an errno value, or 0
  std::string_view text;  // when sameAs is 0
};

// Rows with sameAs set are told through frenchErrno, so a full disk reads the same whether it came
// as ENOSPC or ERROR_DISK_FULL. The ERROR_CANT_RESOLVE_FILENAME row exists only where ELOOP is
// defined, since it has no words of its own.
const WindowsText kWindowsTexts[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT, {}},
    {ERROR_PATH_NOT_FOUND, 0, "le dossier n'existe pas"},
    {ERROR_BAD_NETPATH, 0, "le dossier n'existe pas"},
    {ERROR_INVALID_DRIVE, 0, "ce lecteur n'existe pas"},
    {ERROR_ACCESS_DENIED, EACCES, {}},
    {ERROR_SHARING_VIOLATION, 0, "le fichier est ouvert par un autre programme"},
    {ERROR_LOCK_VIOLATION, 0, "le fichier est ouvert par un autre programme"},
    {ERROR_DISK_FULL, ENOSPC, {}},
    {ERROR_HANDLE_DISK_FULL, ENOSPC, {}},
    {ERROR_WRITE_PROTECT, EROFS, {}},
    {ERROR_FILE_EXISTS, EEXIST, {}},
    {ERROR_ALREADY_EXISTS, EEXIST, {}},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG, {}},
    {ERROR_BUFFER_OVERFLOW, ENAMETOOLONG, {}},
    {ERROR_INVALID_NAME, 0, "nom de fichier refusé par le système"},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE, {}},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM, {}},
    {ERROR_OUTOFMEMORY, ENOMEM, {}},
    {ERROR_NOT_SAME_DEVICE, EXDEV, {}},
    {ERROR_DIRECTORY, EISDIR, {}},
#ifdef ELOOP
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP, {}},
#endif
    {ERROR_CRC, EIO, {}},
    {ERROR_READ_FAULT, EIO, {}},
    {ERROR_WRITE_FAULT, EIO, {}},
    {ERROR_GEN_FAILURE, EIO, {}},
    {ERROR_BROKEN_PIPE, EPIPE, {}},
    {ERROR_NO_DATA, EPIPE, {}},
};

}  // namespace

// A matching row with sameAs set delegates to frenchErrno, so ERROR_ACCESS_DENIED gives
// "permission refusée"; otherwise the row's own text is returned. Unknown codes keep their number.
std::string frenchWindowsError(unsigned long code) {
  for (const WindowsText& row : kWindowsTexts) {
    if (row.code != code) continue;
    return row.sameAs != 0 ? frenchErrno(row.sameAs) : std::string(row.text);
  }
  return "erreur système " + std::to_string(code);
}
#endif

}  // namespace files
