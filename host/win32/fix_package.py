"""Makes the Windows packages byte-for-byte reproducible.

    fix_package.py date DIR EPOCH          dates DIR and everything in it
                                           (the MSI's cabinet stores the
                                           files' times)
    fix_package.py zip DIR OUT EPOCH       zips DIR (with DIR's name as the
                                           top folder) into OUT
    fix_package.py msi MSI UUID EPOCH      sets the package code and the
                                           creation and save times of MSI

The zip holds its entries sorted by path, each dated EPOCH (seconds since
1970, UTC), with fixed permissions and no owner or extra fields, so neither
the build machine's clock, time zone, user nor file system order shows.
wixl gives every package a random package code and the current time; the
msi command replaces them through libmsi (msitools' own library)."""

import ctypes
import os
import sys
import time
import zipfile


def date_tree(folder, epoch):
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            os.utime(os.path.join(parent, name), (epoch, epoch), follow_symlinks=False)
    os.utime(folder, (epoch, epoch))


def write_zip(folder, out, epoch):
    top = os.path.basename(os.path.normpath(folder))
    # DOS times cannot say earlier than 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    entries = []
    for parent, dirs, files in os.walk(folder):
        rel = os.path.relpath(parent, folder)
        base = top if rel == "." else f"{top}/{rel.replace(os.sep, '/')}"
        entries.append((base + "/", None))
        entries += [(f"{base}/{name}", os.path.join(parent, name)) for name in files]
    with zipfile.ZipFile(out + ".tmp", "w") as z:
        for name, path in sorted(entries):
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3  # Unix, so that the mode bits below are read
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                mode = 0o755 if name.endswith((".exe", ".dll")) else 0o644
                info.external_attr = (0o100000 | mode) << 16
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".tmp", out)


# libmsi's summary information properties and database flag.
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
DB_TRANSACT = 1 << 2


def fix_msi(path, package_code, epoch):
    msi = ctypes.CDLL("libmsi.so.0")
    gobject = ctypes.CDLL("libgobject-2.0.so.0")
    ptr, err_t = ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p)
    msi.libmsi_database_new.restype = ptr
    msi.libmsi_database_new.argtypes = [ctypes.c_char_p, ctypes.c_uint, ctypes.c_char_p, err_t]
    msi.libmsi_summary_info_new.restype = ptr
    msi.libmsi_summary_info_new.argtypes = [ptr, ctypes.c_uint, err_t]
    msi.libmsi_summary_info_set_string.argtypes = [ptr, ctypes.c_int, ctypes.c_char_p, err_t]
    msi.libmsi_summary_info_set_filetime.argtypes = [ptr, ctypes.c_int, ctypes.c_uint64, err_t]
    msi.libmsi_summary_info_persist.argtypes = [ptr, err_t]
    msi.libmsi_database_commit.argtypes = [ptr, err_t]
    gobject.g_object_unref.argtypes = [ptr]

    error = ctypes.c_void_p()

    def ok(result, what):
        if not result:
            sys.exit(f"fix_package: {what} failed for {path}")
        return result

    db = ok(msi.libmsi_database_new(path.encode(), DB_TRANSACT, None, ctypes.byref(error)), "opening")
    info = ok(msi.libmsi_summary_info_new(db, 20, ctypes.byref(error)), "reading the summary information")
    filetime = (epoch + 11644473600) * 10_000_000  # 100 ns steps since 1601
    ok(msi.libmsi_summary_info_set_string(info, PID_REVNUMBER, package_code.encode(), ctypes.byref(error)),
       "setting the package code")
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        ok(msi.libmsi_summary_info_set_filetime(info, pid, filetime, ctypes.byref(error)), "setting a time")
    ok(msi.libmsi_summary_info_persist(info, ctypes.byref(error)), "writing the summary information")
    ok(msi.libmsi_database_commit(db, ctypes.byref(error)), "saving")
    gobject.g_object_unref(info)
    gobject.g_object_unref(db)


if __name__ == "__main__":
    commands = {"date": (date_tree, 4), "zip": (write_zip, 5), "msi": (fix_msi, 5)}
    if len(sys.argv) < 2 or commands.get(sys.argv[1], (None, 0))[1] != len(sys.argv):
        sys.exit(__doc__)
    *args, epoch = sys.argv[2:]
    commands[sys.argv[1]][0](*args, int(epoch))
