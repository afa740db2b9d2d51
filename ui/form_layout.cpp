#include "ui/form_layout.h"

#include <cmath>

#include <algorithm>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>
#include <QtMath>

#include "platform/fonts.h"
#include "platform/image_control.h"

namespace pramik {

namespace {

int TextHeight(int pixelHeight) {
  return QFontMetrics(StandInFont(pixelHeight)).height();
}

// The face narrowed (its stretch) until every text fits the width, or the face itself where
// they fit already.
QFont NarrowedToFit(const QFont& face, const QStringList& texts, int width) {
  const auto widest = [&](const QFont& font) {
    const QFontMetrics metrics(font);
    int most = 0;
    for (const QString& text : texts) most = std::max(most, metrics.horizontalAdvance(text));
    return most;
  };
  const int textWidth = widest(face);
  if (textWidth <= width || textWidth <= 0) return face;
  QFont narrowed = face;
  int stretch = width * 100 / textWidth;
  narrowed.setStretch(stretch);
  while (stretch > 50 && widest(narrowed) > width) narrowed.setStretch(--stretch);
  return narrowed;
}

// A caption set in device pixels: Qt lays a label's text out in logical pixels, at the design
// advances, and a screen of another ratio than 1 rounds each glyph's place on its own, so that
// the same two letters stand a pixel apart in one word and two in the next. Drawn through a
// painter scaled back to device pixels, in the face fully hinted at its device size, every
// glyph starts at a whole device pixel, and a pair of letters has one gap wherever it stands.
class Caption final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const qreal ratio = devicePixelRatio();
    const QRect box = contentsRect();
    // Where the label would put its baseline, on the device pixel the label's own text takes.
    const QPointF baseline(std::round(box.left() * ratio),
                           std::floor((box.top() + fontMetrics().ascent()) * ratio));
    painter.scale(1 / ratio, 1 / ratio);
    painter.setFont(DeviceFont(font(), *this));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(baseline, text());
  }
};

// The width a caption's text takes on its screen, in logical pixels.
qreal CaptionWidth(const QLabel& caption, const QFont& face) {
  return QFontMetricsF(DeviceFont(face, caption), &caption).horizontalAdvance(caption.text()) /
         caption.devicePixelRatio();
}

// The stand-in face runs a little wider than the face the layout was drawn with, and a long
// caption could overrun its laid-out width (and, framed, the window's edge): it gets a slightly
// narrowed face instead.
void NarrowToFit(QLabel& caption) {
  const QFont face = caption.font();
  if (CaptionWidth(caption, face) <= caption.width()) return;
  QFont narrowed = face;
  int stretch = static_cast<int>(caption.width() * 100 / CaptionWidth(caption, face));
  narrowed.setStretch(stretch);
  while (stretch > 50 && CaptionWidth(caption, narrowed) > caption.width()) {
    narrowed.setStretch(--stretch);
  }
  caption.setFont(narrowed);
}

// A field's text baseline, from the field's top: its line centred, as QLineEdit paints it, in
// the style's contents rectangle less the text margins.
int FieldBaseline(const QLineEdit& field) {
  QStyleOptionFrame frame;
  frame.initFrom(&field);
  frame.rect = field.rect();
  frame.lineWidth = field.hasFrame()
                        ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &field)
                        : 0;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  const QRect contents = field.style()
                             ->subElementRect(QStyle::SE_LineEditContents, &frame, &field)
                             .marginsRemoved(field.textMargins());
  const QFontMetrics metrics = field.fontMetrics();
  return contents.y() + (contents.height() - metrics.height() + 1) / 2 + metrics.ascent();
}

// A caption at its laid-out place stands above its field's text, which the field centres: the
// caption's text goes down as far as its height leaves room below it, and the field's text up
// by what remains, so that both stand on one baseline.
void AlignBaselines(QLabel& caption, QLineEdit& field) {
  const QFontMetrics letters = caption.fontMetrics();
  const int apart = field.y() + FieldBaseline(field) -
                    (caption.y() + caption.contentsRect().top() + letters.ascent());
  if (apart <= 0) return;
  const int down = std::clamp(caption.height() - letters.height(), 0, apart);
  caption.setContentsMargins(0, down, 0, 0);
  // The field centres its line in what its text margins leave: two pixels less below raise it
  // by one.
  const int up = apart - down;
  if (up > 0) {
    field.setTextMargins(0, 0, 0, 2 * up);
    // Its rounding may leave a pixel either way.
    const int left = field.y() + FieldBaseline(field) -
                     (caption.y() + caption.contentsRect().top() + letters.ascent());
    if (left != 0) field.setTextMargins(0, 0, 0, std::max(0, 2 * up + 2 * left));
  }
}

