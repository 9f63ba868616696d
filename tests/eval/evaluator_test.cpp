// The evaluator, one expression per row: every operator, priorities and
// associativity, both value types, string operators at their edges, and
// every error the evaluator raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval_harness.h"

namespace zelbar::testing {
namespace {

// Runs tables of expressions through the evaluator and compares value, error number and, where
// given, the text left over. Rows of a test share one engine, so variables set in one row are
// still there in the next, and rows that need a value assign it themselves with the comma
// operator. Later tests set the clock, the memory limit or options first, and the last one checks
// the operator table directly.
struct Case {
  const char* expression;
  const char* expected;        // "7", "\"ab\"" or "error N"
  const char* rest = nullptr;  // where evaluation stopped, when it matters
};

class EvaluatorTable : public EvalFixture {
 protected:
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      Outcome out = evaluate_text(engine(), c.expression);
      EXPECT_EQ(out.value, c.expected) << "expression: " << c.expression;
      // A null rest means that the row makes no claim about where evaluation stopped.
      if (c.rest) {
        EXPECT_EQ(out.rest, c.rest) << "expression: " << c.expression;
      }
    }
  }
};

// A base comes before "#", and a bare "#" means 16. Decimal digits are not checked against the
// base: 2#102 is 4+0+2 = 6. A letter outside the base is an error. Values keep their low 32 bits,
// so 4294967297, which is 2^32+1, gives 1.
TEST_F(EvaluatorTable, NumberLiterals) {
  check({
      {"255", "255"},
      {"16#ff", "255"},
      {"#ff", "255"},
      {"#10", "16"},
      {"2#101", "5"},
      {"2#102", "6"},  // a decimal digit is taken whatever the base
      {"36#z", "35"},
      {"8#8", "8"},
      {"12ab", "error 26", "ab"},
      {"16#fg", "error 26"},
      {"4294967297", "1"},  // wraps around in 32 bits
      {"2147483648", "-2147483648"},
      {"  42  ", "42"},
  });
}

// An unclosed string is an error at its opening quote. Known words such as "noattr" are values,
// but a letter straight after one is left over and fails, so "noattrx" stops at "x".
TEST_F(EvaluatorTable, StringLiteralsAndWords) {
  check({
      {R"("ab")", R"("ab")"},
      {R"("")", R"("")"},
      {R"("a\"b")", R"("a"b")"},
      {R"("\101")", R"("A")"},
      {R"("abc)", "error 6", R"("abc)"},
      {R"(1 + "abc)", "error 6"},
      {"abc", "error 7", "abc"},
      {"map", R"("")"},
      {"noattr", "\"\x1b[0m\""},
      {"noattrx", "error 6", "x"},
      {"timerx", "error 6", "x"},
  });
}

// The rows pin down which operator takes its operands first. Sums come before shifts, so 1<<2+1 is
// 1<<3 = 8. Comparisons group from the left, so 3>2>1 is 1>1 = 0. "&&" comes before "^^", so
// 1^^1&&0 is 1^^0 = 1. Cutting a word comes before "+".
TEST_F(EvaluatorTable, PriorityAndAssociativity) {
  check({
      {"1+2*3", "7"},
      {"(1+2)*3", "9"},
      {"2-3-4", "-5"},
      {"2-3+4", "3"},
      {"100/10/5", "2"},
      {"2*3%4", "2"},
      {"1+2<<1", "6"},
      {"1<<2+1", "8"},
      {"1<2==1", "1"},
      {"3>2>1", "0"},
      {"6&3^5", "7"},
      {"1^^1&&0", "1"},
      {"1^^1", "0"},
      {"-2*3", "-6"},
      {"!0+1", "2"},
      {"-~0", "1"},
      {"- -3", "3"},
      {"3,4", "4"},
      {"1,2+3", "5"},
      {"(@a=1, @a+1)", "2"},
      {"@a = @b = 3", "3"},
      {"(@1=4, @1+2)", "6"},  // @ binds tighter than +
      {"(@-5=7, @-5)", "7"},
      {"\"one two\" : 1 + \"x\"", R"("onex")"},
      {":? \"a b\" * 2", "4"},
  });
  // Assignment groups from the right, so "@a = @b = 3" sets both; no later row touches them.
  EXPECT_EQ(named_number("a"), 3);
  EXPECT_EQ(named_number("b"), 3);
}

