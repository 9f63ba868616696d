#include "input/user_input.h"

namespace zelbar {

UserInput::UserInput(Engine& engine) : engine_(engine) {}

}  // namespace zelbar
