// Parameter and variable substitution, and the parameter frames.
#include "engine/substitution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/engine_error.h"
#include "defs/variables.h"
#include "engine/engine.h"
#include "engine/parser.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Tests how "$" and "@" forms are replaced in text, and how parameter frames give each alias call
// its own $0 to $9 and @0 to @9. The first fixture calls the substitution functions directly: a
// test pushes a frame, fills it, then substitutes. The second types aliases and so runs the same
// machinery through the parser. Frames belong to the engine's variables, so pushes and pops must
// balance unless an error has reset them.
class Substitution : public ClientFixture {
 protected:
  // Info and echo are off so that creating variables and running bodies leave the screen to the
  // error messages; the last call drops earlier output.
  Substitution() {
    engine().options().set(kOptionInfo, false);
    engine().options().set(kOptionEcho, false);
    screen();
  }
  Variables& variables() { return engine().variables(); }
  void set_text(int index, const char* value) { variables().text_at(index)->assign(std::string_view(value)); }
  void set_named_text(const char* name, const char* value) {
    variables().create(name, VariableKind::Text)->payload.text.assign(std::string_view(value));
  }
  void set_named_number(const char* name, std::int32_t value) {
    variables().create(name, VariableKind::Number)->payload.number = value;
  }
  // The substituted text, or "<none>" when nothing was substituted.
  std::string params(const char* text) {
    DynString target(engine().strings());
    return substitute_params(engine(), target, text) ? std::string(target.view()) : "<none>";
  }
  std::string vars(const char* text) {
    // Cleared first, so the error read after the call comes from this text.
    engine().set_error(kErrorNone);
    DynString target(engine().strings());
    return substitute_vars(engine(), target, text) ? std::string(target.view()) : "<none>";
  }
  // Runs one instruction the way an alias or action body runs.
  void run_body(const char* body) {
    engine().set_error(kErrorNone);
    // A private copy, because the parser is handed a writable buffer.
    std::string text = body;
    run_instruction(engine(), text.data(), false, true, true);
  }
};

// $0 takes the whole text and $1 onwards one word each; unused texts become empty and the numbers
// 0. The result points at what was not split, here the end.
TEST_F(Substitution, AliasArgumentsFillTheParameters) {
  push_param_frame(engine());
  const char* rest = set_params_from_words(engine(), "north east");
  EXPECT_STREQ(rest, "");
  EXPECT_EQ(variables().text_at(0)->view(), "north east");
  EXPECT_EQ(variables().text_at(1)->view(), "north");
  EXPECT_EQ(variables().text_at(2)->view(), "east");
  for (int n = 3; n < 10; ++n) EXPECT_EQ(variables().text_at(n)->view(), "") << n;
  for (int n = 0; n < 10; ++n) EXPECT_EQ(*variables().number_at(n), 0) << n;
}

TEST_F(Substitution, WordsBeyondTheNinthStayInDollarZero) {
  push_param_frame(engine());
  const char* rest = set_params_from_words(engine(), "1 2 3 4 5 6 7 8 9 10 11");
  // The remainder starts at the delimiter after the ninth word, so it keeps its leading space.
  EXPECT_STREQ(rest, " 10 11");
  EXPECT_EQ(variables().text_at(9)->view(), "9");
  EXPECT_EQ(variables().text_at(0)->view(), "1 2 3 4 5 6 7 8 9 10 11");
  // Runs of delimiters separate words like one.
  set_params_from_words(engine(), "  a || b");
  EXPECT_EQ(variables().text_at(1)->view(), "a");
  EXPECT_EQ(variables().text_at(2)->view(), "b");
}

// Each pair is a start and the position after the end: 10 and 16 cut "rabbit". An equal pair such
// as 3 and 3 gives an empty text, and numbers left from earlier are cleared.
TEST_F(Substitution, MatchOffsetsFillTheParameters) {
  push_param_frame(engine());
  *variables().number_at(4) = 9;
  const char* line = "You see a rabbit.";
  int starts[kMatchSlots] = {0, 8, 10, 3, 0, 0, 0, 0, 0, 0};
  int ends[kMatchSlots] = {17, 9, 16, 3, 0, 0, 0, 0, 0, 0};
  set_params_from_match(engine(), line, starts, ends);
  EXPECT_EQ(variables().text_at(0)->view(), line);
  EXPECT_EQ(variables().text_at(1)->view(), "a");
  EXPECT_EQ(variables().text_at(2)->view(), "rabbit");
  EXPECT_EQ(variables().text_at(3)->view(), "");
  EXPECT_EQ(*variables().number_at(4), 0);
}