TEST_F(EvaluatorTable, BarOperatorsWithAnotherSeparator) {
  // With the bar as command separator an expression ends at it; these need another.
  engine().set_separator(';');
  // "&" and "^" come before "|": 1|2&3 is 1|2 = 3, and 1^3|4 is 2|4 = 6. The logical forms give 0
  // or 1, so "@a||=5" stores 1. The new separator now ends an expression in the bar's place.
  check({
      {"6|3", "7"},
      {"1|2&3", "3"},
      {"1^3|4", "6"},
      {"0||7", "1"},
      {"0||0", "0"},
      {"0&&1||1", "1"},
      {"1||0&&0", "1"},
      {"1^^1||1", "1"},
      {"(@a=6, @a|=3)", "7"},
      {"(@a=0, @a||=5)", "1"},
      {"1;2", "1", ";2"},
  });
}

// Results wrap in 32 bits and shift counts are taken modulo 32, so 1<<33 is 2. Division drops the
// fraction towards zero. A negative remainder gets the divisor added once: -7%3 is -1+3 = 2 and
// -7%-3 is -1-3 = -4. For -1%-2147483648 that sum wraps to 2147483647. Dividing the lowest number
// by -1 is undefined in C++, yet must give a fixed result here.
TEST_F(EvaluatorTable, NumericOperators) {
  check({
      {"1<2", "1"},
      {"2<=2", "1"},
      {"3>2", "1"},
      {"2>=3", "0"},
      {"2==2", "1"},
      {"2!=2", "0"},
      {"6&3", "2"},
      {"6^3", "5"},
      {"5^^0", "1"},
      {"5^^3", "0"},
      {"2&&3", "1"},
      {"2&&0", "0"},
      {"1<<31", "-2147483648"},
      {"1<<32", "1"},
      {"1<<33", "2"},
      {"-8>>1", "-4"},
      {"-1>>31", "-1"},
      {"2147483647+1", "-2147483648"},
      {"-2147483647-2", "2147483647"},
      {"65536*65536", "0"},
      {"7/2", "3"},
      {"-7/2", "-3"},
      {"-7%3", "2"},
      {"-7%-3", "-4"},
      {"7%-3", "1"},
      {"7%3", "1"},
      {"-1%-2147483648", "2147483647"},
      {"(-2147483647-1)/-1", "-2147483648"},
      {"(-2147483647-1)%-1", "0"},
      {"1/0", "error 8"},
      {"1%0", "error 8"},
  });
}

// "--3" reads as a decrement and fails because 3 is no variable; "- -3" needs its space. The
// prefix form returns the new value, the postfix form the old one. "*" turns a string into its
// first byte, unsigned, and a number into the character of its low 8 bits: 321-256 is 65, "A". "%"
// converts between digits and numbers, reading as far as the digits go.
TEST_F(EvaluatorTable, UnaryOperators) {
  check({
      {"!5", "0"},
      {"!!5", "1"},
      {"~0", "-1"},
      {"+3", "3"},
      {"-3", "-3"},
      {"--3", "error 5"},  // the longest text is pre-decrement
      {"++3", "error 5"},
      {"3++", "error 5"},
      {"(@a=5, ++@a)", "6"},
      {"(@a=5, --@a)", "4"},
      {"(@a=5, @a++)", "5"},
      {"(@a=5, @a--)", "5"},
      {"(@a=5, @a++, @a)", "6"},
      {"$s++", "error 5"},
      {"!\"a\"", "error 5"},
      {"-\"a\"", "error 5"},
      {"~\"a\"", "error 5"},
      {"*\"A\"", "65"},
      {"*65", R"("A")"},
      {"*321", R"("A")"},
      {"*\"\\351\"", "233"},
      {"*\"\"", "0"},
      {"%\"42abc\"", "42"},
      {"%\"  -7x\"", "-7"},
      {"%\"x\"", "0"},
      {"%42", R"("42")"},
      {"%-5", R"("-5")"},
      {"rand 1", "0"},
      {"rand 0", "error 9"},
      {"rand -3", "error 9"},
      {"rand \"a\"", "error 5"},
      {"attr \"\"", R"("")"},
      {"attr 5", "error 19"},
      {"attr \"purple haze\"", "error 27"},
      {"attr \"red\"", "\"\x1b[31m\""},
      {"attr \"on BLUE\" + \"x\" + noattr", "\"\x1b[104mx\x1b[0m\""},
  });
}

