#include "ui/unit1.h"

#include <initializer_list>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>

#include "platform/application.h"
#include "platform/image_control.h"
#include "platform/message_boxes.h"
#include "ui/form_layout.h"
#include "ui/picture_export.h"
#include "ui/unit2.h"

namespace pramik {

namespace {

constexpr QRect kOuterGeometry(2, 3, 798, 571);
constexpr int kFieldFontPixels = 13;
constexpr int kTitleFontPixels = 16;

void NarrowToFit(QLabel& caption) {
  const int textWidth = caption.fontMetrics().horizontalAdvance(caption.text());
  if (textWidth <= caption.width()) return;
  QFont narrowed = caption.font();
  int stretch = caption.width() * 100 / textWidth;
  narrowed.setStretch(stretch);
  while (stretch > 50 &&
         QFontMetrics(narrowed).horizontalAdvance(caption.text()) > caption.width()) {
    narrowed.setStretch(--stretch);
  }
  caption.setFont(narrowed);
}

// The save dialog: a PNG or an SVG file, the suffix of the chosen kind added to a bare name.
QString AskSavePath(QWidget& parent) {
  const QString png = QStringLiteral("Obrázek PNG (*.png)");
  const QString svg = QStringLiteral("Obrázek SVG (*.svg)");
  QFileDialog dialog(&parent, QStringLiteral("Uložit obrázek"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({png, svg});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(QStringLiteral("graf.png"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString path = dialog.selectedFiles().constFirst();
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
      !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    path += QLatin1Char('.') + dialog.defaultSuffix();
  }
  return path;
}

}  // namespace

TForm1::TForm1(MessageBoxes& boxes, QWidget* parent) : QMainWindow(parent), boxes_(boxes) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Pramik"));
  const LayoutScale scale = ScreenLayoutScale();
  setFont(WindowFont());
  SetWindowColours(*this, kMenuColor);

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  Oprogramu1 = MainMenu1->addAction(QStringLiteral("O programu"));
  Oprogramu1->setObjectName(QStringLiteral("Oprogramu1"));

  // Every control stands at its own place in the client area, so none moves when the window is
  // resized.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);

  const QFont fieldFont = ScaledFont(scale, kFieldFontPixels);
  const QFont buttonFont = ScaledFont(scale, kFieldFontPixels, /*bold=*/true);
  auto label = [&](const char* name, const QRect& at, const QString& text, const QFont* font) {
    auto* control = new QLabel(text, client);
    control->setObjectName(QLatin1String(name));
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (font != nullptr) control->setFont(*font);
    control->setGeometry(scale(at));
    return control;
  };
  auto field = [&](const char* name, const QRect& at, const QString& text) {
    auto* control = new QLineEdit(text, client);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(scale(at));
    control->setFont(fieldFont);
    return control;
  };
  auto button = [&](const char* name, const QRect& at, const QString& text) {
    auto* control = new QPushButton(text, client);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(scale(at));
    control->setFont(buttonFont);
    // None of the buttons is pressed by Enter or Esc.
    control->setAutoDefault(false);
    control->setDefault(false);
    return control;
  };

  const QFont titleFont = ScaledFont(scale, kTitleFontPixels);
  Label4 = label("Label4", QRect(312, 8, 202, 20), QStringLiteral("Graf lineární funkce y=ax+b"),
                 &titleFont);
  QPalette titleColours = Label4->palette();
  titleColours.setColor(QPalette::Window, kSilverColor);
  titleColours.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label4->setPalette(titleColours);
  Label4->setAutoFillBackground(true);
  Label7 = label("Label7", QRect(136, 40, 645, 13),
                 QStringLiteral("Pro správné zobrazení os je třeba dvojice mezí Xmin, Xmax a Ymin, "
                                "Ymax zadávat symetricky vzhledem k počátku soustavy souřadnic 0."),
                 nullptr);
  // The stand-in face runs a little wider than the face the layout was drawn with, and this
  // long caption would overrun its laid-out width (and, framed, the window's edge): it gets a
  // slightly narrowed face instead. The other captions have room to spare.
  NarrowToFit(*Label7);
  Label1 = label("Label1", QRect(8, 75, 57, 16), QStringLiteral("Zadejte a"), &fieldFont);
  Edit1 = field("Edit1", QRect(80, 72, 41, 24), QStringLiteral("-2"));
  Label2 = label("Label2", QRect(8, 115, 57, 16), QStringLiteral("Zadejte b"), &fieldFont);
  Edit2 = field("Edit2", QRect(80, 112, 41, 24), QStringLiteral("3"));
  Label5 = label("Label5", QRect(8, 155, 29, 16), QStringLiteral("Xmin"), &fieldFont);
  Edit4 = field("Edit4", QRect(80, 152, 41, 24), QStringLiteral("-5"));
  Label6 = label("Label6", QRect(8, 194, 33, 16), QStringLiteral("Xmax"), &fieldFont);
  Edit5 = field("Edit5", QRect(80, 192, 41, 24), QStringLiteral("5"));
  Label9 = label("Label9", QRect(8, 235, 30, 16), QStringLiteral("Ymin"), &fieldFont);
  Edit6 = field("Edit6", QRect(80, 232, 41, 24), QStringLiteral("-10"));
  Label10 = label("Label10", QRect(8, 275, 34, 16), QStringLiteral("Ymax"), &fieldFont);
  Edit7 = field("Edit7", QRect(80, 272, 41, 24), QStringLiteral("10"));
  Button1 = button("Button1", QRect(8, 336, 73, 33), QStringLiteral("Kreslení"));
  Button2 = button("Button2", QRect(8, 384, 97, 33), QStringLiteral("Nové zadání"));
  Button4 = button("Button4", QRect(8, 432, 73, 33), QStringLiteral("Mazání"));
  Button3 = button("Button3", QRect(8, 480, 65, 33), QStringLiteral("Konec"));
  obrazek = new ImageControl(client);
  obrazek->setObjectName(QStringLiteral("obrazek"));
  obrazek->setGeometry(scale(QRect(136, 72, kLaidOutPictureWidth, kLaidOutPictureHeight)));

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Kopirovatobrazek1 = PopupMenu1->addAction(QStringLiteral("Kopírovat obrázek"));
  Kopirovatobrazek1->setObjectName(QStringLiteral("Kopirovatobrazek1"));
  Ulozitobrazek1 = PopupMenu1->addAction(QStringLiteral("Uložit obrázek…"));
  Ulozitobrazek1->setObjectName(QStringLiteral("Ulozitobrazek1"));

  // What a screen reader says for each field: its caption, and what the value is for.
  auto describe = [](QLabel* caption, QLineEdit* field, const QString& description) {
    caption->setBuddy(field);
    field->setAccessibleName(caption->text());
    field->setAccessibleDescription(description);
  };
  describe(Label1, Edit1, QStringLiteral("Koeficient a funkce y = ax + b, nesmí být nula"));
  describe(Label2, Edit2, QStringLiteral("Koeficient b funkce y = ax + b"));
  describe(Label5, Edit4, QStringLiteral("Dolní mez osy x, opačná k Xmax"));
  describe(Label6, Edit5, QStringLiteral("Horní mez osy x, kladná"));
  describe(Label9, Edit6, QStringLiteral("Dolní mez osy y, opačná k Ymax"));
  describe(Label10, Edit7, QStringLiteral("Horní mez osy y, kladná"));
  obrazek->setAccessibleName(QStringLiteral("Graf"));
  DescribePicture();

  QWidget::setTabOrder(Edit1, Edit2);
  QWidget::setTabOrder(Edit2, Button1);
  QWidget::setTabOrder(Button1, Button2);
  QWidget::setTabOrder(Button2, Button3);
  QWidget::setTabOrder(Button3, Edit4);
  QWidget::setTabOrder(Edit4, Edit5);
  QWidget::setTabOrder(Edit5, Edit6);
  QWidget::setTabOrder(Edit6, Button4);
  QWidget::setTabOrder(Button4, Edit7);
  Edit1->setFocus();

  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  ConnectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  ConnectHandler(Oprogramu1, &QAction::triggered, this, &TForm1::Oprogramu1Click);
  ConnectHandler(Kopirovatobrazek1, &QAction::triggered, this, &TForm1::Kopirovatobrazek1Click);
  ConnectHandler(Ulozitobrazek1, &QAction::triggered, this, &TForm1::Ulozitobrazek1Click);

  frameFitter_.Place(*this, scale, kOuterGeometry);
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Field(FieldRole role) const {
  switch (role) {
    case FieldRole::a:
      return Edit1;
    case FieldRole::b:
      return Edit2;
    case FieldRole::Xmin:
      return Edit4;
    case FieldRole::Xmax:
      return Edit5;
    case FieldRole::Ymin:
      return Edit6;
    case FieldRole::Ymax:
      return Edit7;
  }
  return Edit1;
}

PlotTexts TForm1::Texts() const {
  return PlotTexts{Edit1->text().toStdString(), Edit2->text().toStdString(),
                   Edit4->text().toStdString(), Edit5->text().toStdString(),
                   Edit6->text().toStdString(), Edit7->text().toStdString()};
}

void TForm1::Button1Click() {
  // The drawing reads the picture's current size itself, at its start.
  for (QLineEdit* field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) field->setReadOnly(false);
  const DrawOutcome outcome = document_.Draw(Texts(), obrazek->AsPicture());
  if (outcome) {
    DescribePicture();
    return;
  }
  // An arithmetic fault abandons the command where it happened, with whatever was changed so far
  // left as it is, and so does the description.
  const DrawFailure& failure = outcome.error();
  if (failure.kind == DrawFailure::Kind::arithmeticFault) {
    boxes_.ShowFault(QString::fromStdString(failure.message));
    return;
  }
  if (failure.focus) Field(*failure.focus)->setFocus();
  boxes_.ShowInformation(QString::fromStdString(failure.message));
}

void TForm1::DescribePicture() {
  obrazek->setAccessibleDescription(QString::fromStdString(document_.Description()));
}

void TForm1::Button2Click() {
  Edit1->clear();
  Edit2->clear();
  for (QLineEdit* field : {Edit4, Edit5, Edit6, Edit7}) field->setReadOnly(true);
  Edit1->setFocus();
}

void TForm1::Button3Click() {
  close();
}

void TForm1::Button4Click() {
  // The fill covers the window's outer size, not the picture's: a window shrunk below the
  // picture leaves the rest of the old drawing in the bitmap. Like everything on the bitmap it
  // is measured in the bitmap's device pixels.
  const QSize outer = frameGeometry().size();
  document_.Erase(obrazek->AsPicture(), PixelRect{0, 0, outer.width(), outer.height()},
                  obrazek->PixelRatio());
  DescribePicture();
  for (QLineEdit* field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) field->clear();
  Edit1->setFocus();
}

void TForm1::Oprogramu1Click() {
  if (Form2 != nullptr) Form2->ShowModal();
}

void TForm1::Kopirovatobrazek1Click() {
  // A copy: the bitmap goes on changing with the next drawing.
  QGuiApplication::clipboard()->setImage(obrazek->Image().copy());
}

void TForm1::Ulozitobrazek1Click() {
  const QString path = chooseSavePath_ ? chooseSavePath_() : AskSavePath(*this);
  if (path.isEmpty()) return;
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  const QByteArray content = svg ? EncodedSvg(document_, *obrazek) : EncodedPng(*obrazek);
  const Result<void, QString> written =
      content.isEmpty() ? Unexpected(QStringLiteral("the picture cannot be encoded"))
                        : WriteFileReplacing(path, content);
  if (!written) {
    boxes_.ShowInformation(
        QStringLiteral("Obrázek nelze uložit do %1: %2").arg(path, written.error()));
  }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  // Only a right click on a drawn picture that is shown; everything else is as if the picture
  // had no menu.
  const QPoint at = obrazek->mapFrom(this, event->pos());
  if (event->reason() == QContextMenuEvent::Mouse && obrazek->AsPicture().IsVisible() &&
      obrazek->HasBitmap() && obrazek->rect().contains(at)) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
    return;
  }
  QMainWindow::contextMenuEvent(event);
}

void TForm1::FormCloseQuery(bool& CanClose) {
  CanClose = boxes_.Confirm(QStringLiteral("Opravdu chcete skončit?"));
}

bool TForm1::QueryEndSession() {
  bool CanClose = true;
  FormCloseQuery(CanClose);
  AgreeToSessionEnd(CanClose);
  return CanClose;
}

// The session manager says nothing to the application when another program cancels the logout;
// what it does send when the session really ends is a quit to the application. So a yes only
// waits for that quit, watched on the application object, and every other close request still
// asks.
void TForm1::AgreeToSessionEnd(bool agreed) {
  sessionEndAgreed_ = agreed;
  if (agreed) {
    QCoreApplication::instance()->installEventFilter(this);
  } else {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (sessionEndAgreed_ && watched == QCoreApplication::instance() &&
      event->type() == QEvent::Quit) {
    AgreeToSessionEnd(false);
    closingForSessionEnd_ = true;
    close();
    closingForSessionEnd_ = false;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::CommitDataRequest(QSessionManager& manager) {
  // Each session end is asked about afresh; an earlier, cancelled one counts for nothing.
  AgreeToSessionEnd(false);
  // Without interaction the box cannot be shown; nothing is kept, so nothing is lost.
  if (!manager.allowsInteraction()) return;
  const bool mayEnd = QueryEndSession();
  manager.release();
  if (!mayEnd) manager.cancel();
}

bool TForm1::event(QEvent* event) {
  frameFitter_.Notice(*this, *event);
  return QMainWindow::event(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool CanClose = true;
  // The session's end was already agreed to; the windows close without asking again.
  if (!closingForSessionEnd_) FormCloseQuery(CanClose);
  event->setAccepted(CanClose);
}

}  // namespace pramik
