"""bench/table.py over made-up logs: which runs make the closing table fail."""
import os
import subprocess
import sys
import tempfile
import unittest

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "table.py")
MET = "== a\nratio a_speed = 0.90 (goal ≤ 1.00)\nfigure a_size = 12 KiB\n== a exit 0\n"


def table(log, *flags):
    with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False, encoding="utf-8") as f:
        f.write(log)
    try:
        run = subprocess.run([sys.executable, TABLE, *flags, f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    return run.returncode, run.stdout


class Table(unittest.TestCase):
    def test_exit_code_and_failed_rows(self):
        cases = [
            # (what, log, exit code, exit code with --runs-only, text the table shows)
            ("every goal met", MET, 0, 0, "2 results, 0 goals missed, 0 benchmarks failed"),
            ("a goal missed", "== b\nratio b_speed = 1.30 (goal ≤ 1.00)\n== b exit 0\n", 1, 0, "MISSED"),
            ("a goal missed, a reason after it",
             "== b\nratio b_size = 1.30 (goal ≤ 1.20; behind by design)\n== b exit 0\n", 1, 0, "MISSED"),
            ("a goal of ≥ missed", "== b\nratio b_rps = 0.90 (goal ≥ 1.00)\n== b exit 0\n", 1, 0, "MISSED"),
            ("a ratio without a goal", "== b\nratio b_speed = 0.5\n== b exit 0\n", 1, 0, "MISSED (no goal)"),
            ("a benchmark exited 1 after its lines", MET + "== c\nfigure c_x = 1 ms\n== c exit 1\n", 1, 1,
             "(exit 1)"),
            ("a benchmark printed no result line", MET + "== c\nTraceback: ModuleNotFoundError\n== c exit 0\n", 1, 1,
             "(no ratio or figure line)"),
            ("the runner stopped inside a benchmark", MET + "== c\nfigure c_x = 1 ms\n", 1, 1, "(no end"),
            ("nothing at all", "", 1, 1, "(no ratio or figure lines)"),
        ]
        for what, log, code, runs_only_code, shown in cases:
            with self.subTest(what):
                got, out = table(log)
                self.assertEqual(got, code, out)
                self.assertIn(shown, out)
                self.assertEqual(table(log, "--runs-only")[0], runs_only_code)


if __name__ == "__main__":
    unittest.main()
