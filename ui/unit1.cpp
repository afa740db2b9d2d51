#include "ui/unit1.h"

#include <initializer_list>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSessionManager>

#include "app/drawing_description.h"
#include "app/printed_page.h"
#include "app/window_description.h"
#include "graph/draw.h"
#include "platform/accessible_field.h"
#include "platform/accessible_state.h"
#include "platform/announcer.h"
#include "platform/application.h"
#include "platform/image_control.h"
#include "platform/message_boxes.h"
#include "ui/form_layout.h"
#include "ui/picture_export.h"
#include "ui/picture_print.h"
#include "ui/unit2.h"
#include "ui/unit3.h"

namespace pramik {

namespace {

// A field's read-only state, shown as the platform shows it and reported to assistive tools
// when it changes.
void SetReadOnly(QLineEdit& field, bool readOnly) {
  if (field.isReadOnly() == readOnly) return;
  field.setReadOnly(readOnly);
  ShowReadOnly(field, readOnly);
  ReportReadOnlyChange(field, readOnly);
}

// The save dialog: a PNG or an SVG file, the suffix of the chosen kind added to a bare name.
QString AskSavePath(QWidget& parent) {
  const SaveDialogDescription& described = SavePictureDialog();
  const QString png = ToQString(described.pngFilter);
  const QString svg = ToQString(described.svgFilter);
  QFileDialog dialog(&parent, ToQString(described.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({png, svg});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(ToQString(described.fileName));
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
  InstallAccessibleFields();
  const WindowDescription& window = MainWindow();
  setObjectName(ToQString(window.name));
  setWindowTitle(ToQString(window.caption));
  const LayoutScale scale = ScreenLayoutScale();
  setFont(WindowFont());
  SetWindowColours(*this, ToQColor(window.background));

  AddMenuItems(window.menu, *menuBar());
  Oprogramu1 = Find<QAction>(*this, "Oprogramu1");

  // Every control stands at its own place in the client area, so none moves when the window is
  // resized.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  MakeControls(window, *client, scale);
  Edit1 = Find<QLineEdit>(*client, "Edit1");
  Edit2 = Find<QLineEdit>(*client, "Edit2");
  Edit4 = Find<QLineEdit>(*client, "Edit4");
  Edit5 = Find<QLineEdit>(*client, "Edit5");
  Edit6 = Find<QLineEdit>(*client, "Edit6");
  Edit7 = Find<QLineEdit>(*client, "Edit7");
  Button1 = Find<QPushButton>(*client, "Button1");
  Button2 = Find<QPushButton>(*client, "Button2");
  Button4 = Find<QPushButton>(*client, "Button4");
  Button3 = Find<QPushButton>(*client, "Button3");
  obrazek = Find<ImageControl>(*client, "obrazek");
  DescribePicture();
  Oznameni = new Announcer(client);
  Oznameni->setObjectName(QStringLiteral("Oznameni"));

  PopupMenu1 = new QMenu(this);
  AddMenuItems(PictureMenu(), *PopupMenu1);
  Kopirovatobrazek1 = Find<QAction>(*PopupMenu1, "Kopirovatobrazek1");
  Ulozitobrazek1 = Find<QAction>(*PopupMenu1, "Ulozitobrazek1");
  Tabulkahodnot1 = Find<QAction>(*PopupMenu1, "Tabulkahodnot1");
  // Their keys work while the picture has the focus.
  obrazek->addAction(Kopirovatobrazek1);
  obrazek->addAction(Ulozitobrazek1);
  Tisk1 = Find<QAction>(*PopupMenu1, "Tisk1");
  // Ctrl+P prints from anywhere in the window, as in every program that prints; the menu shows
  // the key beside "Tisk…".
  Tisk1->setShortcut(QKeySequence::Print);
  Tisk1->setShortcutContext(Qt::WindowShortcut);
  addAction(Tisk1);

  ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  ConnectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  ConnectHandler(Oprogramu1, &QAction::triggered, this, &TForm1::Oprogramu1Click);
  ConnectHandler(Kopirovatobrazek1, &QAction::triggered, this, &TForm1::Kopirovatobrazek1Click);
  ConnectHandler(Ulozitobrazek1, &QAction::triggered, this, &TForm1::Ulozitobrazek1Click);
  ConnectHandler(Tabulkahodnot1, &QAction::triggered, this, &TForm1::Tabulkahodnot1Click);
  ConnectHandler(Tisk1, &QAction::triggered, this, &TForm1::Tisk1Click);

  PlaceByClientArea(*this, window, scale, menuBar());
}

TForm1::~TForm1() = default;

void TForm1::SetAboutWindow(TForm2* form) {
  Form2 = form;
  if (Form2 != nullptr) Form2->SetOwner(this);
}

void TForm1::SetTableWindow(TForm3* form) {
  Form3 = form;
  if (Form3 == nullptr) return;
  Form3->SetOwner(this);
  UpdateTable();
}

void TForm1::UpdateTable() {
  if (Form3 != nullptr) Form3->SetTable(document_.Table());
}

void TForm1::Tabulkahodnot1Click() {
  if (Form3 != nullptr) Form3->ShowTable();
}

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
  for (QLineEdit* field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) SetReadOnly(*field, false);
  const DrawOutcome outcome = document_.Draw(Texts(), obrazek->AsPicture());
  if (outcome) {
    DescribePicture();
    UpdateTable();
    obrazek->SetTakesFocus(true);
    Oznameni->Announce(QString::fromStdString(document_.Announcement()));
    return;
  }
  // An arithmetic fault abandons the command where it happened, with whatever was changed so far
  // left as it is, and so does the description.
  const DrawFailure& failure = outcome.error();
  if (failure.kind == DrawFailure::Kind::arithmeticFault) {
    boxes_.ShowFault(QString::fromStdString(failure.message));
    return;
  }
  if (failure.focus) {
    // Selected, so that what is typed next replaces the wrong entry.
    QLineEdit* wrong = Field(*failure.focus);
    wrong->setFocus();
    wrong->selectAll();
  }
  boxes_.ShowInformation(QString::fromStdString(failure.message));
}

void TForm1::DescribePicture() {
  obrazek->setAccessibleDescription(QString::fromStdString(document_.Description()));
}

void TForm1::Button2Click() {
  Edit1->clear();
  Edit2->clear();
  for (QLineEdit* field : {Edit4, Edit5, Edit6, Edit7}) SetReadOnly(*field, true);
  Edit1->setFocus();
  UpdateTable();
  Oznameni->Announce(QString::fromStdString(AnnounceNewInput()));
}

void TForm1::Button3Click() {
  AfterThisCall(this, [this] { close(); });
}

void TForm1::Button4Click() {
  // The fill covers the window's outer size, not the picture's: a window shrunk below the
  // picture leaves the rest of the old drawing in the bitmap. Like everything on the bitmap it
  // is measured in the bitmap's device pixels.
  const QSize outer = frameGeometry().size();
  document_.Erase(obrazek->AsPicture(), PixelRect{0, 0, outer.width(), outer.height()},
                  obrazek->PixelRatio());
  DescribePicture();
  UpdateTable();
  obrazek->SetTakesFocus(false);
  for (QLineEdit* field : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7}) field->clear();
  Edit1->setFocus();
  Oznameni->Announce(QString::fromStdString(AnnounceErased()));
}

void TForm1::Oprogramu1Click() {
  if (Form2 == nullptr) return;
  AfterThisCall(Form2, [form = Form2] { form->ShowModal(); });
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
  const Result<void, QString> written = content.isEmpty()
                                            ? Unexpected(ToQString(kPictureNotEncoded))
                                            : WriteFileReplacing(path, content);
  if (!written) {
    boxes_.ShowInformation(
        ToQString(SaveFailureText(path.toStdString(), written.error().toStdString())));
  }
}

void TForm1::Tisk1Click() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(kPrintTitle));
  const bool chosen = setUpPrinter_ ? setUpPrinter_(printer) : [&] {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  }();
  if (!chosen) return;
  const PrintedPage page =
      MakePrintedPage(document_, obrazek->AsPicture().IsVisible() && obrazek->HasBitmap(),
                      PrintPixelRatio(printer.resolution()));
  if (!PrintPage(page, printer)) boxes_.ShowInformation(ToQString(kPrintFailedText));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  // Only a right click on a drawn picture that is shown, or the menu keys while it has the focus
  // (it takes the focus only when drawn); everything else is as if the picture had no menu.
  const QPoint at = obrazek->mapFrom(this, event->pos());
  const bool asked = event->reason() == QContextMenuEvent::Mouse ? obrazek->rect().contains(at)
                                                                 : obrazek->hasFocus();
  if (asked && obrazek->AsPicture().IsVisible() && obrazek->HasBitmap()) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
    return;
  }
  QMainWindow::contextMenuEvent(event);
}

void TForm1::FormCloseQuery(bool& CanClose) {
  CanClose = boxes_.Confirm(ToQString(kCloseQuestion));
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

void TForm1::closeEvent(QCloseEvent* event) {
  bool CanClose = true;
  // The session's end was already agreed to; the windows close without asking again.
  if (!closingForSessionEnd_) FormCloseQuery(CanClose);
  event->setAccepted(CanClose);
}

}  // namespace pramik
