#!/usr/bin/env python3
"""Puts a search index written by the indexer (Pagefind 1.5.2) into one
canonical order, so the same pages always give the same bytes.

The indexer writes the values of each filter, the filter list of each
language's meta file and the language map of the entry file in hash-map
order, which changes from run to run; the files named after content hashes
change name with it. This step sorts those lists, re-encodes the files the
way the indexer does (gzip around the signature "pagefind_dcd" and CBOR),
names them again by the indexer's own rule (the first hex digits of the
SHA-1 of the CBOR, as many as the indexer used) and rewrites the entry
file. Pages, word index chunks and fragments are already stable and are
left alone. The search engine reads the result as it reads the original.

    normalise_index.py <site>/pagefind

Fails (exit 1, one line on standard error) on an index it does not know,
including one whose bytes would not survive decoding and re-encoding.
"""

import gzip
import hashlib
import json
import os
import re
import sys

try:
    import cbor2
except ImportError:
    sys.exit("normalise_index: the Python module cbor2 is missing: run ./scripts/setup.sh (Debian package python3-cbor2)")

VERSION = "1.5.2"
SIGNATURE = b"pagefind_dcd"


class UnknownIndex(Exception):
    pass


def read_pf(path):
    """The CBOR value of a .pf_ file and its CBOR bytes."""
    with open(path, "rb") as f:
        data = gzip.decompress(f.read())
    if not data.startswith(SIGNATURE):
        raise UnknownIndex(f"{path} does not begin with the signature {SIGNATURE.decode()}")
    body = data[len(SIGNATURE):]
    value = cbor2.loads(body)
    if cbor2.dumps(value) != body:
        raise UnknownIndex(f"{path} does not re-encode to the same CBOR; the index has a form this step does not know")
    return value, body


def write_pf(directory, prefix, old_name, suffix, value):
    """Writes `value` under the indexer's naming rule, with the hex length of
    `old_name`; removes the old file when the name changes. Returns the new
    hash text (language, "_", hex digits)."""
    match = re.fullmatch(re.escape(prefix) + r"(.+)_([0-9a-f]+)" + re.escape(suffix), old_name)
    if not match:
        raise UnknownIndex(f"unexpected file name {old_name} in {directory}")
    language, digits = match.group(1), match.group(2)
    body = cbor2.dumps(value)
    new_hash = f"{language}_{hashlib.sha1(body).hexdigest()[:len(digits)]}"
    new_name = f"{prefix}{new_hash}{suffix}"
    # mtime 0 and no file name: the same header the indexer writes.
    packed = gzip.compress(SIGNATURE + body, compresslevel=9, mtime=0)
    new_path = os.path.join(directory, new_name)
    if new_name != old_name and os.path.exists(new_path):
        raise UnknownIndex(f"{new_name} would overwrite another file of the index")
    with open(new_path, "wb") as f:
        f.write(packed)
    if new_name != old_name:
        os.remove(os.path.join(directory, old_name))
    return new_hash


def normalise_filter(root, filter_hash):
    """Sorts a filter file's values and each value's page list."""
    path = os.path.join(root, "filter", f"{filter_hash}.pf_filter")
    value, _ = read_pf(path)
    if not (isinstance(value, list) and len(value) == 2 and isinstance(value[1], list)):
        raise UnknownIndex(f"{path}: not a [name, values] pair")
    values = []
    for item in value[1]:
        if not (isinstance(item, list) and len(item) == 2 and isinstance(item[0], str) and isinstance(item[1], list)):
            raise UnknownIndex(f"{path}: not a [value, pages] pair: {item!r}")
        values.append([item[0], sorted(item[1])])
    values.sort(key=lambda item: item[0])
    return write_pf(os.path.join(root, "filter"), "", f"{filter_hash}.pf_filter", ".pf_filter", [value[0], values])


def normalise_meta(root, meta_hash):
    """Normalises the language's filters, then sorts its filter and sort lists."""
    name = f"pagefind.{meta_hash}.pf_meta"
    meta, _ = read_pf(os.path.join(root, name))
    # [version, pages, index chunks, filters, sorts, meta fields]
    if not (isinstance(meta, list) and len(meta) == 6 and meta[0] == VERSION):
        raise UnknownIndex(f"{name}: not a meta file of version {VERSION}")
    filters = []
    for entry in meta[3]:
        if not (isinstance(entry, list) and len(entry) == 2):
            raise UnknownIndex(f"{name}: not a [filter, hash] pair: {entry!r}")
        filters.append([entry[0], normalise_filter(root, entry[1])])
    meta[3] = sorted(filters, key=lambda entry: entry[0])
    meta[4] = sorted(meta[4], key=lambda entry: entry[0])
    return write_pf(root, "pagefind.", name, ".pf_meta", meta)


def normalise(root):
    entry_path = os.path.join(root, "pagefind-entry.json")
    with open(entry_path, encoding="utf-8") as f:
        entry = json.load(f)
    if entry.get("version") != VERSION or not isinstance(entry.get("languages"), dict):
        raise UnknownIndex(f"{entry_path}: not an entry file of version {VERSION}")
    languages = {}
    for code in sorted(entry["languages"]):
        language = dict(entry["languages"][code])
        language["hash"] = normalise_meta(root, language["hash"])
        languages[code] = language
    entry["languages"] = languages
    with open(entry_path, "w", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False, separators=(",", ":")))


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: normalise_index.py <site>/pagefind")
    try:
        normalise(argv[1])
    except (UnknownIndex, OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"normalise_index: {e}")


if __name__ == "__main__":
    main(sys.argv)