// A push button that Enter presses while it has the focus, as Space does, without being any
// window's default button: a default button would take Enter from every other control too.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!event->isAutoRepeat()) click();
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QWidget* MakeControl(const ControlDescription& control, QWidget& client) {
  const QString text = ToQString(control.text);
  switch (control.kind) {
    case ControlKind::caption: {
      auto* caption = new Caption(text, &client);
      caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return caption;
    }
    case ControlKind::entryField:
      return new QLineEdit(text, &client);
    case ControlKind::pushButton: {
      auto* button = new PushButton(text, &client);
      // No button is pressed by Enter or Esc while another control has the focus.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::picture:
      return new ImageControl(&client);
    case ControlKind::textBox: {
      auto* box = new QPlainTextEdit(text, &client);
      box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      box->setWordWrapMode(QTextOption::WordWrap);
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // Tab moves on to the next control, as in any single form, rather than typing a tab.
      box->setTabChangesFocus(true);
      return box;
    }
    case ControlKind::table: {
      auto* table = new QTableWidget(&client);
      table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      table->setSelectionMode(QAbstractItemView::ExtendedSelection);
      // The arrows go from cell to cell; Tab goes on to the next control.
      table->setTabKeyNavigation(false);
      // x is a column of its own, as in the file; rows need no numbers.
      table->verticalHeader()->hide();
      return table;
    }
  }
  return nullptr;
}

template <typename Menu>
void AddItems(const MenuDescription& menu, Menu& to) {
  to.setObjectName(ToQString(menu.name));
  for (const MenuItemDescription& item : menu.items) {
    QAction* action = to.addAction(ToQString(item.caption));
    action->setObjectName(ToQString(item.name));
    if (item.controlLetter != 0) {
      // Qt's letter keys are the capitals' character codes.
      action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(item.controlLetter)));
      // Only while a widget the action is added to has the focus: a field keeps its own Ctrl+C.
      action->setShortcutContext(Qt::WidgetShortcut);
    }
  }
}

}  // namespace

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(Color colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

QRect ToQRect(const LayoutRect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

void MakeSecondaryWindow(QWidget& window, const WindowDescription& described,
                         const LayoutScale& scale) {
  window.setObjectName(ToQString(described.name));
  window.setWindowTitle(ToQString(described.caption));
  window.setFont(WindowFont());
  SetWindowColours(window, ToQColor(described.background));
  MakeControls(described, window, scale);
}

void MakeControls(const WindowDescription& window, QWidget& client, const LayoutScale& scale) {
  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlDescription& control : window.controls) {
    QWidget* made = MakeControl(control, client);
    made->setObjectName(ToQString(control.name));
    made->setGeometry(scale(ToQRect(control.place)));
    // A control in the window font takes the window's, which follows the screen's resolution.
    if (control.font != window.font) {
      made->setFont(ScaledFont(scale, control.font.pixelHeight, control.font.bold));
    }
    if (control.textColour != kWindowTextColour || control.background) {
      QPalette colours = made->palette();
      colours.setColor(QPalette::WindowText, ToQColor(control.textColour));
      if (control.background) colours.setColor(QPalette::Window, ToQColor(*control.background));
      made->setPalette(colours);
      made->setAutoFillBackground(control.background.has_value());
    }
    if (auto* caption = qobject_cast<QLabel*>(made)) NarrowToFit(*caption);
    if (!control.labelledBy.empty()) {
      if (auto* caption = client.findChild<QLabel*>(ToQString(control.labelledBy))) {
        caption->setBuddy(made);
      }
    }
    const std::string_view name = AccessibleName(window, control);
    if (!name.empty()) made->setAccessibleName(ToQString(name));
    if (!control.accessibleDescription.empty()) {
      made->setAccessibleDescription(ToQString(control.accessibleDescription));
    }
    if (control.tabOrder) tabOrder.emplace_back(*control.tabOrder, made);
    // Its place in the chain is kept from the start; it is passed over while it takes no focus.
    if (control.tabOrderWhenDrawn) tabOrder.emplace_back(*control.tabOrderWhenDrawn, made);
  }
  for (QLabel* caption : client.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (auto* field = qobject_cast<QLineEdit*>(caption->buddy())) AlignBaselines(*caption, *field);
  }
  std::sort(tabOrder.begin(), tabOrder.end(),
            [](const auto& one, const auto& other) { return one.first < other.first; });
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  }
  if (!tabOrder.empty()) tabOrder.front().second->setFocus();
}

void AddMenuItems(const MenuDescription& menu, QMenuBar& bar) {
  AddItems(menu, bar);
}

void AddMenuItems(const MenuDescription& menu, QMenu& popup) {
  AddItems(menu, popup);
}

int WindowFontPixelHeight(qreal dotsPerInch) {
  constexpr qreal kPointsPerInch = 72;
  return static_cast<int>(std::lround(kWindowFontPoints * dotsPerInch / kPointsPerInch));
}

