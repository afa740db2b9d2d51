// Answering a modal window a test opens: a timer waits until the window is the active modal
// widget, on the screen and active (so the keyboard focus has moved into it), then runs what the
// test does while it is open (which ends by closing it). For the real message boxes it also records
// what the box shows. The answer lives as long as the object the test keeps: when a test ends
// early, by a failed check, its timer stops with it, and never answers the next test's box or
// writes into the finished test's variables.
#pragma once

#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace pramik::testing {

// The waiting answer, stopped when it goes out of scope if it has not run by then.
class [[nodiscard]] ModalAnswer {
 public:
  explicit ModalAnswer(QTimer* timer) : timer_(timer) {}
  ModalAnswer(ModalAnswer&& other) noexcept : timer_(std::exchange(other.timer_, nullptr)) {}
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;
  ModalAnswer& operator=(ModalAnswer&&) = delete;
  ~ModalAnswer() {
    if (timer_ == nullptr) return;
    timer_->stop();
    timer_->deleteLater();
  }

 private:
  QPointer<QTimer> timer_;
};

// Runs whileOpen with the first active modal widget that isTheOne accepts, once, while the
// returned answer is kept.
inline ModalAnswer WhenModal(std::function<bool(QWidget&)> isTheOne,
                             std::function<void(QWidget&)> whileOpen) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [timer, isTheOne = std::move(isTheOne), whileOpen = std::move(whileOpen)] {
                     QWidget* modal = QApplication::activeModalWidget();
                     if (modal == nullptr || !modal->isVisible() || !modal->isActiveWindow() ||
                         !isTheOne(*modal)) {
                       return;
                     }
                     timer->stop();
                     timer->deleteLater();
                     whileOpen(*modal);
                   });
  timer->start();
  return ModalAnswer(timer);
}

// Runs whileOpen once this window is open modally.
inline ModalAnswer WhenOpen(const QWidget& window, std::function<void()> whileOpen) {
  return WhenModal([&window](QWidget& modal) { return &modal == &window; },
                   [whileOpen = std::move(whileOpen)](QWidget&) { whileOpen(); });
}

struct SeenBox {
  bool seen = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // captions, in the order the box holds them
  QString defaultButton;
  QString escapeButton;
};

inline QString Caption(const QAbstractButton* button) {
  return button != nullptr ? button->text() : QString();
}

// Records the next real message box into seen, then calls answer with it (which closes it, e.g.
// by clicking a button or pressing a key).
inline ModalAnswer AnswerNextBox(SeenBox& seen, std::function<void(QMessageBox&)> answer) {
  return WhenModal([](QWidget& modal) { return qobject_cast<QMessageBox*>(&modal) != nullptr; },
                   [&seen, answer = std::move(answer)](QWidget& modal) {
                     auto& box = static_cast<QMessageBox&>(modal);
                     seen.seen = true;
                     seen.title = box.windowTitle();
                     seen.text = box.text();
                     seen.icon = box.icon();
                     for (const QAbstractButton* button : box.buttons()) {
                       seen.buttons << button->text();
                     }
                     seen.defaultButton = Caption(box.defaultButton());
                     seen.escapeButton = Caption(box.escapeButton());
                     answer(box);
                   });
}

// The button of the open box with the given caption.
inline QAbstractButton* ButtonCaptioned(QMessageBox& box, const QString& caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

}  // namespace pramik::testing
