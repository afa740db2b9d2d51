#include "ui/unit2.h"

#include <QEventLoop>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "app/window_description.h"
#include "platform/application.h"
#include "ui/form_layout.h"

namespace pramik {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  const WindowDescription& window = AboutWindow();
  setObjectName(ToQString(window.name));
  setWindowTitle(ToQString(window.caption));
  const LayoutScale scale = ScreenLayoutScale();
  setFont(WindowFont());
  SetWindowColours(*this, ToQColor(window.background));

  MakeControls(window, *this, scale);
  Memo1 = Find<QPlainTextEdit>(*this, "Memo1");
  Button1 = Find<QPushButton>(*this, "Button1");
  QStringList lines;
  for (const std::string_view line : AboutLines()) lines << ToQString(line);
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  frameFitter_.Place(*this, scale, ToQRect(window.outer));
}

void TForm2::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

void TForm2::Button1Click() {
  close();
}

bool TForm2::event(QEvent* event) {
  frameFitter_.Notice(*this, *event);
  return QWidget::event(event);
}

void TForm2::hideEvent(QHideEvent* event) {
  // A hide the window system reports (the window minimised) does not end the showing.
  if (!event->spontaneous() && modalLoop_ != nullptr) modalLoop_->quit();
  QWidget::hideEvent(event);
}

}  // namespace pramik
