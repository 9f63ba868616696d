// The variable store and the "#var" command.
#include "defs/variables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "defs/engine_error.h"
#include "engine/engine.h"
#include "eval/evaluate.h"
#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

// Named variables are indexed from 10 upwards, separately for each kind, and the numbered ones lie
// below, down to -50. The two built-in texts take text indexes 10 and 11, so number index 10 is
// still vacant and gives null.
TEST(VariableStore, StartsWithPromptAndLastLine) {
  DynContext context;
  Variables variables(context);
  EXPECT_NE(variables.find("prompt", VariableKind::Text), nullptr);
  EXPECT_NE(variables.find("last_line", VariableKind::Text), nullptr);
  EXPECT_EQ(variables.find("prompt", VariableKind::Number), nullptr);
  EXPECT_EQ(variables.text_at(10), &variables.prompt());
  EXPECT_EQ(variables.text_at(11), &variables.last_line());
  EXPECT_EQ(variables.number_at(10), nullptr);
  EXPECT_EQ(variables.number_at(-51), nullptr);
  EXPECT_NE(variables.number_at(-50), nullptr);
}

// Indexes stay dense because removal fills the gap with the highest one. Here a, b and c have 10,
// 11 and 12; removing a gives c index 10, leaves b at 11 and empties 12. An index kept across a
// removal may therefore name another variable.
TEST(VariableStore, RemovingAnIndexMovesTheHighestIntoIt) {
  DynContext context;
  Variables variables(context);
  variables.create("a", VariableKind::Number)->payload.number = 1;
  variables.create("b", VariableKind::Number)->payload.number = 2;
  variables.create("c", VariableKind::Number)->payload.number = 3;
  ASSERT_EQ(variables.find("c", VariableKind::Number)->payload.index, 12);
  ASSERT_TRUE(variables.remove(variables.lookup("a", VariableKind::Number), VariableKind::Number));
  EXPECT_EQ(variables.find("c", VariableKind::Number)->payload.index, 10);
  EXPECT_EQ(*variables.number_at(10), 3);
  EXPECT_EQ(*variables.number_at(11), 2);
  EXPECT_EQ(variables.number_at(12), nullptr);
  // The text kind numbers its variables on its own.
  EXPECT_EQ(variables.text_at(10), &variables.prompt());
  // A lookup that found nothing may be passed to remove, which then returns false and records the
  // error in the context.
  EXPECT_FALSE(variables.remove(variables.lookup("a", VariableKind::Number), VariableKind::Number));
  EXPECT_EQ(context.engine_error, kErrorUndefinedVariable);
}

TEST(VariableStore, GrowsPastItsFirstCapacity) {
  DynContext context;
  Variables variables(context);
  // Values are written through the created node and read back by index only after all 450 exist,
  // so growth must preserve both: v449 has to be at index 459.
  for (int i = 0; i < 450; ++i) variables.create("v" + std::to_string(i), VariableKind::Number)->payload.number = i;
  for (int i = 0; i < 450; ++i) EXPECT_EQ(*variables.number_at(10 + i), i);
  EXPECT_EQ(variables.count(VariableKind::Number), 450);
}

// Reset drops the named variables except the two built-in texts, and clears the negative numbered
// ones, while the parameters, such as @2 and $2, keep their values. The number called prompt goes
// too, because only the text of that name is built in. The counts leave out numbered variables.
TEST(VariableStore, ResetKeepsPromptLastLineAndParameters) {
  DynContext context;
  Variables variables(context);
  variables.create("n", VariableKind::Number);
  variables.create("prompt", VariableKind::Number);
  variables.create("t", VariableKind::Text);
  variables.prompt().assign(std::string_view("HP:45>"));
  *variables.number_at(-3) = 4;
  variables.text_at(-3)->assign(std::string_view("x"));
  *variables.number_at(2) = 5;
  variables.text_at(2)->assign(std::string_view("p"));
  variables.reset();
  EXPECT_EQ(variables.count(VariableKind::Number), 0);
  EXPECT_EQ(variables.count(VariableKind::Text), 2);
  EXPECT_EQ(variables.prompt().view(), "HP:45>");
  EXPECT_EQ(*variables.number_at(-3), 0);
  EXPECT_EQ(variables.text_at(-3)->view(), "");
  EXPECT_EQ(*variables.number_at(2), 5);
  EXPECT_EQ(variables.text_at(2)->view(), "p");
}

