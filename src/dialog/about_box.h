// The about box and the licence box it opens.
#pragma once

#include <QDialog>

namespace zelbar {

// "About Zelbar": what Zelbar is, its version, "&Close" and "View &Licence".
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* owner);

 private:
  void view_licence();
};

// "Zelbar & Tarno Licences": the licence terms and "OK".
class LicenceBox : public QDialog {
  Q_OBJECT

 public:
  explicit LicenceBox(QWidget* owner);
};

// Modeless, owned by `owner` and deleted when it closes. Keep the pointer in
// a QPointer: while one is open the window's command opens no other.
AboutBox* show_about_box(QWidget* owner);

// Modal: returns once the box is closed.
void run_about_box(QWidget* owner);

}  // namespace zelbar
