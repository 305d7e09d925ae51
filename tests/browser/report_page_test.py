#!/usr/bin/python3
"""The HTML report in a real browser: headless Chromium loads the page of the demo and of a
2,000-person tree, shows something on its screenshot, unfolds the way the report reached a
person when its line is clicked, and after typing into the search box the page shows only the
people whose names match, letter case and accents aside, and all again once the box is
cleared. The page is also
read by a strict HTML5 parser.

Usage: report_page_test.py KINREL EXAMPLES_DIR. Exit status 77 (skipped) only where no
Chromium or no html5lib is installed."""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import zlib

from headless_chromium import Browser

SKIP = 77


def fold(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if unicodedata.category(c) != "Mn").lower()


def make_tree(path, people):
    """A GEDCOM file of `people` persons: a founder couple and their descendants, some
    accented names among them."""
    given = ["Anne", "Zoë", "José", "Émile", "Ingrid", "Tomás", "Mary", "John", "Chloé", "Lars"]
    lines = ["0 HEAD", "1 GEDC", "2 VERS 5.5.1", "2 FORM LINEAGE-LINKED", "1 CHAR UTF-8"]
    persons = {}
    families = []
    next_id = [1]

    def person(name, surname, sex, year):
        rin = next_id[0]
        next_id[0] += 1
        persons[rin] = {"name": name, "surname": surname, "sex": sex, "year": year,
                        "famc": None, "fams": []}
        return rin

    founder = person("Adam", "Founder", "M", 1700)
    queue = [founder]
    while next_id[0] <= people - 2 and queue:
        parent = queue.pop(0)
        spouse = person(given[next_id[0] % len(given)], "Spouse%d" % next_id[0],
                        "F" if persons[parent]["sex"] == "M" else "M", persons[parent]["year"])
        family = len(families) + 1
        husband, wife = (parent, spouse) if persons[parent]["sex"] == "M" else (spouse, parent)
        children = []
        for k in range(3):
            if next_id[0] > people:
                break
            child = person(given[(next_id[0] * 7) % len(given)], persons[husband]["surname"],
                           "M" if k % 2 == 0 else "F", persons[parent]["year"] + 25)
            persons[child]["famc"] = family
            children.append(child)
            queue.append(child)
        families.append((husband, wife, children))
        persons[husband]["fams"].append(family)
        persons[wife]["fams"].append(family)
    for rin, p in persons.items():
        lines += ["0 @I%d@ INDI" % rin, "1 NAME %s /%s/" % (p["name"], p["surname"]),
                  "1 SEX " + p["sex"], "1 BIRT", "2 DATE %d" % p["year"]]
        if p["famc"]:
            lines.append("1 FAMC @F%d@" % p["famc"])
        lines += ["1 FAMS @F%d@" % f for f in p["fams"]]
    for number, (husband, wife, children) in enumerate(families, 1):
        lines += ["0 @F%d@ FAM" % number, "1 HUSB @I%d@" % husband, "1 WIFE @I%d@" % wife]
        lines += ["1 CHIL @I%d@" % c for c in children]
    lines.append("0 TRLR")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def png_colours(png):
    """How many different colours the first rows of an 8-bit RGB(A) PNG hold."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    pos, data, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        name, body = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if name == b"IHDR":
            width, height, kind = (int.from_bytes(body[0:4], "big"),
                                   int.from_bytes(body[4:8], "big"), body[9])
        elif name == b"IDAT":
            data += body
        pos += 12 + length
    channels = {2: 3, 6: 4}[kind]
    raw = zlib.decompress(data)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(min(height, 400)):
        start = row * (stride + 1)
        kind_of_filter, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 255
        colours.update(bytes(line[i:i + 3]) for i in range(0, stride, channels))
        previous = line
    return len(colours)


def check_page(browser, path, query, failures, chain=None):
    with open(path, encoding="utf-8") as page:
        html = page.read()
    import html5lib
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(html)
    except Exception as error:  # html5lib raises its own ParseError
        failures.append("%s is not valid HTML5: %s" % (path, error))
    levels = [int(h) for h in re.findall(r"<h([1-6])[ >]", html)]
    if levels[:1] != [1] or any(b > a + 1 for a, b in zip(levels, levels[1:])):
        failures.append("%s: headings out of order: %s" % (path, levels))
    if re.search(r"""(src|href)=["'](https?:|//)""", html):
        failures.append(path + " refers to something outside itself")

    names = re.findall(r'<li class="person"[^>]*><span class="rin">[^<]*</span> '
                       r'<span class="name">([^<]*)</span>', html)
    names = [n.replace("&#39;", "'").replace("&amp;", "&") for n in names]
    expected = sorted(n for n in names if fold(query) in fold(n))
    if not expected or len(expected) == len(names):
        failures.append("%s: the query %r should match some people, not all" % (path, query))

    browser.call("Page.navigate", {"url": "file://" + path}, session=True)
    browser.wait_for("Page.loadEventFired")
    shot = base64.b64decode(browser.call("Page.captureScreenshot", {"format": "png"},
                                         session=True)["data"])
    if png_colours(shot) < 3:
        failures.append(path + ": the screenshot is blank")
    if browser.evaluate("document.getElementById('search').hidden") is not False:
        failures.append(path + ": the search box is not shown")
    shown_at_first = browser.evaluate("document.querySelectorAll('li.person').length")
    if shown_at_first != len(names):
        failures.append("%s: %s people on the page, %d in the file" %
                        (path, shown_at_first, len(names)))

    if chain:
        rin, words = chain
        unfolded = browser.evaluate(
            "(() => { const via = document.querySelector('#p%d p.via'); via.click();"
            " return via.textContent; })()" % rin)
        if unfolded != words:
            failures.append("%s: the way to RIN %d unfolds as %r" % (path, rin, unfolded))

    browser.evaluate("document.getElementById('filter').focus()")
    for letter in query:
        browser.call("Input.insertText", {"text": letter}, session=True)
    time.sleep(1.0)
    # What the reader sees: entries filtered out stay in the DOM, hidden.
    shown = browser.evaluate(
        "Array.from(document.querySelectorAll('li.person .name'))"
        ".filter(e => e.checkVisibility()).map(e => e.textContent)")
    if sorted(shown) != expected:
        failures.append("%s: after typing %r the page shows %d people, %d match: %s" %
                        (path, query, len(shown), len(expected), sorted(shown)[:10]))
    in_index = browser.evaluate(
        "Array.from(document.querySelectorAll('ol.index .name'))"
        ".filter(e => e.checkVisibility()).map(e => e.textContent)")
    if not in_index or any(fold(query) not in fold(name) for name in in_index):
        failures.append(path + ": the index shows people who do not match, or none")
    browser.evaluate("(() => { const box = document.getElementById('filter'); box.value = '';"
                     " box.dispatchEvent(new Event('input')); })()")
    shown_again = browser.evaluate(
        "Array.from(document.querySelectorAll('li.person, ol.index li'))"
        ".filter(e => e.checkVisibility()).length")
    if shown_again != len(names) + len(re.findall(r'<li><a href="#(?:p[0-9]|start")', html)):
        failures.append("%s: after clearing the box %d entries are shown" % (path, shown_again))


