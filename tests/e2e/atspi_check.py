#!/usr/bin/python3
"""Reads and drives the running program as a screen reader does, through AT-SPI.

usage:
  atspi_check.py test-screen PID BANK_JSON
      From the introduction: Press to Start, then checks what the test screen exposes and
      answers the first question; ends by pressing Quit and Yes.
  atspi_check.py box-text PID TITLE
      Prints the texts of the open message box with this title (fails if there is none).
  atspi_check.py label PID WINDOW DESCRIPTION
      Prints the text of the shown label of that window whose description starts with
      DESCRIPTION (fails unless there is exactly one).
  atspi_check.py described PID WINDOW NAME
      Prints the description of the shown object of that window named NAME.
  atspi_check.py texts PID WINDOW
      Prints what a screen reader reads on that window: the text of every shown label and text
      box, a line each (line breaks inside a text as "|").
  atspi_check.py table PID WINDOW NAME
      Prints the rows of the shown table named NAME, its cells separated by tabs, after a line of
      its column headings (a heading of two lines on one).
  atspi_check.py press PID WINDOW NAME
      Presses the shown button of that window named NAME.
  atspi_check.py right-answer PID WINDOW BANK_JSON
      Prints the bank index and the right answer (1-5) of the question the window shows in its
      text box named Question, found in the bank by its text.
"""
import json
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

TIMEOUT = 20.0
MAIN_WINDOWS = {"GMAT/GRE INTRODUCTION", "GMAT/GRE TEST"}


class Failure(Exception):
    pass


