#!/usr/bin/env python3
"""Start-up of Wayland programs under sway: the time from spawning a program to sway mapping its
window and to the window on the screen, and its peak memory at the map, over several runs taken
in turns.

    wayland_harness.py --watch WATCHER [--runs N] [--timeout SECONDS] COMMAND...

sway maps a window when the client commits its first buffer, which our programs do only with the
whole first frame drawn in it, and announces the map on its IPC socket ($SWAYSOCK) at once: the
Wayland counterpart of the X11 harness's first drawn pixel. Each window is then closed through
sway, as a user would, and the program must end with status 0. Peak RSS is the program's VmHWM at
the map.

A compositor may map a window and still hold it back from the screen (sway keeps a floating window
off it until the client commits after its configure, or 200 ms have passed), so the time the
window appears is measured from outside as well, by WATCHER (startup-screen-watch): it stays
connected to sway for the whole campaign and takes a screen copy (wlr-screencopy) of a few pixels
inside the window's place at every frame sway presents with something changed, asking for the
next as soon as one is ready, and prints the time sway presented each frame (CLOCK_MONOTONIC, as
time.monotonic here) and whether the pixels differ from the empty desktop's. The window is on the
screen at the first frame after its start that differs: the time of the repaint that showed it,
with nothing of the copy's own latency. Before each start the harness waits until the screen
shows the desktop again and sway has settled. sway's headless output repaints on a steady beat
(60 Hz), and a window shows at the first beat after its commit, so a start just after a repaint
finds the next a whole beat away and a start just before finds it at once: each round starts at
its own point of the beat, the points spread evenly over it across the rounds (as a user's starts
fall anywhere in it), the same for every program of a round. One start's time is thus its commit
plus the wait for the beat; the median over the rounds follows the commit in steps of a beat
over the number of rounds.
"""
import json
import os
import select
import signal
import socket
import statistics
import struct
import subprocess
import sys
import time

MAGIC = b"i3-ipc"
RUN_COMMAND, SUBSCRIBE = 0, 2
WINDOW_EVENT = 0x80000003


class Sway:
    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)

    def send(self, kind, payload):
        data = payload.encode()
        self.socket.sendall(MAGIC + struct.pack("=II", len(data), kind) + data)

    def receive(self, timeout):
        self.socket.settimeout(timeout)
        header = self.read(len(MAGIC) + 8)
        length, kind = struct.unpack("=II", header[len(MAGIC):])
        return kind, json.loads(self.read(length))

    def read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.socket.recv(count - len(data))
            if not chunk:
                raise ConnectionError("sway closed its IPC socket")
            data += chunk
        return data

    def request(self, kind, payload):
        self.send(kind, payload)
        while True:
            answer_kind, answer = self.receive(10)
            if answer_kind == kind:
                return answer


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wait_exit(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return status
        time.sleep(0.005)
    return None


# A few pixels inside a window placed at the desktop's top-left corner (title bar included).
PROBE = ["200,200", "4x4"]
# sway's headless output repaints on a steady beat (its 60 Hz: 16.07 ms measured between copies
# asked for at every frame), kept while nothing changes; a window that commits after one beat
# shows at the next.
BEAT_NS = 16_070_000
# Three beats without a frame: sway has settled.
QUIET = 0.05


class ScreenWatch:
    """The watcher's frames, read as they come: (presentation time in ns, whether changed)."""

    def __init__(self, command, timeout):
        self.process = subprocess.Popen(command + PROBE, stdout=subprocess.PIPE)
        self.pending = b""
        self.last_ns = 0
        # Its first frame is the desktop's, its reference.
        self.changed = self.frame(time.monotonic() + timeout)[1]

    def frame(self, deadline):
        output = self.process.stdout.fileno()
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([output], [], [], left)[0]:
                raise RuntimeError("no frame on the screen within the timeout")
            chunk = os.read(output, 4096)
            if not chunk:
                raise RuntimeError("the screen watcher ended")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        nanoseconds, state = line.split()
        self.changed = state == b"changed"
        self.last_ns = int(nanoseconds)
        return self.last_ns, self.changed

    def arrives(self, seconds):
        output = self.process.stdout.fileno()
        return b"\n" in self.pending or bool(select.select([output], [], [], seconds)[0])

    def wait_desktop(self, deadline, phase_ns):
        """Waits until the screen shows the desktop and sway has had nothing to repaint for a
        while, then until PHASE_NS into a beat of its repaints."""
        while self.changed or self.arrives(QUIET):
            self.frame(deadline)
        now = time.monotonic_ns()
        beats = (now - self.last_ns) // BEAT_NS + 1
        time.sleep((self.last_ns + beats * BEAT_NS + phase_ns - now) / 1e9)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def measure(words, timeout, watch, phase_ns):
    deadline = time.monotonic() + timeout
    watch.wait_desktop(deadline, phase_ns)
    events = Sway(os.environ["SWAYSOCK"])
    if not events.request(SUBSCRIBE, '["window"]').get("success"):
        raise RuntimeError("sway refused the subscription")
    start = time.monotonic_ns()
    pid = os.posix_spawn(words[0], words, os.environ)
    frame_ms = rss = None
    try:
        while frame_ms is None:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window within the timeout")
            kind, event = events.receive(left)
            if kind == WINDOW_EVENT and event.get("change") == "new" and \
                    event["container"].get("pid") == pid:
                frame_ms = (time.monotonic_ns() - start) / 1e6
                rss = peak_rss_kib(pid)
        while True:
            shown, changed = watch.frame(deadline)
            if changed:
                break
        shown_ms = (shown - start) / 1e6
        Sway(os.environ["SWAYSOCK"]).request(RUN_COMMAND, f"[pid={pid}] kill")
        status = wait_exit(pid, timeout)
        if status is None:
            raise RuntimeError("did not end within the timeout after its close request")
        if status != 0:
            raise RuntimeError(f"ended with status {status} after closing")
        pid = None
        return frame_ms, shown_ms, rss
    finally:
        if pid is not None:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)


