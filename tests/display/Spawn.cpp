/*
 * Starts helper programs by fork and exec, ends them, and reads the line they report on a pipe.
 */
#include "Spawn.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t Spawn(const std::vector<std::string>& command, int keepOpen) {
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + command.front());
  if (pid > 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepOpen) close(fd);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; _exit skips the exit handlers copied from the test process.
  _exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  // End of file or a read error also ends the line, so a silent program yields "".
  while (read(fd, &c, 1) == 1 && c != '\n')
    line += c;
  return line;
}
