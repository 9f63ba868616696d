// The panels with behaviour of their own: the protocol's port, the Telnet
// environment, character classes, colours and the font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "dialog/colour_list.h"
#include "dialog/settings_panel.h"
#include "dialog_fixture.h"
#include "settings/settings_fixtures.h"

namespace zelbar::testing {
namespace {

TEST_F(DialogTest, TelnetWithPortTwentyTwoBecomesTwentyThree) {
  config_.Protocol = kProtocolRaw;
  config_.PortNumber = 22;
  open(DialogForm::kStartup);
  // Choosing Raw leaves port 22 alone, which shows that the change below belongs to Telnet and not
  // to any click in the group.
  click("Session", "&Raw");
  EXPECT_EQ(config_.PortNumber, 22);
  click("Session", "&Telnet");
  EXPECT_EQ(config_.Protocol, kProtocolTelnet);
  EXPECT_EQ(config_.PortNumber, 23);
  // The field must follow as well, or the user would see 22 while 23 is stored.
  EXPECT_EQ(find_field(show_panel("Session"), "&Port")->text(), "23");
  // The way back: a 22 typed under Telnet is still there after Raw is chosen, as Raw replaces no
  // port.
  type("Session", "&Port", "22");
  click("Session", "&Raw");
  EXPECT_EQ(config_.PortNumber, 22);
}

// Starts with one entry in both the settings and the list, its name and value joined by a tab. The
// list belongs to the dialog, so list_ is good only while that dialog exists.
class EnvironmentTest : public DialogTest {
 protected:
  void SetUp() override {
    config_.Environment = {"LANG\ten_GB"};
    open(DialogForm::kStartup);
    QWidget& panel = show_panel("Telnet");
    list_ = panel.findChild<QListWidget*>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use list_
    // without checking it.
    ASSERT_NE(list_, nullptr);
  }

  // Goes through the fields and the button as a user would, so the dialog may refuse the entry.
  // The caller checks what became of it.
  void add(const QString& variable, const QString& value) {
    type("Telnet", "&Variable", variable);
    type("Telnet", "Va&lue", value);
    click("Telnet", "A&dd");
  }

  QString field(const char* label) { return find_field(show_panel("Telnet"), label)->text(); }

  QListWidget* list_ = nullptr;
};

TEST_F(EnvironmentTest, AddAppendsAndEmptiesTheFields) {
  EXPECT_EQ(list_lines(*list_), (std::vector<std::string>{"LANG\ten_GB"}));
  add("TERM", "xterm");
  EXPECT_EQ(config_.Environment, (std::vector<std::string>{"LANG\ten_GB", "TERM\txterm"}));
  // The list shows the stored entries unchanged, tab included, and in the same order.
  EXPECT_EQ(list_lines(*list_), config_.Environment);
  EXPECT_EQ(field("&Variable"), "");
  EXPECT_EQ(field("Va&lue"), "");
  EXPECT_EQ(services_.beeps, 0);
}

TEST_F(EnvironmentTest, EmptyNameOrValueBeeps) {
  add("", "x");
  add("NAME", "");
  // One beep for each refusal: an empty name and an empty value count alike.
  EXPECT_EQ(services_.beeps, 2);
  EXPECT_EQ(config_.Environment, (std::vector<std::string>{"LANG\ten_GB"}));
  EXPECT_EQ(field("&Variable"), "NAME");  // a refusal keeps what was typed
}

TEST_F(EnvironmentTest, EntryThatWouldFillTheBlockIsRefused) {
  // In use 11 bytes; an entry of n bytes brings the block to 11 + n + 2.
  add("A", QString(1009, QLatin1Char('v')));
  // The stored LANG entry has 10 bytes and counts as 11. The new one has 1 + 1 + 1009 = 1011 bytes
  // with its tab, so the block would come to 11 + 1011 + 2 = 1024, which is refused.
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].text, "Environment too big");
  EXPECT_EQ(services_.boxes[0].title, "Tarno Error");
  EXPECT_EQ(config_.Environment, (std::vector<std::string>{"LANG\ten_GB"}));
  EXPECT_EQ(list_->count(), 1);
  // One byte less gives 11 + 1010 + 2 = 1023, which fits. The box count stays at 1, so no second
  // refusal was shown.
  add("A", QString(1008, QLatin1Char('v')));
  EXPECT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(config_.Environment.size(), 2u);
}

TEST_F(EnvironmentTest, RemoveTakesTheSelectedEntry) {
  add("B", "2");
  add("C", "3");
  // Adding entries leaves none of them selected, so this first Remove has nothing to take and
  // beeps.
  click("Telnet", "&Remove");
  EXPECT_EQ(services_.beeps, 1);  // nothing selected
  // Row 1 is B, behind the LANG entry of SetUp. Taking it from the middle shows that the right
  // entry goes and the others keep their order.
  select_line(*list_, 1);
  click("Telnet", "&Remove");
  EXPECT_EQ(config_.Environment, (std::vector<std::string>{"LANG\ten_GB", "C\t3"}));
  EXPECT_EQ(list_lines(*list_), config_.Environment);
}