def poll(what, test, timeout=TIMEOUT):
    """Returns test()'s first true value; fails naming `what` after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = test()
        except GLib.Error:
            value = None  # an object went away while it was read; read again
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def find_app(pid):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                # Names and states change while the test reads them: never serve them from a cache.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    return poll(f"the program (pid {pid}) on the accessibility bus", look)


def walk(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def window(app, title):
    """The shown top-level window whose name is `title`."""
    for w in app:
        if w is not None and w.name == title and showing(w):
            return w
    return None


def find(root, role=None, name=None, description=None, shown=True):
    hits = []
    for node in walk(root):
        if role is not None and node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if description is not None and node.description != description:
            continue
        if shown and not showing(node):
            continue
        hits.append(node)
    return hits


def one(root, what, **kw):
    hits = find(root, **kw)
    if len(hits) != 1:
        raise Failure(f"expected one {what}, found {len(hits)}")
    return hits[0]


def do_action(node, action):
    act = node.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    if action not in names:
        raise Failure(f"{node.getRoleName()} {node.name!r} offers {names}, not {action!r}")
    act.doAction(names.index(action))


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def plain(text):
    # Line breaks as a screen reader gets them (CR LF, LF or the paragraph separator) count alike.
    return re.sub(r"\r\n|\r|\u2029", "\n", text)


def test_screen(pid, bank_json):
    app = find_app(pid)
    intro = poll("the introduction", lambda: window(app, "GMAT/GRE INTRODUCTION"))
    do_action(one(intro, "Press to Start button", role=pyatspi.ROLE_PUSH_BUTTON, name="Press to Start"), "Press")
    test = poll("the test screen", lambda: window(app, "GMAT/GRE TEST"))

    # The answer circles: radio buttons a screen reader can name.
    circles = poll("the answer circles", lambda: find(test, role=pyatspi.ROLE_RADIO_BUTTON))
    names = [c.name for c in circles]
    if names != [f"Answer {c}" for c in "ABCDE"]:
        raise Failure(f"the shown radio buttons are {names}, not Answer A to Answer E")

    # The time left: a label whose text is the time and whose description says what it is.
    clocks = [n for n in find(test, role=pyatspi.ROLE_LABEL) if n.description.startswith("Time left: ")]
    if len(clocks) != 1:
        raise Failure(f"expected one label described as \"Time left: ...\", found {len(clocks)}")
    clock = clocks[0]
    m = re.fullmatch(r" (\d+): 00", clock.name)
    if not m or not 25 <= int(m.group(1)) <= 29:
        raise Failure(f"the time left reads {clock.name!r}, not like ' 29: 00'")
    # The description says the time in words, without the blink of the last five minutes.
    if not re.fullmatch(r"Time left: \d+ minutes", clock.description):
        raise Failure(f"the time left is described as {clock.description!r}")

    # The question: a text box named "Question" holding the first question. The section starts
    # at ability 30, in the middle tier: bank index 31.
    bank = {e["index"]: e for e in json.load(open(bank_json, encoding="utf-8"))["entries"]}
    question = one(test, "text box named Question", role=pyatspi.ROLE_TEXT, name="Question")
    got = plain(text_of(question))
    if got != plain(bank[31]["stem"]):
        raise Failure(f"the Question box holds {got[:80]!r}..., not the first question")
    choices = [plain(text_of(one(test, f"Choice {c}", role=pyatspi.ROLE_TEXT, name=f"Choice {c}"))) for c in "ABCDE"]
    if choices != [plain(c) for c in bank[31]["choices"]]:
        raise Failure(f"the choices read {choices}, not those of the first question")
    described = [plain(c.description) for c in circles]
    if described != choices:
        raise Failure(f"the answer circles are described as {described}, not by their choices")

    number = one(test, "question number label", role=pyatspi.ROLE_LABEL, description="Question number")
    if number.name != "Question 1 of  30":
        raise Failure(f"the question number reads {number.name!r}")

    # Answer B, then Next Question twice, all through accessible actions.
    b = circles[1]
    do_action(b, "Toggle")
    poll("Answer B to be checked", lambda: b.getState().contains(pyatspi.STATE_CHECKED))
    do_action(one(test, "Next Question button", role=pyatspi.ROLE_PUSH_BUTTON, name="Next Question"), "Press")

    def confirm_or_box():
        confirm = find(test, role=pyatspi.ROLE_PUSH_BUTTON, name="Confirm")
        if confirm:
            return confirm[0]
        box = next((w for w in app if w is not None and w.name not in MAIN_WINDOWS and showing(w)), None)
        if box is not None:
            said = " ".join(n.name for n in find(box, role=pyatspi.ROLE_LABEL) if n.name)
            raise Failure(f"the Toggle action checked Answer B but Next Question answered with a box: {said!r}")
        return None

    do_action(poll("Next Question to ask for a confirmation", confirm_or_box), "Press")
    poll("\"Question 2 of  30\"", lambda: number.name == "Question 2 of  30")
    if any(c.getState().contains(pyatspi.STATE_CHECKED) for c in circles):
        raise Failure("question 2 starts with an answer checked")
    if plain(text_of(question)) == got:
        raise Failure("question 2 shows the text of question 1")
    print(f"read: {names}, time {clock.name!r}, question 1 answered, now {number.name!r}")

    # Quit and its box, as a screen reader user would.
    do_action(one(test, "Quit button", role=pyatspi.ROLE_PUSH_BUTTON, name="Quit"), "Press")
    box = poll("the Quit? box", lambda: window(app, "Quit?"))
    yes = [n for n in find(box, role=pyatspi.ROLE_PUSH_BUTTON) if n.name.replace("&", "") == "Yes"]
    if len(yes) != 1:
        raise Failure("the Quit? box has no Yes button")
    do_action(yes[0], "Press")


def box_text(pid, title):
    app = find_app(pid)
    box = poll(f"the {title!r} box", lambda: window(app, title), timeout=5)
    for node in find(box, role=pyatspi.ROLE_LABEL):
        if node.name:  # the icon is a label too, without a name
            print(node.name)


def label_text(pid, title, description):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    labels = poll(f"a label described as {description!r}",
                  lambda: [n for n in find(win, role=pyatspi.ROLE_LABEL) if n.description.startswith(description)],
                  timeout=5)
    if len(labels) != 1:
        raise Failure(f"{len(labels)} labels are described as {description!r}")
    print(labels[0].name)


def described(pid, title, name):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    node = poll(f"an object named {name!r}", lambda: find(win, name=name), timeout=5)
    print(node[0].description)


def window_texts(pid, title):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    for node in walk(win):
        if not showing(node):
            continue
        if node.getRole() == pyatspi.ROLE_LABEL and node.name:
            print(node.name)
        elif node.getRole() == pyatspi.ROLE_TEXT:
            print(plain(text_of(node)).replace("\n", "|"))


def table_rows(pid, title, name):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    table = poll(f"a table named {name!r}", lambda: find(win, role=pyatspi.ROLE_TABLE, name=name), timeout=5)[0]
    t = table.queryTable()
    print("\t".join(" ".join(t.getColumnDescription(c).split()) for c in range(t.nColumns)))
    for r in range(t.nRows):
        print("\t".join(t.getAccessibleAt(r, c).name for c in range(t.nColumns)))


def press(pid, title, name):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    do_action(one(win, f"{name} button", role=pyatspi.ROLE_PUSH_BUTTON, name=name), "Press")


def right_answer(pid, title, bank_json):
    app = find_app(pid)
    win = poll(f"the {title!r} window", lambda: window(app, title), timeout=5)
    question = one(win, "text box named Question", role=pyatspi.ROLE_TEXT, name="Question")
    shown = plain(text_of(question))
    entries = [e for e in json.load(open(bank_json, encoding="utf-8"))["entries"] if plain(e["stem"]) == shown]
    if len(entries) != 1:
        raise Failure(f"{len(entries)} questions of the bank read {shown[:80]!r}")
    print(entries[0]["index"], "ABCDE".index(entries[0]["answer"]) + 1)


def main():
    try:
        if len(sys.argv) == 4 and sys.argv[1] == "test-screen":
            test_screen(int(sys.argv[2]), sys.argv[3])
        elif len(sys.argv) == 4 and sys.argv[1] == "box-text":
            box_text(int(sys.argv[2]), sys.argv[3])
        elif len(sys.argv) == 5 and sys.argv[1] == "described":
            described(int(sys.argv[2]), sys.argv[3], sys.argv[4])
        elif len(sys.argv) == 4 and sys.argv[1] == "texts":
            window_texts(int(sys.argv[2]), sys.argv[3])
        elif len(sys.argv) == 5 and sys.argv[1] == "table":
            table_rows(int(sys.argv[2]), sys.argv[3], sys.argv[4])
        elif len(sys.argv) == 5 and sys.argv[1] == "right-answer":
            right_answer(int(sys.argv[2]), sys.argv[3], sys.argv[4])
        elif len(sys.argv) == 5 and sys.argv[1] == "press":
            press(int(sys.argv[2]), sys.argv[3], sys.argv[4])
        elif len(sys.argv) == 5 and sys.argv[1] == "label":
            label_text(int(sys.argv[2]), sys.argv[3], sys.argv[4])
        else:
            sys.exit(__doc__)
    except Failure as e:
        sys.exit(f"FAIL: {e}")


if __name__ == "__main__":
    main()
