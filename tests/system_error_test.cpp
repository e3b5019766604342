// System errors told in French: each common errno value (and, on Windows, the
// matching Win32 codes) has words of its own; any other keeps its number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "files/system_error.h"

namespace {

struct Case {
  int code;
  const char* name;
  const char* text;
};

const Case kCommon[] = {
    {ENOENT, "ENOENT", "ce fichier ou ce dossier n'existe pas"},
    {EACCES, "EACCES", "permission refusée"},
    {EPERM, "EPERM", "permission refusée"},
    {EISDIR, "EISDIR", "c'est un dossier"},
    {ENOTDIR, "ENOTDIR", "un élément du chemin n'est pas un dossier"},
    {ENOSPC, "ENOSPC", "plus de place sur le disque"},
    {EROFS, "EROFS", "disque en lecture seule"},
#ifdef ELOOP
    {ELOOP, "ELOOP", "trop de liens symboliques"},
#endif
    {ENAMETOOLONG, "ENAMETOOLONG", "nom de fichier trop long"},
    {EMFILE, "EMFILE", "trop de fichiers ouverts"},
    {EIO, "EIO", "erreur d'entrée-sortie du disque"},
    {EEXIST, "EEXIST", "le fichier existe déjà"},
};

TEST(SystemError, CommonErrnoValuesAreFrench) {
  for (const Case& c : kCommon) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::frenchErrno(c.code), c.text);
    // Never the system's own text, which is English here.
    EXPECT_NE(files::frenchErrno(c.code), std::strerror(c.code));
  }
}

// A code without words of its own is still French, and keeps its number for
// whoever looks it up.
TEST(SystemError, OtherCodesKeepTheirNumber) {
  for (const int code : {4242, -3}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(files::frenchErrno(code), "erreur système " + std::to_string(code));
  }
}

#ifdef _WIN32
TEST(SystemError, WindowsCodesMatchTheirErrno) {
  const struct {
    unsigned long code;
    std::string text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "ce fichier ou ce dossier n'existe pas"},
      {ERROR_PATH_NOT_FOUND, "le dossier n'existe pas"},
      {ERROR_ACCESS_DENIED, "permission refusée"},
      {ERROR_DISK_FULL, "plus de place sur le disque"},
      {ERROR_HANDLE_DISK_FULL, "plus de place sur le disque"},
      {ERROR_WRITE_PROTECT, "disque en lecture seule"},
      {ERROR_FILENAME_EXCED_RANGE, "nom de fichier trop long"},
      {ERROR_TOO_MANY_OPEN_FILES, "trop de fichiers ouverts"},
      {ERROR_ALREADY_EXISTS, "le fichier existe déjà"},
      {ERROR_SHARING_VIOLATION, "le fichier est ouvert par un autre programme"},
      {ERROR_DIRECTORY, "c'est un dossier"},
      {ERROR_CRC, "erreur d'entrée-sortie du disque"},
      {4242, "erreur système 4242"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(files::frenchWindowsError(c.code), c.text);
  }
}
#endif

}  // namespace
