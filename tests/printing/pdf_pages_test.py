#!/usr/bin/python3
"""The PDF of a report holds the printed stream's pages: pdftotext -layout of each PDF page
gives the lines of that page of the stream, the page count is the stream's count of form feeds,
and the printer settings of KINREL.CFG (page length, margins, compressed print) lay it out.

Usage: pdf_pages_test.py KINREL EXAMPLES_DIR."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printed_pages  # noqa: E402

SKIP = 77

# Compressed on or off, code lines, then top, bottom, left and right margins, paper height and
# width, as the printer settings screen saves them.
SETTINGS = {
    "default": None,
    "short pages, compressed": ["C", " 1 ", "\\015\\   \\   \\   \\   ", " 1 ",
                                "\\018\\   \\   \\   \\   ", " 3 ", " 2 ", " 4 ", " 0 ", " 30 ",
                                " 80 "],
}


def main():
    kinrel, examples = sys.argv[1], sys.argv[2]
    if not shutil.which("pdftotext"):
        print("skipped: poppler-utils is not installed (scripts/setup)")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, settings in SETTINGS.items():
            demo = os.path.join(work, name.replace(" ", "_").replace(",", ""))
            shutil.copytree(os.path.join(examples, "demo"), demo)
            if settings:
                with open(os.path.join(demo, "KINREL.CFG"), "w", newline="") as cfg:
                    cfg.write("".join(line + "\r\n" for line in settings))
            stream_path = os.path.join(work, name + ".prn")
            pdf_path = os.path.join(work, name + ".pdf")
            for args in (["--printer", stream_path], ["--output", pdf_path]):
                run = subprocess.run([kinrel, "--report", "1"] + args + [demo],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                if run.returncode != 0:
                    failures.append("%s: kinrel %s: %s" % (name, args[0], run.stderr))
            if failures:
                continue
            with open(stream_path, "rb") as stream_file:
                stream = stream_file.read()
            expected = printed_pages.stream_pages(stream, b"\x0f\x12")
            got = printed_pages.pdf_pages(pdf_path)
            if printed_pages.page_count(pdf_path) != stream.count(b"\f"):
                failures.append("%s: %d PDF pages for %d form feeds" %
                                (name, printed_pages.page_count(pdf_path), stream.count(b"\f")))
            for number, (want, have) in enumerate(zip(expected, got), 1):
                if want != have:
                    failures.append("%s, page %d:\nstream: %s\npdf:    %s" %
                                    (name, number, want, have))
            if len(expected) != len(got):
                failures.append("%s: %d stream pages, %d PDF pages" %
                                (name, len(expected), len(got)))
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (len(SETTINGS) - min(len(failures), len(SETTINGS)),
                                    len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
