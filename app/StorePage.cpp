// StorePage: posix_spawn with an argument vector, so the page address reaches xdg-open as it is.
#include "app/StorePage.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace app {

std::string findOnPath(const std::string& name, const char* path) {
  if (!path || name.empty() || name.find('/') != std::string::npos) return {};
  std::string p(path);
  for (size_t b = 0; b <= p.size();) {
    size_t e = p.find(':', b);
    if (e == std::string::npos) e = p.size();
    const std::string dir = p.substr(b, e - b);
    if (!dir.empty()) {
      const std::string file = dir + "/" + name;
      if (access(file.c_str(), X_OK) == 0) return file;
    }
    b = e + 1;
  }
  return {};
}

bool openStorePage(const char* path) {
  const std::string exe = findOnPath("xdg-open", path);
  if (exe.empty()) return false;
  std::string page = std::string("appstream:") + kMetainfoId;
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), page.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reaped on the side, so the game never waits for the software centre.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace app
