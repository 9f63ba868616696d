// The history operations the rest of the client uses: storing submitted
// lines (and offering their words for completion), listing them and running
// one again for "#history".
#pragma once

#include <string_view>

namespace zelbar {

class Engine;
class UserInput;

// Stores a copy of the line and adds its words to the completion list.
void history_store(UserInput& input, std::string_view text);
// history_store, and browsing starts again after the newest line.
void history_enter(UserInput& input, std::string_view text);
// Lists the last `count` lines, oldest first, each with its age; 0 means
// one screen (the `lines` setting less one). Counts from 128 up list 127.
void history_list(UserInput& input, int count);
// Runs the line `back` places before the newest-plus-one (1 is the newest)
// as if typed, with its sends echoed; nothing when that slot is empty.
void history_run(UserInput& input, int back);

}  // namespace zelbar
