"""The Windows Installer package installed, refused, upgraded and removed
by Wine's msiexec, with what it leaves read back from the prefix's
registry and file tree.

    msi_install_test.py SOURCE_DIR BUILD_DIR VERSION [Class[.test_name] ...]

Runs under an X server (the refusal's message box is shown and closed),
in the Wine prefix that WINEPREFIX names; the package is
BUILD_DIR/lumaroc-VERSION-x64.msi, the folder it installs the zip's, and
BUILD_DIR/host/win32/wine/lumaroc_win32_wine_tests.exe starts the installed
reader. Each class starts from a prefix without Lumaroc and without a
WebView2 runtime key and leaves it so, which lets any check run alone.
Closes with "N passed, N failed"."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import runner  # noqa: E402
from msi_package_test import RUNTIME_KEY, build_msi, folder_files, table  # noqa: E402

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
# Where the runtime's installer records its version: machine-wide in the
# 32-bit registry view (WOW6432Node) or the 64-bit one, or for the user.
MACHINE_KEY = "HKLM\\SOFTWARE\\WOW6432Node\\" + RUNTIME_KEY
MACHINE64_KEY = "HKLM\\SOFTWARE\\" + RUNTIME_KEY
USER_KEY = "HKCU\\Software\\" + RUNTIME_KEY
RUNTIME_VERSION = "131.0.2903.40"
# msiexec's exit codes reach us as Wine's process status, modulo 256.
INSTALL_FAILURE = 1603 % 256

ARGS = runner.arguments("source", "build", "version")
source, build, version = ARGS.source, ARGS.build, ARGS.version
prefix = os.environ["WINEPREFIX"]
msi = os.path.join(build, f"lumaroc-{version}-x64.msi")
folder = os.path.join(build, "host", "win32", "package", f"lumaroc-{version}-win64")
install_dir = os.path.join(prefix, "drive_c", "Program Files", "Lumaroc")
work = None  # msiexec's logs and the older package, for the run
before = None  # the prefix's state without Lumaroc


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine(*args, env=None, timeout=300):
    """Runs a Windows program; answers its exit code, output and errors.
    These go to files, not pipes: the desktop process that the prefix's
    first window starts keeps the standard handles of the program that
    started it (as does the wineserver), so a pipe would not end with it."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        r = subprocess.run(["wine", *args], stdout=out, stderr=err, timeout=timeout,
                           env=dict(os.environ, **(env or {})))
        text = []
        for f in (out, err):
            f.seek(0)
            text.append(f.read().decode(errors="replace").replace("\r", ""))
    return r.returncode, *text


def msiexec(option, package=msi, log="msiexec.log"):
    """Runs msiexec quietly with a verbose log on a package file or an
    installed product's code; answers its exit code and the log."""
    path = os.path.join(work, log)
    target = package if package.startswith("{") else windows_path(package)
    # Wine's own errors go to standard error, for when there is no log to read.
    code, out, err = wine("msiexec", option, target, "/qn", "/l*v", windows_path(path),
                          env={"WINEDEBUG": "-all,err+all"})
    if not os.path.exists(path):
        raise AssertionError(f"msiexec {option} ended with {code} and wrote no log:\n{out}{err}")
    with open(path, encoding="utf-8", errors="replace") as f:
        return code, f.read()


def reg_tree(key):
    """A registry key and every key below it: path (below HKLM or HKCU) to
    values. Empty when there is no such key."""
    code, out, err = wine("reg", "query", key, "/s", env={"WINEDEBUG": "-all,err+all"})
    if code != 0:
        # Only a missing key reads as empty; any other failure would pass
        # for "nothing installed".
        assert "Unable to find the specified registry key" in out + err, f"reg query {key}: {code}\n{out}{err}"
        return {}
    keys, current = {}, None
    for line in out.splitlines():
        if line.startswith("HKEY_"):
            current = keys.setdefault(line.split("\\", 1)[1], {})
        elif (value := re.match(r"^    (\S+)    (REG_\w+)    ?(.*)$", line)) and current is not None:
            current[value[1]] = value[3]
    return keys


