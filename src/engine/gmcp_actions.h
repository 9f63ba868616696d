// Runs the GMCP triggers ("#gmcpaction") on a message the server sent.
#pragma once

#include <string_view>

namespace zelbar {

class Engine;

// Every active trigger whose pattern names the message (case-insensitively,
// the whole name or the package it belongs to, "Char" for "Char.Vitals") or,
// for a "%" trigger, whose expression matches the name, runs in list order
// with $0 the body (in the session's character set) and $1 the name.
void run_gmcp_actions(Engine& engine, std::string_view name, std::string_view body);

}  // namespace zelbar
