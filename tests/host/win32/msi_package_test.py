"""The Windows packages as files: the Windows Installer package's tables,
read back with msiinfo (msitools), and the reproducibility of the zip and
the MSI.

    msi_package_test.py build SOURCE_DIR VERSION [Class[.test_name] ...]
        makes both packages from stand-in files with host/win32/package.cmake
        and msi.cmake, twice at different paths, and checks them (Build) and
        the stand-in MSI's tables (BuildTables)
    msi_package_test.py tables MSI FOLDER VERSION [Class[.test_name] ...]
        checks the tables of a built MSI against the folder it installs
        (Tables)

Each closes with "N passed, N failed"."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import runner  # noqa: E402

UPGRADE_CODE = "{AC867B0D-DF17-46C9-B4EA-84898CD667B0}"
RUNTIME_KEY = r"Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
# RegLocator roots and types: HKCU 1, HKLM 2; a raw value 2, +16 the 64-bit view.
RUNTIME_SEARCHES = {
    "WEBVIEW2_MACHINE": ("2", "SOFTWARE\\" + RUNTIME_KEY, "pv", "2"),
    "WEBVIEW2_MACHINE64": ("2", "SOFTWARE\\" + RUNTIME_KEY, "pv", "18"),
    "WEBVIEW2_USER": ("1", "Software\\" + RUNTIME_KEY, "pv", "2"),
}
RUNTIME_CONDITION = "Installed OR " + " OR ".join(f'({p} AND {p} <> "0.0.0.0")' for p in RUNTIME_SEARCHES)
NOTICES = ("WebView2Loader", "brotli", "nlohmann-json", "mingw-w64-runtime", "gcc-runtime")
EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC
ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "icons", "icon.ico")
ARGS = None  # the command line's own arguments, when run as a script


def run(*args, env=None, cwd=None):
    r = subprocess.run(list(args), capture_output=True, text=True, timeout=300, env=env, cwd=cwd)
    assert r.returncode == 0, f"{' '.join(args)} failed ({r.returncode}):\n{r.stdout}{r.stderr}"
    return r.stdout


def table(msi, name, streams=None):
    """The rows of an MSI table as dicts (msiinfo export: names, types, keys,
    rows). msiinfo writes a table's binary fields as files below the folder
    it runs in: streams, when given, is that folder."""
    with tempfile.TemporaryDirectory(prefix="lumaroc-msiinfo-") as scratch:
        lines = run("msiinfo", "export", os.path.abspath(msi), name, cwd=streams or scratch).split("\n")
    columns = lines[0].rstrip("\r").split("\t")
    return [dict(zip(columns, line.rstrip("\r").split("\t"))) for line in lines[3:] if line]


def suminfo(msi):
    return dict(line.split(": ", 1) for line in run("msiinfo", "suminfo", msi).splitlines() if ": " in line)


def folder_files(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                  for d, _, fs in os.walk(folder) for f in fs)


class Tables(unittest.TestCase):
    """The tables of a built MSI (`tables` MSI FOLDER VERSION) against the
    folder it installs."""

    @classmethod
    def package(cls):
        """The MSI, the folder it installs and its version."""
        return ARGS.msi, ARGS.folder, ARGS.version

    @classmethod
    def setUpClass(cls):
        cls.msi, cls.folder, cls.version = cls.package()
        cls.properties = {row["Property"]: row["Value"] for row in table(cls.msi, "Property")}

    def test_identity(self):
        """one product: name, publisher, version, the stable UpgradeCode, the icon, 64-bit, per machine"""
        msi = self.msi
        expected = {"UpgradeCode": UPGRADE_CODE, "ProductName": "Lumaroc", "ProductVersion": self.version,
                    "Manufacturer": "lumaroc", "ALLUSERS": "1", "ARPPRODUCTICON": "lumaroc.ico"}
        for key, value in expected.items():
            assert self.properties.get(key) == value, f"{key}={self.properties.get(key)!r}, expected {value!r}"
        with tempfile.TemporaryDirectory(prefix="lumaroc-icon-") as streams:
            assert [row["Name"] for row in table(msi, "Icon", streams)] == ["lumaroc.ico"]
            with open(os.path.join(streams, "Icon", "Icon.lumaroc.ico"), "rb") as a, open(ICON, "rb") as b:
                assert a.read() == b.read(), "the package's icon is not icons/icon.ico"
        assert suminfo(msi)["Template"] == "x64;1033", "not a 64-bit package"

    def test_major_upgrade(self):
        """a newer version replaces an older one, never the other way round"""
        msi, version = self.msi, self.version
        rows = {(r["VersionMin"], r["VersionMax"], r["Attributes"], r["ActionProperty"])
                for r in table(msi, "Upgrade") if r["UpgradeCode"] == UPGRADE_CODE}
        # Older versions are removed; a newer one installed refuses this one.
        assert rows == {("", version, "1", "WIX_UPGRADE_DETECTED"), (version, "", "2", "WIX_DOWNGRADE_DETECTED")}, rows
        actions = [r["Action"] for r in table(msi, "InstallExecuteSequence")]
        assert "RemoveExistingProducts" in actions and "FindRelatedProducts" in actions, actions

    def test_files(self):
        """installs every file of the zip's folder under Program Files\\Lumaroc"""
        msi, folder = self.msi, self.folder
        directories = {r["Directory"]: r for r in table(msi, "Directory")}

        def path(directory):
            row = directories[directory]
            return [] if directory == "INSTALLDIR" else path(row["Directory_Parent"]) + [row["DefaultDir"]]
        assert directories["INSTALLDIR"]["Directory_Parent"] == "ProgramFiles64Folder"
        assert directories["INSTALLDIR"]["DefaultDir"] == "Lumaroc"
        components = {r["Component"]: r for r in table(msi, "Component")}
        installed = {}
        for row in table(msi, "File"):
            component = components[row["Component_"]]
            # 256: a 64-bit component; every component has a GUID of its own.
            assert int(component["Attributes"]) & 256 and component["ComponentId"].startswith("{"), component
            installed["/".join(path(component["Directory_"]) + [row["FileName"]])] = int(row["FileSize"])
        expected = {name: os.path.getsize(os.path.join(folder, name)) for name in folder_files(folder)}
        assert installed == expected, f"the package installs {installed}, the folder holds {expected}"

    def test_shortcut(self):
        """one Start-menu shortcut "Lumaroc" that starts the installed lumaroc.exe"""
        msi = self.msi
        rows = table(msi, "Shortcut")
        assert len(rows) == 1, rows
        row = rows[0]
        expected = {"Directory_": "ProgramMenuFolder", "Name": "Lumaroc", "Target": "[#lumaroc.exe]",
                    "WkDir": "INSTALLDIR"}
        for key, value in expected.items():
            assert row[key] == value, f"{key}={row[key]!r}, expected {value!r}"
        reader = [r for r in table(msi, "File") if r["File"] == "lumaroc.exe"][0]
        assert row["Component_"] == reader["Component_"], "the shortcut comes and goes with another component"

    def test_runtime_check(self):
        """refuses to install without a WebView2 runtime (machine-wide in either view, or the user's)"""
        msi = self.msi
        searches = {r["Property"]: r["Signature_"] for r in table(msi, "AppSearch")}
        locators = {r["Signature_"]: (r["Root"], r["Key"], r["Name"], r["Type"]) for r in table(msi, "RegLocator")}
        found = {prop: locators[signature] for prop, signature in searches.items()}
        assert found == RUNTIME_SEARCHES, found
        conditions = {r["Condition"]: r["Description"] for r in table(msi, "LaunchCondition")}
        assert set(conditions) == {RUNTIME_CONDITION, "NOT WIX_DOWNGRADE_DETECTED"}, conditions
        message = conditions[RUNTIME_CONDITION]
        for part in ("Microsoft Edge WebView2 Runtime", "Windows 11",
                     "https://developer.microsoft.com/microsoft-edge/webview2/"):
            assert part in message, f"{part!r} not in {message!r}"
        # The Description column holds 255 characters; brackets would be read as properties.
        assert len(message) <= 255 and "[" not in message, message


