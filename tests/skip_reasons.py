#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
"""Prints why each skipped test was skipped, one line each, from CTest's JUnit report
(ctest --output-junit FILE): CTest's own summary names them alone.
Usage: skip_reasons.py FILE"""

import sys
import xml.etree.ElementTree as ElementTree


def reason(output):
    """The line that says why: the one that says "skipped", else the last one."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for line in lines:
        if "skipped" in line.lower():
            return line.removeprefix("skipped: ")
    return lines[-1] if lines else "(it said nothing)"


def main():
    skipped = [
        (case.get("name"), reason(case.findtext("system-out") or ""))
        for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
        if case.find("skipped") is not None
    ]
    if skipped:
        print("Why the skipped tests were skipped:")
        for name, why in skipped:
            print(f"\t{name}: {why}")


main()
