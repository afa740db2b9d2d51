#!/usr/bin/env python3
"""Every shell block of README.md and docs/*.md, run against the built programs.

A block passes when each of its commands succeeds and every file it names with -o or --output=
is the PNG, SVG or CSV its name says (a PNG whose comment gives a size WxH has that size). So an
example whose option was renamed, or whose file is no longer written, fails here.

Commands that cannot run inside a test are listed below with the reason; a make target among
them is still checked to exist (make -n), and to serve on the port its comment gives. A make or
sudo command not listed fails rather than runs: it would build the trees this test runs in, or
change the system. A command that serves forever is started on a port the system hands out,
asked for the page, and stopped: that part runs with --serve, as it needs the built site.

The documents' links to other files and their headings, and the source files they name in
backticks, must exist: a page that names a moved file is out of date.

Usage: docs_examples_test.py SOURCE_DIR BUILD_DIR WEB_BUILD_DIR SCRATCH_DIR [--serve]
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import urllib.request

# The command (as written, without its comment) and why it is not run here.
EXCLUDED = {
    "make run": "builds, then starts the window and waits for its user; the end-to-end test "
                "starts the built window in Xvfb",
    "make test": "the whole suite, this test among it; .ci/run runs it",
    "make check": "the quick loop this test runs in",
    "make web": "builds the site, then serves it on the fixed port 8080 until stopped; the site's "
                "serving is checked with the http.server command of docs/page.md",
    "make web-build": "the Emscripten build, which make test runs before the browser tests",
    "make windows": "the MinGW-w64 build and its packages; make test builds that tree and its "
                    "package test makes the zip and the installer",
    "make fuzz FUZZ_SECONDS=10": "builds the fuzz tree with clang and fuzzes; make test replays "
                                 "the checked-in inputs as fuzz.<target>",
    "sudo apt install ./pramik_1.0.0_amd64.deb": "installs into the system with sudo; "
                                                 "project.debian_package builds the package "
                                                 "and checks it with lintian",
}

# A command that serves forever, and the port in it that the test replaces by one of its own.
SERVES = {
    "python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site": "8080",
}

SHELL_LANGUAGES = {"sh", "bash", "shell", "console"}
OTHER_LANGUAGES = {"text"}
DEADLINE = 30  # seconds for a block to end, or a server to say where it listens and answer


class Block:
    def __init__(self, path, line, language, text):
        self.path, self.line, self.language, self.text = path, line, language, text

    def where(self):
        return f"{self.path}:{self.line}"


def blocks_of(path, relative):
    found, fence, language, start, body = [], None, None, 0, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            stripped = line.strip()
            if fence is None:
                match = re.match(r"^(```+|~~~+)\s*([\w+-]*)", stripped)
                if match:
                    fence, language, start, body = match.group(1), match.group(2), number, []
            elif stripped.startswith(fence):
                found.append(Block(relative, start, language, "".join(body)))
                fence = None
            else:
                body.append(line)
    return found


def command_of(line):
    """The command of one line, its comment taken off."""
    return re.sub(r"(^|\s+)#(\s.*)?$", "", line).strip()


def comment_of(line):
    match = re.search(r"(?:^|\s)#\s(.*)$", line)
    return match.group(1) if match else ""


def outputs_of(line):
    command = command_of(line)
    return re.findall(r"(?:^|\s)(?:-o\s*|--output=)(\S+)", command)


def png_size(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def check_output(folder, name, comment):
    path = os.path.join(folder, name.strip("'\""))
    if not os.path.isfile(path):
        return f"{name} was not written"
    with open(path, "rb") as f:
        data = f.read()
    kind = name.lower().rsplit(".", 1)[-1]
    if kind == "png":
        size = png_size(data)
        if size is None:
            return f"{name} is not a PNG"
        said = re.search(r"\b(\d+)x(\d+)\b", comment)
        if said and size != (int(said.group(1)), int(said.group(2))):
            return f"{name} is {size[0]}x{size[1]}, its comment says {said.group(0)}"
    elif kind == "svg":
        text = data.decode("utf-8", "replace")
        if "<svg" not in text or not text.rstrip().endswith("</svg>"):
            return f"{name} is not an SVG picture"
    elif kind == "csv":
        try:
            first = data.decode("utf-8").splitlines()[0]
        except (UnicodeDecodeError, IndexError):
            return f"{name} is not a UTF-8 table"
        if not first.startswith("x,"):
            return f"{name} does not start with the table's headings: {first!r}"
    return None


def scratch_folder(scratch, number, build, web_build):
    folder = os.path.join(scratch, f"block-{number}")
    os.makedirs(folder)
    os.symlink(build, os.path.join(folder, "build"))
    os.symlink(web_build, os.path.join(folder, "build-web"))
    return folder


def environment(build):
    env = dict(os.environ)
    env["PATH"] = os.path.join(build, "plot") + os.pathsep + env.get("PATH", "")
    env["PYTHONUNBUFFERED"] = "1"
    return env


def run_block(block, folder, build):
    """Runs the block's commands but the excluded and serving ones; returns the failures."""
    failures, kept = [], []
    names = [name for line in block.text.splitlines() for name in outputs_of(line)]
    for name in sorted({n for n in names if names.count(n) > 1}):
        failures.append(f"{name} is written by two commands: give each its own file, so that "
                        "each is checked")
    for line in block.text.splitlines():
        command = command_of(line)
        if re.match(r"^(make|sudo)\b", command) and command not in EXCLUDED:
            # make would build or test the trees this test runs in, sudo change the system.
            failures.append(f"{command}: not run here; list it in EXCLUDED with the reason")
        if command in EXCLUDED or command in SERVES:
            kept.append("")  # keeps the line numbers of bash's messages
        else:
            kept.append(line)
    script = "\n".join(kept)
    if failures or not script.strip():
        return failures
    run = subprocess.Popen(["bash", "-euo", "pipefail", "-c", script], cwd=folder,
                           env=environment(build), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, start_new_session=True)
    try:
        said = run.communicate(timeout=DEADLINE)[0].decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGKILL)
        run.communicate()
        failures.append(f"still running after {DEADLINE} s; a command that serves forever "
                        "belongs in SERVES")
        return failures
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}:\n{said}")
        return failures
    for line in block.text.splitlines():
        for name in outputs_of(line):
            problem = check_output(folder, name, comment_of(line))
            if problem:
                failures.append(problem)
    return failures


