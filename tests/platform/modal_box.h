// Answers the next real message box a test opens: a timer waits until a QMessageBox is the
// active modal widget, records what it shows, then lets the test press one of its buttons.
#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace pramik::testing {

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

// `answer` is called with the open box (and closes it, e.g. by clicking a button or pressing a
// key). Returns the timer, which stops itself once it has answered.
inline QTimer* AnswerNextBox(SeenBox& seen, std::function<void(QMessageBox&)> answer) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, answer = std::move(answer)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (const QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen.defaultButton = Caption(box->defaultButton());
    seen.escapeButton = Caption(box->escapeButton());
    answer(*box);
  });
  timer->start();
  return timer;
}

// The button of the open box with the given caption.
inline QAbstractButton* ButtonCaptioned(QMessageBox& box, const QString& caption) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

}  // namespace pramik::testing
