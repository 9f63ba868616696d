/*
 * Exercises the #alias command through the client fixture: a line given to type() runs as if
 * entered by the user, and the tests read back what reached the screen, the show buffer or the
 * server. screen() and sent() hand over the output gathered since their previous read, so an
 * expectation covers just what was typed after the last one. Two tests also call check_alias_name
 * directly, which tries a name and prints its warnings without defining an alias.
 */
#include <gtest/gtest.h>

#include <string>

#include "defs/aliases.h"
#include "defs/engine_error.h"
#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

class AliasTest : public testing::ClientFixture {
 protected:
  // Show forms offer their line to the input line; record what is offered.
  AliasTest() { record_input_hooks(); }
};

TEST_F(AliasTest, DefineShowDeleteAndDeleteAgain) {
  type("#alias k=kill orc");
  EXPECT_EQ(screen(), "#new alias: k=kill orc\r\n");
  // Without an equals sign the command shows the alias: the definition goes to the show buffer and
  // the screen stays empty.
  type("#alias k");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().show_buffer(), "#alias k=kill orc");
  type("#alias k=kick orc");
  EXPECT_EQ(screen(), "#changed alias: k=kick orc\r\n");
  // An equals sign with nothing after it deletes, so this form cannot define an alias with an
  // empty text.
  type("#alias k=");
  EXPECT_EQ(screen(), "#deleting alias: k=kick orc\r\n");
  type("#alias k=");
  EXPECT_EQ(screen(), "#unknown alias, cannot delete: `k'\r\n");
  type("#alias k");
  EXPECT_EQ(screen(), "#unknown alias, cannot show: `k'\r\n");
}

TEST_F(AliasTest, ConfirmationsOnlyWhileInfoIsOn) {
  type("#option -info");
  type("#alias k=kill orc");
  type("#alias k=kick orc");
  type("#alias k=");
  EXPECT_EQ(screen(), "");
  // The info option silences confirmations but not errors: deleting a name that is already gone
  // still prints.
  type("#alias k=");
  EXPECT_EQ(screen(), "#unknown alias, cannot delete: `k'\r\n");
}

TEST_F(AliasTest, EscapedEqualsSignBelongsToTheName) {
  // The name ends at the first unescaped equals sign, so this line splits into the name a=b and
  // the text x. Listing and showing put the backslash back, without which the printed line would
  // define a different alias when typed again.
  type("#alias a\\=b=x");
  EXPECT_EQ(screen(), "#new alias: a=b=x\r\n");
  ASSERT_NE(find_alias_text(engine(), "a=b"), nullptr);
  EXPECT_EQ(*find_alias_text(engine(), "a=b"), "x");
  type("#alias");
  EXPECT_EQ(screen(), "#the following alias is defined:\r\n#alias a\\=b=x\r\n");
  type("#alias a\\=b");
  EXPECT_EQ(engine().show_buffer(), "#alias a\\=b=x");
}

TEST_F(AliasTest, IllegalNamesAreRefusedWithTheirReason) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"#alias =x", "#illegal alias name: is empty!\r\n"},
      {"#alias {x=y", "#illegal beginning '{' in alias name: `{x'\r\n"},
      {"#alias a b=c", "#illegal spaces in alias name: `a b'\r\n"},
      // The separator reaches the command escaped and is unescaped into the name.
      {"#alias a\\|b=c", "#illegal non-escaped `;' in alias name: `a|b'\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.message) << c.line;
    EXPECT_EQ(engine().error(), kErrorInvalidVariableName) << c.line;
  }
  // A refused name must leave no entry behind, whichever rule it broke.
  EXPECT_TRUE(engine().aliases().table().empty());
}

TEST_F(AliasTest, SeparatorInsideBracketsOrQuotesIsAllowed) {
  EXPECT_TRUE(check_alias_name(engine(), "(a|b)"));
  EXPECT_TRUE(check_alias_name(engine(), "x{a|b}"));
  EXPECT_TRUE(check_alias_name(engine(), "\"a|b\""));
  EXPECT_TRUE(check_alias_name(engine(), "a\\|b"));
  // A run of backslashes escapes the byte after it.
  EXPECT_TRUE(check_alias_name(engine(), "a\\\\|b"));
  // The forbidden byte is the engine's current separator, not a fixed one: after this switch a|b
  // passes and a;b fails.
  engine().set_separator(';');
  EXPECT_TRUE(check_alias_name(engine(), "a|b"));
  EXPECT_FALSE(check_alias_name(engine(), "a;b"));
  screen();
}

TEST_F(AliasTest, UnbalancedNamesOnlyWarn) {
  type("#alias f(x=1");
  EXPECT_EQ(screen(),
            "#warning: unbalanced () in alias name `f(x' may cause problems\r\n"
            "#new alias: f(x=1\r\n");
  // An open quote hides the brackets after it: here the brace comes first, so both kinds are
  // reported, while in the next name the quote comes first and the brace is not counted. Just the
  // totals matter, so a)(b gives no warning although it closes before it opens.
  EXPECT_TRUE(check_alias_name(engine(), "a{\""));
  EXPECT_EQ(screen(), "#warning: unbalanced \"\" {} in alias name `a{\"' may cause problems\r\n");
  EXPECT_TRUE(check_alias_name(engine(), "\"a{"));
  EXPECT_EQ(screen(), "#warning: unbalanced \"\" in alias name `\"a{' may cause problems\r\n");
  EXPECT_TRUE(check_alias_name(engine(), "a)(b"));
  EXPECT_EQ(screen(), "");
}

TEST_F(AliasTest, ListingHeaderAndAscendingOrder) {
  type("#alias");
  EXPECT_EQ(screen(), "#no aliases are defined.\r\n");
  type("#option -info");
  type("#alias b=2");
  type("#alias K=3");
  type("#alias a=1");
  // Names keep their case and sort by byte value, so K and k are two aliases and K is listed
  // before a.
  type("#alias k=4");
  type("#alias");
  EXPECT_EQ(screen(),
            "#the following aliases are defined:\r\n"
            "#alias K=3\r\n#alias a=1\r\n#alias b=2\r\n#alias k=4\r\n");
}

TEST_F(AliasTest, CallRunsTheTextInsteadOfSendingTheWord) {
  type("#alias k=kill orc");
  type("k");
  EXPECT_EQ(sent(), "kill orc\n");
  // The alias name must equal the whole word, case included; K and kk go to the server as typed.
  type("K");
  EXPECT_EQ(sent(), "K\n");
  type("kk");
  EXPECT_EQ(sent(), "kk\n");
}

TEST_F(AliasTest, CallWordsBecomeTheParameters) {
  type("#option -echo");
  // $0 stands for all the words after the alias name, $1 and $2 for one word each. A missing word
  // becomes empty, which leaves the double spaces in the second result.
  type("#alias go=say $1 and $2 ($0)");
  type("go north east");
  EXPECT_EQ(sent(), "say north and east (north east)\n");
  type("go");
  EXPECT_EQ(sent(), "say  and  ()\n");
}

TEST_F(AliasTest, TextIsKeptAsTypedAndRunsItsFirstInstruction) {
  // The braces keep the separator from splitting the typed line, so the text stored is the whole
  // {n|e}; the call then sends n and e as two lines.
  type("#alias go={n|e}");
  screen();
  type("go");
  EXPECT_EQ(sent(), "n\ne\n");
}

}  // namespace
}  // namespace zelbar
