// pramik-plot: the graphs of Pramik's window as a PNG or SVG file, without a window, for
// worksheets and scripts. Built on the graph computation and the picture library alone, so it
// starts as fast as a small command-line tool and needs no display.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/file_writer.h"
#include "tools/plot_options.h"
#include "tools/plot_render.h"

namespace {

void PrintError(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pramik;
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

  const Result<std::string, PlotFailure> rendered = RenderPlot(options);
  if (!rendered) {
    PrintError(rendered.error().message);
    return rendered.error().exitCode;
  }
  if (const auto problem = WriteFileReplacing(options.outputPath, *rendered)) {
    PrintError("pramik-plot: cannot write " + options.outputPath + ": " + *problem);
    return kExitCannotWrite;
  }
  return 0;
}
