// What a window says to a screen reader without moving the focus: after a command has done its
// work, the reader hears what changed while the user stays where they were.
//
// On Linux, Qt reports the change of an object that has no focus only as a property change,
// which screen readers speak for the focused object alone. What Orca (43, on AT-SPI 2.46) does
// speak from any object of the active window is a notification that comes up
// (object:state-changed:showing): its role name, its name if it has one, and the text of its
// labels. So the announcer is a notification with one label, kept out of sight (it paints
// nothing and covers no pixel a user could see or click), and every announcement puts the text
// into the label and brings the notification up again.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace pramik {

class Announcer final : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Says text: the label takes it and the notification comes up anew, so the same text said
  // twice is heard twice.
  void Announce(const QString& text);
  // The last text said; empty until the first announcement.
  QString Text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* message_ = nullptr;
};

}  // namespace pramik
