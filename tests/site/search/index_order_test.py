"""The search index comes out byte for byte the same from the same pages:
the site stage (indexer, then normalise_index.py) runs twice on copies of
the generated site, and both indexes and the build's own must be identical
and in canonical form.

    index_order_test.py <repo> <public dir> <cmake> [Class[.test_name] ...]

Closes with "N passed, N failed"."""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import cbor2

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import runner  # noqa: E402

ARGS = runner.arguments("repo", "public", "cmake")
repo, public, cmake = ARGS.repo, ARGS.public, ARGS.cmake
normaliser = os.path.join(repo, "site", "search", "normalise_index.py")


def staged(work, name):
    """A copy of the generated pages (without the index) after the site stage."""
    site = os.path.join(work, name)
    shutil.copytree(public, site, ignore=shutil.ignore_patterns("pagefind"))
    r = subprocess.run([cmake, f"-DPUBLIC_DIR={site}", f"-DSOURCE_DIR={repo}", "-P",
                        os.path.join(repo, "site", "search", "stage.cmake")], capture_output=True, text=True)
    assert r.returncode == 0, r.stdout + r.stderr
    return os.path.join(site, "pagefind")


def tree(root):
    """Relative path -> bytes of every file below root."""
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            with open(os.path.join(d, f), "rb") as fh:
                out[os.path.relpath(os.path.join(d, f), root)] = fh.read()
    return out


def first_difference(a, b):
    for name in sorted(set(a) | set(b)):
        if a.get(name) != b.get(name):
            return name
    return None


def pf(path):
    data = gzip.decompress(open(path, "rb").read())
    assert data[:12] == b"pagefind_dcd", path
    return cbor2.loads(data[12:]), data[12:]


def named_by_content(path, digits):
    value, body = pf(path)
    stem = os.path.basename(path).split(".")[-2]
    assert stem.split("_")[-1] == hashlib.sha1(body).hexdigest()[:digits], f"{path} is not named by its content"
    return value


class IndexOrder(unittest.TestCase):
    """Two runs of the site stage, each made once for the class when a check
    first asks for it; a check that changes an index works on a copy."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumaroc-index-order-")
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        cls.indexes = {}

    def index(self, name):
        """The index of run `name` of the site stage."""
        if name not in self.indexes:
            self.indexes[name] = staged(self.work, name)
        return self.indexes[name]

    def copy(self, name):
        """A copy of run `name`'s index that a check may change."""
        target = os.path.join(tempfile.mkdtemp(dir=self.work), "pagefind")
        shutil.copytree(self.index(name), target)
        return target

    def test_same_bytes(self):
        """two runs of the site stage and the build give byte-identical index files"""
        one, two, build = tree(self.index("one")), tree(self.index("two")), tree(os.path.join(public, "pagefind"))
        assert len(one) > 10, sorted(one)
        assert first_difference(one, two) is None, f"two runs differ first in {first_difference(one, two)}"
        assert first_difference(one, build) is None, f"a run differs from the build's index in {first_difference(one, build)}"

    def test_canonical(self):
        """the index is canonical: languages, filters and values sorted, files named by content"""
        root = self.index("one")
        with open(os.path.join(root, "pagefind-entry.json"), encoding="utf-8") as f:
            entry = json.load(f)
        assert list(entry["languages"]) == sorted(entry["languages"]), entry["languages"]
        for code, language in entry["languages"].items():
            digits = len(language["hash"]) - len(code) - 1
            meta = named_by_content(os.path.join(root, f"pagefind.{language['hash']}.pf_meta"), digits)
            filters = meta[3]
            assert [f[0] for f in filters] == sorted(f[0] for f in filters), filters
            for name, filter_hash in filters:
                values = named_by_content(os.path.join(root, "filter", f"{filter_hash}.pf_filter"), 7)[1]
                assert [v[0] for v in values] == sorted(v[0] for v in values), f"{code} {name}: {values}"
                assert all(v[1] == sorted(v[1]) for v in values), f"{code} {name}: {values}"
        # Exactly the files the meta files name: none left over from renaming.
        named = {f"filter/{h}.pf_filter" for lang in entry["languages"].values()
                 for _, h in pf(os.path.join(root, f"pagefind.{lang['hash']}.pf_meta"))[0][3]}
        assert named == {f"filter/{f}" for f in os.listdir(os.path.join(root, "filter"))}, named

    def test_idempotent(self):
        """normalising a normalised index changes nothing"""
        root = self.copy("one")
        before = tree(root)
        r = subprocess.run([sys.executable, normaliser, root], capture_output=True, text=True)
        assert r.returncode == 0, r.stderr
        assert first_difference(before, tree(root)) is None, "a second normalising changed the index"

    def test_refuses_unknown(self):
        """an index of another version is refused with a message"""
        root = self.copy("two")
        with open(os.path.join(root, "pagefind-entry.json"), encoding="utf-8") as f:
            entry = json.load(f)
        meta = os.path.join(root, f"pagefind.{entry['languages']['zh']['hash']}.pf_meta")
        value, _ = pf(meta)
        value[0] = "9.9.9"
        with open(meta, "wb") as f:
            f.write(gzip.compress(b"pagefind_dcd" + cbor2.dumps(value), mtime=0))
        r = subprocess.run([sys.executable, normaliser, root], capture_output=True, text=True)
        assert r.returncode == 1 and "not a meta file of version 1.5.2" in r.stderr, (r.returncode, r.stderr)


if __name__ == "__main__":
    runner.main()
