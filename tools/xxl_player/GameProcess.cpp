// Child process with two pipes. The driver answers every "dump" with lines ending in
// {"end":true} and flushes after each command, so a dump is read as soon as it is asked for.
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace xxlplayer {

namespace {

// Setting the descriptor to -1 makes a second call harmless. Otherwise a number the system has
// since handed out again could be closed by mistake.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

GameProcess::~GameProcess() {
  closeFd(toChild_);
  closeFd(fromChild_);
  // Once a child has been waited for, its pid may belong to another process, so no signal is sent
  // after ended_ is set.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGTERM);
    reap(true);
  }
}

bool GameProcess::start(const std::string& exe, const std::vector<std::string>& args,
                        std::string& error) {
  // A child that dies while we write must give an error, not end the player.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    // The message is built before the two closes, because they could change errno.
    error = std::string("pipe: ") + std::strerror(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  // argv holds pointers into the strings of argvStore, so argvStore must be complete before the
  // pointers are taken and must outlive the exec. Building both before the fork leaves the child
  // nothing to allocate.
  std::vector<std::string> argvStore;
  argvStore.push_back(exe);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    // dup2 clears close-on-exec on the copies; the originals close at exec.
    if (::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0) ::_exit(126);
    ::execv(exe.c_str(), argv.data());
    const char msg[] = "xxl_player: cannot run the game executable\n";
    (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // A process may be started again after the last one ended.
  pid_ = pid;
  ended_ = false;
  status_ = 0;
  // Bytes left from an earlier run would otherwise be read as the first lines of the new one.
  buffer_.clear();
  toChild_ = in[1];
  fromChild_ = out[0];
  return true;
}

bool GameProcess::send(const std::vector<std::string>& lines, std::string& error) {
  // toChild_ is -1 before start() and again after finish() or stop().
  if (toChild_ < 0) {
    error = "the game is not running";
    return false;
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text, so done counts the bytes written and the loop sends
    // the rest.
    ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The child is waited for first, since endReason() can name an exit status or signal only
      // after reap() has stored it.
      reap(true);
      error = "the game ended (" + endReason() + ")";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// One read may bring half a line or many lines, so buffer_ keeps what is left over between calls.
// With "a\nb" in it, this call returns "a", and "b" stays until its newline arrives.
bool GameProcess::readLine(std::string& line, std::string& error) {
  for (;;) {
    size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return true;
    }
    pollfd p{fromChild_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(timeoutSeconds * 1000));
    if (r < 0 && errno == EINTR) continue;
    // Silence is an error, but the child is left running and its pipes stay open, so finish() or
    // stop() can still end it.
    if (r == 0) {
      error =
          "the game gave no answer for " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
      return false;
    }
    char chunk[65536];
    // A failed poll takes the same way out as a failed read. A count of 0 means that the write end
    // of the pipe is closed.
    ssize_t n = r < 0 ? -1 : ::read(fromChild_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reap(true);
      error = "the game ended (" + endReason() + ")";
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

bool GameProcess::dump(const std::vector<std::string>& before, SceneDump& out, std::string& error) {
  std::vector<std::string> lines = before;
  lines.push_back("dump");
  if (!send(lines, error)) return false;
  // The old scene survives a failed send. A failure after this point leaves out with just the
  // nodes read so far.
  out.clear();
  for (int number = 1;; ++number) {
    std::string line, why;
    if (!readLine(line, error)) return false;
    DumpNode n;
    switch (parseDumpLine(line, n, why)) {
      case DumpLine::End:
        return true;
      case DumpLine::Bad:
        error = "dump line " + std::to_string(number) + " unreadable (" + why + ")";
        return false;
      case DumpLine::Node:
        if (!out.add(std::move(n))) {
          error = "dump line " + std::to_string(number) + " has a depth that fits no parent";
          return false;
        }
    }
  }
}

// A child can be waited for just once, so ended_ and status_ record the result and later calls
// return at once. Without block, waitpid gives 0 for a running child and nothing changes.
void GameProcess::reap(bool block) {
  if (pid_ <= 0 || ended_) return;
  int st = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    status_ = st;
    ended_ = true;
  }
}

int GameProcess::finish() {
  if (pid_ <= 0) return -1;
  if (!ended_ && toChild_ >= 0) {
    std::string ignored;
    // The error is dropped because the child may already be gone. In that case send() has reaped
    // it, and awaitEnd() just turns the status into a result.
    send({"quit"}, ignored);
  }
  closeFd(toChild_);
  closeFd(fromChild_);
  return awaitEnd();
}

int GameProcess::stop() {
  if (pid_ <= 0) return -1;
  if (!ended_) ::kill(pid_, SIGTERM);
  closeFd(toChild_);
  closeFd(fromChild_);
  return awaitEnd();
}

int GameProcess::awaitEnd() {
  // A game stuck inside a frame never reads "quit": give it the answer timeout, then stop it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // waitpid has no time limit of its own, so the child is polled every 10 ms. The first reap comes
  // before any sleep, so a child that has already ended costs no delay.
  for (reap(false); !ended_ && std::chrono::steady_clock::now() < deadline; reap(false))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (!ended_) return -1;
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  // A child killed above by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

// This does not look at the process itself, so callers must reap first.
std::string GameProcess::endReason() const {
  if (!ended_) return "still running";
  if (WIFEXITED(status_)) return "exit status " + std::to_string(WEXITSTATUS(status_));
  if (WIFSIGNALED(status_)) return "signal " + std::to_string(WTERMSIG(status_));
  return "unknown end";
}

}  // namespace xxlplayer