// Leading white space, newlines included, and one sign are accepted, and reading stops at the
// first character that is not a digit. Without a digit the value is 0, and only the flag tells
// that from a real zero. Large values wrap to 32 bits: 4294967298 is 2^32 + 2 and gives 2.
TEST(VariableStore, LeadingIntegers) {
  struct Row {
    const char* text;
    std::int32_t value;
    bool found;
  };
  for (const Row& row : std::vector<Row>{{"-7abc", -7, true},
                                         {"  +12", 12, true},
                                         {"\n42\n", 42, true},
                                         {"abc", 0, false},
                                         {"-", 0, false},
                                         {"4294967298", 2, true}}) {
    bool found = false;
    EXPECT_EQ(parse_leading_integer(row.text, &found), row.value) << row.text;
    EXPECT_EQ(found, row.found) << row.text;
  }
}

// Runs typed "#var" lines through a whole engine and looks at both the screen output and the
// stored values. A call to screen() returns what was printed since the last call, so the one in
// the constructor discards the start-up output.
class VarCommand : public ClientFixture {
 protected:
  VarCommand() { screen(); }
  std::int32_t number(std::string_view name) {
    auto* node = engine().variables().find(name, VariableKind::Number);
    // The odd value stands for a missing variable, so a failed check shows it instead of
    // dereferencing null.
    return node ? node->payload.number : -999999;
  }
  std::string text(std::string_view name) {
    auto* node = engine().variables().find(name, VariableKind::Text);
    return node ? std::string(node->payload.text.view()) : "<none>";
  }
  // The index must be in range, since number_at gives null outside it and the result is
  // dereferenced unchecked.
  std::int32_t numbered(int n) { return *engine().variables().number_at(n); }
  std::string numbered_text(int n) { return std::string(engine().variables().text_at(n)->view()); }
  // A file in the system's temporary directory, removed with the fixture.
  std::string temporary_file(const std::string& contents) {
    // mkstemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/zelbar_var_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    close(fd);
    files_.push_back(path);
    return path;
  }
  ~VarCommand() override {
    for (const std::string& f : files_) std::remove(f.c_str());
  }

 private:
  std::vector<std::string> files_;
};

// The rows share one engine and build on each other, so their order matters: the first @x line
// announces a new variable, and the second is silent because @x exists by then.
TEST_F(VarCommand, TypedLinesAndTheirEffects) {
  struct Row {
    const char* typed;
    const char* screen;
  };
  // A name in parentheses is an expression that must give a string, so @("7") reaches numbered
  // variable 7 while @(-3) is refused. A bare name that starts as a number is computed, so @1+1
  // means @2.
  for (const Row& row : std::vector<Row>{
           {"#var @x=5", "#new variable: `@x'\r\n"},
           {"#var @x=-7abc", ""},
           {"#var @y=abc", "#new variable: `@y'\r\n#var: #error: numeric value expected.\r\n"},
           {"#var $s=  two", "#new variable: `$s'\r\n"},
           {"#var @-3=4", ""},
           {"#var @(-3)=4", "#var: #error: string expected.\r\n"},
           {"#var @10=1", "#error: operand or index out of range.\r\n"},
           {"#var @-51=1", "#error: operand or index out of range.\r\n"},
           {"#var $prompt=", "#cannot delete variable: `$prompt'\r\n"},
           {"#var $last_line=", "#cannot delete variable: `$last_line'\r\n"},
           {"#var @nosuch=", "#error: undefined variable.\r\n"},
           {"#var x=1", "#error: invalid variable name.\r\n"},
           {"#var @x y=1", "#error: invalid variable name.\r\n"},
           {"#var @(\"bad name\")=1", "#error: invalid variable name.\r\n"},
           {"#var @(\"7\")=3", ""},
           {"#var $(\"na\"+\"me\")=x", "#new variable: $name\r\n"},
           {"#var $(\"gone\")=", "#error: undefined variable.\r\n"},
           {"#var @z = 9", "#new variable: `@z'\r\n"},
           {"#var @(1+)=4", "#var: #error: value expected.\r\n"},
           {"#var @(1/0)=4", "#var: #error: division by zero.\r\n"},
           {"#var @1+1=6", ""},
           {"#var @\"a\"=6", "#var: #error: numeric value expected.\r\n"},
           {"#var $t=(1+2)", "#new variable: `$t'\r\n"},
           {"#var @q=(\"12\")", "#new variable: `@q'\r\n"},
           {"#var $u=(1/0)", "#new variable: `$u'\r\n#var: #error: division by zero.\r\n"},
           {"#var $v=(\"a\"", "#new variable: `$v'\r\n#var: #error: missing right parenthesis.\r\n"},
           {"#var $w=a\\=b", "#new variable: `$w'\r\n"},
       }) {
    type(row.typed);
    EXPECT_EQ(screen(), row.screen) << row.typed;
  }
  EXPECT_EQ(number("x"), -7);
  // The variable is created before its value is read, so a bad value leaves it behind with 0, or
  // with empty text as for $u below.
  EXPECT_EQ(number("y"), 0);
  // One space after the equals sign is dropped; the second belongs to the value.
  EXPECT_EQ(text("s"), " two");
  EXPECT_EQ(numbered(-3), 4);
  EXPECT_EQ(numbered(7), 3);
  EXPECT_EQ(text("name"), "x");
  EXPECT_EQ(number("z"), 9);
  EXPECT_EQ(numbered(2), 6);
  // Results are converted to the kind of the target: the number 3 becomes text here, and the
  // string "12" becomes a number for @q.
  EXPECT_EQ(text("t"), "3");
  EXPECT_EQ(number("q"), 12);
  EXPECT_EQ(text("u"), "");
  EXPECT_EQ(text("w"), "a=b");
}

