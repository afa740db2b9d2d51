#!/usr/bin/python3
"""The page in WebKitGTK as a screen reader meets it, through AT-SPI.

Run inside a private session bus (dbus-run-session): serves the built site, starts Xvfb and
Debian's MiniBrowser on the page, and reads the page's accessible objects as Orca does. The six
fields and the picture "Graf" carry their descriptions, and the picture's follows what is drawn:
Kreslení and Mazání are pressed through AT-SPI's action.

Usage: webkit_screen_reader_test.py SITE_DIRECTORY
"""

import functools
import glob
import http.server
import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT = 60.0  # seconds to wait for something to appear: WebKit starts slowly under load

EMPTY = "Prázdný obrázek, nic není nakresleno."
DRAWN = ("Osa x od -5 do 5, osa y od -10 do 10. Klesající přímka y = -2x + 3 protíná osu x "
         "v bodě 1,50 a osu y v bodě 3,00.")
FIELDS = [
    ("Zadejte a", "Koeficient a funkce y = ax + b, nesmí být nula"),
    ("Zadejte b", "Koeficient b funkce y = ax + b"),
    ("Xmin", "Dolní mez osy x, opačná k Xmax"),
    ("Xmax", "Horní mez osy x, kladná"),
    ("Ymin", "Dolní mez osy y, opačná k Ymax"),
    ("Ymax", "Horní mez osy y, kladná"),
]

failures = []


def check(condition, what):
    print(("ok     " if condition else "FAILED ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def pump(seconds):
    """Lets AT-SPI's events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(find, seconds=WAIT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        try:
            found = find()
        except GLib.Error:
            found = None
        if found:
            return found
    return None


def on_page(name, role):
    """The page's object of that name and role in MiniBrowser, once it is on the bus. Looked for
    from the application each time: the document is replaced as the page loads."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "MiniBrowser":
            continue
        found = pyatspi.findDescendant(
            app, lambda node: node is not None and node.name == name and node.getRole() == role)
        if found is not None:
            return found
    return None


def description_becomes(node, text):
    return wait_for(lambda: node.description == text, 20.0)


def serve(directory):
    """The site on a free port of this machine, from a thread; returns the server."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *arguments):
            pass

    handler = functools.partial(Quiet, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def mini_browser():
    found = glob.glob("/usr/lib/*-linux-*/webkit2gtk-4.1/MiniBrowser")
    if not found:
        sys.exit("no MiniBrowser: is the webkit2gtk-driver package installed?")
    return os.environ.get("PRAMIK_MINIBROWSER", found[0])


def main():
    site = sys.argv[1]
    if not os.path.exists(os.path.join(site, "pramik.html")):
        sys.exit("no built page in %s: build the browser edition first (make web-build)" % site)
    Atspi.set_timeout(10000, 15000)
    server = serve(site)
    display_server = subprocess.Popen(
        ["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        stdout=subprocess.PIPE)
    display = ":" + display_server.stdout.readline().decode().strip()
    browser = None
    try:
        address = "http://127.0.0.1:%d/pramik.html" % server.server_address[1]
        browser = subprocess.Popen([mini_browser(), address], env=dict(os.environ, DISPLAY=display))

        picture = wait_for(lambda: on_page("Graf", pyatspi.ROLE_IMAGE))
        if not check(picture is not None, "the picture 'Graf' is on the bus as an image"):
            return
        check(description_becomes(picture, EMPTY),
              "the picture is described as empty: %r" % picture.description)
        for name, description in FIELDS:
            field = on_page(name, pyatspi.ROLE_ENTRY)
            check(field is not None and field.description == description,
                  "the field %r is described: %r" % (name, field and field.description))

        draw = on_page("Kreslení", pyatspi.ROLE_PUSH_BUTTON)
        draw.queryAction().doAction(0)
        check(description_becomes(picture, DRAWN),
              "after Kreslení the picture's description says what is drawn: %r"
              % picture.description)
        erase = on_page("Mazání", pyatspi.ROLE_PUSH_BUTTON)
        erase.queryAction().doAction(0)
        check(description_becomes(picture, EMPTY),
              "after Mazání the picture is described as empty again: %r" % picture.description)
    finally:
        if browser is not None:
            browser.terminate()
            browser.wait()
        display_server.terminate()
        display_server.wait()
        server.shutdown()


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
