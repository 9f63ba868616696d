/*
 * Parses a walk such as "3ne" into counted direction letters, sends each step to the connection as
 * its own line and records it in the automap, unless the server reports the moves. Retracing takes
 * steps off the map and can send their opposites. is_walk() checks the whole word before anything
 * is sent, and the parsing loop relies on that check.
 */
#include "logs/speedwalk.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/engine.h"
#include "logs/automap.h"
#include "logs/logs.h"

namespace zelbar {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads a run of digits; counts beyond the largest 32-bit value stay there.
std::int32_t read_count(const char*& p) {
  std::int64_t count = 0;
  while (is_digit(*p)) {
    count = count * 10 + (*p++ - '0');
    // Clamping after each digit keeps the 64-bit product from overflowing, however many digits
    // follow.
    if (count > INT32_MAX) count = INT32_MAX;
  }
  return static_cast<std::int32_t>(count);
}

void send_step(Logs& logs, char letter) {
  Engine& engine = logs.engine();
  engine.connection().send(&letter, 1);
  engine.connection().send("\n", 1);
}

}  // namespace

bool is_walk(const char* word) {
  std::size_t n = std::strlen(word);
  // The last character must be a direction, so that every count has a letter after it: "3n2e"
  // passes, "n3" does not. Otherwise the loop in try_speedwalk() could step past the terminator.
  if (n == 0 || !is_direction(word[n - 1])) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!is_digit(word[i]) && !is_direction(word[i])) return false;
  return true;
}

bool try_speedwalk(Logs& logs, const char* word, bool silent, bool map_only) {
  Engine& engine = logs.engine();
  if (!map_only && !engine.option(kOptionSpeedwalk)) return false;
  if (!is_walk(word)) return false;
  // The echo follows the caller's silent flag alone, not the option echo.
  bool quiet = map_only || silent;
  Automap& map = logs.automap();
  for (const char* p = word; *p;) {
    if (!quiet) {
      engine.set_prompt_status(1);
      engine.screen_print("[");
    }
    std::int32_t count = 1;
    if (is_digit(*p)) {
      count = read_count(p);
      if (!quiet) engine.print_message("%d", count);
    }
    char letter = *p++;
    if (!quiet) engine.screen_write(&letter, 1);
    if (!map_only)
      for (std::int32_t i = 0; i < count; ++i) send_step(logs, letter);
    // A walk typed by hand onto the map ("#map 3n") is always recorded.
    if (map_only || !logs.steps_from_server()) map.add_steps(letter, count);
    if (!quiet) engine.screen_print("] ");
  }
  if (!quiet) engine.screen_print("\r\n");
  // False for a map-only call even when steps were recorded, as nothing was sent.
  return !map_only;
}

void map_retrace(Logs& logs, std::int32_t count, bool walk) {
  Engine& engine = logs.engine();
  Automap& map = logs.automap();
  if (count == 0 && !walk) {
    map.clear();
    return;
  }
  // A count of zero or less takes the whole map, which holds at most kMaxSteps.
  std::int64_t steps = count <= 0 ? Automap::kMaxSteps : count;
  bool echo = walk && engine.option(kOptionEcho);
  if (echo) {
    engine.set_prompt_status(1);
    engine.screen_print("[");
  }
  for (; steps > 0 && !map.empty(); --steps) {
    char letter = map.remove_newest();
    if (!walk) continue;
    // Steps come off newest first: a map of "nne" is walked back as "wss".
    char back = reverse_direction(letter);
    if (echo) engine.screen_write(&back, 1);
    send_step(logs, back);
  }
  if (echo) engine.screen_print("]\n");
}

}  // namespace zelbar
