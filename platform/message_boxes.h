// The program's three message boxes: the information box of a wrong input, the confirmation box
// of the close request, and the fault box of an arithmetic fault.
//
// The windows reach the boxes only through the MessageBoxes interface, so their commands can be
// tested with a stand-in that records what would have been shown.
#pragma once

#include <QString>

namespace pramik {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // No icon, titled with the application title, one "OK" that Enter and Esc both press.
  virtual void ShowInformation(const QString& text) = 0;
  // "Confirm", a question mark, "&Yes" (Enter) and "&No" (Esc). True only when "&Yes" was
  // pressed: every other way of closing the box is a no.
  virtual bool Confirm(const QString& text) = 0;
  // Titled with the application title, the stop icon, one "OK"; the text is FaultText(message).
  virtual void ShowFault(const QString& message) = 0;
};

// The width a box needs for Qt's own window decoration (the frame Qt draws on Wayland) to show
// its whole title: that decoration centres the title over the frame and cuts it where the minimise,
// maximise and close buttons begin. The boxes take at least this width where Qt draws the frame.
int WidthForWholeTitle(const QString& title);

// A fault's message as the fault box shows it (the shared rule of app/fault_text.h).
QString FaultText(const QString& message);

// The real boxes: modal for the whole application, centred on the screen.
class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QString applicationTitle);

  void ShowInformation(const QString& text) override;
  bool Confirm(const QString& text) override;
  void ShowFault(const QString& message) override;

 private:
  QString applicationTitle_;
};

// Another set of boxes whose information and fault boxes open only once the current call has
// returned to the event loop: a command run by an assistive tool's action (or any other caller
// from outside, which waits for the call to return) is answered at once, and the box comes up
// right after. The confirmation must answer its caller, so it is asked where it is called; the
// commands that ask it from outside calls defer themselves (AfterThisCall).
class BoxesAfterTheCall final : public MessageBoxes {
 public:
  // The boxes must outlive this object.
  explicit BoxesAfterTheCall(MessageBoxes& boxes) : boxes_(boxes) {}

  void ShowInformation(const QString& text) override;
  bool Confirm(const QString& text) override { return boxes_.Confirm(text); }
  void ShowFault(const QString& message) override;

 private:
  MessageBoxes& boxes_;
};

}  // namespace pramik
