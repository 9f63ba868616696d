// The three word-delimiter sets ("#delim") and which one is current.
#pragma once

#include <string>
#include <string_view>

namespace zelbar {

class WordDelimiters {
 public:
  enum Mode { kNormal, kProgram, kCustom };

  // In custom mode the view points into custom_, so set_custom() can invalidate it; fetch it again
  // rather than keeping it.
  std::string_view current() const {
    switch (mode_) {
      case kProgram: return kProgramSet;
      case kCustom: return custom_;
      case kNormal: break;
    }
    return kNormalSet;
  }
  Mode mode() const { return mode_; }
  void select(Mode mode) { mode_ = mode; }
  // Storing a set also selects it. select(kCustom) goes back to the stored set, which is empty
  // until this is called.
  void set_custom(std::string characters) {
    custom_ = std::move(characters);
    mode_ = kCustom;
  }
  const std::string& custom() const { return custom_; }

  static constexpr std::string_view kNormalSet = " |";
  static constexpr std::string_view kProgramSet = " <>!=(),|\"'{}[]+-/*%";

 private:
  Mode mode_ = kNormal;
  std::string custom_;
};

}  // namespace zelbar
