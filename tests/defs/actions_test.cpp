/*
 * Defines, changes and deletes actions and prompts by typed commands, feeds in lines as if from
 * the server, and checks the messages, the list order and what is sent. A received line goes
 * through the list from the front, and the first active action that matches runs its body, so the
 * tests on positions and removals also decide which action wins. Reading screen() or sent() hands
 * over the output so far and empties it. A step whose output doesn't matter is therefore followed
 * by a bare read, or has its messages turned off with "#option -info".
 */
#include <gtest/gtest.h>
#include <regex.h>

#include <string>

#include "defs/actions.h"
#include "engine/engine.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

class ActionTest : public testing::ClientFixture {
 protected:
  // With echo off, the screen shows only what a command answers and not the typed line. The last
  // read drops whatever the setup itself printed.
  ActionTest() {
    record_input_hooks();  // show forms offer their line to the input line
    type("#option -echo");
    screen();
  }
  ActionList& actions() { return engine().actions().actions(); }
  ActionList& prompts() { return engine().actions().prompts(); }
  // Puts a space after each label, the last one included, so expected strings end in a space and
  // an empty list gives "".
  std::string labels(ActionList& list) {
    std::string out;
    for (ActionNode* n = list.first(); n; n = n->next.get()) out += n->label + " ";
    return out;
  }
};

TEST_F(ActionTest, DefineListShowTurnAndDelete) {
  type("#action >greet &1 waves=wave");
  EXPECT_EQ(screen(), "#new action: >+greet &1 waves=wave\r\n");
  type("#action %-re ^(x)=bow");
  EXPECT_EQ(screen(), "#new action: %-re ^(x)=bow\r\n");
  type("#action");
  EXPECT_EQ(screen(),
            "#the following actions are defined:\r\n"
            "#action >+greet &1 waves=wave\r\n"
            "#action %-re ^(x)=bow\r\n");
  // The show form prints nothing. It leaves the definition as a command line in the show buffer,
  // ready to be edited.
  type("#action =greet");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().show_buffer(), "#action >+greet &1 waves=wave");
  type("#action -greet");
  // The on and off messages leave out the state sign after ">" or "%", while the deletion message
  // below keeps it.
  EXPECT_EQ(screen(), "#action >greet &1 waves is now off.\r\n");
  type("#action +re");
  EXPECT_EQ(screen(), "#action %re ^(x) is now on.\r\n");
  type("#action <greet");
  EXPECT_EQ(screen(), "#deleting action: >-greet &1 waves\r\n");
  type("#action <greet");
  EXPECT_EQ(screen(), "#no action, cannot delete label: `greet'\r\n");
  type("#action =greet");
  EXPECT_EQ(screen(), "#no action, cannot list label: `greet'\r\n");
  type("#action +greet");
  EXPECT_EQ(screen(), "#no action, cannot turn on label: `greet'\r\n");
  type("#action -greet");
  EXPECT_EQ(screen(), "#no action, cannot turn off label: `greet'\r\n");
}

TEST_F(ActionTest, ChangingALabelKeepsItsPlaceAndTakesTheNewState) {
  type("#option -info");
  type("#action >a one=1");
  type("#action >b two=2");
  type("#option +info");
  screen();
  // The same label with "%" and "-" turns a plain pattern into a regular expression that is off,
  // without moving it behind b.
  type("#action %-a o(n)e=3");
  EXPECT_EQ(screen(), "#changed action %-a o(n)e=3\r\n");
  EXPECT_EQ(labels(actions()), "a b ");
  ActionNode* a = actions().first();
  EXPECT_EQ(a->kind, kActionRegex);
  EXPECT_EQ(a->active, 0);
  EXPECT_TRUE(a->compiled.compiled());
  // Going back to a plain pattern must drop the compiled expression. No sign after ">" means on,
  // so the earlier "off" does not carry over.
  type("#action >a one=4");
  EXPECT_FALSE(actions().first()->compiled.compiled());
  EXPECT_EQ(actions().first()->active, 1);
}