TEST_F(VarCommand, DeletingVariables) {
  type("#var @x=5");
  type("#var $s=a");
  type("#var @-3=4");
  type("#var $-3=four");
  // Discards the "#new variable" lines so that the next check sees only the deletion message.
  screen();
  type("#var @x=");
  EXPECT_EQ(screen(), "#deleted variable: `@x'\r\n");
  EXPECT_EQ(engine().variables().find("x", VariableKind::Number), nullptr);
  // Turning the option off silences the message, but the deletion still takes place.
  engine().options().set(kOptionInfo, false);
  type("#var $s=");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().variables().find("s", VariableKind::Text), nullptr);
  // Numbered variables cannot vanish: a number becomes 0, a text empty,
  // and neither touches the other kind.
  type("#var @-3=");
  EXPECT_EQ(numbered(-3), 0);
  EXPECT_EQ(numbered_text(-3), "four");
  type("#var $-3=");
  EXPECT_EQ(numbered_text(-3), "");
  // A numeric variable named prompt is an ordinary variable.
  type("#var @prompt=1");
  type("#var @prompt=");
  EXPECT_EQ(engine().variables().find("prompt", VariableKind::Number), nullptr);
}

// Deleting @a moves @c from index 12 to 10, and the new @d then takes 12 before its value is
// computed. An expression that still used the old index would read @d itself, which is 0, and not
// give 3 * 10.
TEST_F(VarCommand, ExpressionsStillFindAVariableWhoseIndexMoved) {
  engine().options().set(kOptionInfo, false);
  type("#var @a=1");
  type("#var @b=2");
  type("#var @c=3");
  type("#var @a=");
  type("#var @d=(@c*10)");
  EXPECT_EQ(number("d"), 30);
  EXPECT_EQ(engine().variables().find("c", VariableKind::Number)->payload.index, 10);
}

// Without an equals sign the command builds an assignment that can be edited and entered again.
// Text values are therefore quoted and escaped, so a"b=c shows as a\"b\=c. An unset numbered text
// such as $2 shows as empty and is no error.
TEST_F(VarCommand, ShowFormsPrepareACommandLine) {
  engine().options().set(kOptionInfo, false);
  type("#var @x=5");
  type("#var $s=(\"a\\\"b=c\")");
  type("#var @-3=4");
  struct Row {
    const char* typed;
    const char* line;
  };
  for (const Row& row : std::vector<Row>{{"#var @x", "#(@x = 5)"},
                                         {"#var $s", "#($s = \"a\\\"b\\=c\")"},
                                         {"#var @-3", "#(@-3 = 4)"},
                                         {"#var $2", "#($2 = \"\")"},
                                         {"#var @(\"x\")", "#(@x = 5)"}}) {
    type(row.typed);
    EXPECT_EQ(engine().show_buffer(), row.line) << row.typed;
    // Nothing is printed; the line is offered to the input line for editing.
    EXPECT_TRUE(screen().ends_with(row.line)) << row.typed;
  }
}