def set_runtime(key, value):
    assert wine("reg", "add", key, "/v", "pv", "/t", "REG_SZ", "/d", value, "/f")[0] == 0


def remove_runtime():
    for key in (MACHINE_KEY, MACHINE64_KEY, USER_KEY):
        wine("reg", "delete", key.rsplit("\\", 2)[0], "/f")


def lumaroc_entries():
    """The uninstall entries named Lumaroc: product code to values."""
    return {path.rsplit("\\", 1)[1]: values for path, values in reg_tree(UNINSTALL).items()
            if values.get("DisplayName") == "Lumaroc"}


def product_code(package):
    return {r["Property"]: r["Value"] for r in table(package, "Property")}["ProductCode"]


def packed(guid):
    """A GUID as Windows Installer's registry keys write it."""
    hex_ = guid.strip("{}").replace("-", "")
    parts = [hex_[0:8], hex_[8:12], hex_[12:16]] + [hex_[i:i + 2] for i in range(16, 32, 2)]
    return "".join(part[::-1] for part in parts)


def tree():
    """Every file and folder of drive C:, but the temporary folders and the
    installer's own cache folder (which the prefix's first msiexec makes;
    what is in it counts)."""
    root = os.path.join(prefix, "drive_c")
    found = set()
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        dirs[:] = [x for x in dirs if x.lower() != "temp"]
        found.update(os.path.join(rel, x) for x in dirs + files)
    return found - {os.path.join("windows", "Installer")}


def state():
    """What an installation leaves: files, uninstall entries, product registrations."""
    return tree(), set(reg_tree(UNINSTALL)), set(reg_tree(PRODUCTS))


def left_behind(before):
    """What is in the prefix now that was not before, and what has gone."""
    now = state()
    changes = [sorted(a - b) + [f"gone: {x}" for x in sorted(b - a)] for a, b in zip(now, before)]
    return [x for change in changes for x in change]


def uninstall_everything():
    for code in lumaroc_entries():
        msiexec("/x", package=code, log="cleanup.log")
    remove_runtime()


def wine_processes(image):
    """The Unix processes of this prefix that run the Windows program `image`."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                program = f.read().split(b"\0")[0].decode(errors="replace")
            with open(f"/proc/{entry}/environ", "rb") as f:
                ours = f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0")
        except OSError:
            continue
        if ours and program.lower().endswith("\\" + image):
            found.append(int(entry))
    return found


def visible_window(name, process, timeout):
    """The first visible window titled `name`, looked for until `process`
    ends; None when it ends or `timeout` passes first. One search at a time:
    a search over windows that Wine is creating and destroying can fail, and
    the next one sees the settled tree."""
    deadline = time.monotonic() + timeout
    while process.poll() is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def refused_with_message():
    """msiexec with its basic interface: the refusal is a message box, which
    Wine's trace shows and which is closed as a user would, with Return."""
    log, trace = os.path.join(work, "refused.log"), os.path.join(work, "refused.trace")
    with open(trace, "w") as err:
        installer = subprocess.Popen(["wine", "msiexec", "/i", windows_path(msi), "/qb", "/l*v", windows_path(log)],
                                     stdout=subprocess.DEVNULL, stderr=err,
                                     env=dict(os.environ, WINEDEBUG="-all,+msgbox"))
    try:
        window = visible_window("Install Failed", installer, 120)
        if window is None:
            raise AssertionError(f"no message box; msiexec ended with {installer.poll()}")
        # The keyboard focus is given to the box directly: asking the window
        # manager to activate it depends on its _NET_ACTIVE_WINDOW answer.
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", "Return"],
                       check=True, timeout=30)
        installer.wait(timeout=60)
    finally:
        # A box left open would hold the installer, and the wineserver, for ever.
        if installer.poll() is None:
            for pid in wine_processes("msiexec.exe"):
                os.kill(pid, signal.SIGKILL)
            installer.wait(timeout=60)
    with open(trace, encoding="utf-8", errors="replace") as f:
        shown = re.findall(r'MSGBOX_OnInit L"(.*)"$', f.read(), re.M)
    return installer.returncode, shown


