"""The answer check of bench.py: LuaJIT's answer may differ from the exact one
in the digits a double cannot hold, and only LuaJIT's; a wrong answer still
fails, whoever printed it.

    python3 bench/check_test.py
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402

FIB_89 = 1779979416004714189


class AnswerCheck(unittest.TestCase):
    def test_each_printed_answer_against_the_expected_value(self):
        fib = bench.Program("fib", 1, bench.FIB_90, {})
        divisors = bench.Program("divisors", 1, bench.divisors_expected(bench.DIVISORS_LIMIT), {})
        big_sum = bench.Program("sum 100,000,000", 1, bench.sum_expected(100_000_000), {})
        cases = [
            # (implementation, program, exit status, output, accepted)
            ("luajit-local", fib, 0, "2.8800671943708e+18\n", True),
            ("luajit-global", fib, 0, "2.8800671943708e+18\n", True),
            ("luajit-local", fib, 0, "2.8800671943709e+18\n", False),  # off in the 14th digit
            ("luajit-local", fib, 0, "%.14g\n" % float(FIB_89), False),
            ("luajit-local", fib, 1, "2.8800671943708e+18\n", False),  # its own check failed
            ("lua-local", fib, 0, "2880067194370816120\n", True),
            ("lua-local", fib, 0, "2.8800671943708e+18\n", False),  # Lua 5.4 counts in integers
            ("python3", fib, 0, "2880067194370816000\n", False),
            ("luajit-local", divisors, 0, "73147\n", True),
            ("luajit-local", divisors, 0, "73146\n", False),
            ("luajit-global", big_sum, 0, "5.00000005e+15\n", True),
            ("luajit-global", big_sum, 0, "5.00000004e+15\n", False),
            ("lua-global", big_sum, 0, "5000000050000000\n", True),
        ]
        for impl, prog, code, output, accepted in cases:
            with self.subTest(impl=impl, program=prog.name, output=output):
                ok, message, _ = bench.check(impl, prog, code, output)
                self.assertEqual(ok, accepted, message)

    def test_luajit_doubles_hold_fib_90_to_the_nearest_double(self):
        # What bench/programs/fib*.lua assert under LuaJIT: the sum in doubles
        # is the double nearest to the exact answer, so `r ~= EXPECT` holds.
        a, b = 0.0, 1.0
        for _ in range(bench.FIB_STEPS):
            a, b = b, a + b
        self.assertEqual(a, float(bench.FIB_90))
        self.assertNotEqual(int(a), bench.FIB_90)


if __name__ == "__main__":
    unittest.main()
