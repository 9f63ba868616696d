// Evaluates expressions on a fresh client and describes the outcome in one
// comparable line: "7", "\"ab\"", or "error 8".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "defs/engine_error.h"
#include "engine/engine.h"
#include "eval/evaluate.h"
#include "support/client_fixture.h"

namespace zelbar::testing {

// Runs one expression and packs the result and the stopping point into an Outcome that tests can
// compare as text. The fixture adds short readers for numbered and named variables, which look at
// the engine without evaluating anything.
struct Outcome {
  std::string value;  // "7", "\"ab\"" or "error N"
  std::string rest;   // the text where evaluation stopped
};

inline Outcome evaluate_text(Engine& engine, std::string_view expression) {
  std::string text(expression);
  // The evaluator moves this pointer through the local copy, so the remainder must be copied out
  // before the function returns.
  const char* cursor = text.c_str();
  DynString result(engine.strings());
  int kind = evaluate_to_string(engine, result, cursor);
  Outcome out;
  out.rest = cursor;
  if (kind == kEvalFailed)
    out.value = "error " + std::to_string(engine.error());
  else if (kind == kEvalNumber)
    out.value = std::string(result.view());
  else
    out.value = "\"" + std::string(result.view()) + "\"";
  return out;
}

class EvalFixture : public ClientFixture {
 protected:
  // Info is off, or each first use of a variable would print a message.
  EvalFixture() { engine().options().set(kOptionInfo, false); }
  std::string eval(std::string_view expression) { return evaluate_text(engine(), expression).value; }
  std::int32_t number(int index) { return *engine().variables().number_at(index); }
  std::string text(int index) { return std::string(engine().variables().text_at(index)->view()); }
  std::int32_t named_number(std::string_view name) {
    auto* node = engine().variables().find(name, VariableKind::Number);
    // A value the tests do not expect tells a missing variable from one holding 0.
    return node ? node->payload.number : -999999;
  }
  std::string named_text(std::string_view name) {
    auto* node = engine().variables().find(name, VariableKind::Text);
    return node ? std::string(node->payload.text.view()) : "<none>";
  }
};

}  // namespace zelbar::testing
