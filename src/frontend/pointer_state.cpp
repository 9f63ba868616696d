#include "frontend/pointer_state.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace zelbar {

// The window manager keeps the button presses of a frame drag to itself;
// only the X server can tell whether the button is still down.
bool pointer_buttons_held() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || xcb_connection_has_error(connection)) {
    return QGuiApplication::mouseButtons() != Qt::NoButton;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
  if (!reply) return false;
  constexpr unsigned kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
  bool held = (reply->mask & kButtons) != 0;
  std::free(reply);
  return held;
}

}  // namespace zelbar