class CharacterClassTest : public DialogTest {
 protected:
  void SetUp() override {
    // 95 is the code of the underscore. Its class is set to 0 here so that the 2 set later is a
    // real change.
    config_.Wordness[95] = 0;
    // Copied after the change above, so that it equals what the dialog opens with.
    before_ = config_.Wordness;
    open(DialogForm::kStartup);
    list_ = find_list(show_panel("Selection"), "Character classes:");
    ASSERT_NE(list_, nullptr);
  }
  QListWidget* list_ = nullptr;
  std::array<std::uint16_t, kWordnessCount> before_{};
};

TEST_F(CharacterClassTest, OneLinePerCharacterCode) {
  ASSERT_EQ(list_->count(), 256);
  // The fields of a line are the code, its hexadecimal form, the character and its class, with
  // tabs between them. Code 0 shows a space, and code 128 shows the euro sign, which is where
  // Windows-1252 has it.
  EXPECT_EQ(list_->item(0)->text(), "0\t(0x00)\t \t0");
  EXPECT_EQ(list_->item(65)->text(), "65\t(0x41)\tA\t2");
  EXPECT_EQ(list_->item(128)->text(), QString::fromUtf8("128\t(0x80)\t\u20AC\t1"));
}

TEST_F(CharacterClassTest, SetRewritesTheUnderscoreLine) {
  EXPECT_EQ(list_->item(95)->text(), "95\t(0x5F)\t_\t0");
  select_line(*list_, 95);
  type("Selection", "&to class", "2");
  click("Selection", "&Set");
  EXPECT_EQ(config_.Wordness[95], 2);
  EXPECT_EQ(list_->item(95)->text(), "95\t(0x5F)\t_\t2");
  EXPECT_EQ(list_->count(), 256);
  EXPECT_EQ(services_.beeps, 0);
}

TEST_F(CharacterClassTest, ClassThatIsNoNumberBeeps) {
  select_line(*list_, 95);
  type("Selection", "&to class", "two");
  click("Selection", "&Set");
  EXPECT_EQ(services_.beeps, 1);
  EXPECT_EQ(config_.Wordness[95], 0);
  // With no line selected, a number changes nothing and is no refusal.
  list_->clearSelection();
  type("Selection", "&to class", "3");
  click("Selection", "&Set");
  EXPECT_EQ(services_.beeps, 1);
  // Compares the whole table, because a Set without a selected line could have written to any
  // entry.
  EXPECT_EQ(config_.Wordness, before_);
}

class ColoursTest : public DialogTest {
 protected:
  // Not done in SetUp, because a test may first change config_ and the dialog must open with that
  // change.
  void open_colours() {
    open(DialogForm::kStartup);
    list_ = find_list(show_panel("Colours"), "Select a colo&ur and then click to modify it:");
    ASSERT_NE(list_, nullptr);
  }
  // The three values shown right of the list.
  std::vector<std::string> shown() {
    // A value is recognised only as the label that comes right after its caption in findChildren's
    // order. Putting another label between the two in the panel would break this lookup.
    std::vector<std::string> values;
    QList<QLabel*> labels = dialog_->panel("Colours")->findChildren<QLabel*>();
    for (qsizetype i = 0; i + 1 < labels.size(); ++i)
      if (labels[i]->text() == "Red:" || labels[i]->text() == "Green:" || labels[i]->text() == "Blue:")
        values.push_back(labels[i + 1]->text().toStdString());
    return values;
  }
  QListWidget* list_ = nullptr;
};

TEST_F(ColoursTest, ListFollowsBoldAsColour) {
  open_colours();
  // ASSERT, because item returns null for a row beyond the end and the loop below dereferences it.
  ASSERT_EQ(list_->count(), 22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(list_->item(i)->text().toStdString(), kColourNames[i]);
  EXPECT_EQ(list_->currentRow(), 0);
  EXPECT_EQ(shown(), (std::vector<std::string>{"187", "187", "187"}));

  click("Colours", "&Bolded text is a different colour");
  EXPECT_EQ(config_.BoldAsColour, 0);
  // Ten lines disappear, two of them from before ANSI Black.
  ASSERT_EQ(list_->count(), 12);
  EXPECT_EQ(list_->item(4)->text(), "ANSI Black");
  EXPECT_EQ(list_->item(11)->text(), "ANSI White");

  select_line(*list_, 4);
  // Set before the click, because the fake chooser answers at once with whatever is here.
  services_.next_colour = Rgb{10, 20, 30};
  click("Colours", "&Modify...");
  // The chooser must open with the entry's present colour, here black.
  EXPECT_EQ(services_.colour_requests, (std::vector<Rgb>{{0, 0, 0}}));
  // Row 4 of the short list is Colour[6]. Using the row as the index would change Colour[4]
  // instead.
  EXPECT_EQ(config_.Colour[6], (Rgb{10, 20, 30}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"10", "20", "30"}));

  click("Colours", "&Bolded text is a different colour");
  EXPECT_EQ(list_->count(), 22);
}

