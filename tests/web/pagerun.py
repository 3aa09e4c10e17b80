#!/usr/bin/env python3
"""Loads a page of a folder in headless Chromium and reports on it.

Serves FOLDER on 127.0.0.1 (a free port), starts Debian's chromium headless
with WebGL 2 on SwiftShader and a fresh profile, talks to it over the
DevTools pipe (--remote-debugging-pipe: no network port, no library), opens
the page, waits until the root element's data-state matches, optionally
runs a script in the page, writes the canvas's pixels as a PNG, and prints
one JSON object: the state, the frame, the console messages, the draw log
and the script's result. Exit status 0 when the state was reached, 1 when
it was not (the JSON says what was seen), 2 on a usage error.
"""
import argparse
import base64
import functools
import http.server
import json
import math
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time


def chromium_flags(profile, webgl2=True):
    flags = [
        "--headless=new",
        "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        "--ignore-gpu-blocklist",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--no-default-browser-check", "--disable-quic", "--disable-extensions",
        "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
        "--autoplay-policy=no-user-gesture-required",
        "--window-size=1024,768",
        "--user-data-dir=" + profile,
        "--remote-debugging-pipe",
    ]
    if not webgl2:
        flags.append("--disable-webgl2")
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class DevTools:
    def __init__(self, process, to_browser, from_browser):
        self.process = process
        self.to_browser = to_browser
        self.from_browser = from_browser
        self.next_id = 0
        self.buffer = b""
        self.events = []

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed the DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(method + ": " + json.dumps(message["error"]))
                return message.get("result", {})
            self.events.append(message)


def console_text(event):
    params = event["params"]
    if event["method"] == "Runtime.consoleAPICalled":
        parts = []
        for arg in params.get("args", []):
            parts.append(str(arg.get("value", arg.get("description", ""))))
        return params["type"], " ".join(parts)
    if event["method"] == "Runtime.exceptionThrown":
        details = params["exceptionDetails"]
        text = details.get("exception", {}).get("description") or details.get("text", "")
        return "exception", text
    if event["method"] == "Log.entryAdded":
        entry = params["entry"]
        return entry["level"], entry.get("text", "")
    return None


def grid_ticks(fps, n):
    return int(math.floor(n * 1000.0 / fps + 1e-7))


def nearest_frame(fps, seconds):
    """The frame of the fps grid nearest to seconds, as runtime/FrameGrid.cpp chooses it."""
    n = max(0, int(math.floor(seconds * fps)) - 1)
    while grid_ticks(fps, n) < seconds * 1000.0 - 1e-6:
        n += 1
    if n == 0:
        return 0
    before = seconds * 1000.0 - grid_ticks(fps, n - 1)
    past = grid_ticks(fps, n) - seconds * 1000.0
    return n - 1 if before <= past else n


