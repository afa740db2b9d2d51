// The table of values, Form3: each drawn line's y at the whole numbers x, beside the main window.
// Modeless, so it stays open while the user draws; it follows every command of the main window
// (SetTable), says that nothing is drawn while it is empty, and copies its cells as
// tab-separated text (Ctrl+C). Made once at start-up and only shown and hidden, like About; it
// closes by its button, the title bar and Alt+F4, never by Esc.
#pragma once

#include <QWidget>

#include "app/value_table.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace pramik {

class TForm3 final : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // The window it is shown for: kept above it, and known to assistive tools as its dialog.
  void SetOwner(QWidget* owner);
  // Shows the window, or brings it to the front when it is open already.
  void ShowTable();
  // The table to show from now on.
  void SetTable(ValueTable table);
  // Ctrl+C: the selected block of cells, or the whole table with its headings when nothing or
  // everything is selected, as tab-separated text on the clipboard.
  void CopySelection();
  // The text CopySelection puts on the clipboard.
  QString SelectionText() const;
  // "Zavřít".
  void Button1Click();

 private:
  // Made from the window's description and named as there.
  QTableWidget* Tabulka1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;

  ValueTable table_;
};

}  // namespace pramik
