// The real program in a real X server: start Xvfb, start pramik, press "Kreslení" from the
// keyboard, take a screenshot of the window and find the graph of the initial values in it. At
// whole and fractional device-pixel ratios the picture on the screen is pramik-plot's PNG at that
// scale, every row and column of it.
//
// With PRAMIK_SCREENSHOT set to a file name the screenshot is also written there (make
// screenshot).
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "picture/pixel_ratio.h"

namespace {

// The picture's laid-out size and the initial request's geometry (a -2, b 3, limits ±5, ±10).
constexpr int kPictureWidth = 649;
constexpr int kPictureHeight = 441;
constexpr int kAxisColumn = 324;
constexpr int kAxisRow = 221;
// The main window's laid-out client width; its height has the menu bar on top of the client area.
constexpr int kClientWidth = 790;
constexpr int kClientHeight = 525;
// The a field's top and the b field's, and their right edge, in the client area.
constexpr int kEdit1Top = 72;
constexpr int kEdit2Top = 112;
constexpr int kFieldsRight = 121;

bool IsBlack(QRgb pixel) {
  return (pixel & 0xffffff) == 0;
}
bool IsRed(QRgb pixel) {
  return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

// The row of the initial line at column i, as the drawing computes it.
int LineRow(int column) {
  const double t = -5 + column * 10.0 / (kPictureWidth - 1);
  const double y = -2 * t + 3;
  return static_cast<int>(std::lround((1 - (y + 10) / 20) * (kPictureHeight + 1)));
}

// Runs a helper program to its end; its standard output.
QByteArray Run(const QString& program, const QStringList& arguments, const QString& display,
               int timeoutMs = 20000) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return process.readAllStandardOutput();
}

// The row and column of the longest black runs of an image: where its axes are.
QPoint Axes(const QImage& image) {
  QPoint axes(-1, -1);
  int bestRow = 0, bestColumn = 0;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      run = IsBlack(image.pixel(x, y)) ? run + 1 : 0;
      if (run > bestRow) bestRow = run, axes.setY(y);
    }
  }
  for (int x = 0; x < image.width(); ++x) {
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
      run = IsBlack(image.pixel(x, y)) ? run + 1 : 0;
      if (run > bestColumn) bestColumn = run, axes.setX(x);
    }
  }
  return axes;
}

class DrawInXServerTest : public QObject {
  Q_OBJECT

 private:
  QProcess server_;
  QProcess program_;
  QProcess windowManager_;
  QString display_;
  // The main window's size inside its frame at ratio 1, once measured.
  std::optional<QSize> ratioOneSize_;

  // Where the picture's top-left lies in the window's screenshot: found from the two axes, the
  // longest black row and column.
  static std::optional<QPoint> PictureOrigin(const QImage& shot) {
    int bestRow = -1, bestRowRun = 0, bestColumn = -1, bestColumnRun = 0;
    for (int y = 0; y < shot.height(); ++y) {
      int run = 0;
      for (int x = 0; x < shot.width(); ++x) {
        run = IsBlack(shot.pixel(x, y)) ? run + 1 : 0;
        if (run > bestRowRun) bestRowRun = run, bestRow = y;
      }
    }
    for (int x = 0; x < shot.width(); ++x) {
      int run = 0;
      for (int y = 0; y < shot.height(); ++y) {
        run = IsBlack(shot.pixel(x, y)) ? run + 1 : 0;
        if (run > bestColumnRun) bestColumnRun = run, bestColumn = x;
      }
    }
    if (bestRowRun < kPictureWidth - 20 || bestColumnRun < kPictureHeight - 20) return {};
    return QPoint(bestColumn - kAxisColumn, bestRow - kAxisRow);
  }