// A missing label is reported before the pattern is looked at, and an empty pattern before a
// missing "=". In the row with "^a(b=x" the "=" stands behind an unclosed parenthesis and does not
// end the pattern, so that row is silent too.
TEST_F(ActionTest, MessagesForMissingParts) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"#action >", "#action: label expected\r\n"},
      {"#action >+", "#action: label expected\r\n"},
      {"#action <", "#action: label expected\r\n"},
      {"#action > x=y", "#action: label expected\r\n"},
      {"#prompt %", "#prompt: label expected\r\n"},
      {"#action >q", "#error: pattern of #actions must be non-empty.\r\n"},
      {"#action >q =x", "#error: pattern of #actions must be non-empty.\r\n"},
      {"#prompt >q", "#error: pattern of #prompts must be non-empty.\r\n"},
      // Without "=" nothing is defined and nothing is said.
      {"#action >q foo", ""},
      {"#action %r ^a(b=x", ""},
      {"#prompt ^>", "#anonymous prompts not supported.#please use labelled prompts.\r\n"},
  };
  for (const Case& c : cases) {
    type(c.line);
    EXPECT_EQ(screen(), c.message) << c.line;
  }
  // The cases share one client, so one check at the end covers them all.
  EXPECT_TRUE(actions().empty());
  EXPECT_TRUE(prompts().empty());
}

TEST_F(ActionTest, LabelsAndPatternsMayHoldQuotedSpacesAndEquals) {
  // An "=" inside quotes belongs to the pattern. Here the label is "a b", the pattern x"="y and
  // the body z, and the quotes are kept as typed.
  type("#action >\"a b\" x\"=\"y=z");
  EXPECT_EQ(screen(), "#new action: >+\"a b\" x\"=\"y=z\r\n");
}

TEST_F(ActionTest, RegexpErrorsGiveTheLibraryTextAndDefineNothing) {
  regex_t probe;
  // The wording of the error differs between C libraries, so the expected text is taken from the
  // same regcomp and regerror at run time.
  int code = regcomp(&probe, "^a[b", REG_EXTENDED);
  ASSERT_NE(code, 0);
  char text[256];
  regerror(code, &probe, text, sizeof text);
  type("#action %r ^a[b=x");
  EXPECT_EQ(screen(), std::string("#regexp error: ") + text + "\r\n");
  EXPECT_TRUE(actions().empty());
}

TEST_F(ActionTest, AnonymousActionsAreNumberedAndFoundByPattern) {
  // Takes label 2 by hand. The first anonymous action then gets 1, and the later one gets 3: 1 is
  // free again after its deletion but is not reused, and 2 is taken.
  type("#action >2 other=y");
  screen();
  type("#action kill=bash");
  EXPECT_EQ(screen(), "#new action: >+1 kill=bash\r\n");
  type("#action kill");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().show_buffer(), "#action kill=bash");
  // Without a label the pattern is the key: a known one gets the new body and keeps its label, and
  // an empty body after "=" deletes it.
  type("#action kill=slash");
  EXPECT_EQ(screen(), "#changed action >+1 kill=slash\r\n");
  type("#action kill=");
  EXPECT_EQ(screen(), "#deleting action: >+1 kill\r\n");
  type("#action kill=");
  EXPECT_EQ(screen(), "#no action, cannot delete pattern: `kill'\r\n");
  type("#action kill");
  EXPECT_EQ(screen(), "#no action, cannot show pattern: `kill'\r\n");
  // The counter only grows, and passes over labels in use.
  type("#action flee=run");
  EXPECT_EQ(screen(), "#new action: >+3 flee=run\r\n");
}

TEST_F(ActionTest, ListingsOfBothLists) {
  type("#action");
  EXPECT_EQ(screen(), "#no actions are defined.\r\n");
  type("#prompt");
  EXPECT_EQ(screen(), "#no prompts are defined.\r\n");
  type("#prompt >hp ^HP:=#isprompt (6)");
  EXPECT_EQ(screen(), "#new prompt: >+hp ^HP:=#isprompt (6)\r\n");
  type("#prompt");
  // The heading turns singular for a list of one.
  EXPECT_EQ(screen(), "#the following prompt is defined:\r\n#prompt >+hp ^HP:=#isprompt (6)\r\n");
  type("#prompt <hp");
  EXPECT_EQ(screen(), "#deleting prompt: >+hp ^HP:\r\n");
  // A lone "#" is "#action".
  type("#");
  EXPECT_EQ(screen(), "#no actions are defined.\r\n");
}

// A nice value of 1 or 2 puts a new definition at that position, and 0 puts it at the end. From "a
// b", c at 1 gives "c a b", d at 2 gives "c d a b", and e goes last.
TEST_F(ActionTest, NicePositionPlacesNewDefinitions) {
  type("#option -info");
  type("#action >a x=1");
  type("#action >b x=2");
  engine().set_nice_value(1);
  type("#action >c x=3");
  engine().set_nice_value(2);
  type("#action >d x=4");
  engine().set_nice_value(0);
  type("#action >e x=5");
  EXPECT_EQ(labels(actions()), "c d a b e ");
  engine().set_nice_value(1);
  // Prompts have a list of their own, so position 1 works there on an empty list and the actions
  // are not involved.
  type("#prompt >p x=6");
  EXPECT_EQ(labels(prompts()), "p ");
}

