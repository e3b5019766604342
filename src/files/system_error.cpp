#include "files/system_error.h"

#include <cerrno>

#include "files/windows_api.h"

namespace files {

std::string frenchErrno(int code) {
  switch (code) {
    case ENOENT: return "ce fichier ou ce dossier n'existe pas";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case EACCES:
    case EPERM: return "permission refusée";
    case ENOSPC: return "plus de place sur le disque";
#ifdef EDQUOT
    case EDQUOT: return "quota de disque dépassé";
#endif
    case EFBIG: return "fichier trop grand";
    case EROFS: return "disque en lecture seule";
    case EEXIST: return "le fichier existe déjà";
    case EIO: return "erreur d'entrée-sortie du disque";
    case ENAMETOOLONG: return "nom de fichier trop long";
#ifdef ELOOP
    case ELOOP: return "trop de liens symboliques";
#endif
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case ENOMEM: return "mémoire insuffisante";
    case EBUSY: return "fichier occupé";
    case EXDEV: return "le fichier est sur un autre disque";
    case EBADF: return "fichier fermé";
    case EPIPE: return "la sortie a été fermée";
    case 0: return "erreur inconnue";
    default: return "erreur système " + std::to_string(code);
  }
}

#ifdef _WIN32
std::string frenchWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return frenchErrno(ENOENT);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return "le dossier n'existe pas";
    case ERROR_ACCESS_DENIED: return frenchErrno(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "le fichier est ouvert par un autre programme";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return frenchErrno(ENOSPC);
    case ERROR_WRITE_PROTECT: return frenchErrno(EROFS);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return frenchErrno(EEXIST);
    case ERROR_FILENAME_EXCED_RANGE: return frenchErrno(ENAMETOOLONG);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return frenchErrno(ENOMEM);
    case ERROR_NOT_SAME_DEVICE: return frenchErrno(EXDEV);
    case ERROR_DIRECTORY: return frenchErrno(EISDIR);
    default: return "erreur système " + std::to_string(code);
  }
}
#endif

}  // namespace files
