// What a screen reader gets from the window: the terminal's text with its
// caret, the input line as an editable text, an event for each new line.
#include <QAccessible>
#include <QTest>

#include "input/user_input.h"
#include "window_fixture.h"

namespace zelbar::testing {
namespace {

struct Inserted {
  QAccessible::Role role;
  int position;
  QString text;
};

class Accessibility : public WindowFixture {
 protected:
  // The events the window sends, as an assistive tool would get them.
  void record_events() {
    window().accessibility().set_event_sink([this](QAccessibleEvent* event) {
      // The static_cast below is valid only after this check, as other event types are different
      // classes.
      if (event->type() != QAccessible::TextInserted) return;
      auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
      inserted.push_back({event->accessibleInterface()->role(), insert->changePosition(), insert->textInserted()});
    });
  }
  // Searches the window's direct children and returns the first with the given role, or null when
  // none has it.
  QAccessibleInterface* child(QAccessible::Role role) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window());
    for (int i = 0; i < root->childCount(); ++i) {
      if (root->child(i)->role() == role) return root->child(i);
    }
    return nullptr;
  }
  std::vector<Inserted> inserted;
};

TEST_F(Accessibility, TheTreeHoldsTheGameTextAndTheInputLine) {
  write("\x1b[1;32mThe Prancing Pony\x1b[0m\r\nA cosy inn.\r\n");
  QAccessibleInterface* terminal = child(QAccessible::Terminal);
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->text(QAccessible::Name), "Game text");
  QAccessibleTextInterface* text = terminal->textInterface();
  ASSERT_NE(text, nullptr);
  QString all = text->text(0, text->characterCount());
  EXPECT_TRUE(all.startsWith("The Prancing Pony\nA cosy inn.\n")) << all.left(60).toStdString();
  // Positions count the line breaks: "A cosy inn.\n" is 12 characters, so its start plus 12 is
  // where the next row begins.
  EXPECT_EQ(text->cursorPosition(), all.indexOf("A cosy inn.\n") + 12);  // the start of the third row

  QAccessibleInterface* input = child(QAccessible::EditableText);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->text(QAccessible::Name), "Input line");
  EXPECT_NE(input->editableTextInterface(), nullptr);
  UserInput& user = window().session().client().input();
  user.select_local_discipline();
  QTest::keyClicks(&window(), "look");
  EXPECT_EQ(input->text(QAccessible::Value), "look");
  // The caret stands after the four typed letters.
  EXPECT_EQ(input->textInterface()->cursorPosition(), 4);
}

TEST_F(Accessibility, EachNewLineRaisesTextInserted) {
  record_events();
  write("first\r\n");
  // Lets the events of the first line go out before the list is cleared, so the two counted below
  // come from the second write alone.
  window().idle();
  inserted.clear();
  write("\x1b[33mA troll\x1b[0m arrives.\r\nand leaves\r\n");
  window().idle();
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0].role, QAccessible::Terminal);
  EXPECT_EQ(inserted[0].text, "A troll arrives.\n");
  EXPECT_EQ(inserted[1].text, "and leaves\n");
  // Each position must point at the line's text within the terminal's whole content. The ranges of
  // 16 and 10 characters cover the words without the line break that the event's text includes.
  QAccessibleTextInterface* text = child(QAccessible::Terminal)->textInterface();
  EXPECT_EQ(text->text(inserted[0].position, inserted[0].position + 16), "A troll arrives.");
  EXPECT_EQ(text->text(inserted[1].position, inserted[1].position + 10), "and leaves");
}

}  // namespace
}  // namespace zelbar::testing
