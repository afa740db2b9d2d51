// The main window, Form1, on Win32: the six entry fields with their captions, the four command
// buttons, the picture the graph is drawn on, and the menu with its one item, all made from the
// windows' description. Its commands carry the whole working cycle through the plot document:
// draw, enter another line, erase, and leave after a confirmation.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/plot_document.h"
#include "graph/validation.h"
#include "picture/pixel_ratio.h"
#include "win32/described_controls.h"
#include "win32/message_boxes.h"
#include "win32/picture_control.h"
#include "win32/printing.h"

namespace pramik {

class TForm2;
class TForm3;

class TForm1 {
 public:
  // The boxes must outlive the window. The window is made hidden; Show puts it on the screen.
  explicit TForm1(const MessageBoxes& boxes);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  ~TForm1();

  HWND window() const { return window_; }
  // Shows the window with the focus in the first field.
  void Show(int showCommand = SW_SHOWNORMAL);
  // The About window that "O programu" opens; it is made after this window.
  void SetAboutWindow(TForm2* form) { Form2 = form; }
  // Called once the window has been destroyed: the application ends its message loop there.
  void SetDestroyedHandler(std::function<void()> handler) { destroyed_ = std::move(handler); }

  // "Kreslení": validates the six texts and draws, or reports the first wrong one.
  void Button1Click();
  // "Nové zadání": keeps the picture and the limits (read-only) for another a and b.
  void Button2Click();
  // "Konec": asks the window to close, like the title bar's close button, once the message
  // that pressed it has been handled.
  void Button3Click();
  // "Mazání": paints the bitmap white over the window's outer size, hides the picture, clears
  // every field.
  void Button4Click();
  // "O programu": shows the About window modally.
  void Oprogramu1Click();
  // "Kopírovat obrázek" of the picture's menu: the bitmap to the clipboard.
  void Kopirovatobrazek1Click();
  // "Uložit obrázek…" of the picture's menu: asks where, then writes the PNG or SVG file that
  // pramik-plot would write for the same drawings.
  void Ulozitobrazek1Click();
  // "Tabulka hodnot" of the picture's menu: shows the table of values beside the window, made
  // the first time.
  void Tabulkahodnot1Click();
  // The table window, once it has been opened; it follows every command from then on.
  TForm3* TableWindow() const { return Form3.get(); }
  // "Tisk…" of the picture's menu, and Ctrl+P anywhere in the window: the printed page through
  // the print dialog, its picture drawn at the printer's resolution.
  void Tisk1Click();
  // The calls printing goes through: the system's unless replaced.
  void SetPrintCalls(PrintCalls calls) { print_ = std::move(calls); }
  // Every close request comes here first; CanClose is what the user answered.
  void FormCloseQuery(bool& CanClose);

  // Asks where to save the picture: a path ending in .png or .svg, or nothing when the user
  // cancels. The system's save dialog unless replaced.
  using SavePathChooser = std::function<std::wstring()>;
  void SetSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }

  // The described controls by name, the picture, the document and the ratio, for what looks at
  // the window from outside.
  HWND Control(std::string_view name) const { return controls_.Find(name); }
  PictureControl& Picture() { return obrazek; }
  const PlotDocument& Document() const { return document_; }
  const PixelRatio& Ratio() const { return ratio_; }
  // The picture's menu, offered by a right click on the drawn picture.
  HMENU PictureMenu() const { return PopupMenu1; }
  // Whether a right click at a point on the screen offers the picture's menu.
  bool OffersPictureMenuAt(POINT onScreen) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(int identifier, HWND control, int notification);
  void ChangeDpi(unsigned dotsPerInch, const RECT& suggested);
  HWND Field(FieldRole role) const;
  PlotTexts Texts() const;
  // After a command: the picture's description as it now stands, and whether the picture takes
  // the focus (once something is drawn on it, last in the tab order).
  void DescribePicture();
  // The table window shows what the picture shows.
  void UpdateTable();
  // Says what a command has done, without moving the focus.
  void Announce(std::string_view text);

  // The controls the commands work on, made from the window's description and named as there.
  HWND Edit1 = nullptr;
  HWND Edit2 = nullptr;
  HWND Edit4 = nullptr;
  HWND Edit5 = nullptr;
  HWND Edit6 = nullptr;
  HWND Edit7 = nullptr;
  HWND Button1 = nullptr;
  HWND Button2 = nullptr;
  HWND Button4 = nullptr;
  HWND Button3 = nullptr;
  PictureControl obrazek;
  HMENU MainMenu1 = nullptr;
  HMENU PopupMenu1 = nullptr;

  const MessageBoxes& boxes_;
  TForm2* Form2 = nullptr;
  std::unique_ptr<TForm3> Form3;
  HWND window_ = nullptr;
  PixelRatio ratio_;
  DescribedControls controls_;
  // What was drawn on the picture: replayed at another resolution, and the strokes of the SVG.
  PlotDocument document_;
  SavePathChooser chooseSavePath_;
  PrintCalls print_ = SystemPrintCalls();
  std::function<void()> destroyed_;
  // The control that had the focus when the window was last left.
  HWND focus_ = nullptr;
  // True once the system has ended the session the user agreed to end.
  bool sessionEnded_ = false;
};

}  // namespace pramik