def check_make_target(source, command, comment):
    """An excluded make command names targets that exist (make -n runs nothing), and serves on
    the port its comment gives."""
    run = subprocess.run(["make", "-n", "-C", source, "INSTALL_DEPS=:"] + command.split()[1:],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode != 0:
        return f"make -n fails: {run.stderr.decode(errors='replace').strip()}"
    port = re.search(r"localhost:(\d+)", comment)
    if port and not re.search(rf"http\.server {port.group(1)}\b", run.stdout.decode()):
        return f"it does not serve on port {port.group(1)}, as its comment says"
    return None


def serve(command, port, folder, build):
    """Starts a server on a port of its own, asks for the site, stops it; returns a failure."""
    own = re.sub(rf"(?<!\d){port}(?!\d)", "0", command, count=1)
    server = subprocess.Popen(["bash", "-c", "exec " + own], cwd=folder, env=environment(build),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              start_new_session=True)
    try:
        deadline = time.monotonic() + DEADLINE
        said = ""
        while time.monotonic() < deadline:
            line = server.stdout.readline().decode(errors="replace")
            if not line:
                return f"the server ended before listening: {said}"
            said += line
            match = re.search(r"port (\d+)", line)
            if match:
                break
        else:
            return f"the server did not say where it listens: {said}"
        base = f"http://127.0.0.1:{match.group(1)}/"
        for path, sign in (("", b"<html"), ("pramik.html", b"<html"),
                           ("pramik-core.wasm", b"\0asm")):
            with urllib.request.urlopen(base + path, timeout=DEADLINE) as answer:
                body = answer.read()
                found = body.startswith(sign) if sign == b"\0asm" else sign in body.lower()
                if answer.status != 200 or not found:
                    return f"{base}{path} answered {answer.status} without {sign!r}"
        return None
    except OSError as error:
        return f"the server did not answer: {error}"
    finally:
        os.killpg(server.pid, signal.SIGTERM)
        server.wait(timeout=DEADLINE)
        server.stdout.close()


def missing_files(source, document):
    """Relative links and named source paths of a document that are not in the source tree."""
    with open(os.path.join(source, document), encoding="utf-8") as f:
        text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
    here = os.path.dirname(document)
    named = [os.path.join(here, link.split("#")[0])
             for link in re.findall(r"\]\(([^)\s]+)\)", text)
             if not re.match(r"^[a-z]+:", link) and not link.startswith("#")]
    top = {name for name in os.listdir(source) if os.path.isdir(os.path.join(source, name))
           and not name.startswith((".", "build"))}
    named += [path for path in re.findall(r"`([^`\s<>*]+/[^`\s<>*]*)`", text)
              if path.split("/")[0] in top]
    missing = [path for path in named if not os.path.exists(os.path.join(source, path))]
    for link in re.findall(r"\]\(([^)\s:]*#[^)\s]+)\)", text):
        target, anchor = link.split("#", 1)
        target = os.path.join(here, target) if target else document
        if os.path.isfile(os.path.join(source, target)) and anchor not in anchors(source, target):
            missing.append(link)
    return missing


def anchors(source, document):
    """The anchors of a document's headings, as the hosting site makes them."""
    with open(os.path.join(source, document), encoding="utf-8") as f:
        text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
    return {re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
            for heading in re.findall(r"^#+ (.*)$", text, flags=re.M)}


def main():
    source, build, web_build, scratch = (os.path.abspath(a) for a in sys.argv[1:5])
    serving = "--serve" in sys.argv[5:]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    documents = ["README.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(os.path.join(source, "docs"))
        if name.endswith(".md"))
    blocks = [b for d in documents for b in blocks_of(os.path.join(source, d), d)]

    failures, seen, ran = [], set(), 0
    for number, block in enumerate(blocks):
        if block.language not in SHELL_LANGUAGES:
            if block.language not in OTHER_LANGUAGES:
                failures.append(f"{block.where()}: a block marked {block.language or 'nothing'}; "
                                "mark a command block sh, anything else text")
            continue
        commands = [command_of(line) for line in block.text.splitlines()]
        seen.update(commands)
        folder = scratch_folder(scratch, number, build, web_build)
        if serving:
            for command in commands:
                if command in SERVES:
                    ran += 1
                    problem = serve(command, SERVES[command], folder, build)
                    if problem:
                        failures.append(f"{block.where()}: {command}: {problem}")
            continue
        for line in block.text.splitlines():
            command = command_of(line)
            if command in EXCLUDED and command.startswith("make "):
                problem = check_make_target(source, command, comment_of(line))
                if problem:
                    failures.append(f"{block.where()}: {command}: {problem}")
        if any(c and c not in EXCLUDED and c not in SERVES for c in commands):
            ran += 1
        for problem in run_block(block, folder, build):
            failures.append(f"{block.where()}: {problem}")

    if not serving:
        for document in documents:
            for path in missing_files(source, document):
                failures.append(f"{document} names {path}, which does not exist")
        with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        for document in documents[1:]:
            if f"]({document})" not in readme:
                failures.append(f"README.md does not link {document}")

    listed = SERVES if serving else EXCLUDED
    for command in listed:
        if command not in seen:
            failures.append(f"listed in the test but in no document any more: {command}")
    if ran == 0:
        failures.append("no example was run")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"PASS: {ran} blocks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
