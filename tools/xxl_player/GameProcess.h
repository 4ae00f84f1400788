// The game under play: a child process of the executable in scripted mode, fed commands on its
// standard input and read back through its scene dumps.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "SceneDump.h"

namespace xxlplayer {

class GameProcess {
 public:
  GameProcess() = default;
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess();

  // Starts `exe` with `args`; false with a reason when it cannot be started.
  bool start(const std::string& exe, const std::vector<std::string>& args, std::string& error);
  // Sends command lines (each without its newline).
  bool send(const std::vector<std::string>& lines, std::string& error);
  // Sends the commands, then "dump", and reads the dump into `out`. Waits at most
  // `timeoutSeconds` of real time for each line.
  bool dump(const std::vector<std::string>& before, SceneDump& out, std::string& error);
  // Sends "quit", closes the input and waits for the process (killing it when it has not ended
  // within the timeout); its exit status, or 128 + signal when a signal ended it, or -1 when it
  // could not be waited for.
  int finish();
  // Asks the game to stop (SIGTERM) while it waits for input, and waits for it as finish() does.
  int stop();
  // How the process ended, once it has: "exit status N" or "signal N".
  std::string endReason() const;

  double timeoutSeconds = 120;

 private:
  bool readLine(std::string& line, std::string& error);
  void reap(bool block);
  int awaitEnd();

  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string buffer_;
  int status_ = 0;
  bool ended_ = false;
};

}  // namespace xxlplayer
