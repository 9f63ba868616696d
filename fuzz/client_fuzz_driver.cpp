/*
 * Loads definitions that react to server text, then reads the input as a script of opcodes, some
 * followed by payload bytes. Each opcode acts on the same client, and end_step settles the screen
 * before the invariants are checked.
 */
#include "client_fuzz_driver.h"

#include <algorithm>
#include <string>

#include "fuzz_client.h"

namespace zelbar {
namespace {

// Typed keys never hold "#": no command may reach files or programs.
std::string keys_of(const std::uint8_t* bytes, std::size_t count) {
  std::string keys(reinterpret_cast<const char*>(bytes), count);
  std::replace(keys.begin(), keys.end(), '#', '*');
  return keys;
}

}  // namespace

std::string drive_client(const std::uint8_t* data, std::size_t size) {
  FuzzClient fuzz;
  Client& client = fuzz.client;
  for (const char* line : {"#action >r rabbit=say hop", "#action >w &1 waves=say $1|#showme {$1 waved}",
                           "#mark orc=red", "#prompt >hp ^HP:=#isprompt (6)", "#option -echo"})
    client.type_line(line);
  client.input().select_local_discipline();
  Terminal& terminal = fuzz.terminal();
  std::size_t at = 0;
  int step = 0;
  while (at < size) {
    ++step;
    const std::uint8_t op = data[at++];
    // The opcode also gives the payload length: 0x21 asks for 2 bytes. The cut to what is left
    // makes n 0 when the opcode is the last byte.
    const std::size_t n = std::min<std::size_t>(1 + op % 32, size - at);
    if (op < 0xC0) {
      fuzz.telnet.receive(reinterpret_cast<const char*>(data + at), n);
      at += n;
    } else if (op < 0xF0) {
      client.input().discipline_input(keys_of(data + at, n));
      at += n;
    } else if (op < 0xF8) {
      fuzz.platform.ticks += 20 * (op - 0xEF) * 5;
      fuzz.platform.now += 1;
      client.tick();
      terminal.terminal_paste_step();
    } else if (op < 0xFC) {
      fuzz.finish_oldest_program();
    } else {
      // Gives four sizes, rows by columns: 1 by 10, 7 by 40, 13 by 70 and 19 by 10.
      terminal.terminal_resize(1 + op % 4 * 6, 10 + op % 3 * 30, 50);
    }
    fuzz.end_step();
    if (!terminal.invariants_hold()) return "invariants broken at step " + std::to_string(step);
  }
  fuzz.telnet.end_of_stream();
  fuzz.finish_everything();
  return {};
}

}  // namespace zelbar
