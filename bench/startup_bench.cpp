// Start-up of the program against a bare Qt window: the wall time from starting the process to
// its first painted frame, and the peak memory (maximum resident set) it reached by then.
//
// Both programs are started the same way and report their first frame with the same marker
// (first_paint_marker.h). The counters give each one's figures and the ratios; the goal is that
// the program needs at most 1.2 times the yardstick's time and memory.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct StartUp {
  double seconds = 0;  // to the first painted frame
  double peakKib = 0;  // maximum resident set size
};

StartUp Measure(const char* program, const char* argument = nullptr) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    throw std::runtime_error(std::string("cannot start ") + program);
  }
  std::string output;
  char buffer[64];
  while (output.find("painted") == std::string::npos) {
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<size_t>(got));
  }
  const auto painted = std::chrono::steady_clock::now();
  ::close(pipeEnds[0]);

  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (output.find("painted") == std::string::npos) {
    throw std::runtime_error(std::string(program) + " ended without painting");
  }
  return {std::chrono::duration<double>(painted - start).count(),
          static_cast<double>(usage.ru_maxrss)};
}

void ReportOne(benchmark::State& state, const char* program, const char* argument = nullptr) {
  double peak = 0;
  for (auto _ : state) {
    const StartUp run = Measure(program, argument);
    state.SetIterationTime(run.seconds);
    peak += run.peakKib;
  }
  state.counters["peak_KiB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

void BM_StartUpBareWindow(benchmark::State& state) {
  ReportOne(state, PRAMIK_BARE_WINDOW);
}
BENCHMARK(BM_StartUpBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same window with one caption: what text alone adds (the font database, the face).
void BM_StartUpBareWindowWithCaption(benchmark::State& state) {
  ReportOne(state, PRAMIK_BARE_WINDOW, "caption");
}
BENCHMARK(BM_StartUpBareWindowWithCaption)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_StartUpPramik(benchmark::State& state) {
  ReportOne(state, PRAMIK_FIRST_PAINT);
}
BENCHMARK(BM_StartUpPramik)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The three in turn, so that all see the same machine load; the ratios are program / yardstick
// (and, for comparison, program / the yardstick with a caption).
void BM_StartUpRatio(benchmark::State& state) {
  double pramikSeconds = 0, bareSeconds = 0, captionSeconds = 0;
  double pramikKib = 0, bareKib = 0, captionKib = 0;
  for (auto _ : state) {
    const StartUp bare = Measure(PRAMIK_BARE_WINDOW);
    const StartUp caption = Measure(PRAMIK_BARE_WINDOW, "caption");
    const StartUp pramik = Measure(PRAMIK_FIRST_PAINT);
    bareSeconds += bare.seconds;
    captionSeconds += caption.seconds;
    pramikSeconds += pramik.seconds;
    bareKib += bare.peakKib;
    captionKib += caption.peakKib;
    pramikKib += pramik.peakKib;
    state.SetIterationTime(pramik.seconds);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["pramik_ms"] = pramikSeconds / n * 1000;
  state.counters["bare_ms"] = bareSeconds / n * 1000;
  state.counters["time_ratio"] = pramikSeconds / bareSeconds;
  state.counters["pramik_peak_KiB"] = pramikKib / n;
  state.counters["bare_peak_KiB"] = bareKib / n;
  state.counters["memory_ratio"] = pramikKib / bareKib;
  state.counters["caption_ms"] = captionSeconds / n * 1000;
  state.counters["caption_peak_KiB"] = captionKib / n;
  state.counters["time_ratio_to_caption"] = pramikSeconds / captionSeconds;
  state.counters["memory_ratio_to_caption"] = pramikKib / captionKib;
}
BENCHMARK(BM_StartUpRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
