#include "formats/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/child_process.h"

namespace kr {

ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input) {
  ProgramRun run;
  const StartedChild child =
      StartChild(argv.front(), argv, ChildGroup::Terminals, ChildOutput::Piped, ChildOutput::Piped);
  if (child.pid < 0) {
    run.spawn_error = child.error;
    return run;
  }
  const pid_t pid = child.pid;
  run.started = true;
  // A program that ends without reading all of its input must not end this one.
  void (*previous_sigpipe)(int) = std::signal(SIGPIPE, SIG_IGN);
  // Written and read by turns, so that neither side waits on a full pipe.
  size_t written = 0;
  int input_fd = child.input;
  if (input.empty()) {
    close(input_fd);
    input_fd = -1;
  }
  int outputs[2] = {child.output, child.errors};
  std::string* texts[2] = {&run.out, &run.err};
  char buffer[8192];
  while (outputs[0] >= 0 || outputs[1] >= 0) {
    pollfd fds[3] = {{outputs[0], POLLIN, 0}, {outputs[1], POLLIN, 0}, {input_fd, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (input_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(input_fd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
        close(input_fd);
        input_fd = -1;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (outputs[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(outputs[i], buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(outputs[i]);
        outputs[i] = -1;
      }
    }
  }
  if (input_fd >= 0) close(input_fd);
  for (int fd : outputs) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::signal(SIGPIPE, previous_sigpipe);
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace kr