// "gmcp" reads the last bodies the server sent, by path: the longest
// leading part that names a message (in any case), then keys (exactly).
TEST_F(EvaluatorTable, GmcpReadsTheLastBodies) {
  // The second body for the same message replaces the first, so hp reads 84. The "big" value does
  // not fit in 32 bits and comes back as a string.
  client->gmcp().receive("Char.Vitals", R"({"hp":85,"maxhp":100,"big":5000000000,"ok":true})");
  client->gmcp().receive("Char.Vitals", R"({"hp":84,"maxhp":100,"big":5000000000,"ok":true})");
  client->gmcp().receive("Room.Info", R"({"name":"Caf\u00e9","exits":{"east":2},"ids":[7,8],"x":{"y":"z"}})");
  // Arrives last, yet "Room.Info.name" still reads the Room.Info body, because the longer message
  // name wins. Array positions count from 0, a nested object comes back as its JSON text, and a
  // path that leads nowhere gives an empty string, not an error.
  client->gmcp().receive("Room", R"({"Info":"the shorter name"})");
  check({
      {R"(gmcp "Char.Vitals.hp")", "84"},
      {R"(gmcp "char.vitals.hp" + 1)", "85"},
      {R"(gmcp "Char.Vitals.HP")", R"("")"},
      {R"(gmcp "Char.Vitals.big")", R"("5000000000")"},
      {R"(gmcp "Char.Vitals.ok")", R"("1")"},
      {R"(gmcp "Room.Info.name")", "\"Caf\351\""},
      {R"(gmcp "Room.Info.exits.east")", "2"},
      {R"(gmcp "Room.Info.ids.1")", "8"},
      {R"(gmcp "Room.Info.ids.2")", R"("")"},
      {R"(gmcp "Room.Info.x")", R"("{"y":"z"}")"},
      {R"(gmcp "Room.Info.x.y" + "!")", R"("z!")"},
      {R"(gmcp "Room.Nothing")", R"("")"},
      {R"(gmcp "Comm.Channel.Text.text")", R"("")"},
      {R"(gmcp "")", R"("")"},
      {"gmcp 5", "error 19"},
  });
}

// "-" compares two strings and gives -1, 0 or 1. "?" gives the position of the right string in the
// left, counted from 1, or 0 if absent: "ll" in "hello" is 3. An empty right side is found at 1,
// but nothing is found in an empty left side. Mixed types fail, apart from repeating a string by a
// number on its right.
TEST_F(EvaluatorTable, StringOperators) {
  check({
      {R"("ab"+"c")", R"("abc")"},
      {R"("abc"-"abd")", "-1"},
      {R"("abd"-"abc")", "1"},
      {R"("ab"-"ab")", "0"},
      {R"("ab"<"abc")", "1"},
      {R"("b">"abc")", "1"},
      {R"("ab"<="ab")", "1"},
      {R"("ab">="b")", "0"},
      {R"("ab"=="ab")", "1"},
      {R"("ab"!="ab")", "0"},
      {R"(""<"a")", "1"},
      {R"("\351">"a")", "1"},  // bytes compare unsigned
      {R"("ab"*3)", R"("ababab")"},
      {R"("ab"*0)", R"("")"},
      {R"("ab"*-1)", "error 9"},
      {R"(3*"ab")", "error 5"},
      {R"("x"+1)", "error 5"},
      {R"(1+"x")", "error 5"},
      {R"("a"/"b")", "error 5"},
      {R"("a"&&1)", "error 5"},
      {R"("a"<<1)", "error 5"},
      {R"("hello"?"ll")", "3"},
      {R"("hello"?"x")", "0"},
      {R"("hello"?"hello!")", "0"},
      {R"(""?"a")", "0"},
      {R"(""?"")", "0"},
      {R"("a"?"")", "1"},
      {"1?2", "error 5"},
  });
}

