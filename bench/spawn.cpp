/* Runs one benchmark child and reports its wall time and peak RSS.
 *
 *   spawn RESULT_FILE TIMEOUT_SECONDS PROGRAM [ARG...]
 *
 * Writes "<exit status> <wall ns> <ru_maxrss KiB>" to RESULT_FILE, where exit
 * status is the child's exit code, or 128 + signal number if it was killed.
 *
 * Why a separate process: Linux carries a process's peak RSS across fork and
 * exec, so a child started straight from the Python harness reports at least
 * the harness's own RSS (about 17 MiB). Forked from this small program, the
 * floor is this program's RSS (about 1 MiB).
 */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

static volatile sig_atomic_t child = 0;

static void on_alarm(int sig) {
  (void)sig;
  if (child > 0) kill(child, SIGKILL);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: spawn RESULT_FILE TIMEOUT_SECONDS PROGRAM [ARG...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    perror("exec");
    _exit(127);
  }
  child = pid;
  signal(SIGALRM, on_alarm);
  alarm((unsigned)atoi(argv[2]));
  int status = 0;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      perror("wait4");
      return 2;
    }
    /* interrupted by the alarm: the child has been killed, wait again */
  }
  const long long ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  FILE* out = fopen(argv[1], "w");
  if (!out) {
    perror(argv[1]);
    return 2;
  }
  fprintf(out, "%d %lld %ld\n", code, ns, usage.ru_maxrss);
  fclose(out);
  return 0;
}