// Named numbers come first, then named texts, both sorted by name, followed by numbered numbers
// and numbered texts in rising order. Numbered variables that are 0 or empty are left out, yet the
// empty $prompt and $last_line are listed because they are named.
TEST_F(VarCommand, ListingShowsEveryKindInItsOrder) {
  engine().options().set(kOptionInfo, false);
  type("#var @zeta=2");
  type("#var @alpha=-1");
  type("#var $b=x\\\"y");
  type("#var @-49=3");
  type("#var $-50=first");
  type("#var @5=7");
  type("#var $9=nine");
  screen();
  type("#var");
  EXPECT_EQ(screen(),
            "#the following variables are defined:\r\n"
            "#(@alpha = -1)\r\n"
            "#(@zeta = 2)\r\n"
            "#($b = \"x\\\"y\")\r\n"
            "#($last_line = \"\")\r\n"
            "#($prompt = \"\")\r\n"
            "#(@-49 = 3)\r\n"
            "#(@5 = 7)\r\n"
            "#($-50 = \"first\")\r\n"
            "#($9 = \"nine\")\r\n");
}

TEST_F(VarCommand, FileValuesKeepTheirFirst99Bytes) {
  engine().options().set(kOptionInfo, false);
  std::string first(60, 'a'), second(60, 'b');
  std::string path = temporary_file(first + "\n" + second + "\r\nthird\n");
  type("#var $f=<" + path);
  EXPECT_EQ(screen(), "");
  std::string expected = first + "\n" + second;
  // The limit cuts inside the second line: 60 letters and a newline leave room for 38 of the 60
  // b's.
  EXPECT_EQ(text("f"), expected.substr(0, 99));
  // After the file name come the first and the last line wanted, counted from 1, and either may be
  // left out.
  type("#var $g=<(\"" + path + "\"|3)");
  EXPECT_EQ(text("g"), "third\n");
  type("#var $h=<(\"" + path + "\"||1)");
  EXPECT_EQ(text("h"), first + "\n");
  type("#var $i=<(\"" + path + "\"|2|2)");
  EXPECT_EQ(text("i"), second + "\n");  // a CR LF line end reads as LF
  std::string numbers = temporary_file("  42 apples\n");
  type("#var @n=<" + numbers);
  EXPECT_EQ(number("n"), 42);
}

TEST_F(VarCommand, ProgramValuesAndSourcesThatCannotOpen) {
  engine().options().set(kOptionInfo, false);
  type("#var $p=!echo hi there");
  // The value is set from the program's output, so the program has to finish before the variable
  // is read.
  finish_programs();
  EXPECT_EQ(text("p"), "hi there\n");
  type("#var @n=!echo 17");
  finish_programs();
  EXPECT_EQ(number("n"), 17);
  type("#var $p=<(\"/nonexistent/zelbar\"|2)");
  EXPECT_EQ(screen(), "#var: #error opening `/nonexistent/zelbar': No such file or directory\r\n");
  EXPECT_EQ(engine().error(), kErrorSyntax);
  // A source that cannot be opened leaves the old value in place, as does output without a number
  // in the @n case below.
  EXPECT_EQ(text("p"), "hi there\n");
  type("#var @n=!printf nothing");
  finish_programs();
  EXPECT_EQ(screen(), "#var: #error: numeric value expected.\r\n");
  EXPECT_EQ(number("n"), 17);
  // A program that never stops writing ends once the read buffer is full.
  type("#var $y=!yes");
  finish_programs();
  EXPECT_FALSE(engine().programs().running());
  std::string expected;
  while (expected.size() < 99) expected += "y\n";
  // Fifty "y\n" pairs make 100 bytes, so the cut at 99 drops the final newline.
  EXPECT_EQ(text("y"), expected.substr(0, 99));
}

}  // namespace
}  // namespace zelbar::testing