// The colon forms count words and the dot forms characters, both from 1. ":<" keeps the first n
// and ":>" starts at the nth; ">:" keeps the last n and "<:" stops at the nth from the end, so
// "hello" <. 2 is "hell". A count beyond the text gives all or nothing, depending on the side
// kept. Zero and negative counts are errors. Delimiters outside the cut stay, as in "two ".
TEST_F(EvaluatorTable, WordAndCharacterCutting) {
  check({
      {R"("one two three" :< 2)", R"("one two")"},
      {R"("one two three" :> 2)", R"("two three")"},
      {R"("one two three" <: 2)", R"("one two")"},
      {R"("one two three" >: 2)", R"("two three")"},
      {R"("one two three" : 2)", R"("two")"},
      {R"("one two three" : 4)", R"("")"},
      {R"("one two three" :> 4)", R"("")"},
      {R"("one two three" :< 4)", R"("one two three")"},
      {R"("one two three" >: 4)", R"("one two three")"},
      {R"("one two three" <: 4)", R"("")"},
      {R"(:? "one two three")", "3"},
      {R"(.? "one two three")", "13"},
      {R"("one two " >: 1)", R"("two ")"},
      {R"("one two " <: 2)", R"("one")"},
      {R"("one two " <: 1)", R"("one two")"},
      {R"("one two " :> 2)", R"("two ")"},
      {R"("  one two" :< 1)", R"("  one")"},
      {R"("  one" >: 2)", R"("  one")"},
      {R"("  one" <: 2)", R"("")"},
      {R"("hello" .< 2)", R"("he")"},
      {R"("hello" .> 2)", R"("ello")"},
      {R"("hello" <. 2)", R"("hell")"},
      {R"("hello" >. 2)", R"("lo")"},
      {R"("hello" . 5)", R"("o")"},
      {R"("hello" . 6)", R"("")"},
      {R"("hello" .< 9)", R"("hello")"},
      {R"("hello" >. 9)", R"("hello")"},
      {R"("hello" .> 9)", R"("")"},
      {R"("hello" <. 9)", R"("")"},
      {R"("hello" <. 5)", R"("h")"},
      {R"("hello" . 0)", "error 9"},
      {R"("hello" .< 0)", "error 9"},
      {R"("hello" :< 0)", "error 9"},
      {R"("hello" >: -1)", "error 9"},
      {R"("" .< 2)", R"("")"},
      {R"("" : 1)", R"("")"},
      {R"("" >: 1)", R"("")"},
      {R"(:? "")", "0"},
      {R"(.? "")", "0"},
      {"5 .< 1", "error 5"},
      {R"("ab" .< "1")", "error 5"},
      {".? 5", "error 5"},
      {":? 5", "error 5"},
      {R"(($s="a b c", $s : 2 + $s))", R"("ba b c")"},
  });
}

// Reading an unset variable gives 0 or an empty string. Indexes outside -50 to 9 fail, as do names
// that are empty or start with a digit. Name and index may be computed: $(5-10) is $-5. Assignment
// copies the text, so appending to $s leaves $t alone, and a string may appear on both sides of
// its own assignment.
TEST_F(EvaluatorTable, VariablesAndAssignment) {
  check({
      {"@x", "0"},
      {"$y", R"("")"},
      {"@10", "error 9"},
      {"@-51", "error 9"},
      {"$10", "error 9"},
      {R"($"9x")", "error 28"},
      {R"($"")", "error 28"},
      {R"(@"count")", "0"},
      {R"((@("a"+"b")=4, @ab))", "4"},
      {"($(5-10)=\"neg\", $-5)", R"("neg")"},
      {"(@(2)=3, @2)", "3"},
      {R"(@a="x")", "error 5"},
      {"$a=1", "error 5"},
      {"1=2", "error 5"},
      {R"("a"="b")", "error 5"},
      {"(@a=6, @a+=2)", "8"},
      {"(@a=6, @a-=2)", "4"},
      {"(@a=6, @a*=2)", "12"},
      {"(@a=7, @a/=2)", "3"},
      {"(@a=7, @a%=4)", "3"},
      {"(@a=1, @a<<=3)", "8"},
      {"(@a=-16, @a>>=2)", "-4"},
      {"(@a=6, @a&=3)", "2"},
      {"(@a=6, @a^=3)", "5"},
      {"(@a=5, @a^^=5)", "0"},
      {"(@a=5, @a&&=0)", "0"},
      {"(@a=1, @a+=\"x\")", "error 5"},
      {R"(($s="ab", $s+="cd"))", R"("abcd")"},
      {R"(($s="ab", $s*=3))", R"("ababab")"},
      {R"(($s="ab", $s*=0))", R"("")"},
      {R"(($s="ab", $s*=-1))", "error 9"},
      {R"(($s="ab", $s-="a"))", "error 5"},
      {R"(($s="ab", $s+=1))", "error 5"},
      {R"(($s="ab", $t=$s, $s+="c", $t))", R"("ab")"},
      {R"(($s="ab", $s+=$s))", R"("abab")"},
      {R"(($s="ab", $s=$s+$s+$s))", R"("ababab")"},
  });
}

