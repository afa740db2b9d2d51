// The application object: its title, and the one place where an arithmetic fault raised inside
// any event handler ends up and is shown in the fault box.
#pragma once

#include <exception>
#include <functional>

#include <QApplication>
#include <QObject>
#include <QString>

namespace pramik {

class MessageBoxes;

// The title an application takes from its program file (the shared rule of
// app/application_title.h).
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

  // The one place a fault of any handler ends up: it is shown in the fault box and the event
  // loop goes on. Nothing is rolled back.
  void HandleException(const std::exception& fault) noexcept;

  // Every event goes through here. Command handlers already stop their faults where they run
  // (RunHandler); this is the backstop for anything thrown from an event handler itself, so no
  // exception ever leaves the event loop.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowFault(const QString& message) noexcept;

  QString title_;
  MessageBoxes* faultBoxes_ = nullptr;
};

// Runs one command handler. A fault it throws abandons it and goes to the application's fault
// handling right here, so the exception never unwinds through Qt's frames: Qt is built without
// exception support, and an exception leaving a slot is undefined behaviour there.
void RunHandler(const std::function<void()>& handler) noexcept;

// Runs a handler under RunHandler once the current call has returned to the event loop. A
// command that opens a modal window or box does so through here, so that a caller from outside
// (an assistive tool pressing the button through its action, which waits for the reply) gets
// its answer at once instead of waiting until the window is closed.
void AfterThisCall(QObject* context, std::function<void()> handler);

// Connects a signal to a handler method that runs under RunHandler.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
  return QObject::connect(sender, signal, receiver,
                          [receiver, handler] { RunHandler([&] { (receiver->*handler)(); }); });
}

}  // namespace pramik