TEST_F(Substitution, ParameterForms) {
  push_param_frame(engine());
  set_text(1, "a");
  set_text(2, "b");
  *variables().number_at(3) = -7;
  struct Row {
    const char* text;
    const char* expected;
  };
  for (const Row& row : std::vector<Row>{
           {"say $1$2", "say ab"},
           {"$10", "$10"},
           {"$01", "a"},
           {"@3 hp", "-7 hp"},
           {"$5|", "|"},
           {"\\$1", "\\$1"},  // the parser removes the backslash later
           {"\\\\$1", "\\\\$1"},
           {"cost: $ 5, @x", "cost: $ 5, @x"},
           {"$", "$"},
           {"no forms here", "<none>"},
           {"$99999999999999", "$99999999999999"},
       })
    EXPECT_EQ(params(row.text), row.expected) << row.text;
}

// Indexes run from -50 to 9; those outside leave the form untouched. An unknown name with its
// brace becomes nothing. The text and the number called "hp" are separate variables, so "$" gives
// 15 and "@" gives 99.
TEST_F(Substitution, VariableForms) {
  // Set before the push and still visible after it: negative indexes are shared by all frames,
  // while 0 to 9 belong to the current one.
  set_text(-1, "minus one");
  *variables().number_at(-50) = 50;
  set_named_text("hp", "15");
  set_named_number("hp", 99);
  push_param_frame(engine());
  set_text(0, "zero");
  struct Row {
    const char* text;
    const char* expected;
  };
  for (const Row& row : std::vector<Row>{
           {"${-1}", "minus one"},
           {"@{ -50 }", "50"},
           {"${-51}", "${-51}"},
           {"${10}", "${10}"},
           {"${0}!", "zero!"},
           {"${nosuch}x", "x"},
           {"${nosuch x", "${nosuch x"},
           {"${ }y", "y"},
           {"${}y", "y"},
           {"${-}y", "${-}y"},
           {"${hp} left", "15 left"},
           {"@{hp} left", "99 left"},
           {"${hp x", "15"},  // whatever follows is taken for the brace
           {"${hp", "15"},
           {"$${hp}", "$15"},
           {"\\${hp}", "\\${hp}"},
           {"${nosuch}${hp}", "15"},
           {"#{1+2}", "3"},
           {"#{ \"a\" + \"b\" } c", "ab c"},
           {"#{1+2 }", "3"},
           {"a # b $ c @ d ${", "a # b $ c @ d ${"},
           {"plain", "<none>"},
       })
    EXPECT_EQ(vars(row.text), row.expected) << row.text;
}

// Substitution records the error and leaves the "#error" line to its caller. A missing brace also
// prints the "#{}: " prefix at once; a division by zero prints nothing here.
TEST_F(Substitution, ExpressionFormErrors) {
  EXPECT_EQ(vars("#{1+2"), "<none>");
  EXPECT_EQ(engine().error(), kErrorMissingRightParen);
  EXPECT_EQ(screen(), "#{}: ");
  EXPECT_EQ(vars("#{1/0}"), "<none>");
  EXPECT_EQ(engine().error(), kErrorDivisionByZero);
  EXPECT_EQ(screen(), "");
}

// Substitution has to come first. In "say \$1 $1" the backslash protects the first form until it
// is removed; unescaping first would turn both into "a". A failing expression drops the whole
// instruction, so nothing is sent.
TEST_F(Substitution, BodiesSubstituteThenUnescape) {
  push_param_frame(engine());
  set_text(1, "a");
  run_body("say \\$1 $1");
  EXPECT_EQ(sent(), "say $1 a\n");
  run_body("#{1+2");
  EXPECT_EQ(screen(), "#{}: #error: missing right parenthesis.\r\n");
  EXPECT_EQ(sent(), "");
  run_body("say #{1/0}");
  EXPECT_EQ(screen(), "#error: division by zero.\r\n");
  EXPECT_EQ(sent(), "");
  run_body("say #{10*2} ${nosuch}x");
  EXPECT_EQ(sent(), "say 20 x\n");
}