def start_wineserver():
    """One wineserver for the whole run, instead of one started and awaited
    for each command: a command prompt reading from us keeps it. Closing its
    input ends both, and the server saves the registry as it exits. The
    server is started with no pipe of ours open (it keeps the output of the
    command that starts it, and a reader would wait for its end). Answers
    the function that stops it."""
    keeper = subprocess.Popen(["wine", "cmd"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

    def stop():
        keeper.stdin.close()
        keeper.wait(timeout=60)
        try:
            subprocess.run(["wineserver", "-w"], check=True, timeout=120)
        except subprocess.TimeoutExpired:
            subprocess.run(["wineserver", "-k"])
            raise
    try:
        subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
    except BaseException:
        stop()
        raise
    return stop


def setUpModule():
    # Cleanups run in reverse: Lumaroc and the runtime key go, then the
    # server, then the scratch folder.
    global work, before
    work = tempfile.mkdtemp(prefix="lumaroc-msi-wine-")
    unittest.addModuleCleanup(shutil.rmtree, work)
    unittest.addModuleCleanup(start_wineserver())
    unittest.addModuleCleanup(uninstall_everything)
    uninstall_everything()
    before = state()


class WithoutRuntime(unittest.TestCase):
    """No WebView2 runtime in the prefix: msiexec refuses the package."""

    def test_refused_with_message(self):
        """without a WebView2 runtime: refused with the message naming it and where it comes from,
        nothing left behind"""
        runtime_condition = [r for r in table(msi, "LaunchCondition") if "WEBVIEW2" in r["Condition"]][0]
        code, shown = refused_with_message()
        assert code == INSTALL_FAILURE, code
        assert shown == [runtime_condition["Description"]], shown
        assert not left_behind(before), left_behind(before)

    def test_uninstalled_runtime(self):
        """a runtime key with an empty or 0.0.0.0 version counts as no runtime"""
        self.addCleanup(remove_runtime)
        # What an uninstalled runtime leaves: an empty or 0.0.0.0 version.
        for key, value in ((MACHINE_KEY, "0.0.0.0"), (USER_KEY, ""), (MACHINE64_KEY, "0.0.0.0")):
            set_runtime(key, value)
            code, _ = msiexec("/i")
            assert code == INSTALL_FAILURE, f"{key} = {value!r}: msiexec ended with {code}"
        assert not left_behind(before), left_behind(before)


class Installation(unittest.TestCase):
    """With the runtime's key machine-wide: the package installed by msiexec
    /i (once, for the class), what it leaves, and msiexec /x."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(uninstall_everything)
        set_runtime(MACHINE_KEY, RUNTIME_VERSION)
        cls.code, cls.log = msiexec("/i")
        cls.product = product_code(msi)

    def test_installed_files(self):
        """with the runtime: every file of the zip under Program Files\\Lumaroc"""
        assert self.code == 0, f"msiexec ended with {self.code}"
        assert folder_files(install_dir) == folder_files(folder), folder_files(install_dir)
        for name in folder_files(folder):
            with open(os.path.join(install_dir, name), "rb") as a, open(os.path.join(folder, name), "rb") as b:
                assert a.read() == b.read(), f"{name} differs from the zip's"

    def test_shortcut(self):
        """a Start-menu shortcut "Lumaroc" to the installed lumaroc.exe"""
        # Wine keeps a per-machine package's Start menu in the user's profile;
        # the log names the folder it used.
        menu = re.search(r"^Property\(S\): ProgramMenuFolder = C:\\(.*)$", self.log, re.M)[1].rstrip("\\")
        link = os.path.join(prefix, "drive_c", *menu.split("\\"), "Lumaroc.lnk")
        assert os.path.isfile(link), f"no {link}"
        with open(link, "rb") as f:
            data = f.read()
        target = "C:\\Program Files\\Lumaroc\\lumaroc.exe"
        assert target.encode() in data or target.encode("utf-16-le") in data, f"{link} does not start {target}"

    def test_uninstall_entry(self):
        """one Apps & features entry: name, publisher, version, folder, icon"""
        product = self.product
        entries = lumaroc_entries()
        assert list(entries) == [product], entries
        entry = entries[product]
        expected = {"DisplayName": "Lumaroc", "Publisher": "lumaroc", "DisplayVersion": version,
                    "InstallLocation": "C:\\Program Files\\Lumaroc\\",
                    "UninstallString": f"MsiExec.exe /X{product}"}
        for key, value in expected.items():
            assert entry.get(key) == value, f"{key}={entry.get(key)!r}, expected {value!r}"
        # The size is Windows Installer's own estimate (Wine writes 0).
        assert "EstimatedSize" in entry, entry
        # The icon: ARPPRODUCTICON, kept by the installer for Apps & features.
        registration = f"{PRODUCTS}\\{packed(product)}"
        icon = reg_tree(registration)[registration.split("\\", 1)[1]]["ProductIcon"]
        with open(os.path.join(prefix, "drive_c", *icon[3:].split("\\")), "rb") as a, \
                open(os.path.join(source, "icons", "icon.ico"), "rb") as b:
            assert a.read() == b.read(), f"{icon} is not the application icon"

    def test_reader_starts(self):
        """the installed lumaroc.exe starts and, with no runtime behind the key, exits 101
        with "Failed to setup app: ..." """
        tests = os.path.join(build, "host", "win32", "wine", "lumaroc_win32_wine_tests.exe")
        code, out, err = wine(tests, "--gtest_filter=ReaderStart.*", "--gtest_color=no",
                              env={"LUMAROC_READER_EXE": "C:\\Program Files\\Lumaroc\\lumaroc.exe"})
        assert code == 0 and "[  PASSED  ] 2 tests." in out, out + err

    def test_same_version_again(self):
        """installing the same version again makes no second entry"""
        again, _ = msiexec("/i", log="again.log")
        assert again == 0, again
        assert list(lumaroc_entries()) == [self.product], lumaroc_entries()

    # Last, as it takes away what the others read.
    def test_removed(self):
        """msiexec /x removes every file, the shortcut and the entry"""
        code, _ = msiexec("/x")
        assert code == 0, code
        assert not left_behind(before), left_behind(before)


class Upgrade(unittest.TestCase):
    """An older version (0.0.1, made from the same folder) and this one, with
    the runtime's key machine-wide."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(uninstall_everything)
        set_runtime(MACHINE_KEY, RUNTIME_VERSION)
        cls.older = os.path.join(work, "older.msi")
        build_msi(source, folder, "0.0.1", cls.older, os.path.join(work, "older"))
        cls.product = product_code(msi)

    def test_newer_replaces_older(self):
        """a newer version replaces an older one in place"""
        assert msiexec("/i", package=self.older, log="older.log")[0] == 0
        assert [e["DisplayVersion"] for e in lumaroc_entries().values()] == ["0.0.1"]
        assert msiexec("/i", log="upgrade.log")[0] == 0
        assert list(lumaroc_entries()) == [self.product], lumaroc_entries()

    def test_older_does_not_replace_newer(self):
        """an older version does not replace a newer one; removing the newer leaves nothing"""
        # After the upgrade above this version is in place already.
        if list(lumaroc_entries()) != [self.product]:
            assert msiexec("/i", log="newer.log")[0] == 0
        assert msiexec("/i", package=self.older, log="downgrade.log")[0] == INSTALL_FAILURE
        assert list(lumaroc_entries()) == [self.product], lumaroc_entries()
        assert msiexec("/x")[0] == 0
        assert not left_behind(before), left_behind(before)


class RuntimeElsewhere(unittest.TestCase):
    """The runtime's key in the other places the package looks."""

    def test_other_places(self):
        """the runtime is found in the 64-bit registry view and for the user too"""
        self.addCleanup(uninstall_everything)
        remove_runtime()
        for key in (MACHINE64_KEY, USER_KEY):
            set_runtime(key, RUNTIME_VERSION)
            code, _ = msiexec("/i", log="other.log")
            assert code == 0, f"with {key}: msiexec ended with {code}"
            assert msiexec("/x")[0] == 0
            remove_runtime()
        assert not left_behind(before), left_behind(before)


if __name__ == "__main__":
    runner.main()