// A closing bracket or the separator ends an expression without error and stays in the remainder
// for the caller. The parenthesis that matches an opening one is consumed, so "(1+2))x" leaves
// ")x". Two values in a row fail at the second.
TEST_F(EvaluatorTable, ParenthesesAndWhereEvaluationStops) {
  check({
      {"((1))", "1", ""},
      {"(1+2", "3", ""},  // an unclosed "(" is left to the caller
      {"1+2)", "3", ")"},
      {"(1+2))x", "3", ")x"},
      {"1 + (2", "2"},
      {"()", "error 7"},
      {"(", "error 2"},
      {")", "error 7"},
      {"1 +", "1"},  // an expression ending after an operator gives the last operand
      {"1 2", "error 6", "2"},
      {"1 $a", "error 6", "$a"},
      {"1]", "1", "]"},
      {"1}x", "1", "}x"},
      {"(1]", "error 6", "]"},
      {"1|2", "1", "|2"},
      {"", "error 2"},
      {"   ", "error 2"},
      {"-", "error 2"},
  });
}

// Operators and operands each have room for 100. A hundred "!" fit and one more fails; a hundred
// assignments plus the final 1 make 101 operands.
TEST_F(EvaluatorTable, StackLimits) {
  std::string hundred_nots(100, '!');
  std::string assignments;
  for (int i = 0; i < 100; ++i) assignments += "@a=";
  // The temporary strings behind these pointers live until the whole call ends, so check() can
  // still read them.
  check({
      {(hundred_nots + "1").c_str(), "1"},
      {(hundred_nots + "!1").c_str(), "error 1"},
      {(std::string(101, '(') + "1").c_str(), "error 1"},
      {(assignments + "1").c_str(), "error 1"},  // 101 operands
  });
}

// A string exactly as long as the limit is allowed: 100 passes and 101 fails. The limit holds for
// compound assignment too, where 10*20 is 200.
TEST_F(EvaluatorTable, StringsObeyTheMemLimit) {
  engine().set_mem(100);
  std::string hundred = "\"" + std::string(100, 'a') + "\"";
  check({
      {R"("a"*100)", hundred.c_str()},
      {R"("a"*101)", "error 16"},
      {R"(($s="aaaaaaaaaa", $s*=20))", "error 16"},
  });
  // Zero lifts the limit, which leaves the length a string can have at all: 2*2000000000 is
  // refused with a different error.
  engine().set_mem(0);
  check({
      {R"("ab"*2000000000)", "error 15"},  // longer than any string can be
  });
}

// "timer" is the current time less the base, so moving the clock 7 seconds gives 107, doubled to
// 214.
TEST_F(EvalFixture, TimerCountsFromItsBase) {
  platform.now = 1000000100;
  engine().set_timer_base(1000000000);
  EXPECT_EQ(eval("timer"), "100");
  platform.now = 1000000107;
  EXPECT_EQ(eval("timer*2"), "214");
}

// A failing "/=" or "%=" must not store anything.
TEST_F(EvalFixture, FailedCompoundAssignmentLeavesTheVariable) {
  EXPECT_EQ(eval("@a=7"), "7");
  EXPECT_EQ(eval("@a/=0"), "error 8");
  EXPECT_EQ(eval("@a%=0"), "error 8");
  EXPECT_EQ(named_number("a"), 7);
  // Assignments already applied stay when a later part fails.
  EXPECT_EQ(eval("@a=1, 1/0"), "error 8");
  EXPECT_EQ(named_number("a"), 1);
}

