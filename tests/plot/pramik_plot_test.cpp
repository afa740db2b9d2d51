// pramik-plot as a script sees it: exit codes, what it says on standard error, and that a failing
// run neither creates its file nor touches one that is already there. Runs the real program,
// without a display and without QT_QPA_PLATFORM, as a script on a server would.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "tests/support/awkward_texts.h"

namespace {

struct Run {
  int exitCode = -1;
  QString standardOutput;
  QString standardError;
};

// "{out}" in the arguments stands for the output file.
Run RunPlot(QStringList arguments, const QString& output) {
  arguments.replaceInStrings(QStringLiteral("{out}"), output);
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QT_FONT_DPI"}) {
    environment.remove(QString::fromLatin1(name));
  }
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(PRAMIK_PLOT), arguments);
  if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG's width and height from its header (IHDR, the first chunk, big-endian); none if the file
// is no PNG.
QSize PngSize(const QByteArray& bytes) {
  if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR") {
    return {};
  }
  const auto number = [&](int at) {
    return (static_cast<int>(static_cast<quint8>(bytes[at])) << 24) |
           (static_cast<int>(static_cast<quint8>(bytes[at + 1])) << 16) |
           (static_cast<int>(static_cast<quint8>(bytes[at + 2])) << 8) |
           static_cast<int>(static_cast<quint8>(bytes[at + 3]));
  };
  return {number(16), number(20)};
}

const QString kUsage = QStringLiteral(
    "usage: pramik-plot [--line=A,B]... [--x=XMIN,XMAX] [--y=YMIN,YMAX] [--link=FRAGMENT] "
    "[--size=WxH] [--scale=R] -o FILE.png|FILE.svg|FILE.csv\n");

}  // namespace

class PramikPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");  // all of standard error, or its start (see next)
    QTest::addColumn<bool>("wholeMessage");
    QTest::addColumn<bool>("fileExists");  // an older file of that name is there beforehand

    const auto row = [](const char* name, QStringList arguments, int exitCode, QString message,
                        bool fileExists = false, bool wholeMessage = true) {
      QTest::newRow(name) << arguments << exitCode << message << wholeMessage << fileExists;
    };
    const QStringList png{"-o", "{out}.png"};
    const QStringList svg{"-o", "{out}.svg"};
    const QStringList csv{"-o", "{out}.csv"};

    // The validation's messages, as the information box shows them.
    row("Xmax not symmetric", QStringList{"--x=-5,4"} + png, 1, "Chybně zadaný údaj Xmax\n");
    row("b before a", QStringList{"--line=x,y"} + svg, 1, "Chybně zadaný údaj b\n");
    row("a zero", QStringList{"--line=-0,3"} + png, 1, "Chybně zadaný údaj a\n", true);
    row("Xmin", QStringList{"--x=abc,5"} + png, 1, "Chybně zadaný údaj Xmin\n");
    row("Ymin empty", QStringList{"--y=,10"} + svg, 1, "Chybně zadaný údaj Ymin\n", true);
    row("Ymax with a blank after", QStringList{"--y=-10,10 "} + png, 1,
        "Chybně zadaný údaj Ymax\n");
    row("second line wrong after a first one drawn", QStringList{"--line=1,2", "--line=1,"} + png,
        1, "Chybně zadaný údaj b\n", true);
    row("table: second line wrong after a first one drawn",
        QStringList{"--line=1,2", "--line=1,"} + csv, 1, "Chybně zadaný údaj b\n", true);
    row("table: Ymax not symmetric", QStringList{"--y=-10,9"} + csv, 1,
        "Chybně zadaný údaj Ymax\n");

    // Faults, as the fault box shows them: the message with its full stop.
    row("b beyond the range", QStringList{"--line=-2,1E5000"} + png, 2,
        "Floating point overflow.\n", true);
    row("crossing beyond the range", QStringList{"--line=1E-4000,1E4000"} + svg, 2,
        "Floating point overflow.\n");
    row("line too steep", QStringList{"--line=1E20,3"} + png, 2,
        "Invalid floating point operation.\n");
    row("crossing far outside", QStringList{"--line=1E-30,1"} + svg, 2,
        "Invalid floating point operation.\n", true);
    row("infinite limits", QStringList{"--x=-1E5120,1E5120"} + png, 2,
        "Invalid floating point operation.\n");
    row("second line faults after a first one drawn",
        QStringList{"--line=1,0", "--line=1E20,3"} + svg, 2, "Invalid floating point operation.\n",
        true);
    // A table is written only for what a picture is written for.
    row("table: second line faults after a first one drawn",
        QStringList{"--line=1,0", "--line=1E-30,1"} + csv, 2, "Invalid floating point operation.\n",
        true);
    row("table: b beyond the range", QStringList{"--line=-2,1E5000"} + csv, 2,
        "Floating point overflow.\n");

    // The command line.
    row("no output file", {"--line=1,0"}, 64,
        "pramik-plot: the output file is missing: -o FILE.png, -o FILE.svg or -o FILE.csv\n" +
            kUsage);
    row("size of nothing", QStringList{"--size=0x441"} + png, 64,
        "pramik-plot: --size needs WxH in whole pixels, width 2 to 8192, height 1 to 8192: "
        "0x441\n" +
            kUsage,
        true);
    row("size too large for memory", QStringList{"--size=8000x8000"} + png, 64,
        "pramik-plot: --size allows at most 16777216 pixels in all (4096x4096): 8000x8000\n" +
            kUsage);
    for (const char* scale : {"0", "0.4", "-1", "8.5", "abc", "2x"}) {
      row(qPrintable(QStringLiteral("scale ") + QLatin1String(scale)),
          QStringList{QStringLiteral("--scale=") + QLatin1String(scale)} + png, 64,
          QStringLiteral("pramik-plot: --scale needs a decimal number from 0.5 to 8, such as "
                         "0.75, 1.5 or 2: ") +
              QLatin1String(scale) + QStringLiteral("\n") + kUsage,
          true);
    }
    row("unknown option", QStringList{"--dpi=300"} + svg, 64,
        "pramik-plot: unknown option: --dpi=300\n" + kUsage, true);
    // A link's texts meet the same validation; a link that is none is a wrong command line.
    row("link with a wrong a", QStringList{"--link=line=x,3"} + png, 1, "Chybně zadaný údaj a\n");
    row("link's second line faults", QStringList{"--link=line=1,2&x=-1E5000,1E5000&line=1,2"} + png,
        2, "Floating point overflow.\n", true);
    row("link of another form", QStringList{"--link=line=1,2&line"} + png, 64,
        "pramik-plot: --link: Odkaz nelze otevřít: není ve tvaru "
        "#x=Xmin,Xmax&y=Ymin,Ymax&line=a,b&line=a,b…\n",
        false, false);
    row("other ending", {"-o", "{out}.pdf"}, 64,
        "pramik-plot: the output file must end in .png, .svg or .csv: ", false, false);

    // The file system.
    row("folder missing", {"-o", "{out}/no/such/folder.png"}, 73, "pramik-plot: cannot write ",
        false, false);
  }

  void failures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, wholeMessage);
    QFETCH(bool, fileExists);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("graf"));
    const QByteArray older = "an older picture, to be left alone";
    QString olderPath;
    for (const QString& argument : arguments) {
      if (argument.startsWith(QStringLiteral("{out}."))) olderPath = argument;
    }
    olderPath.replace(QStringLiteral("{out}"), output);
    if (fileExists) {
      QFile file(olderPath);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(older);
    }

    const Run run = RunPlot(arguments, output);
    QCOMPARE(run.exitCode, exitCode);
    if (wholeMessage) {
      QCOMPARE(run.standardError, message);
    } else {
      QVERIFY2(run.standardError.startsWith(message), qPrintable(run.standardError));
      QVERIFY(run.standardError.endsWith(QLatin1Char('\n')));
    }
    QCOMPARE(run.standardOutput, QString());
    // Nothing left behind: no new file, no temporary file; the older one as it was.
    const QStringList left =
        QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (fileExists) {
      QCOMPARE(left, QStringList{QFileInfo(olderPath).fileName()});
      QCOMPARE(Contents(olderPath), older);
    } else {
      QCOMPARE(left, QStringList());
    }
  }

  // Success replaces an older file whole, leaving nothing else beside it.
  void successReplacesTheFile() {
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("graf.svg"));
    {
      QFile file(output);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("an older picture");
    }
    const Run run = RunPlot({"--line= 1,0", "-o", "{out}"}, output);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, QString());
    QVERIFY(Contents(output).startsWith("<?xml"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("graf.svg")});
  }

  // The table of values for the lines given: the headings, then x from -5 to 5, CR LF after
  // every record, a heading with a decimal comma quoted; --size and --scale change nothing in it.
  void tableOfValues() {
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("t.csv"));
    QCOMPARE(RunPlot({"--line=-2,3", "-o", "{out}"}, output).exitCode, 0);
    QCOMPARE(Contents(output), QByteArray("x,y = -2x + 3\r\n"
                                          "-5,13.00\r\n-4,11.00\r\n-3,9.00\r\n-2,7.00\r\n"
                                          "-1,5.00\r\n0,3.00\r\n1,1.00\r\n2,-1.00\r\n"
                                          "3,-3.00\r\n4,-5.00\r\n5,-7.00\r\n"));
    const Run run = RunPlot({"--line=-0.5,-4", "--line=1,0", "--x=-1.5,1.5", "--size=100x80",
                             "--scale=2", "-o", "{out}"},
                            output);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, QString());
    QCOMPARE(Contents(output), QByteArray("x,\"y = -0,5x - 4\",y = x\r\n"
                                          "-1,-3.50,-1.00\r\n0,-4.00,0.00\r\n1,-4.50,1.00\r\n"));
  }

  // --scale=R writes the picture at R times the detail, below 1 too: 1298 x 882 at 2, 487 x 331
  // at 0.75 (486.75 and 330.75 rounded), 325 x 221 at 0.5; the SVG keeps the laid-out size and is
  // the same file whatever the scale.
  void scaleMakesThePngFinerAndLeavesTheSvg_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::newRow("2") << QStringLiteral("2") << 1298u << 882u;
    QTest::newRow("0.75") << QStringLiteral("0.75") << 487u << 331u;
    QTest::newRow("0.5") << QStringLiteral("0.5") << 325u << 221u;
  }

  void scaleMakesThePngFinerAndLeavesTheSvg() {
    QFETCH(QString, scale);
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("graf.png"));
    QCOMPARE(
        RunPlot({QStringLiteral("--scale=") + scale, QStringLiteral("-o"), QStringLiteral("{out}")},
                png)
            .exitCode,
        0);
    // The PNG's size, from its header (the first chunk, IHDR): width and height, big-endian.
    const QByteArray bytes = Contents(png);
    QVERIFY(bytes.size() > 24);
    const auto number = [&](int at) {
      return (static_cast<quint32>(static_cast<quint8>(bytes[at])) << 24) |
             (static_cast<quint32>(static_cast<quint8>(bytes[at + 1])) << 16) |
             (static_cast<quint32>(static_cast<quint8>(bytes[at + 2])) << 8) |
             static_cast<quint32>(static_cast<quint8>(bytes[at + 3]));
    };
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(number(16), width);
    QCOMPARE(number(20), height);
    const QString svg = folder.filePath(QStringLiteral("graf.svg"));
    const QString svgAtScale = folder.filePath(QStringLiteral("graf2.svg"));
    QCOMPARE(RunPlot({"-o", "{out}"}, svg).exitCode, 0);
    QCOMPARE(
        RunPlot({QStringLiteral("--scale=") + scale, QStringLiteral("-o"), QStringLiteral("{out}")},
                svgAtScale)
            .exitCode,
        0);
    QCOMPARE(Contents(svgAtScale), Contents(svg));
  }

  // --size=WxH on success: the PNG has that size times the scale, the SVG that size as laid out,
  // from the smallest picture allowed to one far from the window's proportions.
  void sizeGivesThePicturesSize_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QSize>("png");
    QTest::addColumn<QByteArray>("svg");
    QTest::newRow("320x200") << QStringLiteral("320x200") << QStringLiteral("1") << QSize(320, 200)
                             << QByteArray("width=\"320\" height=\"200\" viewBox=\"0 0 320 200\"");
    QTest::newRow("320x200 at 2") << QStringLiteral("320x200") << QStringLiteral("2")
                                  << QSize(640, 400)
                                  << QByteArray(
                                         "width=\"320\" height=\"200\" viewBox=\"0 0 320 200\"");
    QTest::newRow("smallest") << QStringLiteral("2x1") << QStringLiteral("1") << QSize(2, 1)
                              << QByteArray("width=\"2\" height=\"1\" viewBox=\"0 0 2 1\"");
    QTest::newRow("wide, at 1.5") << QStringLiteral("1200x90") << QStringLiteral("1.5")
                                  << QSize(1800, 135)
                                  << QByteArray(
                                         "width=\"1200\" height=\"90\" viewBox=\"0 0 1200 90\"");
  }

  void sizeGivesThePicturesSize() {
    QFETCH(QString, size);
    QFETCH(QString, scale);
    QFETCH(QSize, png);
    QFETCH(QByteArray, svg);
    QTemporaryDir folder;
    const QStringList options{QStringLiteral("--size=") + size, QStringLiteral("--scale=") + scale,
                              QStringLiteral("-o"), QStringLiteral("{out}")};
    const QString pngPath = folder.filePath(QStringLiteral("graf.png"));
    const Run pngRun = RunPlot(options, pngPath);
    QCOMPARE(pngRun.exitCode, 0);
    QCOMPARE(pngRun.standardError, QString());
    QCOMPARE(PngSize(Contents(pngPath)), png);
    const QString svgPath = folder.filePath(QStringLiteral("graf.svg"));
    QCOMPARE(RunPlot(options, svgPath).exitCode, 0);
    const QByteArray document = Contents(svgPath);
    QVERIFY2(document.contains("<svg ") && document.contains(svg), document.left(300).constData());
  }

  // The awkward texts of the table the window and the page share, as a and b of --line: the
  // window's box text on standard error with its exit status, or the picture written. A NUL
  // cannot be given on a command line.
  void awkwardTextsGiveTheSharedOutcome_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    for (const pramik::testing::AwkwardText& text : pramik::testing::AwkwardTexts()) {
      if (!text.commandLine) continue;
      QTest::newRow(qPrintable(text.name))
          << text.a + QLatin1Char(',') + text.b << text.outcome << text.message;
    }
  }
  void awkwardTextsGiveTheSharedOutcome() {
    QFETCH(QString, line);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("graf.png"));
    const Run run = RunPlot({QStringLiteral("--line=") + line, QStringLiteral("-o"), output}, {});
    if (outcome == QStringLiteral("drawn")) {
      QCOMPARE(run.exitCode, 0);
      QVERIFY(QFile::exists(output));
      return;
    }
    QCOMPARE(run.exitCode, outcome == QStringLiteral("fault") ? 2 : 1);
    QCOMPARE(run.standardError, message + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(output));
  }

  // A worksheet script and a link agree: --link draws what the same lines and limits draw, as
  // a PNG, an SVG and a table; the whole address may be given.
  void linkDrawsAsTheOptions_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << QStringLiteral("graf.png");
    QTest::newRow("png at 2") << QStringLiteral("graf.png");
    QTest::newRow("svg") << QStringLiteral("graf.svg");
    QTest::newRow("csv") << QStringLiteral("graf.csv");
  }
  void linkDrawsAsTheOptions() {
    QFETCH(QString, file);
    QTemporaryDir folder;
    const QString fromOptions = folder.filePath(QStringLiteral("options-") + file);
    const QString fromLink = folder.filePath(QStringLiteral("link-") + file);
    const QString fromAddress = folder.filePath(QStringLiteral("address-") + file);
    QStringList scale;
    if (QString::fromLatin1(QTest::currentDataTag()).endsWith(QStringLiteral(" 2"))) {
      scale << QStringLiteral("--scale=2");
    }
    QCOMPARE(RunPlot(scale + QStringList{"--x=-8,8", "--y=-6,6", "--line=-0.5,-4", "--line=1,0",
                                         "-o", "{out}"},
                     fromOptions)
                 .exitCode,
             0);
    QCOMPARE(
        RunPlot(scale + QStringList{"--link=x=-8,8&y=-6,6&line=-0.5,-4&line=1,0", "-o", "{out}"},
                fromLink)
            .exitCode,
        0);
    QCOMPARE(RunPlot(scale + QStringList{"--link=https://example.org/pramik/"
                                         "#y=-6,6&x=-8,8&line=-0.5,-4&line=1,0",
                                         "-o", "{out}"},
                     fromAddress)
                 .exitCode,
             0);
    QVERIFY(!Contents(fromOptions).isEmpty());
    QCOMPARE(Contents(fromLink), Contents(fromOptions));
    QCOMPARE(Contents(fromAddress), Contents(fromOptions));
  }

  // The awkward texts percent-encoded in a link, a NUL too: the outcome of the same typing.
  void awkwardTextsInALink_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    for (const pramik::testing::AwkwardText& text : pramik::testing::AwkwardTexts()) {
      QTest::newRow(qPrintable(text.name))
          << QStringLiteral("line=") + QString::fromLatin1(QUrl::toPercentEncoding(text.a)) +
                 QLatin1Char(',') + QString::fromLatin1(QUrl::toPercentEncoding(text.b))
          << text.outcome << text.message;
    }
  }
  void awkwardTextsInALink() {
    QFETCH(QString, link);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("graf.png"));
    const Run run = RunPlot({QStringLiteral("--link=") + link, QStringLiteral("-o"), output}, {});
    if (outcome == QStringLiteral("drawn")) {
      QCOMPARE(run.exitCode, 0);
      QVERIFY(QFile::exists(output));
      return;
    }
    QCOMPARE(run.exitCode, outcome == QStringLiteral("fault") ? 2 : 1);
    QCOMPARE(run.standardError, message + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(output));
  }

  void helpAndVersion() {
    const Run help = RunPlot({"--help"}, {});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.standardOutput.startsWith(kUsage));
    QCOMPARE(help.standardError, QString());
    const Run version = RunPlot({"--version"}, {});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.standardOutput, QStringLiteral("pramik-plot " PRAMIK_VERSION "\n"));
  }
};

QTEST_GUILESS_MAIN(PramikPlotTest)
#include "pramik_plot_test.moc"