// A push starts with empty texts and zero numbers and hides the outer values; the pop brings them
// back.
TEST_F(Substitution, FramesAreIsolatedAndTheTopLevelReturnsAfterAReset) {
  set_text(1, "top");
  push_param_frame(engine());
  EXPECT_EQ(variables().text_at(1)->view(), "");
  set_text(1, "outer");
  *variables().number_at(1) = 5;
  push_param_frame(engine());
  EXPECT_EQ(variables().text_at(1)->view(), "");
  EXPECT_EQ(*variables().number_at(1), 0);
  pop_param_frame(engine());
  EXPECT_EQ(variables().text_at(1)->view(), "outer");
  EXPECT_EQ(*variables().number_at(1), 5);
  pop_param_frame(engine());
  // After a pop the parameters are frame 0, not the top level.
  EXPECT_EQ(variables().frame_depth(), 0);
  EXPECT_EQ(variables().text_at(1)->view(), "");
  // The reset is what makes the top-level parameters current again.
  reset_param_frames(engine());
  EXPECT_EQ(variables().text_at(1)->view(), "top");
  EXPECT_EQ(screen(), "");
}

// The failed pop reports itself and leaves the depth at 0 rather than below it.
TEST_F(Substitution, PopAtDepthZeroIsAnUnderflow) {
  pop_param_frame(engine());
  EXPECT_EQ(engine().error(), kErrorStackUnderflow);
  EXPECT_EQ(screen(), "#error: stack underflow.\r\n");
  EXPECT_EQ(variables().frame_depth(), 0);
}

// What the parser does for an alias that calls itself: push, run, pop unless
// the frames were already reset by an overflow or underflow.
int nested_calls(Engine& engine) {
  push_param_frame(engine);
  // The push that fails adds 0 and each call above it adds 1, so the total is the number of frames
  // that fitted.
  if (engine.error() != kErrorNone) return 0;
  int depth = 1 + nested_calls(engine);
  int e = engine.error();
  if (e != kErrorStackOverflow && e != kErrorStackUnderflow) pop_param_frame(engine);
  return depth;
}

TEST_F(Substitution, TheHundredthNestedCallOverflowsAndResets) {
  EXPECT_EQ(nested_calls(engine()), 99);
  EXPECT_EQ(engine().error(), kErrorStackOverflow);
  EXPECT_EQ(screen(), "#error: stack overflow.\r\n");
  EXPECT_EQ(variables().frame_depth(), 0);
  // The next top-level run starts clean.
  engine().set_error(kErrorNone);
  push_param_frame(engine());
  EXPECT_EQ(variables().frame_depth(), 1);
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

// Uses typed lines, so definition, call and frame handling run together. Info is off to silence
// the messages about new aliases.
class AliasCalls : public ClientFixture {
 protected:
  AliasCalls() {
    engine().options().set(kOptionInfo, false);
    screen();
  }
};

TEST_F(AliasCalls, ParametersOfAnAliasCall) {
  // The missing third word is measured with the length operator, which gives 0 for an empty text.
  type("#alias go={#print $0|#print $1|#print $2|#print (.? \"$3\")|#print @1}");
  type("go north east");
  EXPECT_EQ(screen(), "north east\r\nnorth\r\neast\r\n0\r\n0\r\n");
  // Each call has its own parameters; after it the top level is back.
  type("#alias outer={inner x|#print $1}");
  type("#alias inner=#print $1");
  type("outer y");
  EXPECT_EQ(screen(), "x\r\ny\r\n");
  EXPECT_EQ(engine().variables().frame_depth(), 0);
}

// The counter @-1 is shared by all frames, so it survives the nesting. The hundredth call fails
// before its body runs, leaving 99. The overflow also abandons the rest of the typed line, so
// "never" is not printed.
TEST_F(AliasCalls, ARecursiveAliasStopsAtTheHundredthCall) {
  type("#alias a={#(@-1+=1)|a}");
  type("a|#print never");
  EXPECT_EQ(screen(), "#error: stack overflow.\r\n");
  EXPECT_EQ(*engine().variables().number_at(-1), 99);
  EXPECT_EQ(engine().variables().frame_depth(), 0);
  // A newly typed line runs normally after the overflow.
  type("#print (@-1)");
  EXPECT_EQ(screen(), "99\r\n");
}

}  // namespace
}  // namespace zelbar::testing
