"""A screen reader's view of one board, through the AT-SPI client library (pyatspi): finds the
application, prints its tree, runs each button's action and reads the label's new name and the
events that told of it, follows a Tab key's focus, then misbehaves on purpose over raw D-Bus and
checks that every such call gets an error answer while the board goes on answering.

Runs with Debian's /usr/bin/python3, where pyatspi is installed. Exit status 1 on any failure.

    atspi_client.py --edition a|b --app NAME --caption TEXT --coordinates screen|window
                    --origin X,Y --tab COMMAND --close COMMAND
"""

import argparse
import shlex
import subprocess
import sys
import time

import dbus
import dbus.lowlevel
import pyatspi
from gi.repository import GLib

# What the board shows, as a user sees it: each reminder's place in client pixels, the picture
# there and the text its handler shows.
DESCRIPTIONS = {
    "P1": "Смайлик і рука в білій рукавичці з бантиком на вказівному пальці",
    "P2": "Смайлик і жовта рука із синім бантиком на вказівному пальці",
    "P3": "Рука із червоною ниткою на вказівному пальці",
    "P4": "Жовто-помаранчева рука із зеленою ниткою на пальці",
    "P5": "Зелена іконка з білою рукою й бантиком на пальці",
}
BOARDS = {
    "a": {
        "client": (518, 553),
        "label": "",
        "reminders": [
            ((296, 72, 57, 57), "P1", "Не забудь про тренування о 18"),
            ((128, 208, 65, 65), "P2", "О 19 мама приходить"),
            ((312, 352, 65, 105), "P3", "Полити квіти!!!"),
            ((152, 72, 65, 57), "P4", "Зробити уроки"),
            ((144, 328, 73, 81), "P5", "Обід в мультиварці!!"),
        ],
    },
    "b": {
        "client": (425, 428),
        "label": "Label1",
        "reminders": [
            ((125, 63, 42, 47), "P2", "Полити квіти"),
            ((246, 48, 46, 62), "P3", "Випити вітаміни під час обіду"),
            ((125, 169, 69, 59), "P1", "Обід в муультиварці"),
            ((216, 162, 48, 63), "P5", "Завтра контрольна з німецької"),
            ((160, 263, 62, 66), "P4", "Тренування о 17"),
        ],
    },
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def pump(seconds, until=lambda: False):
    """Runs the client library's main loop, which delivers events, until `until` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not until():
        if not context.iteration(False):
            time.sleep(0.01)
    return until()


def find_application(name, seconds=15):
    found = []

    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                found.append(app)
                return True
        return False

    pump(seconds, look)
    return found[0] if found else None


def extents(accessible, coordinates):
    box = accessible.queryComponent().getExtents(coordinates)
    return (box.x, box.y, box.width, box.height)


def states(accessible):
    return sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())


def print_tree(accessible, coordinates, depth=0):
    line = "  " * depth + f"{accessible.getRoleName()} name={accessible.name!r}"
    if accessible.description:
        line += f" description={accessible.description!r}"
    line += f" states={states(accessible)}"
    if "Component" in pyatspi.listInterfaces(accessible):
        line += f" extents={extents(accessible, coordinates)}"
    if "Action" in pyatspi.listInterfaces(accessible):
        action = accessible.queryAction()
        line += f" action={action.getName(0)!r}/{action.getLocalizedName(0)!r}"
    print(line)
    for child in accessible:
        print_tree(child, coordinates, depth + 1)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--edition", "--app", "--caption", "--coordinates", "--origin", "--tab",
                   "--close"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    board = BOARDS[args.edition]
    coordinates = (pyatspi.DESKTOP_COORDS if args.coordinates == "screen"
                   else pyatspi.WINDOW_COORDS)
    origin = tuple(int(v) for v in args.origin.split(","))

    events = []
    listened = ("object:property-change:accessible-name", "object:text-changed:insert",
                "object:announcement", "focus:", "object:state-changed:focused")

    def heard(event):
        events.append((event.type, event.source.getRoleName(), event.source.name,
                       event.any_data, event.detail1))

    pyatspi.Registry.registerEventListener(heard, *listened)

    app = find_application(args.app)
    if app is None:
        print(f"FAILED: no application named {args.app!r} on the accessibility bus")
        return 1
    print("tree:")
    print_tree(app, coordinates)

    # The tree: application -> frame -> five push buttons and the label, in creation order.
    check(app.getRole() == pyatspi.ROLE_APPLICATION and app.childCount == 1,
          "one frame under the application")
    frame = app[0]
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == args.caption,
          f"the frame is named by the caption, not {frame.name!r}")
    frame_box = extents(frame, coordinates)
    check(frame_box == origin + board["client"], f"frame extents {frame_box}")
    check(frame.childCount == 6, f"six children, not {frame.childCount}")
    for i, (place, picture, _text) in enumerate(board["reminders"]):
        button = frame[i]
        check(button.getRole() == pyatspi.ROLE_PUSH_BUTTON, f"child {i} is a push button")
        check(button.name == f"Нагадування {i + 1}", f"child {i} name {button.name!r}")
        check(button.description == DESCRIPTIONS[picture],
              f"child {i} describes {picture}, not {button.description!r}")
        box = extents(button, coordinates)
        relative = (box[0] - frame_box[0], box[1] - frame_box[1], box[2], box[3])
        check(relative == place, f"child {i} at {relative}, not {place}")
        check({"focusable", "enabled", "sensitive", "visible", "showing"} <= set(states(button)),
              f"child {i} states {states(button)}")
        action = button.queryAction()
        check(action.nActions == 1 and action.getName(0) == "click"
              and action.getLocalizedName(0) == "Натиснути", f"child {i} action")
    label = frame[5]
    check(label.getRole() == pyatspi.ROLE_LABEL and label.name == board["label"],
          f"the label says {label.name!r}")
    check(label.queryText().getText(0, -1) == board["label"], "the label's text")

    # Each button's action, the label's new name, and the events that told of it.
    print("actions:")
    for i, (_place, _picture, text) in enumerate(board["reminders"]):
        events.clear()
        check(frame[i].queryAction().doAction(0), f"action of child {i} runs")
        told = pump(5, lambda: any(e[0] == "object:property-change:accessible-name"
                                   and e[2] == text for e in events))
        name = label.name
        print(f"  Нагадування {i + 1}: label name={name!r} text={label.queryText().getText(0, -1)!r}")
        for event in events:
            print(f"    event {event[0]} from {event[1]} {event[2]!r} data={event[3]!r}")
        check(name == text, f"after child {i} the label says {name!r}")
        check(told, f"no name-changed event for {text!r}")
        check(any(e[0] == "object:text-changed:insert" and e[3] == text for e in events),
              f"no text-changed event for {text!r}")

    # The keyboard focus, as a Tab key moves it.
    print("focus:")
    events.clear()
    subprocess.run(shlex.split(args.tab), check=False)
    focused = pump(5, lambda: any(e[0].startswith("focus") and e[2] == "Нагадування 1"
                                  for e in events))
    for event in events:
        print(f"  event {event[0]} from {event[1]} {event[2]!r} detail1={event[4]}")
    check(focused, "no focus event for the first reminder after Tab")
    check("focused" in states(frame[0]), f"first reminder states {states(frame[0])}")

    return misbehave(args, board) or (1 if failures else 0)


def misbehave(args, board):
    """Calls a well-behaved client would not make, over D-Bus without the client library."""
    session = dbus.SessionBus()
    address = session.call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", "", [])
    bus = dbus.bus.BusConnection(str(address))
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", introspect=False)
    board_name = None
    for name, path in registry.GetChildren(dbus_interface="org.a11y.atspi.Accessible"):
        root = bus.get_object(name, path, introspect=False)
        if root.Get("org.a11y.atspi.Accessible", "Name",
                    dbus_interface="org.freedesktop.DBus.Properties") == args.app:
            board_name = str(name)
    check(board_name is not None, "the board among the registry's children")
    if board_name is None:
        return 1
    root = bus.get_object(board_name, "/org/a11y/atspi/accessible/root", introspect=False)
    frame_path = root.GetChildAtIndex(0, dbus_interface="org.a11y.atspi.Accessible")[1]
    frame = bus.get_object(board_name, frame_path, introspect=False)
    button_path = frame.GetChildAtIndex(2, dbus_interface="org.a11y.atspi.Accessible")[1]
    label_path = frame.GetChildAtIndex(5, dbus_interface="org.a11y.atspi.Accessible")[1]

    def error_of(target, interface, member, *arguments, signature=None):
        try:
            bus.get_object(board_name, target, introspect=False).get_dbus_method(member, interface)(
                *arguments, signature=signature)
        except dbus.exceptions.DBusException as error:
            return error.get_dbus_name()
        return None

    accessible = "org.a11y.atspi.Accessible"
    rows = [
        ("a child that does not exist (index 6)",
         error_of(frame_path, accessible, "GetChildAtIndex", 6, signature="i")),
        ("a negative child index",
         error_of(frame_path, accessible, "GetChildAtIndex", -1, signature="i")),
        ("an object path that names no child",
         error_of(frame_path + "_99", accessible, "GetRole")),
        ("an object path of no window",
         error_of("/org/a11y/atspi/accessible/999", accessible, "GetRole")),
        ("arguments of the wrong type",
         error_of(frame_path, accessible, "GetChildAtIndex", "zero", signature="s")),
        ("a method that does not exist",
         error_of(frame_path, accessible, "Frobnicate")),
        ("an action that does not exist (index 3)",
         error_of(button_path, "org.a11y.atspi.Action", "DoAction", 3, signature="i")),
        ("an action on the label",
         error_of(label_path, "org.a11y.atspi.Action", "DoAction", 0, signature="i")),
        ("a property that does not exist",
         error_of(frame_path, "org.freedesktop.DBus.Properties", "Get", accessible, "Colour",
                  signature="ss")),
    ]

    # A client that disconnects mid-call: a click and a burst of questions, then gone before
    # any answer comes.
    rude = dbus.bus.BusConnection(str(address))
    click = dbus.lowlevel.MethodCallMessage(board_name, button_path, "org.a11y.atspi.Action",
                                            "DoAction")
    click.append(0, signature="i")
    rude.send_message(click)
    for _ in range(200):
        rude.send_message(dbus.lowlevel.MethodCallMessage(board_name, frame_path, accessible,
                                                          "GetChildren"))
    rude.flush()
    rude.close()
    started = time.monotonic()
    still = None
    while time.monotonic() - started < 5:
        label = bus.get_object(board_name, label_path, introspect=False)
        still = label.Get(accessible, "Name", dbus_interface="org.freedesktop.DBus.Properties")
        if still == board["reminders"][2][2]:
            break
        time.sleep(0.05)
    rows.append(("disconnects mid-call (the click it sent still runs)",
                 None if still != board["reminders"][2][2] else f"answered: label {still!r}"))

    # Calls after the window closed.
    subprocess.run(shlex.split(args.close), check=False, stdout=subprocess.DEVNULL)
    closed = None
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and closed is None:
        closed = error_of(frame_path, accessible, "GetRole")
        time.sleep(0.05)
    rows.append(("a call after the window closed", closed))

    print("misbehaving client:")
    for what, answer in rows:
        print(f"  {what}: {answer or 'NO ERROR'}")
        check(answer is not None, f"{what} got no error answer")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
