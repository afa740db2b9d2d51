#include "ui/unit2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "app/window_description.h"
#include "platform/accessible_factory.h"
#include "platform/application.h"
#include "ui/form_layout.h"

namespace pramik {

namespace {

// An ordinary window with title bar, system menu, minimise and maximise buttons, which the
// window system and assistive tools know as a dialog of the window it is shown for.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                         Qt::WindowCloseButtonHint;

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
  if (className == QLatin1String(TForm2::staticMetaObject.className()) && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  }
  return nullptr;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, kWindowFlags) {
  InstallAccessibleFactoryOnce<&AccessibleFor>();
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
  FitTextToBox(*Memo1);
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  PlaceByClientArea(*this, window, scale);
}

void TForm2::SetOwner(QWidget* owner) {
  // A window with a parent widget is transient for the parent's window: the window manager keeps
  // it above its owner and gives the focus back to the owner when it closes.
  setParent(owner, kWindowFlags);
}

void TForm2::ShowModal() {
  const QPointer<QWidget> focus = QApplication::focusWidget();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  if (focus != nullptr && focus->window() != this) GiveFocusBack(*focus);
}

void TForm2::GiveFocusBack(QWidget& control) {
  control.activateWindow();
  control.setFocus(Qt::ActiveWindowFocusReason);
  // Qt reports the focus only when it changes; a control whose window was never left keeps it
  // without a word, and a screen reader would not know where the user is.
  if (control.hasFocus()) {
    QAccessibleEvent event(&control, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void TForm2::Button1Click() {
  close();
}

void TForm2::hideEvent(QHideEvent* event) {
  // A hide the window system reports (the window minimised) does not end the showing.
  if (!event->spontaneous() && modalLoop_ != nullptr) modalLoop_->quit();
  QWidget::hideEvent(event);
}

}  // namespace pramik
