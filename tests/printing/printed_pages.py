"""What the printing tests share: the pages of a printer stream as the text a reader sees on
them, and the pages of a PDF as pdftotext -layout reads them back."""
import subprocess

HEADING_START = "Relatives of "


def words(line):
    """A line with its runs of blanks as one: pdftotext places words by their position, and
    may read a wider gap between two columns than the blanks that made it."""
    return " ".join(line.split())


def stream_pages(stream, settings_codes=b""):
    """The pages of a raw printer stream up to each form feed, printer codes taken out, each
    page the list of its lines that hold text."""
    for code in settings_codes:
        stream = stream.replace(bytes([code]), b"")
    pieces = stream.split(b"\f")
    if not pieces[-1].strip():
        pieces.pop()
    return [[words(line) for line in piece.decode("cp437").split("\r\n") if line.strip()]
            for piece in pieces]


def pdf_pages(path):
    """The pages of a PDF as pdftotext -layout reads them, without the heading repeated at the
    top of the pages after the first and the page number at the foot of every page."""
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                          stdout=subprocess.PIPE).stdout.decode("utf-8")
    pieces = text.split("\f")
    if not pieces[-1].strip():
        pieces.pop()
    pages = []
    for number, piece in enumerate(pieces, 1):
        lines = [words(line) for line in piece.split("\n") if line.strip()]
        # Its layout may put the page number at the end of the last line of text, or, beside a
        # narrow compressed line, above it.
        foot = "Page %d of %d" % (number, len(pieces))
        lines = [line for line in lines if line != foot]
        if lines and lines[-1].endswith(" " + foot):
            lines[-1] = lines[-1][:-len(foot)].rstrip()
        if number > 1 and lines and lines[0].startswith(HEADING_START):
            lines.pop(0)
        pages.append(lines)
    return pages


def page_count(path):
    info = subprocess.run(["pdfinfo", path], check=True, stdout=subprocess.PIPE).stdout.decode()
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))
