// The way from a keystroke that is not plain text to the binding it names.
#pragma once

#include <string_view>

namespace zelbar {

class Engine;
class UserInput;

// Runs the binding whose sequence is exactly the keystroke. A keystroke that
// only begins a longer sequence runs nothing; one that begins none forgets
// the last function. One printable byte is never a key.
void dispatch_key_sequence(UserInput& input, std::string_view keystroke);

}  // namespace zelbar
