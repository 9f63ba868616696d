#include "platform/windowless_platform.h"

#include <cstdio>
#include <string>

namespace zelbar {

WindowlessPlatform::WindowlessPlatform(PollLoop& loop)
    : loop_(loop), programs_([&loop](std::function<void()> work) { loop.post(std::move(work)); }) {}

MessageBoxResult WindowlessPlatform::message_box(std::string_view text, std::string_view caption,
                                              MessageBoxIcon, MessageBoxButtons buttons) {
  // Nobody can answer on a console: say what the box said and take the first button.
  std::string line = std::string(caption) + ": " + std::string(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  if (before_message_box_) before_message_box_();
  std::fputs(line.c_str(), stderr);
  switch (buttons) {
    case MessageBoxButtons::YesNo:
    case MessageBoxButtons::YesNoCancel: return MessageBoxResult::Yes;
    case MessageBoxButtons::Ok:
    case MessageBoxButtons::OkCancel: break;
  }
  return MessageBoxResult::Ok;
}

}  // namespace zelbar
