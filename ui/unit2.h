// The About window, Form2: a few lines on what the program does and what each button of the
// main window is for. Made once at start-up, then only shown modally and hidden again, so text
// typed into it and its last place and size stay until the program ends. It is a dialog of the
// main window (SetOwner), and its text area is named for screen readers.
#pragma once

#include <QWidget>

#include "ui/form_layout.h"

class QEventLoop;
class QPlainTextEdit;
class QPushButton;

namespace pramik {

class TForm2 final : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // The window it is shown for: kept above it, and known to assistive tools as its dialog.
  void SetOwner(QWidget* owner);
  // Shows the window modally and returns once it has been closed, whichever way; the control
  // that had the focus before gets it back.
  void ShowModal();
  // "Konec".
  void Button1Click();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // Made from the window's description and named as there.
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
  static void GiveFocusBack(QWidget& control);

  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace pramik
