// pramik-plot: the graphs of Pramik's window as a PNG or SVG file, without a window, for
// worksheets and scripts. Built on the graph computation and the picture library alone, so it
// starts as fast as a small command-line tool and needs no display.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files/file_writer.h"
#include "plot/console.h"
#include "plot/plot_options.h"
#include "plot/plot_render.h"

namespace {

void PrintError(const std::string& line) {
  pramik::WriteText(stderr, line + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pramik;
  const std::optional<std::vector<std::string>> arguments = ProgramArguments(argc, argv);
  if (!arguments) {
    PrintError("pramik-plot: an argument is not valid Unicode");
    PrintError(UsageLine());
    return kExitUsage;
  }
  const CommandLine commandLine = ParseCommandLine(*arguments);
  if (const auto* error = std::get_if<UsageError>(&commandLine)) {
    PrintError("pramik-plot: " + error->message);
    PrintError(UsageLine());
    return kExitUsage;
  }
  if (const auto* request = std::get_if<InformationRequest>(&commandLine)) {
    WriteText(stdout, *request == InformationRequest::help ? HelpText()
                                                           : "pramik-plot " PRAMIK_VERSION "\n");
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
