#!/usr/bin/python3
"""Printing through a real print queue: a CUPS server of the test's own (a private directory
and port, none of the machine's queues) with Debian's PDF virtual printer as its default; the
menus print a report with "Printer" and no --printer given, the job completes, and pdftotext
reads the report back from the PDF the virtual printer wrote, page for page as the printed
stream of the same report.

Usage: print_queue_test.py KINREL EXAMPLES_DIR. Exit status 77 (skipped) only where cupsd or
the PDF printer is not installed or cupsd cannot run here."""
import glob
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printed_pages  # noqa: E402

SKIP = 77
CUPSD = "/usr/sbin/cupsd"
PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
QUEUE = "kinrel-test-pdf"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_cupsd(root, port, first_job):
    for name in ("etc", "spool", "tmp", "cache", "state", "log"):
        os.makedirs(os.path.join(root, name))
    # The PDF printer names its file after the job's number, in a folder that every server on
    # the machine shares: a run of its own numbers keeps two runs of the test apart.
    with open(os.path.join(root, "cache", "job.cache"), "w") as cache:
        cache.write("NextJobId %d\n" % first_job)
    # Filters run as the server's own unprivileged user.
    os.chmod(os.path.join(root, "tmp"), 0o1777)
    with open(os.path.join(root, "etc", "cupsd.conf"), "w") as conf:
        conf.write("Listen 127.0.0.1:%d\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                   "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                   "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                   "  </Limit>\n</Policy>\n" % port)
    with open(os.path.join(root, "etc", "cups-files.conf"), "w") as conf:
        for key, place in (("ServerRoot", "etc"), ("RequestRoot", "spool"), ("TempDir", "tmp"),
                           ("CacheDir", "cache"), ("StateDir", "state"),
                           ("ErrorLog", "log/error_log"), ("AccessLog", "log/access_log"),
                           ("PageLog", "log/page_log"), ("Printcap", "state/printcap")):
            conf.write("%s %s\n" % (key, os.path.join(root, place)))
        conf.write("SystemGroup root\n")
    return subprocess.Popen([CUPSD, "-f", "-c", os.path.join(root, "etc", "cupsd.conf"),
                             "-s", os.path.join(root, "etc", "cups-files.conf")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def wait_until(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.2)
    return False


class Terminal:
    """The program in a tmux session of 80 x 25, on a tmux server of the test's own."""

    def __init__(self, name, command):
        self.name = name
        self.tmux = ["env", "-u", "TMUX", "tmux", "-L", name, "-f", "/dev/null"]
        subprocess.run(self.tmux + ["new-session", "-d", "-s", name, "-x", "80", "-y", "25",
                                    command], check=True)

    def screen(self):
        return subprocess.run(self.tmux + ["capture-pane", "-p", "-t", self.name],
                              stdout=subprocess.PIPE, text=True).stdout

    def wait_for(self, text, seconds=60):
        if not wait_until(lambda: text in self.screen(), seconds):
            raise RuntimeError("never shown: %r; the screen:\n%s" % (text, self.screen()))

    def keys(self, *keys):
        subprocess.run(self.tmux + ["send-keys", "-t", self.name] + list(keys), check=True)

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL)


def main():
    kinrel, examples = sys.argv[1], sys.argv[2]
    needed = [CUPSD, PDF_BACKEND, PDF_PPD]
    if not all(os.path.exists(path) for path in needed) or not shutil.which("pdftotext") or \
            not shutil.which("lp") or not shutil.which("tmux"):
        print("skipped: cups, cups-client, printer-driver-cups-pdf, poppler-utils or tmux is "
              "not installed (scripts/setup)")
        return SKIP
    if os.geteuid() != 0:
        print("skipped: the PDF printer's backend runs only when cupsd runs as root")
        return SKIP
    failures = []
    # The PDF printer writes each job into the PDF folder of the home of the job's user, as
    # Debian configures it; the test takes its own file from there and removes it.
    out_dir = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")
    out_dir_was_there = os.path.isdir(out_dir)
    with tempfile.TemporaryDirectory() as work:
        # The server's filters run as its unprivileged user, who reads the spool inside.
        os.chmod(work, 0o755)
        port = free_port()
        first_job = 100000 + (os.getpid() * 7919 + port) % 800000
        cupsd = start_cupsd(os.path.join(work, "cups"), port, first_job)
        env = dict(os.environ, CUPS_SERVER="127.0.0.1:%d" % port)
        env.pop("PRINTER", None)
        env.pop("LPDEST", None)
        terminal = None
        try:
            if not wait_until(lambda: subprocess.run(["lpstat", "-r"], env=env,
                                                     stdout=subprocess.PIPE).returncode == 0, 20):
                print("skipped: cupsd cannot run here: " + cupsd.stderr.read1().decode())
                return SKIP
            # Poppler's PostScript keeps the text as text, so that the PDF the virtual printer
            # makes of it can be read back; Ghostscript's, the default, draws it as outlines.
            # A server just started may not take its first printer at once.
            for command in (["lpadmin", "-p", QUEUE, "-E", "-v", "cups-pdf:/", "-P", PDF_PPD,
                             "-o", "pdftops-renderer-default=pdftops"],
                            ["lpadmin", "-d", QUEUE]):
                if not wait_until(lambda: subprocess.run(
                        command, env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode == 0, 20):
                    raise RuntimeError("the test's server refused " + " ".join(command))

            demo = os.path.join(work, "demo")
            shutil.copytree(os.path.join(examples, "demo"), demo)
            stream_path = os.path.join(work, "stream.prn")
            subprocess.run([kinrel, "--report", "1", "--printer", stream_path, demo],
                           stdout=subprocess.DEVNULL, check=True)
            started = time.time()
            command = "env CUPS_SERVER=127.0.0.1:%d LC_ALL=C.UTF-8 %s %s" % (port, kinrel, demo)
            terminal = Terminal("kinrel-print-queue-%d" % os.getpid(), command)
            terminal.wait_for("What is the location of the output?")
            terminal.keys("2")
            terminal.wait_for("Present values:")
            terminal.keys("0")
            terminal.wait_for("Identify Starting Individual")
            terminal.keys("1")
            terminal.wait_for("Which RIN?")
            terminal.keys("1", "Enter")
            terminal.wait_for("Is this the individual? (Y/N)")
            terminal.keys("y")
            terminal.wait_for("Hit <Enter>")
            # A problem of the report stands on the bottom row.
            if "Printer" in terminal.screen().split("\n")[25 - 1]:
                failures.append("the report says the printer failed:\n" + terminal.screen())
            terminal.keys("Enter")
            terminal.wait_for("Identify Starting Individual")
            terminal.keys("0")

            def completed():
                listed = subprocess.run(["lpstat", "-W", "completed", "-o", QUEUE], env=env,
                                        stdout=subprocess.PIPE, text=True).stdout
                return QUEUE + "-" in listed
            if not wait_until(completed, 60):
                with open(os.path.join(work, "cups", "log", "error_log")) as log:
                    failures.append("the print job did not complete; the server's log ends:\n" +
                                    "".join(log.readlines()[-15:]))
            written = []
            wait_until(lambda: written.extend(
                path for path in glob.glob(os.path.join(out_dir, "*-job_%d.pdf" % first_job))
                if os.path.getmtime(path) >= started - 1) or written, 30)
            if not written:
                failures.append("the PDF printer wrote no PDF into " + out_dir)
            else:
                with open(stream_path, "rb") as stream_file:
                    expected = printed_pages.stream_pages(stream_file.read())
                got = printed_pages.pdf_pages(written[0])
                if got != expected:
                    failures.append("the printed PDF is not the report:\nstream: %s\npdf: %s" %
                                    (expected, got))
                for path in written:
                    os.remove(path)
        finally:
            if terminal:
                terminal.close()
            cupsd.terminate()
            cupsd.wait(timeout=30)
            if not out_dir_was_there and os.path.isdir(out_dir) and not os.listdir(out_dir):
                os.rmdir(out_dir)
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