def main():
    kinrel, examples = sys.argv[1], sys.argv[2]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    try:
        import html5lib  # noqa: F401
    except ImportError:
        chromium = None
    if not chromium:
        print("skipped: chromium or python3-html5lib is not installed (scripts/setup)")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
        demo = os.path.join(work, "demo")
        shutil.copytree(os.path.join(examples, "demo"), demo)
        tree = os.path.join(work, "tree.ged")
        make_tree(tree, 2000)
        pages = []
        lily = (13, "Thomas \u2192 his father William ASHWORTH \u2192 William's daughter Anne "
                    "ASHWORTH \u2192 her daughter Claire EVANS \u2192 her daughter Lily FOX")
        for source, name, query, chain in ((demo, "demo.html", "ASH", lily),
                                           (tree, "tree.html", "ZOE", None)):
            page = os.path.join(work, name)
            run = subprocess.run([kinrel, "--report", "1", "--output", page, source], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                failures.append("kinrel for %s: status %d: %s" % (name, run.returncode, run.stderr))
            else:
                pages.append((page, query, chain))
        browser = Browser(chromium, os.path.join(work, "profile"))
        try:
            for page, query, chain in pages:
                check_page(browser, page, query, failures, chain)
        finally:
            browser.close()
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (len(pages) - len({f.split(":")[0] for f in failures}),
                                    len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
