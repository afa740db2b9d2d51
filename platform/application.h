// The application object: its title, and the one place where an arithmetic fault raised inside
// any event handler ends up and is shown in the fault box.
#pragma once

#include <QApplication>
#include <QString>

namespace pramik {

class MessageBoxes;

// The title an application takes from its program file: the file name up to its first ".", with
// every character after the first in lower case ("/usr/bin/pramik" gives "pramik",
// "C:/PRAMIK.EXE" gives "Pramik").
QString ApplicationTitle(const QString& programFilePath);

class Application final : public QApplication {
  Q_OBJECT

 public:
  // argc must outlive the application, as for QApplication.
  Application(int& argc, char** argv);

  // Derived from the program file's name at start-up.
  const QString& Title() const { return title_; }

  // Where faults are shown; until set, nothing is shown but the fault is still stopped here.
  void SetFaultBoxes(MessageBoxes* boxes) { faultBoxes_ = boxes; }

  // Every event goes through here. A fault thrown by a handler abandons that handler, is shown
  // in the fault box and the event loop goes on: no exception ever leaves this function.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowFault(const QString& message) noexcept;

  QString title_;
  MessageBoxes* faultBoxes_ = nullptr;
};

}  // namespace pramik
