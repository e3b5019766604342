#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include "files/windows_api.h"
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

void guardStandardStreams() {
#ifndef _WIN32
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only: what is written to it fails, as it did on the closed one.
    const int standIn = open("/dev/null", O_RDONLY);
    if (standIn >= 0 && standIn != stream) {
      dup2(standIn, stream);
      close(standIn);
    }
  }
  std::signal(SIGPIPE, SIG_DFL);
#endif
}

OutputEnd finishOutput() {
#ifdef _WIN32
  // Only a file or a pipe keeps what is written to it. A console window
  // does not: nothing there is lost data, and the console of a program
  // opened through its file type may refuse writes once its window is gone.
  const DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) return OutputEnd::Whole;
#endif
  errno = 0;
  std::cout.flush();
  const bool streamFailed = std::cout.fail();
  const bool flushFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!streamFailed && !flushFailed) return OutputEnd::Whole;
  // Where no signal ends the program (Windows), a gone reader shows here.
  return errno == EPIPE ? OutputEnd::ReaderGone : OutputEnd::Lost;
}

void reportLostOutput() { std::fputs("erreur d'écriture\n", stderr); }

}  // namespace platform
