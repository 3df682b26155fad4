#!/usr/bin/env python3
"""Runs every benchmark and measurement of the game and prints one table of the figures, each
next to its goal. Timings are medians of repeated runs; counts are exact.

Usage: bench/table.py BUILD_DIRECTORY
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
game = f"{build}/molventarik"
# The game's words and sounds' lengths, which the measurements wait for, from the game itself
# (facts.sh for the scripts; the page's measurements read facts.json beside it).
os.environ["MOLVENTARIK_FACTS"] = os.path.abspath(f"{build}/facts.sh")
rows = []
started = time.monotonic()

# What each measurement is for, said as it starts: some take minutes.
measuring = {
    "molventarik_bench": "the screen, the editor, a whole game and the audio rendering (in-process)",
    "measure-audio": "the audio's boundaries, frequencies and underruns",
    "measure-window.sh": "the window: processor while waiting, first frame, key to echo, memory",
    "measure-terminal.sh": "the terminal: processor while waiting, bytes per echo",
    "measure-sound-server.sh": "the sound servers: 20 plays of each piece through each, every core busy",
    "measure-sound-hosts.sh": "the first sound after an opening in each host through each server, every core busy",
    "measure-idle-audio.sh": "the audio's processor time while the game waits",
    "measure-web.mjs": "the web page in Chromium: bytes, first frame, key to echo, waiting, underruns",
    "measure-web-sound.mjs": "the page's sound in both browsers: processor while waiting and per second of sound, dropouts",
}


def elapsed():
    seconds = int(time.monotonic() - started)
    return f"{seconds // 60} min {seconds % 60:02d} s"


def run(command):
    name = os.path.basename(command[0] if command[0] != "node" else command[1])
    print(f"== bench, at {elapsed()}: {measuring.get(name, name)}", flush=True)
    print("$", " ".join(command), flush=True)
    # Its output as it comes, so that a long measurement is seen to go on.
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    for line in process.stdout:
        print(line, end="", flush=True)
        lines.append(line)
    process.wait()
    return "".join(lines)


def row(figure, value, goal):
    rows.append((figure, value, goal))


def find(pattern, text, default="not measured"):
    match = re.search(pattern, text, re.MULTILINE)
    return match.group(1) if match else default


# The in-process benchmarks, five repetitions each, medians.
results = tempfile.NamedTemporaryFile(suffix=".json")
run([f"{build}/bench/molventarik_bench", "--benchmark_repetitions=5",
     "--benchmark_report_aggregates_only=true", f"--benchmark_out={results.name}",
     "--benchmark_out_format=json"])
medians = {}
try:
    with open(results.name) as file:
        data = json.load(file)
    for benchmark in data["benchmarks"]:
        if benchmark.get("aggregate_name") == "median":
            medians[benchmark["run_name"]] = benchmark
except (ValueError, KeyError):
    pass


def median_time(name, unit="us"):
    b = medians.get(name)
    if not b:
        return "not measured"
    scale = {"ns": 1, "us": 1e3, "ms": 1e6}
    nanoseconds = b["real_time"] * scale[b["time_unit"]]
    return f"{nanoseconds / scale[unit]:.2f} {unit}"


def counter(name, key, fmt="{:.2f}", scale=1):
    b = medians.get(name)
    return fmt.format(b[key] * scale) if b and key in b else "not measured"


row("screen: print an 80-character line", median_time("printEightyCharacterLine"), "well under a frame")
row("screen: scroll the text window", median_time("scrollTextWindow"), "<= 20 us")
row("editor: time per typed-ahead character", counter("typeAheadAtTheEnd", "time_per_char", "{:.0f} ns", 1e9), "-")
row("editor: cells written per typed character", counter("typeAheadAtTheEnd", "cells_per_char"), "near 1")
row("a whole scripted game (title, 5 guesses, loss)", median_time("wholeScriptedGame"), "< 1 ms")
row("audio: render one second", median_time("renderOneSecondOfAudio"), "a tiny fraction of 1 s")
row("audio: fill one device callback", median_time("fillOneCallback"), "-")

audio = run([f"{build}/bench/measure-audio"])
row("audio: largest boundary error", find(r"Largest boundary error: (\d+ samples)", audio), "0 samples")
row("audio: largest frequency error", find(r"largest frequency error: ([\d.]+ %) \(goal", audio), "<= 0.05 %")
row("audio: underruns, device sink, all cores busy", find(r"underruns: (\d+)", audio), "0")
row("audio: underruns on a real device", "no device here" if "no audio device" in audio
    else find(r"real device.*?underruns: (\d+)", audio), "0")

window = run(["bench/measure-window.sh", game])
row("window: CPU while waiting for a key", find(r"CPU while waiting for a key: ([\d.]+ %)", window), "< 0.5 % of a core")
row("window: start to first presented frame", find(r"start to first presented frame: ([\d.]+ ms)", window), "< 150 ms")
row("window: key event to presented echo", find(r"key event to presented echo: ([\d.]+ ms)", window), "within one frame")
row("window: resident memory", find(r"resident memory: (\d+ MB)", window), "< 60 MB")

# The window on a high-density screen, twice as large: what drawing four times the pixels costs.
dense = run(["env", "xvfb_screen=3840x2160x24", "xvfb_dpi=192", "bench/measure-window.sh", game])
row("window at 192 dpi: its size", find(r"the window (\d+ x \d+)", dense), "2560 x 1920")
row("window at 192 dpi: drawing one frame, median", find(r"drawing one frame: median ([\d.]+ ms)", dense), "-")
row("window at 192 dpi: key event to presented echo", find(r"key event to presented echo: ([\d.]+ ms)", dense), "within one frame")
row("window at 192 dpi: resident memory", find(r"resident memory: (\d+ MB)", dense), "-")

terminal = run(["bench/measure-terminal.sh", game])
row("terminal: CPU while waiting for a key", find(r"while waiting for a key: ([\d.]+ ms of processor per second)", terminal), "essentially none")
row("terminal: bytes to echo one character", find(r"echo of one typed character: (\d+ bytes)", terminal), "-")

sound_processor = run(["bench/measure-sound-processor.sh", game])
for where, goal in (("terminal host", "<= 1.5 % of a core"), ("window host", "<= 2 % of a core"), ("pacat playing a square wave", "-")):
    row(f"sound: processor per second of sound, {where}",
        find(rf"^sound, {where}.*?: ([\d.]+ ms of processor per second of sound \([\d.]+ % of one core\))", sound_processor), goal)

# The sound servers' sections, each under its own heading: PulseAudio and PipeWire, each as it
# starts and with its threads real-time; every core busy throughout, 20 plays of each piece.
servers = re.split(r"^--- (.+) ---$", run(["bench/measure-sound-server.sh", f"{build}/bench/measure-audio"]), flags=re.MULTILINE)
for name, output in zip(servers[1::2], servers[2::2]):
    if "not measured" in output and "Sound server" not in output:
        row(f"{name}: dropouts in 20 plays, all cores busy", find(r"(not measured, .*)$", output), "0")
        continue
    row(f"{name}: dropouts in 20 plays, all cores busy", find(r"sound server dropouts in \d+ plays: (\d+)", output), "0")
    row(f"{name}: largest boundary error inside a run", find(r"largest boundary error inside a run without a dropout: (\d+ samples)", output),
        "0 samples")
    row(f"{name}: tone call to its first sample there, worst, running", find(r"first sample at the server: ([\d.]+ ms) at most", output),
        "<= 150 ms")
    row(f"{name}: the same for the first sound after an opening", find(r"first sample at the server: .*?, ([\d.]+ ms) reopened \(goal", output),
        "<= 250 ms")
    row(f"{name}: pieces heard sample for sample as rendered", find(r"(\d+ of them) sample for sample", output), "all 60")
    row(f"{name}: game's thread woke up late, at most", find(r"woke up at most ([\d.]+ ms) late", output), "-")
    row(f"{name}: processor time the hypervisor took meanwhile", find(r"\(steal\) meanwhile: ([\d.]+ %)", output), "-")

# The first sound after an opening as the game plays it, in each host through each server.
hosts = run(["bench/measure-sound-hosts.sh", game])
for host in ("terminal", "window"):
    for server in ("pulseaudio", "pipewire"):
        unmeasured = find(rf"^sound(?:, {host} host(?:, {server})?| in the hosts): (not measured, .*)$", hosts)
        for play, sounds, which in (("lost rounds", "the falling sweeps", 1), ("a replay of won rounds", "the rising sweeps", 1),
                                    ("a replay of won rounds", "the title melodies", 2)):
            heard = find(rf"^sound, {host} host, {server}, every core busy, {play}: " + r".*?dropouts \d+" * (which - 1) + r".*?dropouts (\d+)", hosts, None)
            row(f"sound, {host} host, {server}: dropouts in {sounds} after an opening, all cores busy", heard or unmeasured, "0")

idle = run(["bench/measure-idle-audio.sh", game])
row("audio: CPU while waiting, disk driver", find(r"idle audio, disk driver: ([\d.]+ ms) of processor over 10 s", idle), "none measurable over 10 s")
row("audio: CPU while waiting, dummy driver", find(r"idle audio, dummy driver: ([\d.]+ ms) of processor over 10 s", idle), "none measurable over 10 s")

# The web host in Chromium: the site built by its own cross build, the tools from the lock file.
print(f"== bench, at {elapsed()}: the web build and its tools", flush=True)
built = subprocess.run(["bash", "tests/web/build.sh", ".", f"{build}/web", f"{build}/web-tools"],
                       capture_output=True, text=True)
web = run(["node", "bench/measure-web.mjs", f"{build}/web/site", f"{build}/web-tools"]) if built.returncode == 0 \
    else built.stdout + built.stderr
row("web: page bytes, gzipped", find(r"page bytes, gzipped: ([\d.]+ KB)", web), "<= 120 KB")
row("web: navigation to first drawn frame", find(r"navigation to first drawn frame: (\d+ ms)", web), "<= 200 ms")
row("web: key event to echo on canvas", find(r"key event to echo on canvas: ([\d.]+ ms)", web), "within one frame")
row("web: main thread while waiting, 10 s", find(r"main thread ([\d.]+ ms)", web), "about 0")
row("web: browser processes while waiting, 10 s", find(r"all processes (\d+ ms)", web), "-")
row("web: worklet underruns, all cores busy", find(r"worklet underruns, every core busy: (\d+)", web), "0")

# The page's sound in both browsers, each into a sound server of its own, recorded there.
reference = next((f"{build}/{where}/web-reference" for where in ("tests/web", "bench")
                  if os.path.exists(f"{build}/{where}/web-reference")), "web-reference")
sound = run(["node", "bench/measure-web-sound.mjs", f"{build}/web/site", f"{build}/web-tools", reference]) if built.returncode == 0 else built.stdout + built.stderr
for browser in ("chromium", "firefox"):
    waiting = re.search(rf"^{browser}: all processes over 10 s, waiting for a key: (\d+) ms; a blank page: (\d+) ms", sound, re.MULTILINE)
    row(f"web, {browser}: all processes over 10 s waiting for a key, against a blank page",
        f"{waiting.group(1)} ms / {waiting.group(2)} ms" if waiting else "not measured", "<= blank + 100 ms")
    playing = re.search(rf"^{browser}: all processes per second of sound .*?: ([\d.]+ ms) \(([\d.]+ %) of one core\);"
                        rf" a plain AudioBufferSourceNode .*?: ([\d.]+ ms) \(([\d.]+ %)", sound, re.MULTILINE)
    row(f"web, {browser}: all processes per second of sound, title melody / plain AudioBufferSourceNode",
        f"{playing.group(1)} ({playing.group(2)}) / {playing.group(3)} ({playing.group(4)})" if playing else "not measured",
        "near the plain node's")
for label in ("chromium", "firefox", "chromium, the server's and the browser's audio threads real-time",
              "firefox, the server's and the browser's audio threads real-time"):
    row(f"web, {label}: dropouts in 20 recorded plays, all cores busy",
        find(rf"^{re.escape(label)}: \d+ plays of the title melody .*?: dropouts (\d+)", sound), "0")

width = max(len(r[0]) for r in rows)
valueWidth = max(len(r[1]) for r in rows)
print()
print(f"{'figure':<{width}}  {'measured':<{valueWidth}}  goal")
print(f"{'-' * width}  {'-' * valueWidth}  {'-' * 20}")
for figure, value, goal in rows:
    print(f"{figure:<{width}}  {value:<{valueWidth}}  {goal}")
print(f"\nThe benchmarks took {elapsed()}.")