// The list keeps its end and each node's owning link beside the links
// themselves: removing the last node, inserting in front of the first and
// looking up a label or pattern after either must all see the real list.
TEST_F(ActionTest, LookupsAndAppendsFollowRemovalsAtEitherEnd) {
  type("#option -info");
  for (const char* line : {"#action >a same=1", "#action >b other=2", "#action >c same=3"}) type(line);
  type("#action <c");
  // The last node has just been removed, so d must be linked behind b. An end still pointing at
  // the removed c would lose it.
  type("#action >d last=4");
  EXPECT_EQ(labels(actions()), "a b d ");
  engine().set_nice_value(1);
  type("#action >e first=5");
  engine().set_nice_value(0);
  // a was the first node until e went in front of it, so the link that owns it is now the one in
  // e. Removing it through the old link would take out the wrong node.
  type("#action <a");
  type("#action >f tail=6");
  EXPECT_EQ(labels(actions()), "e b d f ");
  // A redefined label keeps its place; a removed one is gone from the lookup.
  type("#action >b again=7");
  EXPECT_EQ(labels(actions()), "e b d f ");
  screen();
  type("#action =a");
  EXPECT_EQ(screen(), "#no action, cannot list label: `a'\r\n");
  // Removing two nodes from the end in a row moves the end back twice, to b, before g is added.
  type("#action <f");
  type("#action <d");
  type("#action >g end=8");
  EXPECT_EQ(labels(actions()), "e b g ");
}

TEST_F(ActionTest, APatternSharedByTwoActionsIsFoundFirstInListOrder) {
  type("#option -info");
  type("#action >x dup=1");
  type("#action >y dup=2");
  type("#action dup=3");  // anonymous: changes the first holder
  EXPECT_EQ((*actions().by_label("x"))->command, "3");
  // With its first holder gone, the pattern must lead to y, which was there all along but hidden
  // behind x.
  type("#action <x");
  type("#action dup=4");
  EXPECT_EQ((*actions().by_label("y"))->command, "4");
  EXPECT_EQ(labels(actions()), "y ");
}

TEST_F(ActionTest, OnlyTheFirstMatchingActiveActionRuns) {
  type("#option -info");
  type("#action >one rabbit=first");
  type("#action >two rabbit=second");
  receive("You see a rabbit.\n");
  EXPECT_EQ(sent(), "first\n");
  type("#action -one");
  receive("You see a rabbit.\n");
  EXPECT_EQ(sent(), "second\n");
  // Position 1 puts three ahead of two, so it wins although it was defined last.
  engine().set_nice_value(1);
  type("#action >three rabbit=third");
  receive("You see a rabbit.\n");
  EXPECT_EQ(sent(), "third\n");
}

TEST_F(ActionTest, RegularExpressionActionsMatchTheLine) {
  type("#option -info");
  type("#action %hit ^([a-z]+) hits you=flee");
  // The expression is anchored and takes only small letters before " hits you", so "The orc" fails
  // on its capital and its space.
  receive("The orc hits you\n");
  EXPECT_EQ(sent(), "");
  receive("orc hits you\n");
  EXPECT_EQ(sent(), "flee\n");
  // Only the line that did not match is shown. A line that sets off an action does not reach the
  // screen.
  EXPECT_EQ(screen(), "The orc hits you\r\n");
}

TEST_F(ActionTest, CapturesBecomeTheParametersOfTheBody) {
  type("#option -info");
  type("#action >greet &1 waves=say hi $1");
  receive("Gandalf waves\n");
  EXPECT_EQ(sent(), "say hi Gandalf\n");
  // "$1" takes a single word, here "man" directly before " tells you", while "&2" takes all of "go
  // north". "$0" is the whole line.
  type("#action >tell $1 tells you &2=reply $1 $2 [$0]");
  receive("The old man tells you go north\n");
  EXPECT_EQ(sent(), "reply man go north [The old man tells you go north]\n");
}

TEST_F(ActionTest, RegularExpressionSubexpressionsBecomeTheParameters) {
  type("#option -info");
  type("#action %hit ^([a-z]+) hits you( hard)?\\.$=say $1/$2/$0");
  receive("orc hits you.\n");
  // The optional group took no part in the match, so $2 is empty and the two slashes meet.
  EXPECT_EQ(sent(), "say orc//orc hits you.\n");
  receive("troll hits you hard.\n");
  EXPECT_EQ(sent(), "say troll/ hard/troll hits you hard.\n");
  receive("Troll hits you.\n");
  EXPECT_EQ(sent(), "");
}