def stand_ins(root, exe):
    """The inputs package.cmake reads: an executable, the loader, licence texts."""
    os.makedirs(root)
    for name, data in (("lumaroc.exe", exe), ("WebView2Loader.dll", b"MZ loader")):
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
    notices = []
    for name in NOTICES:
        path = os.path.join(root, name + ".copyright")
        with open(path, "w") as f:
            f.write(f"licence of {name}\n")
        notices.append(f"{name}={path}")
    return notices


def make_packages(source, root, version, exe=b"MZ reader", tz="UTC", msi_version=None):
    """Runs the build's two scripts as the build does; answers (zip, msi, folder)."""
    notices = stand_ins(os.path.join(root, "in"), exe)
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH), TZ=tz)
    name = f"lumaroc-{version}-win64"
    zip_path, msi = os.path.join(root, name + ".zip"), os.path.join(root, "lumaroc.msi")
    script = os.path.join(source, "host", "win32")
    run("cmake", f"-DEXE={root}/in/lumaroc.exe", f"-DLOADER={root}/in/WebView2Loader.dll", f"-DOUT={zip_path}",
        f"-DSTAGE={root}/stage", f"-DNOTICES={';'.join(notices)}", f"-DSOURCE_DIR={source}",
        f"-DPYTHON={sys.executable}", "-P", f"{script}/package.cmake", env=env)
    folder = f"{root}/stage/{name}"
    build_msi(source, folder, msi_version or version, msi, f"{root}/work", env)
    return zip_path, msi, folder


def build_msi(source, folder, version, msi, work, env=None):
    """Runs msi.cmake as the build does, on the folder package.cmake laid out."""
    run("cmake", f"-DSTAGE={folder}", f"-DVERSION={version}", f"-DOUT={msi}", f"-DWORK={work}",
        f"-DWIXL={shutil.which('wixl') or ''}", f"-DPYTHON={sys.executable}", f"-DSOURCE_DIR={source}",
        "-P", os.path.join(source, "host", "win32", "msi.cmake"), env=env)