// Repeats the draw, because one value could be in range by chance.
TEST_F(EvalFixture, RandStaysBelowItsOperand) {
  for (int i = 0; i < 200; ++i) {
    std::int32_t v = std::stoi(eval("rand 7"));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
  }
  // The largest operand must not yield a negative number; "rand" takes its operand before the
  // comparison.
  EXPECT_EQ(eval("rand 2147483647 >= 0"), "1");
}

TEST_F(EvalFixture, NewVariablesAreAnnouncedWhileInfoIsOn) {
  engine().options().set(kOptionInfo, true);
  // Empties the screen, so what follows holds just the announcements.
  screen();
  eval("@fresh + $other");
  EXPECT_EQ(screen(), "#new variable: @fresh\r\n#new variable: $other\r\n");
  // The first variable exists by now, so one message appears. A name given as a string is
  // announced like a plain one.
  eval("@fresh + @\"third\"");
  EXPECT_EQ(screen(), "#new variable: @third\r\n");
}

// An empty string and a failure have their own wording, so neither can be taken for a printed
// value.
TEST_F(EvalFixture, DebugReportsEveryOutcome) {
  engine().options().set(kOptionDebug, true);
  screen();
  eval("1+2");
  eval("\"ab\"");
  eval("\"\"");
  eval("1/0");
  EXPECT_EQ(screen(), "#result: 3\r\n#result: ab\r\n#result empty\r\n#result not available\r\n");
}

// Without this, an old error would make a good result look failed.
TEST_F(EvalFixture, EveryEvaluationClearsThePendingError) {
  engine().set_error(kErrorSyntax);
  EXPECT_EQ(eval("1"), "1");
  EXPECT_EQ(engine().error(), kErrorNone);
}

// Stricter than a plain evaluation: the closing parenthesis is required and the result must be a
// number. On success the cursor stands just after the parenthesis.
TEST_F(EvalFixture, NumberInParensNeedsANumberAndItsParenthesis) {
  struct Row {
    const char* text;
    bool ok;
    int error;
    std::int32_t value;
  };
  for (const Row& row : std::vector<Row>{{"(1+2) x", true, 0, 3},
                                         {"(\"a\")", false, kErrorNumericExpected, 0},
                                         {"(1+2", false, kErrorMissingRightParen, 0},
                                         {"(1/0)", false, kErrorDivisionByZero, 0}}) {
    std::string text = row.text;
    const char* cursor = text.data();
    std::int32_t value = 0;
    EXPECT_EQ(evaluate_number_in_parens(engine(), cursor, value), row.ok) << row.text;
    EXPECT_EQ(engine().error(), row.error) << row.text;
    // Value and cursor are checked for successful rows alone; the 0 in the others is filler.
    if (row.ok) {
      EXPECT_EQ(value, row.value);
      EXPECT_STREQ(cursor, " x");
    }
  }
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

TEST(OperatorTable, EveryOperatorIsFoundByItsOwnTextAndLongestWins) {
  OperatorTable table = operator_table();
  for (const OperatorDef* op = table.begin; op != table.end; ++op) {
    std::string text(op->text);
    // Compares addresses, so an earlier entry with the same text and position would be noticed.
    EXPECT_EQ(match_operator(text.c_str(), op->position), op) << text;
  }
  // Shorter operators also begin these texts, such as "<" in "<<=", and must lose to the longer
  // one.
  EXPECT_EQ(match_operator("<<=1", OperatorPosition::Infix)->code, OpCode::ShiftLeftAssign);
  EXPECT_EQ(match_operator("<.1", OperatorPosition::Infix)->code, OpCode::CharsButLast);
  EXPECT_EQ(match_operator("++x", OperatorPosition::Prefix)->code, OpCode::PreIncrement);
  EXPECT_EQ(match_operator(")", OperatorPosition::Prefix), nullptr);
  // This byte is negative where char is signed. It and the empty text must give null.
  EXPECT_EQ(match_operator("\xE9", OperatorPosition::Infix), nullptr);
  EXPECT_EQ(match_operator("", OperatorPosition::Postfix), nullptr);
}

}  // namespace
}  // namespace zelbar::testing
