// The variable listing that "#var" without an argument prints.
#pragma once

namespace zelbar {

class Engine;

void list_variables(Engine& engine);

}  // namespace zelbar