TEST_F(ActionTest, PatternMayBeAnExpression) {
  // The expression is worked out when the action is defined, so the list holds the pattern abc.
  // The space after "=" stays in the body.
  type("#action >e (\"ab\"+\"c\") = x");
  EXPECT_EQ(screen(), "#new action: >+e abc= x\r\n");
  type("#action >n (1+2)=x");
  EXPECT_EQ(screen(), "#action: #error: string expected.\r\n");
  type("#action >m (1/0)=x");
  EXPECT_EQ(screen(), "#action: #error: division by zero.\r\n");
  // The expression is valid but no "=" follows, so nothing is defined and the count stays at the
  // one action e.
  type("#action >q (\"abc\")");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(actions().size(), 1);
}

TEST_F(ActionTest, VariableFormsInPatternsAreSubstitutedForEachLine) {
  type("#option -info");
  type("#var $who=Bob");
  type("#action >v ${who} waves=hi");
  receive("Bob waves\nAnn waves\n");
  EXPECT_EQ(sent(), "hi\n");
  EXPECT_EQ(screen(), "Ann waves\r\n");
  // The action is not defined again: its stored pattern keeps ${who}, so the new value counts from
  // the next line on.
  type("#var $who=Ann");
  receive("Bob waves\nAnn waves\n");
  EXPECT_EQ(sent(), "hi\n");
  EXPECT_EQ(screen(), "Bob waves\r\n");
}

TEST_F(ActionTest, PatternSubstitutionErrorIsReportedAndTheNextDefinitionIsTried) {
  type("#option -info");
  type("#action >bad #{1/0}=no");
  type("#action >good waves=yes");
  receive("Bob waves\n");
  // Only the error appears: the line itself is hidden because good, the next action in the list,
  // matched it.
  EXPECT_EQ(screen(), "#error: division by zero.\r\n");
  EXPECT_EQ(sent(), "yes\n");
}

TEST_F(ActionTest, BadPatternIsReportedEachTimeALineIsTried) {
  type("#option -info");
  // The definition is accepted as it is, and the bad "$x" comes up only when a line is tried.
  // "bar" lacks the literal "foo", so it is shown with no error, while each "foo" line is reported
  // and still shown.
  type("#action >z foo$x=y");
  receive("foo\nfoo\nbar\n");
  EXPECT_EQ(screen(),
            "#error: bad action pattern `foo$x'\r\n#missing digit after `$'\r\nfoo\r\n"
            "#error: bad action pattern `foo$x'\r\n#missing digit after `$'\r\nfoo\r\n"
            "bar\r\n");
  EXPECT_EQ(sent(), "");
}

TEST_F(ActionTest, ActionMayDeleteItselfWhileItRuns) {
  type("#option -info");
  // The body removes its own action first and must still go on to send "hop". The second rabbit
  // line finds no action left.
  type("#action >once rabbit={#action <once|hop}");
  receive("rabbit\nrabbit\n");
  EXPECT_EQ(sent(), "hop\n");
  EXPECT_TRUE(actions().empty());
}

TEST_F(ActionTest, ManyActionsStillFindTheFirstMatch) {
  type("#option -info");
  for (int i = 0; i < 40; ++i) type("#action >a" + std::to_string(i) + " word" + std::to_string(i) + " here=x" + std::to_string(i));
  // Regular expressions, variable forms and patterns without literals are always tried.
  type("#action %re ^r[0-9]$=regex");
  type("#var $who=Bob");
  type("#action >v ${who} left=variable");
  type("#action >w $1=word");
  type("#action >-off word3 here=never");
  type("#action >any &1=fallback");
  // "word17 here" must not be taken by a1, whose "word1" needs " here" right after it. "x y" fits
  // both w and any, and w comes first in the list.
  receive("the word17 here\nthe word39 here\nr7\nBob left\nx y\n");
  EXPECT_EQ(sent(), "x17\nx39\nregex\nvariable\nword\n");
  type("#action <w");
  type("#action -a3");
  // With a3 and off both inactive and w deleted, "word3 here" falls through to any at the end.
  // word0 still finds a0, the first in the list.
  receive("word3 here\nthe word0 here\n");
  EXPECT_EQ(sent(), "fallback\nx0\n");
}

}  // namespace
}  // namespace zelbar
