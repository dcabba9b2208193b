#!/usr/bin/env python3
"""Checks a saved test, line by line, against the answers the end-to-end run gave.

usage: check_saved.py FILE ANSWERS
ANSWERS holds one digit (1-5) per confirmed question, in order; the question after them is the
one that was on screen when the section ended.
"""
import re
import sys

QCOUNT = 30
POSITIONS = 41
TIER = 30  # a tier of the bank holds one question per position
WHOLE = re.compile(r"^[0-9]+$")
DECIMAL = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")
TENTHS = re.compile(r"^[0-9]+(\.[0-9])?$")  # the time ratio is cut to whole tenths


def tier_offset(ability):
    # Which tier the next question comes from, for this ability score.
    if ability < 25:
        return 0
    if ability < 34.2:
        return TIER
    return 2 * TIER


def main():
    path, answers = sys.argv[1], sys.argv[2]
    problems = []

    def bad(line_no, text, why):
        problems.append(f"line {line_no} {text!r}: {why}")

    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        problems.append("the file does not end with CR LF")
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) != POSITIONS + 1:
        sys.exit(f"{path}: {len(lines)} lines ending in CR LF instead of {POSITIONS + 1}")
    for n, raw in enumerate(lines, 1):
        if b"\r" in raw or b"\n" in raw:
            bad(n, raw, "a line end other than CR LF")
    text = [raw.decode("ascii", "replace") for raw in lines]

    answered = len(answers)
    head = text[0].split(",")
    ability = None
    if len(head) != 3:
        bad(1, text[0], "needs ability,qcount,qnum")
    else:
        if DECIMAL.match(head[0]):
            ability = float(head[0])
            # Every step is whole tenths, and the ability is kept exact: never 34.199999999999996.
            if not re.match(r"^-?[0-9]+(\.[0-9])?$", head[0]):
                bad(1, text[0], "the ability is not a whole number of tenths")
        else:
            bad(1, text[0], "the ability is not a plain decimal")
        if head[1] != str(QCOUNT):
            bad(1, text[0], f"qcount is not {QCOUNT}")
        if head[2] != str(answered + 1):
            bad(1, text[0], f"qnum is not {answered + 1} ({answered} answered)")

    def check_index(n, pos, field):
        if not WHOLE.match(field):
            bad(n, text[n - 1], "no bank index")
            return None
        index = int(field)
        if not 1 <= index <= 3 * TIER or (index - pos) % TIER != 0:
            bad(n, text[n - 1], f"bank index {index} is not position {pos} of a tier")
            return None
        return index

    for pos in range(1, POSITIONS + 1):
        n = pos + 1
        fields = text[n - 1].split(",")
        if len(fields) != 5:
            bad(n, text[n - 1], "needs 5 values")
            continue
        index, answer, minutes, seconds, ratio = fields
        if pos <= answered:
            got = check_index(n, pos, index)
            # The section starts at ability 30: the middle tier.
            if pos == 1 and got is not None and got != 1 + TIER:
                bad(n, text[n - 1], "the first question is not from the middle tier")
            if answer != answers[pos - 1]:
                bad(n, text[n - 1], f"the answer is not {answers[pos - 1]}, the one given")
            if not WHOLE.match(minutes):
                bad(n, text[n - 1], "the minutes are not a whole number")
            if not WHOLE.match(seconds) or int(seconds) > 59:
                bad(n, text[n - 1], "the seconds are not a whole number from 0 to 59")
            if not TENTHS.match(ratio):
                bad(n, text[n - 1], "the time ratio is not a number in tenths")
        elif pos == answered + 1:
            got = check_index(n, pos, index)
            if answer or minutes or seconds or ratio:
                bad(n, text[n - 1], "the question on screen has an answer or a time")
            if got is not None and ability is not None and got - pos != tier_offset(ability):
                bad(n, text[n - 1], f"the question on screen is not from the tier of ability {ability}")
        elif text[n - 1] != ",,,,":
            bad(n, text[n - 1], "a position never reached is not empty")

    if problems:
        print(f"{path}:", *problems, sep="\n  ", file=sys.stderr)
        sys.exit(1)
    print(f"-- saved test as expected: {answered} answered, ability {ability}")


if __name__ == "__main__":
    main()
