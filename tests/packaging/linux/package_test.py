"""The reader as an installed desktop program.

    package_test.py install <build dir>   cmake --install into a temporary prefix;
                                          desktop entry and AppStream data validate
    package_test.py deb <package.deb>     control fields, file list, lintian
    package_test.py reader <package.deb>  the packaged executable, unpacked with
                                          dpkg-deb -x, opens its window under Xvfb

Each mode runs its class (Install, Deb, PackagedReader); Class.test_name after
the path runs that check alone. Each closes with "N passed, N failed"."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
import runner  # noqa: E402
from harness import Display, Reader  # noqa: E402

ARGS = runner.arguments("mode", "path")

APP_ID = "com.lumaroc.dev"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

# Every file the package installs, below /usr.
PACKAGE_FILES = sorted(
    ["bin/lumaroc",
     f"share/applications/{APP_ID}.desktop",
     f"share/metainfo/{APP_ID}.metainfo.xml",
     "share/man/man1/lumaroc.1.gz",
     "share/doc/lumaroc/copyright",
     "share/doc/lumaroc/changelog.gz",
     f"share/icons/hicolor/scalable/apps/{APP_ID}.svg"]
    + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=600, **kwargs)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def validate_clean(args, what):
    """Runs a validator; it must pass and say nothing worse than a hint."""
    r = run(*args)
    text = r.stdout + r.stderr
    assert r.returncode == 0, f"{what} failed ({r.returncode}):\n{text}"
    bad = [line for line in text.splitlines() if re.search(r"\b(error|warning)\b|^[EW]:", line, re.I)]
    assert not bad, f"{what} reports:\n{text}"


class Install(unittest.TestCase):
    """What `cmake --install` puts under a temporary prefix."""

    @classmethod
    def setUpClass(cls):
        prefix = tempfile.TemporaryDirectory(prefix="lumaroc-install-")
        cls.addClassCleanup(prefix.cleanup)
        cls.prefix = prefix.name
        r = run("cmake", "--install", ARGS.path, "--prefix", cls.prefix)
        assert r.returncode == 0, r.stdout + r.stderr
        cls.desktop = os.path.join(cls.prefix, "share/applications", f"{APP_ID}.desktop")
        cls.metainfo = os.path.join(cls.prefix, "share/metainfo", f"{APP_ID}.metainfo.xml")

    def test_files(self):
        """cmake --install puts the executable, desktop entry, metadata, icons, manual and notes"""
        prefix = self.prefix
        found = sorted(os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs)
        assert found == PACKAGE_FILES, f"installed files:\n{found}"
        assert os.access(os.path.join(prefix, "bin/lumaroc"), os.X_OK), "bin/lumaroc is not executable"

    def test_desktop_file_validates(self):
        """desktop-file-validate passes without a warning"""
        validate_clean(["desktop-file-validate", self.desktop], "desktop-file-validate")

    def test_desktop_fields(self):
        """the desktop entry names the icon and window class by the identifier, in both scripts"""
        with open(self.desktop, encoding="utf-8") as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        expected = {"Name": "Lumaroc", "Icon": APP_ID, "Exec": "lumaroc", "StartupWMClass": APP_ID,
                    "Categories": "Education;Science;MedicalSoftware;"}
        for key, value in expected.items():
            assert entry.get(key) == value, f"{key}={entry.get(key)!r}, expected {value!r}"
        for key in ("Name", "Comment", "Keywords"):
            for locale in ("zh_CN", "zh_TW"):
                assert entry.get(f"{key}[{locale}]"), f"no {key}[{locale}]"
        # Both scripts: the simplified and the traditional form of "pharmacopoeia".
        assert "药典" in entry["Keywords[zh_CN]"] and "藥典" in entry["Keywords[zh_TW]"], entry

    def test_metainfo_validates(self):
        """appstreamcli validate passes without a warning"""
        validate_clean(["appstreamcli", "validate", "--no-net", "--pedantic", self.metainfo], "appstreamcli validate")

    def test_metainfo_fields(self):
        """the metadata carries id, launchable, releases, rating, licence, both scripts, a screenshot"""
        with open(self.metainfo, encoding="utf-8") as f:
            text = f.read()
        for needle in (f"<id>{APP_ID}</id>", f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>',
                       '<release version="0.9.0"', '<content_rating type="oars-1.1"', "<project_license>",
                       '<summary xml:lang="zh-CN">', '<summary xml:lang="zh-TW">', '<screenshot type="default">'):
            assert needle in text, f"{needle} missing from the metadata"

    def test_icons(self):
        """each hicolor icon has the size its folder names"""
        for n in ICON_SIZES:
            path = os.path.join(self.prefix, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png")
            assert png_size(path) == (n, n), f"{path}: {png_size(path)}"

    def test_manual(self):
        """the manual page formats"""
        r = run("man", "-l", "-P", "cat", os.path.join(self.prefix, "share/man/man1/lumaroc.1.gz"),
                env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        assert r.returncode == 0 and "lumaroc - offline reader" in r.stdout, r.stdout + r.stderr
        assert "warning" not in r.stderr, r.stderr


class Deb(unittest.TestCase):
    """The Debian package's control fields, files and scripts."""

    deb = ARGS.path

    def test_fields(self):
        """control: lumaroc 0.9.2 amd64, library and font dependencies"""
        r = run("dpkg-deb", "--field", self.deb, "Package", "Version", "Architecture", "Depends")
        assert r.returncode == 0, r.stderr
        f = dict(line.split(": ", 1) for line in r.stdout.splitlines())
        assert (f["Package"], f["Version"], f["Architecture"]) == ("lumaroc", "0.9.2", "amd64"), f
        depends = [d.strip().split(" ")[0] for d in f["Depends"].split(",")]
        for needed in ("fonts-lxgw-wenkai", "fonts-noto-cjk", "fonts-babelstone-han", "libwebkit2gtk-4.1-0",
                       "libgtk-3-0", "libc6"):
            assert needed in depends, f"{needed} missing from Depends: {f['Depends']}"

    def test_file_list(self):
        """the file list, owners and modes"""
        r = run("dpkg-deb", "--contents", self.deb)
        assert r.returncode == 0, r.stderr
        entries = [line.split() for line in r.stdout.splitlines()]
        files = sorted(e[-1][len("./usr/"):] for e in entries if not e[0].startswith("d"))
        assert files == PACKAGE_FILES, f"package files:\n{files}"
        for e in entries:
            assert e[1] == "root/root", f"owner of {e[-1]}: {e[1]}"
            mode = e[0]
            executable = e[-1].endswith("/") or e[-1] == "./usr/bin/lumaroc"
            assert mode == ("drwxr-xr-x" if mode[0] == "d" else "-rwxr-xr-x" if executable else "-rw-r--r--"), e

    def test_scripts(self):
        """postinst, postrm and md5sums are in the control part"""
        control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", self.deb], capture_output=True, check=True).stdout
        listing = subprocess.run(["tar", "-tv"], input=control, capture_output=True, check=True).stdout.decode()
        for name, mode in (("postinst", "-rwxr-xr-x"), ("postrm", "-rwxr-xr-x"), ("md5sums", "-rw-r--r--")):
            assert re.search(rf"^{re.escape(mode)} .*\s\./{name}$", listing, re.M), f"no {mode} {name} in\n{listing}"

    def test_lintian(self):
        """lintian reports no error"""
        r = run("lintian", "--allow-root", "--no-tag-display-limit", self.deb)
        errors = [line for line in r.stdout.splitlines() if line.startswith("E:")]
        print(r.stdout, end="")
        assert not errors, "lintian errors:\n" + "\n".join(errors)


