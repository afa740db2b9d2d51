#include "ui/unit2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextOption>

#include "app/drawing_description.h"
#include "platform/application.h"
#include "ui/form_layout.h"

namespace pramik {

namespace {

constexpr QRect kOuterGeometry(127, 165, 488, 283);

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

QStringList TForm2::InitialLines() {
  return {
      QStringLiteral("     Program vykresluje grafy lineárních funkcí a určuje souřadnice "
                     "průsečíků s osami. "),
      QStringLiteral("     Meze na osách je nutno volit symetricky. "),
      QString(),
      QStringLiteral("Volby:"),
      QString(),
      QStringLiteral("Kreslení - po zadání všech údajů se vykreslí graf."),
      QStringLiteral("Nové zadání - volíme pouze jinou hodnotu a, při této volbě nelze volit "
                     "jiné meze na osách,"),
      QStringLiteral("                       pak volba Kreslení ."),
      QStringLiteral("Mazání - možno začít vše od začátku včetně jiných mezí na  osách, po "
                     "zadání údajů stiskněte "),
      QStringLiteral("              tlačítko Kreslení."),
      QStringLiteral("Konec - ukončení aplikace."),
      QString(),
      QString(),
      QStringLiteral("Pramik – kreslení grafů lineárních funkcí y = ax + b."),
      QString(),
  };
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, kWindowFlags) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&AccessibleFor);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("O programu"));
  const LayoutScale scale = ScreenLayoutScale();
  setFont(WindowFont());
  SetWindowColours(*this, kButtonFaceColor);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(scale(QRect(12, 8, 455, 201)));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setWordWrapMode(QTextOption::WordWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the button, as in any single form, rather than typing a tab.
  Memo1->setTabChangesFocus(true);
  Memo1->setPlainText(InitialLines().join(QLatin1Char('\n')));
  Memo1->setAccessibleName(QString::fromUtf8(kAboutTextName));

  Button1 = new QPushButton(QStringLiteral("Konec"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(scale(QRect(408, 216, 57, 25)));
  Button1->setAutoDefault(false);
  Button1->setDefault(false);

  QWidget::setTabOrder(Memo1, Button1);
  Memo1->setFocus();
  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  frameFitter_.Place(*this, scale, kOuterGeometry);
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
