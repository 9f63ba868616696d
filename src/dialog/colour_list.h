// The colour list of the Colours panel: which settings it names, in order.
#pragma once

#include <string_view>
#include <vector>

#include "settings/session_config.h"

namespace zelbar {

// The names of Colour0 .. Colour21, by setting number. The order matters.
inline constexpr std::string_view kColourNames[kColourCount] = {
    "Default Foreground", "Default Bold Foreground", "Default Background",
    "Default Bold Background", "Cursor Text", "Cursor Colour",
    "ANSI Black", "ANSI Black Bold", "ANSI Red", "ANSI Red Bold",
    "ANSI Green", "ANSI Green Bold", "ANSI Yellow", "ANSI Yellow Bold",
    "ANSI Blue", "ANSI Blue Bold", "ANSI Magenta", "ANSI Magenta Bold",
    "ANSI Cyan", "ANSI Cyan Bold", "ANSI White", "ANSI White Bold",
};

// With bold as colour, every setting; without, only those that have no
// bold variant (the bold ones then mean nothing).
int colour_list_size(bool bold_as_colour);

// The setting that list entry `entry` stands for.
int colour_setting_for_entry(int entry, bool bold_as_colour);

// The entry that stands for `setting`, or -1 when the list leaves it out.
int colour_entry_for_setting(int setting, bool bold_as_colour);

// The settings of the list, in list order.
std::vector<int> colour_list_settings(bool bold_as_colour);

}  // namespace zelbar
