// The fixed texts of the about box and the licence box.
#pragma once

#include <string_view>

namespace zelbar {

// Two lines that say what Zelbar is.
inline constexpr std::string_view kAboutLines[] = {
    "Zelbar, a client for text-based multi-user games (MUDs), made for MUME.",
    "Telnet or raw TCP, a colour terminal and a scripting engine in between.",
};

inline constexpr std::string_view kVersionLine = "Version 1.01, Jun  6 2001";

// The project's licence, as LICENSE holds it.
std::string_view licence_text();

}  // namespace zelbar
