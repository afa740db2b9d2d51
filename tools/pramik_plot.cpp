// pramik-plot: the graphs of Pramik's window as a PNG or SVG file, without a window, for
// worksheets and scripts.
#include <cstdio>
#include <string>
#include <vector>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include "tools/file_writer.h"
#include "tools/plot_options.h"
#include "tools/plot_render.h"

namespace {

void PrintError(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
}

// Standard error belongs to pramik-plot's own messages, which scripts read. Qt's notes about the
// session it runs in (no runtime folder, no display) mean nothing to them; only Qt's critical
// messages still go out.
void KeepOnlyCriticalMessages(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fputs(
        (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit().constData(),
        stderr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pramik;
  // Our options are read before Qt sees anything, so no Qt option is taken from them.
  const CommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<UsageError>(&commandLine)) {
    PrintError("pramik-plot: " + error->message);
    PrintError(UsageLine());
    return kExitUsage;
  }
  if (const auto* request = std::get_if<InformationRequest>(&commandLine)) {
    std::fputs(*request == InformationRequest::help ? HelpText().c_str()
                                                    : "pramik-plot " PRAMIK_VERSION "\n",
               stdout);
    return 0;
  }
  const PlotOptions& options = std::get<PlotOptions>(commandLine);

  // No display is needed; where one is chosen explicitly it is used. The pixels of the texts must
  // be those of the window's picture at 96 dpi, whatever the screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FONT_DPI", "96");
  qInstallMessageHandler(KeepOnlyCriticalMessages);
  int qtArgumentCount = 1;
  QGuiApplication application(qtArgumentCount, argv);

  const auto rendered = RenderPlot(options);
  if (const auto* failure = std::get_if<PlotFailure>(&rendered)) {
    PrintError(failure->message);
    return failure->exitCode;
  }
  if (const auto problem =
          WriteFileReplacing(options.outputPath, std::get<std::string>(rendered))) {
    PrintError("pramik-plot: cannot write " + options.outputPath + ": " + *problem);
    return kExitCannotWrite;
  }
  return 0;
}
