// zelbar-cli offline: its command line, and the exact bytes it writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/cli_options.h"
#include "console/console_connection.h"
#include "console/terminal_editor.h"
#include "support/cli_runner.h"

namespace zelbar {
namespace {

// A bare word is the host and a second one the port; `100x40` splits at the x into 100 columns and
// 40 rows.
TEST(CliOptions, ParsesTheDocumentedForms) {
  std::string error;
  auto o = parse_cli_options({"--raw", "--defs", "my.defs", "--screen", "100x40", "mume.org", "4242"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->raw);
  EXPECT_EQ(*o->defs, "my.defs");
  EXPECT_EQ(o->screen_columns, 100);
  EXPECT_EQ(o->screen_rows, 40);
  EXPECT_EQ(o->host, "mume.org");
  EXPECT_EQ(o->port, 4242);
  o = parse_cli_options({"@MUME"}, error);
  ASSERT_TRUE(o);
  // The session name is kept without its @.
  EXPECT_EQ(o->session, "MUME");
  o = parse_cli_options({"localhost"}, error);
  ASSERT_TRUE(o);
  // With no port given, the telnet port 23 is filled in.
  EXPECT_EQ(o->port, 23);
  o = parse_cli_options({}, error);
  ASSERT_TRUE(o);
  // No arguments at all still parse, so a result may carry an empty host.
  EXPECT_TRUE(o->host.empty());
}

TEST(CliOptions, RefusesBadArguments) {
  // In order: a size without rows, zero columns, an option missing its value, an unknown option, a
  // port that is no number, one above 65535, a third word, and a port beside a session.
  const std::vector<std::vector<std::string>> bad = {
      {"--screen", "80"}, {"--screen", "0x24"}, {"--defs"}, {"--colour"}, {"host", "port"},
      {"host", "70000"},  {"a", "1", "b"},      {"@s", "23"},
  };
  for (const auto& args : bad) {
    std::string error;
    // The failure message reads args[0], so each case needs at least one argument.
    EXPECT_FALSE(parse_cli_options(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CliOptions, HelpAndVersionAreOptionsOfTheirOwn) {
  std::string error;
  auto o = parse_cli_options({"--help"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->help);
  o = parse_cli_options({"--version", "host"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->version);
  // The help must hold each form exactly as spelled here, placeholder included.
  for (const char* option : {"--raw", "--defs FILE", "--screen COLSxROWS", "@SESSION", "--help", "--version"})
    EXPECT_NE(cli_option_help().find(option), std::string::npos) << option;
}

// The "Network error: " prefix goes, as does a leading "Connection", and the rest starts in lower
// case; an empty message falls back to the general wording.
TEST(ConsoleConnection, TheClosingReasonIsTheNetworkErrorInFewWords) {
  EXPECT_EQ(closing_reason("Network error: Connection reset by peer"), "reset by peer");
  EXPECT_EQ(closing_reason("Network error: Network is unreachable"), "network is unreachable");
  EXPECT_EQ(closing_reason("Unknown network error"), "unknown network error");
  EXPECT_EQ(closing_reason(""), "unknown network error");
}

std::string run_cli(const std::string& input, int* status = nullptr) {
  testing::OfflineRun run = testing::run_offline_cli(input);
  if (status) *status = run.status;
  return run.output;
}

// The comparison is byte for byte, so line ends (\r\n), tabs and leading blank lines count as much
// as the wording.
TEST(Cli, PrintsExactlyTheEngineBytes) {
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      {"#option\n",
       "#option -exit -history -words -compact -debug +echo +info +keyecho -speedwalk\r\n"
       "#option +wrap -autoprint -reprint -sendsize +autoclear -stripmatch\r\n"},
      {"#q\n", "#you have to write '#quit' - no less, to quit!\r\n"},
      {"#quit now\n", "#quit: spurious argument?\r\n"},
      {"#ALIAS\n", "#unknown wendle command `ALIAS'\r\n"},
      {"{n|e\n", "#error: missing right parenthesis.\r\n"},
      {"#0 look\n", "#unknown wendle command `0'\r\n"},
      {"#99999999999 x\n", "#bogus repeat count\r\n"},
      {"#setvar mem=50\n", "\r\n#setvar: mem=0 (unlimited)\r\n"},
      {"#option xyz\n",
       "#syntax: #option [[+|-|=]<name>]\t\twhere <name> is one of:\r\n"
       "exit history words compact debug echo info\r\n"
       "keyecho speedwalk wrap autoprint reprint sendsize autoclear\r\n"},
  };
  // Each input gets a run of its own, so an option or variable set by one case cannot affect the
  // next.
  for (const Case& c : cases) EXPECT_EQ(run_cli(c.input), c.output) << c.input;
}

TEST(Cli, SetvarListsWhatWasSet) {
  // Both commands share one run, so the listing shows the value just set: 0x20 is read as
  // hexadecimal and listed as 32.
  std::string out = run_cli("#setvar lines=0x20\n#setvar\n");
  // The text stops at "timer=" because the value after it is not fixed here; only this beginning
  // is compared.
  std::string expected = "\r\n#setvar: lines=32\r\n\r\n#setvar buffer=0\r\n#setvar lines=32\r\n#setvar mem=0\r\n#setvar timer=";
  // This must stop the test on failure: with fewer than two bytes of output, size() - 2 below
  // would wrap around and substr would throw.
  ASSERT_EQ(out.substr(0, expected.size()), expected);
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
}

// A `#q` that ran would print its "you have to write" message, so output with the warning alone
// shows that the second line was dropped.
TEST(Cli, QuitEndsTheRunBeforeTheRestOfTheInput) {
  // Starts at -1 so that the 0 expected below has to come from the run.
  int status = -1;
  // Without a definitions file there is nothing to save at the end.
  EXPECT_EQ(run_cli("#quit\n#q\n", &status), "#warning: no save-file defined!\r\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace zelbar

namespace zelbar {
namespace {

TEST(TerminalEditor, ChoosesVisualThenEditorThenVi) {
  using V = std::vector<std::string>;
  // The parentheses around V{...} keep the macro from splitting its argument at the comma inside
  // the braces.
  EXPECT_EQ(terminal_editor_command("nano", "ed", "/tmp/f"), (V{"nano", "/tmp/f"}));
  // An empty first choice counts as unset, and the command is split at spaces into separate
  // arguments with the file last.
  EXPECT_EQ(terminal_editor_command("", "vim -u NONE", "/tmp/f"), (V{"vim", "-u", "NONE", "/tmp/f"}));
  EXPECT_EQ(terminal_editor_command(nullptr, nullptr, "/tmp/f"), (V{"vi", "/tmp/f"}));
  // Spaces alone hold no command word, so this too falls through to vi.
  EXPECT_EQ(terminal_editor_command("   ", nullptr, "/tmp/f"), (V{"vi", "/tmp/f"}));
}

}  // namespace
}  // namespace zelbar
