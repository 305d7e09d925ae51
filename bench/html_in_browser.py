#!/usr/bin/python3
"""The HTML report in headless Chromium: how long the page takes to load and show, and how long
each keystroke in its search box takes until the filtered page is drawn, typing a query letter
by letter and then clearing the box. Prints medians of several runs; asserts nothing.

Usage: html_in_browser.py PAGE QUERY RUNS"""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "browser"))
from headless_chromium import Browser  # noqa: E402

# One keystroke as the page sees it, timed in the page until the frame after it is drawn.
KEYSTROKE = """(async () => {
  const box = document.getElementById('filter');
  const t0 = performance.now();
  box.value = %s;
  box.dispatchEvent(new Event('input', {bubbles: true}));
  await new Promise(done => requestAnimationFrame(() => setTimeout(done, 0)));
  return [performance.now() - t0, document.getElementById('shown').textContent];
})()"""

DRAWN = "new Promise(done => requestAnimationFrame(() => setTimeout(done, 0)))"


def main():
    page, query, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("chromium is not installed (scripts/setup): nothing measured")
        return 0
    loads, typed, cleared, shown = [], [[] for _ in query], [], ""
    with tempfile.TemporaryDirectory() as work:
        for _ in range(runs):
            # A fresh browser each run, so that no cache of the page's earlier run helps.
            browser = Browser(chromium, os.path.join(work, "profile%d" % len(loads)))
            try:
                started = time.monotonic()
                browser.call("Page.navigate", {"url": "file://" + page}, session=True)
                browser.wait_for("Page.loadEventFired", seconds=120)
                browser.evaluate(DRAWN)
                loads.append((time.monotonic() - started) * 1000)
                for i in range(len(query)):
                    ms, shown = browser.evaluate(KEYSTROKE % repr(query[:i + 1]))
                    typed[i].append(ms)
                cleared.append(browser.evaluate(KEYSTROKE % "''")[0])
            finally:
                browser.close()
    print("page %s (%.1f MB), %d runs, fresh browser each\n" %
          (os.path.basename(page), os.path.getsize(page) / 1048576.0, runs))
    print("%-28s %s" % ("step", "ms median (min-max)"))

    def line(name, values):
        print("%-28s %8.1f (%.1f-%.1f)" % (name, statistics.median(values), min(values),
                                           max(values)))
    line("load until drawn", loads)
    for i, values in enumerate(typed):
        line("type %r" % query[:i + 1], values)
    line("clear the box", cleared)
    print("\nafter %r: %s" % (query, shown))
    return 0


if __name__ == "__main__":
    sys.exit(main())
