"""The count both exercise test scripts keep: each check passes or prints
why it failed, and the script ends with "N passed, M failed"."""


class Tally:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what, output=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"ÉCHEC {what}\n{output}")

    def end(self):
        print(f"{self.passed} passed, {self.failed} failed")
        return 0 if self.failed == 0 else 1