  // Starts the program at a device-pixel ratio (none: the screen's own), and presses "Kreslení"
  // from the keyboard: the focus starts in a, two Tabs reach the button, the space bar presses
  // it. The main window's id, or empty if it did not come up.
  QString StartAndDraw(const QString& ratio) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!ratio.isEmpty()) environment.insert(QStringLiteral("QT_SCALE_FACTOR"), ratio);
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(PRAMIK_EXECUTABLE), {});
    if (!program_.waitForStarted(10000)) return {};
    const QString window = QString::fromLatin1(
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--name"), QStringLiteral("^Pramik$")},
            display_)
            .split('\n')
            .first()
            .trimmed());
    if (window.isEmpty()) return {};
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display_);
    // Keys typed before the window shows its focus in a could go anywhere.
    const QDeadlineTimer deadline(30000);
    while (!Edit1ShowsTheFocus(window, ratio.isEmpty() ? 1.0 : ratio.toDouble())) {
      if (deadline.hasExpired()) return {};
      QThread::msleep(50);
    }
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("--delay"),
         QStringLiteral("50"), QStringLiteral("Tab"), QStringLiteral("Tab"),
         QStringLiteral("space")},
        display_);
    return window;
  }

  // Whether the window shows the keyboard focus in the a field: the style draws the focused
  // control's frame in its highlight colour, the one bluish colour of the window, and at start-up
  // that frame stands above the b field, left of the picture.
  bool Edit1ShowsTheFocus(const QString& window, double ratio) const {
    const QImage shot = Screenshot(window);
    if (shot.isNull()) return false;
    const int menuBar = shot.height() - static_cast<int>(std::lround(kClientHeight * ratio));
    const int top = menuBar + static_cast<int>(std::lround((kEdit1Top - 3) * ratio));
    const int bottom = menuBar + static_cast<int>(std::lround((kEdit2Top - 2) * ratio));
    const int right = static_cast<int>(std::lround((kFieldsRight + 4) * ratio));
    int bluish = 0;
    for (int y = std::max(0, top); y < std::min(bottom, shot.height()); ++y) {
      for (int x = 0; x < std::min(right, shot.width()); ++x) {
        const QRgb pixel = shot.pixel(x, y);
        if (qBlue(pixel) > qRed(pixel) + 60) ++bluish;
      }
    }
    return bluish > 20;
  }

  void StopProgram() {
    if (program_.state() == QProcess::NotRunning) return;
    program_.kill();
    program_.waitForFinished(5000);
  }

  // The size of a window inside its frame, in the screen's pixels.
  QSize WindowSize(const QString& window) const {
    QSize size(-1, -1);
    const QString info = QString::fromLatin1(
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, display_));
    for (const QString& line : info.split(QLatin1Char('\n'))) {
      const QString field = line.trimmed();
      if (field.startsWith(QStringLiteral("Width:"))) size.setWidth(field.mid(6).toInt());
      if (field.startsWith(QStringLiteral("Height:"))) size.setHeight(field.mid(7).toInt());
    }
    return size;
  }

  // The main window's size once the window manager has framed it (it says so on the window, in
  // _NET_FRAME_EXTENTS) and, within a deadline, has given it the size wanted; otherwise the last
  // size read.
  QSize FramedWindowSize(const QString& window, const std::function<bool(QSize)>& wanted) const {
    const QDeadlineTimer deadline(30000);
    while (!Run(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}, display_)
                .contains(" = ")) {
      if (deadline.hasExpired()) return {};
      QThread::msleep(50);
    }
    QSize size = WindowSize(window);
    while (!wanted(size) && !deadline.hasExpired()) {
      QThread::msleep(50);
      size = WindowSize(window);
    }
    return size;
  }

  bool StartWindowManager() {
    if (windowManager_.state() != QProcess::NotRunning) return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(10000)) return false;
    // It manages the screen once it has named its check window on the root window: within
    // a second on a quiet machine, after more than ten where the other test trees keep every core
    // busy.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
      if (Run(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, display_)
              .contains("window id")) {
        return true;
      }
      QThread::msleep(100);
    }
    return false;
  }

  QImage Screenshot(const QString& window) const {
    return QImage::fromData(
               Run(QStringLiteral("import"),
                   {QStringLiteral("-window"), window, QStringLiteral("png:-")}, display_),
               "PNG")
        .convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  void initTestCase() {
    // -displayfd: the server picks a free display itself and tells us its number. Large enough
    // for the window at a ratio of 3.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("2560x1800x24"), QStringLiteral("-dpi"),
                   QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY2(server_.waitForStarted(10000), "Xvfb does not start (is the xvfb package installed?)");
    const QDeadlineTimer deadline(15000);
    while (!server_.canReadLine() && !deadline.hasExpired()) server_.waitForReadyRead(100);
    const QByteArray number = server_.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), "Xvfb named no display");
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
  }

  void cleanup() { StopProgram(); }

  void cleanupTestCase() {
    // The program would ask before closing; nothing of it needs to survive, so it is killed.
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
    if (windowManager_.state() != QProcess::NotRunning) {
      windowManager_.terminate();
      if (!windowManager_.waitForFinished(5000)) {
        windowManager_.kill();
        windowManager_.waitForFinished(5000);
      }
    }
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
      }
    }
  }

  void KreslenPaintsTheGraphOnTheScreen() {
    const QString window = StartAndDraw(QString());
    QVERIFY2(!window.isEmpty(), "the main window did not come up");

    QImage shot;
    std::optional<QPoint> origin;
    const QDeadlineTimer deadline(20000);
    while (!origin && !deadline.hasExpired()) {
      QThread::msleep(100);
      shot = Screenshot(window);
      if (!shot.isNull()) origin = PictureOrigin(shot);
    }
    QVERIFY2(origin.has_value(), "no axes appeared on the screen");
    if (const QByteArray path = qgetenv("PRAMIK_SCREENSHOT"); !path.isEmpty()) {
      QVERIFY(shot.save(QString::fromLocal8Bit(path), "PNG"));
    }
    const auto at = [&](int x, int y) { return shot.pixel(*origin + QPoint(x, y)); };

    // The x axis over columns 0 to 647 and the y axis over every row of the picture.
    for (int x = 0; x < kPictureWidth - 1; ++x) {
      if (x == kAxisColumn) continue;
      QVERIFY2(IsBlack(at(x, kAxisRow)), qPrintable(QStringLiteral("x axis at %1").arg(x)));
    }
    for (int y = 0; y < kPictureHeight; ++y) {
      QVERIFY2(IsBlack(at(kAxisColumn, y)), qPrintable(QStringLiteral("y axis at %1").arg(y)));
    }
    // The line where it enters the picture at the top and where it leaves at the right.
    for (const int column : {100, 110, 640, 647}) {
      QVERIFY2(IsBlack(at(column, LineRow(column))),
               qPrintable(QStringLiteral("line at column %1").arg(column)));
    }
    // Red in both crossing labels: 1.50 at (403, 226) and 3.00 at (339, 145).
    const auto redIn = [&](QRect cell) {
      int red = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) red += IsRed(at(x, y)) ? 1 : 0;
      }
      return red;
    };
    QVERIFY(redIn(QRect(403, 226, 24, 13)) >= 10);
    QVERIFY(redIn(QRect(339, 145, 24, 13)) >= 10);
    // And nowhere else in the picture's middle band but those labels.
    QCOMPARE(redIn(QRect(0, 300, kPictureWidth, 100)), 0);
  }

  // Docks and task switchers find the desktop entry by the window's class, and show the icon the
  // window carries.
  void TheWindowIsTiedToItsDesktopEntry() {
    const QString window = StartAndDraw(QString());
    QVERIFY2(!window.isEmpty(), "the main window did not come up");
    QFile entry(QStringLiteral(PRAMIK_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString startupClass;
    for (const QByteArray& line : entry.readAll().split('\n')) {
      if (line.startsWith("StartupWMClass=")) startupClass = QString::fromUtf8(line.mid(15));
    }
    QVERIFY(!startupClass.isEmpty());
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = QString::fromLatin1(
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")},
            display_));
    QVERIFY2(wmClass.trimmed().endsWith(QStringLiteral(", \"%1\"").arg(startupClass)),
             qPrintable(wmClass));
    const QByteArray icon = Run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), window, QStringLiteral("-notype"),
                                 QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")},
                                display_);
    // Width, height and the pixels of each size: far more than a few numbers.
    QVERIFY2(icon.count(',') > 256, icon.left(200).constData());
  }

  // The picture on the screen at a ratio is pramik-plot's PNG at that scale, pixel for pixel and
  // whole: found in the screenshot by its axes, every row and column of the PNG is there.
  void ThePictureOnTheScreenIsPramikPlotsAtItsScale_data() {
    QTest::addColumn<QString>("ratio");
    for (const char* ratio : {"1.1", "1.25", "1.3", "1.5", "1.75", "2", "2.25", "2.75", "3"}) {
      QTest::newRow(ratio) << QString::fromLatin1(ratio);
    }
  }
  void ThePictureOnTheScreenIsPramikPlotsAtItsScale() {
    QFETCH(QString, ratio);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("graf.png"));
    QProcess plot;
    plot.start(QStringLiteral(PRAMIK_PLOT),
               {QStringLiteral("--scale=") + ratio, QStringLiteral("-o"), path});
    QVERIFY(plot.waitForFinished(60000) && plot.exitCode() == 0);
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QPoint expectedAxes = Axes(expected);

    const QString window = StartAndDraw(ratio);
    QVERIFY2(!window.isEmpty(), "the main window did not come up");
    QImage shot;
    QPoint origin(-1, -1);
    const QRect whole(QPoint(0, 0), expected.size());
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
      QThread::msleep(200);
      shot = Screenshot(window);
      if (shot.isNull()) continue;
      origin = Axes(shot) - expectedAxes;
      if (QRect(QPoint(0, 0), shot.size()).contains(whole.translated(origin)) &&
          shot.pixel(origin + expectedAxes) == expected.pixel(expectedAxes)) {
        break;
      }
    }
    QVERIFY2(QRect(QPoint(0, 0), shot.size()).contains(whole.translated(origin)),
             "the picture is not on the screen whole");
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        if (shot.pixel(origin + QPoint(x, y)) != expected.pixel(x, y)) {
          if (differing++ == 0) first = QPoint(x, y);
        }
      }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 of %2 x %3 pixels differ, first at (%4, %5)")
                            .arg(differing)
                            .arg(expected.width())
                            .arg(expected.height())
                            .arg(first.x())
                            .arg(first.y())));
  }

  // Under a window manager, which draws its frame in the screen's own pixels, the window's client
  // area at a ratio is its ratio-1 size times the ratio, rounded by the picture's rule: the frame
  // takes nothing from it. The window manager keeps to the resize steps Qt asks for (a whole
  // number of device pixels per logical pixel, 2 at 1.5), and those must not cut it down either.
  // The last test: the window manager stays until the end.
  void TheClientAreaIsItsRatioOneSizeByTheRatio_data() {
    QTest::addColumn<QString>("ratio");
    for (const char* ratio : {"1.25", "1.5", "1.75", "2"}) {
      QTest::newRow(ratio) << QString::fromLatin1(ratio);
    }
  }
  void TheClientAreaIsItsRatioOneSizeByTheRatio() {
    QFETCH(QString, ratio);
    QVERIFY2(StartWindowManager(), "openbox does not start (is the openbox package installed?)");
    if (!ratioOneSize_) {
      const QString window = StartAndDraw(QStringLiteral("1"));
      QVERIFY2(!window.isEmpty(), "the main window did not come up");
      ratioOneSize_ =
          FramedWindowSize(window, [](QSize size) { return size.width() == kClientWidth; });
      StopProgram();
      // The laid-out client width; the height is the client area's with the menu bar on top.
      QCOMPARE(ratioOneSize_->width(), kClientWidth);
    }
    const pramik::PixelRatio scale(ratio.toDouble());
    const QSize expected(static_cast<int>(scale.Scaled(ratioOneSize_->width())),
                         static_cast<int>(scale.Scaled(ratioOneSize_->height())));
    const QString window = StartAndDraw(ratio);
    QVERIFY2(!window.isEmpty(), "the main window did not come up");
    QCOMPARE(FramedWindowSize(window, [&](QSize size) { return size == expected; }), expected);
  }
};

}  // namespace

QTEST_GUILESS_MAIN(DrawInXServerTest)
#include "draw_in_x_server_test.moc"
