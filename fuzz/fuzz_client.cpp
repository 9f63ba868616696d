/*
 * Wires the client to its screen and connection, and gives the drivers the calls that settle a
 * step and end editors.
 */
#include "fuzz_client.h"

#include <vector>

namespace zelbar {

FuzzScreen::FuzzScreen(Client& client, int columns, int rows)
    : ClientTerminalLink(client), terminal_(client.platform(), client.config(), *this) {
  terminal_.terminal_init();
  terminal_.terminal_resize(rows, columns, 50);
}

SessionConfig fuzz_session_config() {
  SessionConfig config;
  config.WendleConfig.clear();
  config.WendleExit = 0;
  config.WendleDir.clear();
  config.WendleTmp = "/tmp/";
  config.WendleEditor = "editor";
  config.WendlePager = "pager";
  return config;
}

FuzzClient::FuzzClient() {
  platform.clipboard = std::string("pasted\rtext\r", 12);
  client.set_screen_sink(&screen);
  client.input().set_terminal(&screen);
  client.set_connection(&connection);
  client.start(false);
}

void FuzzClient::end_step() {
  client.flush_screen();
  // Flushed text may hold queries, whose answers go through the input line and can put out text of
  // their own, hence the second flush.
  terminal().terminal_deliver_answers();
  client.flush_screen();
}

void FuzzClient::finish_oldest_program() {
  for (auto& [id, program] : platform.programs)
    if (program.on_exit) {
      // Finishing a program may change the table, so the loop leaves at once instead of advancing.
      platform.finish_program(id);
      break;
    }
  platform.run_posted();
}

void FuzzClient::finish_everything() {
  // The ids are copied first, so finishing programs cannot disturb the walk.
  std::vector<ProgramId> started;
  for (auto& [id, program] : platform.programs) started.push_back(id);
  for (ProgramId id : started) platform.finish_program(id);
  platform.run_posted();
  platform.ticks += 5000;
  client.tick();
  client.flush_screen();
}

}  // namespace zelbar
