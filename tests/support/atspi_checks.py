"""What the tests that read a program through AT-SPI, as a screen reader does, share: the
checks they print and count, and the waiting that lets AT-SPI's events arrive meanwhile."""

import time

from gi.repository import GLib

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


def drain():
    """Delivers every AT-SPI event that has arrived, without waiting for more."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(find, seconds, step=0.05):
    """What find gives, once it gives something within seconds; None otherwise. A call refused
    on the bus meanwhile (the object not there yet) counts as nothing found."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(step)
        try:
            found = find()
        except GLib.Error:
            found = None
        if found:
            return found
    return None