TEST_F(ColoursTest, SelectingShowsTheComponents) {
  config_.Colour[9] = {255, 85, 1};
  open_colours();
  select_line(*list_, 9);
  EXPECT_EQ(shown(), (std::vector<std::string>{"255", "85", "1"}));
}

TEST_F(ColoursTest, CancelledChooserOrNoEntryChangesNothing) {
  open_colours();
  select_line(*list_, 3);
  click("Colours", "&Modify...");  // next_colour is empty: the user cancels
  EXPECT_EQ(services_.colour_requests.size(), 1u);
  // clearSelection leaves the current row where it was, so Modify must go by the selection. With
  // next_colour filled, a chooser opened by mistake would both be counted and change a colour.
  list_->clearSelection();
  services_.next_colour = Rgb{1, 1, 1};
  click("Colours", "&Modify...");
  EXPECT_EQ(services_.colour_requests.size(), 1u);
  EXPECT_EQ(config_.Colour, test_defaults().Colour);
}

// The typed text's colour: turned off and on again it comes back as it
// was; choosing one turns it on; a cancelled chooser changes nothing.
TEST_F(ColoursTest, TypedTextColourIsTurnedOffChosenAndShown) {
  const QString kOwnColour = "Show &typed text in its own colour";
  config_.EchoColour = Rgb{1, 2, 3};
  open_colours();
  QWidget& panel = *dialog_->panel("Colours");
  // Reads the label after the caption each time it is called. Without the caption it returns a
  // text that no check expects, so the test fails with a readable message.
  auto shown_value = [&] {
    QList<QLabel*> labels = panel.findChildren<QLabel*>();
    for (qsizetype i = 0; i + 1 < labels.size(); ++i)
      if (labels[i]->text() == "Typed text colour:") return labels[i + 1]->text().toStdString();
    return std::string("(no value)");
  };
  QAbstractButton* own = find_button(panel, kOwnColour);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isChecked());
  EXPECT_EQ(shown_value(), "1,2,3");

  click("Colours", "Show &typed text in its own colour");
  EXPECT_EQ(config_.EchoColour, std::nullopt);
  EXPECT_EQ(shown_value(), "none");
  // The setting was emptied by the click before, so the dialog itself must have kept 1,2,3 to
  // bring it back.
  click("Colours", "Show &typed text in its own colour");
  EXPECT_EQ(config_.EchoColour, (Rgb{1, 2, 3}));

  click("Colours", "Show &typed text in its own colour");
  click("Colours", "C&hoose...");  // cancelled
  // The colour was off when the chooser was cancelled, and it must stay off.
  EXPECT_EQ(config_.EchoColour, std::nullopt);
  services_.next_colour = Rgb{200, 100, 50};
  click("Colours", "C&hoose...");
  // Both choosers open with the remembered 1,2,3, although the setting was empty each time.
  EXPECT_EQ(services_.colour_requests, (std::vector<Rgb>{{1, 2, 3}, {1, 2, 3}}));
  EXPECT_EQ(config_.EchoColour, (Rgb{200, 100, 50}));
  // Choosing a colour also checks the box, which nobody clicked this time.
  EXPECT_TRUE(own->isChecked());
  EXPECT_EQ(shown_value(), "200,100,50");
}

TEST_F(DialogTest, FontChooserSetsTheFontAndItsText) {
  open(DialogForm::kStartup);
  QWidget& panel = show_panel("Appearance");
  // Searches the labels at each call, so it sees the text as it is after a change.
  auto has_text = [&panel](const QString& text) {
    for (QLabel* label : panel.findChildren<QLabel*>())
      if (label->text() == text) return true;
    return false;
  };
  EXPECT_TRUE(has_text("Font: FixedSys, 10-point"));

  click("Appearance", "C&hange...");  // cancelled
  EXPECT_EQ(config_.Font, "FixedSys");
  services_.next_font = FontChoice{"DejaVu Sans Mono", -15, 700, 0};
  click("Appearance", "C&hange...");
  // A cancelled chooser counts as a request too, so entry 0 is the one that was cancelled.
  ASSERT_EQ(services_.font_requests.size(), 2u);
  // The request carries the stored font: a font that is not bold is asked for with weight 0.
  EXPECT_EQ(services_.font_requests[0].face, "FixedSys");
  EXPECT_EQ(services_.font_requests[0].height, 10);
  EXPECT_EQ(services_.font_requests[0].weight, 0);
  EXPECT_EQ(config_.Font, "DejaVu Sans Mono");
  // The chosen weight of 700 is stored as the bold flag.
  EXPECT_EQ(config_.FontIsBold, 1);
  EXPECT_EQ(config_.FontHeight, -15);
  // The sign of the height picks the unit: the 10 from before reads as 10-point, and -15 as
  // 15-pixel.
  EXPECT_TRUE(has_text("Font: DejaVu Sans Mono, bold, 15-pixel"));
}

}  // namespace
}  // namespace zelbar::testing
