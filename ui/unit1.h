// The main window, Form1: the six entry fields with their captions, the four command buttons,
// the picture the graph is drawn on, and the menu with its one item. Its commands carry the whole
// working cycle: draw, enter another line, erase, and leave after a confirmation.
#pragma once

#include <functional>

#include <QMainWindow>

#include "app/plot_document.h"
#include "graph/validation.h"
#include "ui/form_layout.h"

class QAction;
class QCloseEvent;
class QContextMenuEvent;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QSessionManager;

namespace pramik {

class Announcer;
class ImageControl;
class MessageBoxes;
class TForm2;
class TForm3;

class TForm1 final : public QMainWindow {
  Q_OBJECT

 public:
  // The boxes must outlive the window.
  explicit TForm1(MessageBoxes& boxes, QWidget* parent = nullptr);
  ~TForm1() override;

  // The About window that "O programu" opens; it is made after this window.
  void SetAboutWindow(TForm2* form);
  // The table of values that "Tabulka hodnot" opens; kept up to date by every command.
  void SetTableWindow(TForm3* form);

  // "Kreslení": validates the six texts and draws, or reports the first wrong one. Once a line is
  // drawn, the picture takes the focus last in the tab order, after Ymax.
  void Button1Click();
  // "Nové zadání": keeps the picture and the limits (read-only) for another a and b.
  void Button2Click();
  // "Konec": asks the window to close, like the title bar's close button, once the call that
  // pressed it has returned.
  void Button3Click();
  // "Mazání": paints the bitmap white over the window's outer size, hides the picture (which takes
  // no focus any more), clears every field.
  void Button4Click();
  // "O programu": shows the About window modally, once the call that chose it has returned.
  void Oprogramu1Click();
  // "Kopírovat obrázek" of the picture's menu: the bitmap to the clipboard as an image.
  void Kopirovatobrazek1Click();
  // "Uložit obrázek…" of the picture's menu: asks where, then writes the PNG or SVG file that
  // pramik-plot would write for the same drawings.
  void Ulozitobrazek1Click();
  // "Tabulka hodnot" of the picture's menu: shows the table of values beside the window.
  void Tabulkahodnot1Click();

  // "Tisk…" of the picture's menu, and Ctrl+P anywhere in the window: the printed page through
  // the print dialog, its picture drawn at the printer's resolution.
  void Tisk1Click();

  // Asks which printer and how, setting up the printer; false when the user cancels. The print
  // dialog unless replaced.
  using PrinterSetup = std::function<bool(QPrinter&)>;
  void SetPrinterSetup(PrinterSetup setup) { setUpPrinter_ = std::move(setup); }

  // Asks where to save the picture: a path ending in .png or .svg, or nothing when the user
  // cancels. A save dialog unless replaced.
  using SavePathChooser = std::function<QString()>;
  void SetSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }
  // Every close request comes here first; CanClose is what the user answered.
  void FormCloseQuery(bool& CanClose);
  // The session manager asks whether the session may end: the same question, the same answer.
  void CommitDataRequest(QSessionManager& manager);
  // The question of CommitDataRequest. A yes lets the window close without asking again when
  // that session end comes (the session manager then quits the application); it is not a
  // standing permission: if the logout is cancelled elsewhere, later close requests ask again.
  bool QueryEndSession();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The picture takes no mouse input, so its right clicks arrive here.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QLineEdit* Field(FieldRole role) const;
  PlotTexts Texts() const;
  // The picture's accessible description: what has been drawn since the last erase.
  void DescribePicture();
  // The table window shows what the picture shows.
  void UpdateTable();
  void AgreeToSessionEnd(bool agreed);

  // The controls the commands work on, made from the window's description and named as there;
  // the captions are only found by name.
  QAction* Oprogramu1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLineEdit* Edit7 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button3 = nullptr;
  ImageControl* obrazek = nullptr;
  // Says what each command changed, to screen readers, without moving the focus.
  Announcer* Oznameni = nullptr;
  // The picture's own menu, offered by a right click on a drawn picture.
  QMenu* PopupMenu1 = nullptr;
  QAction* Kopirovatobrazek1 = nullptr;
  QAction* Ulozitobrazek1 = nullptr;
  QAction* Tabulkahodnot1 = nullptr;
  QAction* Tisk1 = nullptr;

  MessageBoxes& boxes_;
  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;
  // What was drawn on the picture: its description, and the strokes of the saved SVG.
  PlotDocument document_;
  SavePathChooser chooseSavePath_;
  PrinterSetup setUpPrinter_;
  // A yes to the session manager's question, waiting for the quit that ends the session.
  bool sessionEndAgreed_ = false;
  // True only while the window closes for the session end agreed to.
  bool closingForSessionEnd_ = false;
};

}  // namespace pramik
