"""Runs a test script's unittest cases in the order they are written, so a
reader started for a class meets its checks as the script lists them, while
any one check can still run alone:

    python3 SCRIPT.py ARGUMENTS... [Class[.test_name] ...]

The script takes its own leading arguments with `arguments()` and ends with
`main()`; the run closes with "N passed, N failed"."""

import sys
import types
import unittest

_taken = 0


def arguments(*names):
    """The script's own leading command-line arguments, by name; what follows
    them names the classes or checks to run (all of them when nothing does)."""
    global _taken
    if len(sys.argv) - 1 < len(names):
        sys.exit(f"usage: {sys.argv[0]} {' '.join(n.upper() for n in names)} [Class[.test_name] ...]")
    _taken = len(names)
    return types.SimpleNamespace(**dict(zip(names, sys.argv[1:1 + len(names)])))


def add_test(case, name, doc, body):
    """Adds `body` to the TestCase class `case` as its test method `name`
    (docstring `doc`): a check made from a row of a table, which then runs
    alone by name like a written one, in the order it was added."""
    body.__name__, body.__doc__ = name, doc
    setattr(case, name, body)


class InOrderLoader(unittest.TestLoader):
    """unittest's loader, with classes and their checks in the order of the
    source instead of alphabetical."""

    def getTestCaseNames(self, testCaseClass):
        names = set(super().getTestCaseNames(testCaseClass))
        ordered = []
        for klass in reversed(testCaseClass.__mro__):
            ordered += [n for n in vars(klass) if n in names and n not in ordered]
        return ordered

    def loadTestsFromModule(self, module, *args, pattern=None, **kws):
        return self.suiteClass(
            self.loadTestsFromTestCase(case) for case in vars(module).values()
            if isinstance(case, type) and issubclass(case, unittest.TestCase) and case.__module__ == module.__name__)


def main(*cases):
    """Runs the checks named on the command line, else those of `cases`, else
    every class of the script; exits 1 unless at least one ran and none failed
    or was skipped (a skipped check proved nothing, so the run has not passed)."""
    loader = InOrderLoader()
    names = sys.argv[1 + _taken:]
    module = sys.modules["__main__"]
    if names:
        suite = loader.loadTestsFromNames(names, module)
    elif cases:
        suite = unittest.TestSuite(loader.loadTestsFromTestCase(case) for case in cases)
    else:
        suite = loader.loadTestsFromModule(module)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    problems = [test for test, _ in result.failures + result.errors] + result.unexpectedSuccesses
    failed = len(problems)
    skipped = len(result.skipped)
    # A failing class set-up or tear-down is a failure, but not of a test that ran.
    failed_tests = sum(1 for test in problems if isinstance(test, unittest.TestCase))
    print(f"{result.testsRun - failed_tests - skipped} passed, {failed} failed"
          + (f", {skipped} skipped" if skipped else ""))
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 and not skipped else 1)