def heaviest(profile, count):
    """Self time per function name, in milliseconds, heaviest first."""
    nodes = {node["id"]: node for node in profile["nodes"]}
    deltas = profile.get("timeDeltas", [])
    self_ms = {}
    for sample, delta in zip(profile.get("samples", []), deltas[1:] + [0]):
        name = nodes[sample]["callFrame"]["functionName"] or "(anonymous)"
        self_ms[name] = self_ms.get(name, 0.0) + delta / 1000.0
    ranked = sorted(self_ms.items(), key=lambda item: -item[1])[:count]
    return [[name, round(ms, 1)] for name, ms in ranked]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("query", help="the page and its parameters, e.g. afterglow.html?fps=10&step&at=20")
    parser.add_argument("--wait", default="playing|paused", help="regular expression for data-state")
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--png", help="write the canvas here")
    parser.add_argument("--script", help="JavaScript run in the page once the state is reached (its value is reported)")
    parser.add_argument("--then-wait", help="after the script: wait for this data-frame value")
    parser.add_argument("--stills", help="comma-separated times: after the state, step the virtual clock (fps= in"
                        " the query) to each time in turn and write DIR/still-TTT.TTT.png (with --out)")
    parser.add_argument("--out", help="folder for --stills")
    parser.add_argument("--no-webgl2", action="store_true")
    parser.add_argument("--profile", type=int, metavar="N",
                        help="profile the page's main thread until the state is reached; report the N heaviest functions")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    args = parser.parse_args()

    handler = functools.partial(Quiet, directory=args.folder)
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], args.query)

    profile = tempfile.mkdtemp(prefix="pagerun-")
    to_child_r, to_child_w = os.pipe()
    from_child_r, from_child_w = os.pipe()

    def child_fds():
        os.dup2(to_child_r, 3)
        os.dup2(from_child_w, 4)

    process = subprocess.Popen([args.chromium] + chromium_flags(profile, not args.no_webgl2) + ["about:blank"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=child_fds, close_fds=False)
    os.close(to_child_r)
    os.close(from_child_w)
    tools = DevTools(process, to_child_w, from_child_r)
    report = {"url": url}
    reached = False
    try:
        target = tools.call("Target.createTarget", url="about:blank")["targetId"]
        session = tools.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        tools.call("Runtime.enable", session)
        tools.call("Log.enable", session)
        tools.call("Page.enable", session)
        tools.call("Emulation.setDeviceMetricsOverride", session, width=1024, height=768, deviceScaleFactor=1,
                   mobile=False)
        if args.profile:
            tools.call("Profiler.enable", session)
            tools.call("Profiler.setSamplingInterval", session, interval=500)
            tools.call("Profiler.start", session)
        started = time.monotonic()
        tools.call("Page.navigate", session, url=url)

        def evaluate(expression):
            result = tools.call("Runtime.evaluate", session, expression=expression, returnByValue=True,
                                awaitPromise=True)
            return result.get("result", {}).get("value")

        state = ""
        pattern = re.compile("^(" + args.wait + ")$")
        while time.monotonic() - started < args.timeout:
            state = evaluate("document.documentElement.dataset.state || ''") or ""
            if pattern.match(state) or state.startswith("error") or state == "ended":
                break
            time.sleep(0.1)
        reached = bool(pattern.match(state))
        report["state"] = state
        if args.profile:
            profile_data = tools.call("Profiler.stop", session)["profile"]
            report["profile"] = heaviest(profile_data, args.profile)
        report["seconds"] = round(time.monotonic() - started, 2)
        if reached and args.stills:
            fps = float(re.search(r"fps=([0-9.]+)", args.query).group(1))
            report["stills"] = {}
            for text in args.stills.split(","):
                frame = nearest_frame(fps, float(text))
                shown = int(evaluate("document.documentElement.dataset.frame"))
                if frame > shown:
                    evaluate("Module._afterglowStep(%d)" % (frame - shown))
                    while time.monotonic() - started < args.timeout:
                        if evaluate("document.documentElement.dataset.frame") == str(frame):
                            break
                        time.sleep(0.02)
                data = evaluate("document.getElementById('canvas').toDataURL('image/png')")
                name = os.path.join(args.out, "still-%07.3f.png" % float(text))
                with open(name, "wb") as out:
                    out.write(base64.b64decode(data.split(",", 1)[1]))
                report["stills"][text] = evaluate("document.documentElement.dataset.frame")
        if reached and args.script:
            report["script"] = evaluate(args.script)
            if args.then_wait:
                while time.monotonic() - started < args.timeout:
                    if evaluate("document.documentElement.dataset.frame") == args.then_wait:
                        break
                    time.sleep(0.05)
        report["frame"] = evaluate("document.documentElement.dataset.frame || ''")
        report["time"] = evaluate("document.documentElement.dataset.time || ''")
        report["draws"] = evaluate("typeof afterglowPage === 'undefined' ? [] : afterglowPage.draws")
        if args.png and reached:
            data = evaluate("document.getElementById('canvas').toDataURL('image/png')")
            with open(args.png, "wb") as out:
                out.write(base64.b64decode(data.split(",", 1)[1]))
        messages = []
        for event in tools.events:
            text = console_text(event)
            if text:
                messages.append({"level": text[0], "text": text[1]})
        report["console"] = messages
    finally:
        try:
            tools.call("Browser.close")
        except Exception:
            pass
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(json.dumps(report, indent=1))
    return 0 if reached else 1


if __name__ == "__main__":
    sys.exit(main())