def product_code(msi):
    return {r["Property"]: r["Value"] for r in table(msi, "Property")}["ProductCode"]


def component_ids(msi):
    return {r["Component"]: r["ComponentId"] for r in table(msi, "Component")}


_built = None


def built():
    """The stand-in packages, made once for the run (removed when it ends):
    the scratch folder and two builds, each (zip, msi, folder), at paths of
    different depth, in different time zones, the second one with a
    stricter umask."""
    global _built
    if _built is None:
        tmp = tempfile.mkdtemp(prefix="lumaroc-msi-")
        unittest.addModuleCleanup(shutil.rmtree, tmp)
        one = make_packages(ARGS.source, f"{tmp}/one", ARGS.version)
        old_umask = os.umask(0o077)
        try:
            two = make_packages(ARGS.source, f"{tmp}/second/deeper", ARGS.version, tz="Asia/Shanghai")
        finally:
            os.umask(old_umask)
        _built = tmp, one, two
    return _built


def same_files(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        assert fa.read() == fb.read(), f"{a} and {b} differ"


class Build(unittest.TestCase):
    """The zip and the MSI made by the build's own scripts from stand-in
    files (`build` SOURCE_DIR VERSION)."""

    @classmethod
    def setUpClass(cls):
        cls.tmp, cls.one, cls.two = built()
        cls.zip, cls.msi, cls.folder = cls.one
        cls.source, cls.version = ARGS.source, ARGS.version

    def test_same_bytes_at_other_paths_times_and_umasks(self):
        """builds of the same files at other paths, in other time zones, with another umask give the same bytes"""
        for a, b in zip(self.one[:2], self.two[:2]):
            same_files(a, b)

    def test_same_msi_bytes_from_runs_of_one_build(self):
        """runs of wixl on the same folder give the same MSI bytes"""
        # wixl's output can vary between runs of one build as well.
        again = [os.path.join(self.tmp, f"again{i}.msi") for i in range(6)]
        for i, path in enumerate(again):
            build_msi(self.source, self.folder, self.version, path, os.path.join(self.tmp, f"again{i}"),
                      dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH)))
        for path in again:
            same_files(self.msi, path)

    def test_no_build_path(self):
        """neither the zip nor the MSI holds the path it was built at"""
        for path in (self.zip, self.msi):
            with open(path, "rb") as f:
                assert self.tmp.encode() not in f.read(), f"{path} holds the build path"

    def test_zip_layout(self):
        """the zip: one top folder, entries sorted, every entry dated by the commit"""
        with zipfile.ZipFile(self.zip) as z:
            infos = z.infolist()
        names = [i.filename for i in infos]
        top = f"lumaroc-{self.version}-win64/"
        assert names == sorted(names) and names[0] == top, names
        assert sorted(n[len(top):] for n in names if not n.endswith("/")) == folder_files(self.folder), names
        stamp = time.gmtime(EPOCH)[:6]
        assert all(i.date_time == stamp for i in infos), [i.date_time for i in infos]
        assert not any(i.extra for i in infos), "owner or time fields from the build machine"

    def test_summary_information(self):
        """the MSI's package code and times come from its content and the commit"""
        info = suminfo(self.msi)
        # msiinfo prints the times as ctime() does.
        assert info["Created"] == info["Last saved"] == time.ctime(EPOCH), info
        code = info["Revision number (UUID)"]
        assert code.startswith("{") and code == suminfo(self.two[1])["Revision number (UUID)"], code

    def test_new_version_codes(self):
        """a new version keeps the UpgradeCode and component GUIDs and gets its own product code"""
        newer = make_packages(self.source, f"{self.tmp}/newer", self.version, msi_version="99.0.0")[1]
        assert product_code(newer) != product_code(self.msi)
        assert component_ids(newer) == component_ids(self.msi)
        assert {r["Value"] for r in table(newer, "Property") if r["Property"] == "UpgradeCode"} == {UPGRADE_CODE}

    def test_other_content_codes(self):
        """other content of the same version gets another package code and keeps the product code"""
        changed = make_packages(self.source, f"{self.tmp}/changed", self.version, exe=b"MZ other reader")[1]
        assert product_code(changed) == product_code(self.msi)
        assert suminfo(changed)["Revision number (UUID)"] != suminfo(self.msi)["Revision number (UUID)"]


class BuildTables(Tables):
    """The tables of the stand-in MSI that Build makes."""

    @classmethod
    def package(cls):
        _, (_, msi, folder), _ = built()
        return msi, folder, ARGS.version


if __name__ == "__main__":
    mode = sys.argv[1] if len(sys.argv) > 1 else None
    if mode == "build":
        ARGS = runner.arguments("mode", "source", "version")
        runner.main(Build, BuildTables)
    elif mode == "tables":
        ARGS = runner.arguments("mode", "msi", "folder", "version")
        runner.main(Tables)
    else:
        sys.exit(__doc__)
