// The command-line options of the game and of the tool programs, parsed by CLI11 behind this small
// layer: the parser's header is compiled once, in CommandLine.cpp, instead of in every program.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cmdline {

// One option or positional argument, to refine after adding it.
class Option {
 public:
  explicit Option(CLI::Option* o) : o_(o) {}
  Option& required();
  Option& typeName(const std::string& name);  // shown in the help instead of the value's type
  Option& showDefault();                      // the help shows the value it starts with
  Option& existingFile();
  Option& existingDirectory();
  Option& range(int low, int high);
  Option& positive();
  Option& needs(const Option& other);
  // Given on the command line.
  bool given() const;

 private:
  CLI::Option* o_;
};

// A program, or one of its subcommands.
class Command {
 public:
  explicit Command(const std::string& description);
  ~Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Names are CLI11's: "--name", "-n,--name", or a bare word for a positional argument.
  Option flag(const std::string& name, bool& to, const std::string& help = "");
  Option option(const std::string& name, std::string& to, const std::string& help = "");
  Option option(const std::string& name, int& to, const std::string& help = "");
  Option option(const std::string& name, int64_t& to, const std::string& help = "");
  Option option(const std::string& name, double& to, const std::string& help = "");
  Option option(const std::string& name, std::vector<std::string>& to,
                const std::string& help = "");

  Command& subcommand(const std::string& name, const std::string& description);
  void requireSubcommand();  // exactly one
  void footer(const std::string& text);
  // This subcommand was given.
  bool chosen() const;

  // Parses the program's arguments. nullopt to go on; otherwise the help or the usage error was
  // printed and this is the parser's exit status (0 after --help).
  std::optional<int> parse(int argc, char** argv);

 private:
  Command(CLI::App* app);

  std::unique_ptr<CLI::App> own_;
  CLI::App* app_;
  std::vector<std::unique_ptr<Command>> subs_;
};

}  // namespace cmdline
