// Whether a mouse button is held anywhere on the display, even while the
// window manager owns the pointer for a drag of the frame.
#pragma once

namespace zelbar {

bool pointer_buttons_held();

}  // namespace zelbar
