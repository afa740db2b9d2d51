#!/usr/bin/python3
"""The page as a screen reader meets it in WebKitGTK and Firefox, through AT-SPI.

Run inside a private session bus (dbus-run-session): serves the built site, starts Xvfb and the
browser (Debian's MiniBrowser, or Firefox ESR in a fresh profile) on the page, and reads the
page's accessible objects as Orca does. The six fields and the picture "Graf" carry their
descriptions, and in WebKit the picture's follows what is drawn: Kreslení and Mazání are pressed
through AT-SPI's action.

Usage: page_screen_reader_test.py SITE_DIRECTORY webkit|firefox
"""

import functools
import glob
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi_checks  # noqa: E402
from atspi_checks import check, failures  # noqa: E402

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


def wait_for(find, seconds=WAIT):
    return atspi_checks.wait_for(find, seconds, 0.1)


def on_page(application, name, role):
    """The page's object of that name and role in the browser, once it is on the bus. Looked for
    from the application each time: the document is replaced as the page loads."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != application:
            continue
        found = pyatspi.findDescendant(
            app, lambda node: node is not None and node.name == name and node.getRole() == role)
        if found is not None:
            return found
    return None


def description_becomes(node, text):
    def described():
        # The description as the browser gives it now, not as this side of the bus kept it.
        node.clear_cache()
        return node.description == text
    return wait_for(described, 20.0)


def press(node):
    """Presses a button as a screen reader's user does: moved to it, then its action."""
    node.queryComponent().grabFocus()
    wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 20.0)
    node.queryAction().doAction(0)


def registry_answers():
    """Whether the accessibility bus is up with its registry answering on it. A program that
    starts before then asks the bus to start the registry, and under load that can take longer
    than the program's bridge waits to be let in: it then never joins, which is how the browser
    came up now and then without the page on the bus."""
    try:
        return Atspi.get_desktop(0).get_child_count() >= 0
    except GLib.Error:
        return False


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


# Firefox kept off the network, as in the page's other tests.
FIREFOX_PREFERENCES = """
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("app.update.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
"""


def start_browser(engine, address, environment, profile):
    """Starts the browser on the page; returns it and its application's name on the bus."""
    if engine == "webkit":
        # Its caches and data in the profile's folder, not the user's.
        environment = dict(environment, XDG_CACHE_HOME=os.path.join(profile, "cache"),
                           XDG_DATA_HOME=os.path.join(profile, "data"))
        return subprocess.Popen([mini_browser(), address], env=environment), "MiniBrowser"
    with open(os.path.join(profile, "user.js"), "w") as preferences:
        preferences.write(FIREFOX_PREFERENCES)
    program = os.environ.get("PRAMIK_FIREFOX", "firefox-esr")
    # Firefox speaks on AT-SPI when a desktop asks for accessibility.
    environment = dict(environment, GNOME_ACCESSIBILITY="1")
    return subprocess.Popen([program, "--no-remote", "--profile", profile, address],
                            env=environment, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL), "Firefox"


def main():
    site, engine = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(site, "pramik.html")):
        sys.exit("no built page in %s: build the browser edition first (make web-build)" % site)
    Atspi.set_timeout(10000, 15000)
    server = serve(site)
    display_server = subprocess.Popen(
        ["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        stdout=subprocess.PIPE)
    display = ":" + display_server.stdout.readline().decode().strip()
    browser = None
    profile = tempfile.mkdtemp(prefix="pramik-" + engine + "-")
    try:
        address = "http://127.0.0.1:%d/pramik.html" % server.server_address[1]
        # The browser joins the accessibility bus as it starts: the bus and its registry first.
        if not check(wait_for(registry_answers), "the accessibility bus answers"):
            return
        browser, application = start_browser(engine, address, dict(os.environ, DISPLAY=display),
                                             profile)
        picture = wait_for(lambda: on_page(application, "Graf", pyatspi.ROLE_IMAGE))
        if not check(picture is not None, "the picture 'Graf' is on the bus as an image"):
            return
        check(description_becomes(picture, EMPTY),
              "the picture is described as empty: %r" % picture.description)
        for name, description in FIELDS:
            field = on_page(application, name, pyatspi.ROLE_ENTRY)
            check(field is not None and field.description == description,
                  "the field %r is described: %r" % (name, field and field.description))

        # The description is written when the core has loaded, so Firefox is seen to follow
        # it; the presses are made in WebKit only, as Firefox here drops the first action
        # pressed through AT-SPI.
        if engine != "webkit":
            return
        draw = on_page(application, "Kreslení", pyatspi.ROLE_PUSH_BUTTON)
        press(draw)
        check(description_becomes(picture, DRAWN),
              "after Kreslení the picture's description says what is drawn: %r"
              % picture.description)
        erase = on_page(application, "Mazání", pyatspi.ROLE_PUSH_BUTTON)
        press(erase)
        check(description_becomes(picture, EMPTY),
              "after Mazání the picture is described as empty again: %r" % picture.description)
    finally:
        if browser is not None:
            browser.terminate()
            browser.wait()
        display_server.terminate()
        display_server.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
