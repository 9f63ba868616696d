// Drives a terminal with arbitrary bytes: the first bytes choose the size,
// the rest is cut into pieces of host output, mixed with resizes, pointer
// events, view scrolls, pastes and refreshes. Shared by the fuzzer and by
// the regression test that replays saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelbar {

// Returns an empty text when the screen kept its invariants after every
// step, otherwise a description of the first step that broke them.
std::string drive_terminal(const std::uint8_t* data, std::size_t size);

}  // namespace zelbar