class PackagedReader(unittest.TestCase):
    """The executable unpacked from the package, started once on Xvfb with
    openbox; stopped after the last check, when the class fails if it printed
    a GLib/GTK warning or critical."""

    @classmethod
    def setUpClass(cls):
        root = tempfile.TemporaryDirectory(prefix="lumaroc-root-")
        cls.addClassCleanup(root.cleanup)
        r = run("dpkg-deb", "-x", ARGS.path, root.name)
        assert r.returncode == 0, r.stderr
        cls.display = Display()
        cls.addClassCleanup(cls.display.close)
        cls.reader = Reader(cls.display, os.path.join(root.name, "usr/bin/lumaroc"), inspect=False)
        cls.addClassCleanup(cls.reader.stop)

    def window(self):
        """The reader's window, once it is shown."""
        return self.reader.wait_window(90)

    def test_opens_the_window(self):
        '''the packaged executable opens the window "Lumaroc"'''
        self.window()

    def test_size(self):
        """at 1200 x 800"""
        self.window()
        geometry = self.reader.geometry()
        assert geometry[2:] == (1200, 800), geometry

    def test_window_class(self):
        """its window class is the desktop entry's StartupWMClass"""
        text = self.display.x("xprop", "-id", self.window(), "WM_CLASS")
        assert f'"{APP_ID}", "{APP_ID}"' in text, text

    # Last: it ends the reader the others look at.
    def test_closing_the_window_exits_0(self):
        """closing the window exits 0"""
        self.window()
        self.reader.close_and_expect_exit_0()


MODES = {"install": Install, "deb": Deb, "reader": PackagedReader}

if __name__ == "__main__":
    if ARGS.mode not in MODES:
        sys.exit(__doc__)
    if ARGS.mode != "install" and not os.path.isfile(ARGS.path):
        sys.exit(f"{ARGS.path} does not exist: build it with cmake --build build --target package")
    runner.main(MODES[ARGS.mode])