int LayoutScale::operator()(int pixels) const {
  if (numerator == denominator) return pixels;
  const long long product = static_cast<long long>(pixels) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

QRect LayoutScale::operator()(const QRect& rect) const {
  return QRect((*this)(rect.left()), (*this)(rect.top()), (*this)(rect.width()),
               (*this)(rect.height()));
}

QSize LayoutScale::operator()(const QSize& size) const {
  return QSize((*this)(size.width()), (*this)(size.height()));
}

LayoutScale LayoutScaleFor(qreal dotsPerInch) {
  // The resolution the layout was made for needs no font measured.
  if (WindowFontPixelHeight(dotsPerInch) == WindowFontPixelHeight(kLaidOutDotsPerInch)) return {};
  const int laidOut = TextHeight(WindowFontPixelHeight(kLaidOutDotsPerInch));
  const int here = TextHeight(WindowFontPixelHeight(dotsPerInch));
  if (laidOut <= 0 || here <= 0 || here == laidOut) return {};
  return {here, laidOut};
}

LayoutScale ScreenLayoutScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return LayoutScaleFor(screen->logicalDotsPerInchY());
}

void SetWindowColours(QWidget& window, const QColor& background) {
  QPalette colours = window.palette();
  colours.setColor(QPalette::Window, background);
  colours.setColor(QPalette::Button, ToQColor(kButtonFaceColour));
  colours.setColor(QPalette::Base, ToQColor(kWindowColour));
  colours.setColor(QPalette::WindowText, ToQColor(kWindowTextColour));
  colours.setColor(QPalette::Text, ToQColor(kWindowTextColour));
  colours.setColor(QPalette::ButtonText, ToQColor(kWindowTextColour));
  window.setPalette(colours);
}

void FitTextToBox(QPlainTextEdit& box) {
  // Its frame is the style's, known once polished.
  box.ensurePolished();
  QTextDocument& text = *box.document();
  const int inside = box.contentsRect().height();
  const int lines = text.blockCount();
  // The box scrolls, and without scroll bars hides its last line, unless every line and the
  // margins above and below them fit it with a pixel to spare (the last line's height takes the
  // margin below it). Qt keeps 4 pixels around the text; they give way first, down to none; then
  // the face is made a pixel smaller at a time, where its rounded line height still leaves the
  // lines too tall.
  const auto lineHeight = [&] {
    text.setDocumentMargin(0);
    return qCeil(text.documentLayout()->blockBoundingRect(text.firstBlock()).height());
  };
  QFont face = box.font();
  int height = lineHeight();
  while (lines * height > inside - 1 && face.pixelSize() > 1) {
    face.setPixelSize(face.pixelSize() - 1);
    box.setFont(face);
    height = lineHeight();
  }
  constexpr int kMargin = 4;
  const int margin = std::clamp((inside - 1 - lines * height) / 2, 0, kMargin);
  text.setDocumentMargin(margin);
  // Each line on one line of the box: the face narrowed where the widest would wrap. Blanks at
  // a line's end take no room there; a pixel is kept for the caret.
  QStringList shown;
  for (QTextBlock line = text.begin(); line.isValid(); line = line.next()) {
    QString ended = line.text();
    while (ended.endsWith(QLatin1Char(' '))) ended.chop(1);
    shown << ended;
  }
  box.setFont(NarrowedToFit(box.font(), shown, box.contentsRect().width() - 2 * margin - 2));
}

void ShowReadOnly(QLineEdit& field, bool readOnly) {
  QPalette colours = field.palette();
  colours.setColor(QPalette::Base,
                   readOnly ? colours.color(QPalette::Window) : ToQColor(kWindowColour));
  field.setPalette(colours);
}

QFont WindowFont() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return StandInFont(
      WindowFontPixelHeight(screen ? screen->logicalDotsPerInchY() : kLaidOutDotsPerInch));
}

QFont ScaledFont(const LayoutScale& scale, int pixelHeight, bool bold) {
  return StandInFont(scale(pixelHeight), bold);
}

void PlaceByClientArea(QWidget& window, const WindowDescription& described,
                       const LayoutScale& scale, const QMenuBar* menuBar) {
  QSize size = scale(QSize(described.client.width, described.client.height));
  // The menu bar takes the height the window's layout gives it at the window's width.
  if (menuBar != nullptr && !menuBar->isHidden()) {
    int menuBarHeight = menuBar->heightForWidth(std::max(size.width(), menuBar->minimumWidth()));
    if (menuBarHeight < 0) menuBarHeight = menuBar->sizeHint().height();
    size.rheight() += std::clamp(menuBarHeight, menuBar->minimumHeight(), menuBar->maximumHeight());
  }
  // move() places a top-level window's frame, resize() sizes what lies inside it.
  window.move(described.outer.left, described.outer.top);
  window.resize(size);
  // On a scaled screen Qt asks the window manager to size the window in steps of one logical
  // pixel in device pixels, rounded (2 at a ratio of 1.5), counted from a base size of 0: a
  // manager that keeps to the steps would cut the client area down to a multiple of them.
  // Counted from the window's own size, they leave it whole.
  window.setBaseSize(size);
  // Where no smallest size is given, the base size would stand for it; a window without a
  // layout to give one may still be shrunk.
  if (window.layout() == nullptr && window.minimumSize().isNull()) window.setMinimumSize(1, 1);
}

}  // namespace pramik
