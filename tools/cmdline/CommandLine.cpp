// The one file that includes CLI11.
#include "tools/cmdline/CommandLine.h"

#include <CLI/CLI.hpp>

namespace cmdline {

// Passes each call on to CLI11, so that programs never see its types. An Option is a light handle
// on an option that the CLI11 app owns, and its refining methods return the handle so that calls
// can be chained. Declare the options and subcommands first, then parse, and only then ask given()
// or chosen().
Option& Option::required() {
  o_->required();
  return *this;
}

Option& Option::typeName(const std::string& name) {
  o_->type_name(name);
  return *this;
}

Option& Option::showDefault() {
  o_->capture_default_str();
  return *this;
}

Option& Option::existingFile() {
  o_->check(CLI::ExistingFile);
  return *this;
}

Option& Option::existingDirectory() {
  o_->check(CLI::ExistingDirectory);
  return *this;
}

Option& Option::range(int low, int high) {
  o_->check(CLI::Range(low, high));
  return *this;
}

Option& Option::positive() {
  o_->check(CLI::PositiveNumber);
  return *this;
}

Option& Option::needs(const Option& other) {
  o_->needs(other.o_);
  return *this;
}

bool Option::given() const { return o_->count() > 0; }

// The root owns its app through `own_`, which is declared before `app_` and so is ready when
// `app_` copies the pointer.
Command::Command(const std::string& description)
    : own_(std::make_unique<CLI::App>(description)), app_(own_.get()) {}

// For subcommands: `own_` stays empty because the parent app owns this one.
Command::Command(CLI::App* app) : app_(app) {}

// Defined here because destroying `own_` needs the complete CLI::App, which the header only
// declares.
Command::~Command() = default;

Option Command::flag(const std::string& name, bool& to, const std::string& help) {
  return Option(app_->add_flag(name, to, help));
}

Option Command::option(const std::string& name, std::string& to, const std::string& help) {
  return Option(app_->add_option(name, to, help));
}

Option Command::option(const std::string& name, int& to, const std::string& help) {
  return Option(app_->add_option(name, to, help));
}

Option Command::option(const std::string& name, int64_t& to, const std::string& help) {
  return Option(app_->add_option(name, to, help));
}

Option Command::option(const std::string& name, double& to, const std::string& help) {
  return Option(app_->add_option(name, to, help));
}

Option Command::option(const std::string& name, std::vector<std::string>& to,
                       const std::string& help) {
  return Option(app_->add_option(name, to, help));
}

Command& Command::subcommand(const std::string& name, const std::string& description) {
  // The parent app owns the subcommand's app; this keeps the layer over it.
  subs_.push_back(std::unique_ptr<Command>(new Command(app_->add_subcommand(name, description))));
  // The reference stays valid as more subcommands are added, since the vector holds pointers.
  return *subs_.back();
}

void Command::requireSubcommand() { app_->require_subcommand(1); }

void Command::footer(const std::string& text) { app_->footer(text); }

bool Command::chosen() const { return app_->parsed(); }

std::optional<int> Command::parse(int argc, char** argv) {
  try {
    app_->parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help; exit() prints the matching text and returns the status.
    return app_->exit(e);
  }
  return std::nullopt;
}

}  // namespace cmdline
