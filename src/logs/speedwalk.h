// Speedwalk and retrace: walks such as "3n2e" sent step by step and
// recorded in the automap, and the automap walked back.
#pragma once

#include <cstdint>

namespace zelbar {

class Engine;
class Logs;

// A non-empty word of direction letters and digits ending in a letter.
bool is_walk(const char* word);

// Walks the word when it is a walk: each step is sent to the server as a line
// of its own (unless map_only) and recorded. Echoes the groups unless silent
// or map_only. True when it sent the walk; map_only always gives false.
bool try_speedwalk(Logs& logs, const char* word, bool silent, bool map_only);

// Removes the `count` newest steps (every step for 0 or below) and, when
// walk is set, sends their reverses. A count of 0 without walk clears the map.
void map_retrace(Logs& logs, std::int32_t count, bool walk);

}  // namespace zelbar
