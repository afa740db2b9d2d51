/*
 * Keeps a copy of a value table, mirrors it into a grid widget and turns the grid's selection into
 * tab-separated text for the clipboard. SetTable stores the new table and rebuilds the whole grid
 * from it. SelectionText takes only positions from the grid and the text itself from the stored
 * table, so the two must change together. The constructor ends by passing in an empty table, which
 * settles whether the grid or the label is visible before the window is first shown.
 */
#include "ui/unit3.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/window_description.h"
#include "platform/accessible_factory.h"
#include "platform/application.h"
#include "ui/form_layout.h"

namespace pramik {

TForm3::TForm3(QWidget* parent) : QWidget(parent, kSecondaryWindowFlags) {
  InstallAccessibleFactoryOnce<&AccessibleAsDialog<TForm3>>();
  const WindowDescription& window = TableWindow();
  const LayoutScale scale = ScreenLayoutScale();
  MakeSecondaryWindow(*this, window, scale);
  Tabulka1 = Find<QTableWidget>(*this, "Tabulka1");
  Label1 = Find<QLabel>(*this, "Label1");
  Button1 = Find<QPushButton>(*this, "Button1");
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

  // On the table, so that it copies what the user is on; the window's other controls have
  // their own Ctrl+C or none.
  auto* copy = new QAction(Tabulka1);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  Tabulka1->addAction(copy);
  ConnectHandler(copy, &QAction::triggered, this, &TForm3::CopySelection);

  // Uses all three controls, so it has to come after they are found.
  SetTable(ValueTable{});
  PlaceByClientArea(*this, window, scale);
}

void TForm3::SetOwner(QWidget* owner) {
  // The flags are passed again because setParent without them would turn the window into a child
  // drawn inside its owner. Changing the parent also hides the window until it is next shown.
  setParent(owner, kSecondaryWindowFlags);
}

void TForm3::ShowTable() {
  show();
  raise();
  activateWindow();
}

void TForm3::SetTable(ValueTable table) {
  table_ = std::move(table);
  const bool empty = table_.Empty();
  // The focus stays in the window: on the button while there is no table to be on.
  if (empty && Tabulka1->hasFocus()) Button1->setFocus();
  // Removes cells and headings but keeps the grid's size, so both counts are set afterwards,
  // before any cell is placed.
  Tabulka1->clear();
  Tabulka1->setColumnCount(empty ? 0 : static_cast<int>(table_.headings.size()));
  Tabulka1->setRowCount(empty ? 0 : static_cast<int>(table_.rows.size()));
  if (!empty) {
    QStringList headings;
    for (const std::string& heading : table_.headings) headings << QString::fromStdString(heading);
    Tabulka1->setHorizontalHeaderLabels(headings);
    for (std::size_t row = 0; row < table_.rows.size(); ++row) {
      for (std::size_t column = 0; column < table_.rows[row].size(); ++column) {
        auto* item = new QTableWidgetItem(QString::fromStdString(table_.rows[row][column]));
        // Numbers line up on their right, as in a spreadsheet.
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The grid owns the item from here on and deletes it when cleared.
        Tabulka1->setItem(static_cast<int>(row), static_cast<int>(column), item);
      }
    }
    Tabulka1->resizeColumnsToContents();
  }
  Tabulka1->setVisible(!empty);
  Label1->setVisible(empty);
}

QString TForm3::SelectionText() const {
  const QList<QTableWidgetSelectionRange> ranges = Tabulka1->selectedRanges();
  const int rows = Tabulka1->rowCount();
  const int columns = Tabulka1->columnCount();
  if (ranges.isEmpty()) return QString::fromStdString(TableTabSeparated(table_));
  // The block around every selected cell; counted with the headings as row 0.
  int top = rows, bottom = -1, left = columns, right = -1;
  // Separate ranges merge into one rectangle: rows 1 to 2 of column 0 with row 4 of column 2 give
  // rows 1 to 4, columns 0 to 2, unselected cells included.
  for (const QTableWidgetSelectionRange& range : ranges) {
    top = std::min(top, range.topRow());
    bottom = std::max(bottom, range.bottomRow());
    left = std::min(left, range.leftColumn());
    right = std::max(right, range.rightColumn());
  }
  if (top == 0 && bottom == rows - 1 && left == 0 && right == columns - 1) {
    return QString::fromStdString(TableTabSeparated(table_));
  }
  // Grid rows 1 to 4 become 2 to 5 here, while columns need no shift.
  return QString::fromStdString(TableTabSeparated(
      table_, static_cast<std::size_t>(top) + 1, static_cast<std::size_t>(bottom) + 1,
      static_cast<std::size_t>(left), static_cast<std::size_t>(right)));
}

void TForm3::CopySelection() {
  QGuiApplication::clipboard()->setText(SelectionText());
}

void TForm3::Button1Click() {
  close();
}

}  // namespace pramik
