// The two line disciplines: every keystroke, paste and terminal answer that
// is to reach the server goes through the current one.
#pragma once

namespace zelbar {

class Engine;
class InputLine;

class LineDiscipline {
 public:
  virtual ~LineDiscipline() = default;
  // One keystroke's whole sequence, a piece of a paste, or a terminal answer.
  virtual void discipline_input(const char* bytes, int count) = 0;
};

// Sends every byte straight to the connection; the server echoes.
class PassthroughDiscipline : public LineDiscipline {
 public:
  PassthroughDiscipline(Engine& engine, InputLine& line) : engine_(engine), line_(line) {}
  void discipline_input(const char* bytes, int count) override;

 private:
  Engine& engine_;
  InputLine& line_;
};

}  // namespace zelbar