def main(arguments):
    runs, timeout, watcher, commands = 10, 10, None, []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--watch":
            watcher = arguments.pop(0).split()
        elif argument == "--runs":
            runs = int(arguments.pop(0))
        elif argument == "--timeout":
            timeout = int(arguments.pop(0))
        else:
            commands.append(argument.split())
    if not commands or not watcher:
        print("usage: wayland_harness.py --watch WATCHER [--runs N] [--timeout SECONDS] "
              "COMMAND...", file=sys.stderr)
        return 2
    try:
        watch = ScreenWatch(watcher, timeout)
    except (RuntimeError, OSError) as error:
        print(f"wayland_harness: {watcher[0]}: {error}", file=sys.stderr)
        return 1
    series = [([], [], []) for _ in commands]
    failed = set()
    # Round by round, one run of each program, as the X11 harness does.
    for run in range(runs):
        # Started at a fixed point of sway's beat, every program that commits before the same
        # repaint would show at the same time; each round starts at its own point, the rounds'
        # points spread evenly over a beat, as a user's starts fall anywhere in it.
        phase_ns = (2 * run + 1) * BEAT_NS // (2 * runs)
        for index, words in enumerate(commands):
            if index in failed:
                continue
            try:
                frame_ms, shown_ms, rss = measure(words, timeout, watch, phase_ns)
            except (RuntimeError, OSError) as error:
                print(f"wayland_harness: {os.path.basename(words[0])}: run {run + 1} {error}",
                      file=sys.stderr)
                failed.add(index)
                continue
            series[index][0].append(frame_ms)
            series[index][1].append(shown_ms)
            series[index][2].append(rss)
    watch.stop()
    print(f"{'program (Wayland, sway headless)':<40} {'runs':>5} {'map median':>11} "
          f"{'map min':>10} {'on screen median':>17} {'p10-p90':>16} {'peak RSS':>10}")
    for words, (frames, shown, peaks) in zip(commands, series):
        if frames:
            name = " ".join([os.path.basename(words[0])] + words[1:])
            tenths = statistics.quantiles(shown, n=10) if len(shown) > 1 else [shown[0]] * 9
            print(f"{name:<40.40} {len(frames):>5} {statistics.median(frames):>8.2f} ms "
                  f"{min(frames):>7.2f} ms {statistics.median(shown):>14.2f} ms "
                  f"{tenths[0]:>6.1f}-{tenths[-1]:>6.1f} ms {statistics.median(peaks) / 1024:>6.1f} MiB")
    return 1 if failed else 0


sys.exit(main(sys.argv[1:]))
