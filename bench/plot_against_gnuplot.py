#!/usr/bin/env python3
"""pramik-plot against gnuplot, whole process, side by side.

Both programs draw the initial request's line, y = -2x + 3 on x from -5 to 5 and y from -10 to 10,
with axes through the middle and a tick at every integer, into a 649 x 441 PNG: pramik-plot with
its defaults, gnuplot with its pngcairo terminal. They run in turns, so both meet the same load,
and each run's wall time is taken around the process, started by posix_spawn so that no copy of
this Python process is timed with it, and its processor time (user + system) from wait4. Peak resident memory comes from separate runs under /usr/bin/time: a child forked
from this Python process would report Python's own memory as its peak.
Goals: at most 0.2 x gnuplot's median time, and less peak memory.

usage: plot_against_gnuplot.py PRAMIK_PLOT [RUNS]
"""
import os
import statistics
import sys
import tempfile
import time

GNUPLOT_SCRIPT = """\
set terminal pngcairo size 649,441
set output '{output}'
set xrange [-5:5]
set yrange [-10:10]
set border 0
set zeroaxis lt -1
set xtics axis 1
set ytics axis 1
set samples 649
plot -2*x+3 notitle lw 3
"""


def spawn(command):
    """Starts a program the cheapest way (posix_spawn, no copy of this process), output
    discarded; its process id."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        return os.posix_spawnp(command[0], command, os.environ,
                               file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                             (os.POSIX_SPAWN_DUP2, devnull, 2)])
    finally:
        os.close(devnull)


def wait(pid, command):
    """The rusage of the finished process; stops the benchmark on a failed run."""
    _, status, usage = os.wait4(pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(command)} failed with {code}")
    return usage


def timed_run(command):
    """Wall seconds and processor seconds of one run."""
    start = time.perf_counter()
    usage = wait(spawn(command), command)
    elapsed = time.perf_counter() - start
    return elapsed, usage.ru_utime + usage.ru_stime


def peak_memory(command, memory_file):
    """Peak resident kilobytes of one run, as /usr/bin/time sees it."""
    wrapped = ["/usr/bin/time", "-f", "%M", "-o", memory_file] + command
    wait(spawn(wrapped), wrapped)
    with open(memory_file) as file:
        return int(file.read().split()[-1])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    pramik_plot = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "graf.gp")
        with open(script, "w") as file:
            file.write(GNUPLOT_SCRIPT.format(output=os.path.join(folder, "gnuplot.png")))
        commands = {
            "pramik-plot": [pramik_plot, "-o", os.path.join(folder, "graf.png")],
            "gnuplot": ["gnuplot", script],
        }
        results = {name: [] for name in commands}
        memory_file = os.path.join(folder, "memory")
        memory = {name: [peak_memory(command, memory_file) for _ in range(5)]
                  for name, command in commands.items()}  # also warms the file cache
        for _ in range(runs):
            for name, command in commands.items():
                results[name].append(timed_run(command))

    medians = {}
    for name, samples in results.items():
        wall, processor = (statistics.median(sample[i] for sample in samples) for i in range(2))
        kilobytes = statistics.median(memory[name])
        medians[name] = (wall, processor, kilobytes)
        print(f"{name:12} median wall {wall * 1000:7.2f} ms, processor {processor * 1000:7.2f} ms,"
              f" peak memory {kilobytes / 1024:5.1f} MiB  ({runs} runs)")
    wall_ratio, processor_ratio, memory_ratio = (
        medians["pramik-plot"][i] / medians["gnuplot"][i] for i in range(3))
    print(f"pramik-plot / gnuplot: wall time {wall_ratio:.3f} (goal <= 0.2, "
          f"{'met' if wall_ratio <= 0.2 else 'MISSED'}), processor time {processor_ratio:.3f}, "
          f"peak memory {memory_ratio:.3f} (goal < 1, {'met' if memory_ratio < 1 else 'MISSED'})")


if __name__ == "__main__":
    main()
