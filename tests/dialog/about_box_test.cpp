// The about box, the licence box it opens, and "&About" in the start-up form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "dialog/about_box.h"
#include "dialog_fixture.h"

namespace zelbar::testing {
namespace {

// Binary mode keeps the bytes as they are, for an exact comparison with the text shown. If the
// file cannot be opened the result is empty.
std::string licence_file() {
  std::ifstream in(std::string(ZELBAR_SOURCE_DIR) + "/LICENSE", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `look` on the next modal box once it is up, then closes it.
void when_modal_box_opens(std::function<void(QWidget&)> look) {
  // Call this before the click that opens the box, because that click does not return until the
  // box closes. The queued call then runs inside the box's own event loop, and closing the box
  // lets the click return. The callback is copied since this function has long returned by then.
  QTimer::singleShot(0, [look] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    look(*box);
    box->close();
  });
}

std::vector<std::string> label_texts(const QWidget& box) {
  std::vector<std::string> texts;
  for (QLabel* label : box.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  return texts;
}

TEST(AboutBox, CaptionLinesAndButtons) {
  AboutBox box(nullptr);
  EXPECT_EQ(box.windowTitle(), "About Zelbar");
  std::vector<std::string> texts = label_texts(box);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "Version 1.01, Jun  6 2001");
  EXPECT_NE(find_button(box, "&Close"), nullptr);
  EXPECT_NE(find_button(box, "View &Licence"), nullptr);
}

TEST(AboutBox, ViewLicenceShowsTheLicenceModally) {
  AboutBox box(nullptr);
  box.show();
  // Proves that the callback reached its checks; without it, a click that opened nothing could go
  // unnoticed.
  bool looked = false;
  when_modal_box_opens([&](QWidget& licence) {
    looked = true;
    EXPECT_EQ(licence.windowTitle(), "Zelbar & Tarno Licences");
    auto* text = licence.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText().toStdString(), licence_file());
    EXPECT_NE(find_button(licence, "OK"), nullptr);
    EXPECT_FALSE(box.isEnabled());
  });
  QTest::mouseClick(find_button(box, "View &Licence"), Qt::LeftButton);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(box.isEnabled());
  EXPECT_TRUE(box.isVisible());
}

TEST(AboutBox, ModelessBoxGoesAwayWhenClosed) {
  QWidget owner;
  // QPointer turns null when its object is deleted, which is how the end of the box is seen.
  QPointer<AboutBox> box = show_about_box(&owner);
  ASSERT_FALSE(box.isNull());
  EXPECT_FALSE(box->isModal());
  EXPECT_TRUE(box->isVisible());
  QTest::mouseClick(find_button(*box, "&Close"), Qt::LeftButton);
  // The deletion is only queued by closing, and no event loop runs here, so it has to be delivered
  // by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(box.isNull());
}

TEST_F(DialogTest, AboutFromTheStartupFormIsModal) {
  open(DialogForm::kStartup);
  bool looked = false;
  when_modal_box_opens([&](QWidget& about) {
    looked = true;
    EXPECT_EQ(about.windowTitle(), "About Zelbar");
    EXPECT_FALSE(dialog_->isEnabled());
  });
  press("&About");
  EXPECT_TRUE(looked);
  // The form must come back usable and still open once the about box is gone.
  EXPECT_TRUE(dialog_->isEnabled());
  EXPECT_FALSE(finished());
}

}  // namespace
}  // namespace zelbar::testing
