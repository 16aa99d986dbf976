"""Headless Chromium driven over the DevTools protocol, for scripts/test-web and the browser
benchmark: a fresh profile, a phone's screen with touch, the page's console and errors kept,
taps and drags as a finger makes them, and PNG screenshots read back to check what they show.
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import urllib.request
import zlib

import websocket

# A phone: 390x844 CSS pixels at three device pixels each, with touch.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": float(os.environ.get('RATIO', 3)), "mobile": True}

# The machine's network is closed: nothing of Chromium's own may try to reach out.
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--mute-audio",
    "--autoplay-policy=user-gesture-required", "--enable-unsafe-swiftshader",
    # A page in the background keeps its frames: the tests hide pages on purpose only.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]


class Browser:
    """One Chromium with an empty profile of its own, removed when it closes."""

    def __init__(self, pin=None):
        """`pin`: a command to start Chromium under (taskset, for the benchmark)."""
        self.profile = tempfile.mkdtemp(prefix="stairhop-chromium-")
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile,
                                  "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen((pin or []) + ["chromium"] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.port = self._wait_for_port()

    def _wait_for_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited at start (status %d)" % self.process.returncode)
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.1)
        raise RuntimeError("chromium did not open its DevTools port within 30 s")

    def new_page(self, phone=True):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        with urllib.request.urlopen(request, timeout=10) as response:
            target = json.load(response)
        return Page(target["webSocketDebuggerUrl"], target["id"], self, phone)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, url, target_id, browser, phone):
        self.browser = browser
        self.target_id = target_id
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.errors = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")
        if phone:
            self.call("Emulation.setDeviceMetricsOverride", PHONE)
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
            if params["type"] == "error":
                self.errors.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append(details.get("exception", {}).get("description", details["text"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(params["entry"]["text"])

    def call(self, method, params=None):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method,
                                     "params": params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]["message"]))
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Lets the page run for `seconds`, collecting its console meanwhile."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.evaluate("0")
            time.sleep(min(0.05, max(0.0, deadline - time.time())))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise RuntimeError("page script failed: %s" % details.get("exception", {}).get(
                "description", details["text"]))
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def report(self):
        return self.evaluate("window.stairhopReport ? window.stairhopReport() : null")

    def wait_for(self, what, test, seconds):
        """The first report for which test(report) holds, or RuntimeError naming `what`."""
        deadline = time.time() + seconds
        report = None
        while time.time() < deadline:
            try:
                report = self.report()
            except RuntimeError:
                report = None  # between two documents (a reload)
            if report and test(report):
                return report
            time.sleep(0.05)
        brief = {k: report[k] for k in ("frames", "screen", "score", "gameState")
                 if report and k in report}
        raise RuntimeError("%s within %g s (last report: %s)" % (what, seconds, brief))

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 0}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.1)
        self.touch("touchEnd")

    def drag(self, x0, y0, x1, y1, seconds=0.5, steps=15):
        self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        self.touch("touchEnd")

    def button(self, name):
        """The centre of the named button of the current report, in CSS pixels."""
        for button in (self.report() or {}).get("buttons", []):
            if button["name"] == name:
                x, y, w, h = button["rect"]
                return x + w / 2, y + h / 2
        return None

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def small_capture(self, scale=0.2):
        """A screenshot of the whole page at a fraction of its size, as PNG bytes."""
        clip = {"x": 0, "y": 0, "width": PHONE["width"], "height": PHONE["height"],
                "scale": scale}
        return base64.b64decode(self.call("Page.captureScreenshot",
                                          {"format": "png", "clip": clip})["data"])

    def set_hidden(self, hidden):
        """Makes the page look hidden to itself (another tab in front), or visible again."""
        self.evaluate("""(function (hidden) {
            Object.defineProperty(document, "hidden", {value: hidden, configurable: true});
            Object.defineProperty(document, "visibilityState",
                {value: hidden ? "hidden" : "visible", configurable: true});
            document.dispatchEvent(new Event("visibilitychange"));
        })(%s)""" % ("true" if hidden else "false"))

    def close(self):
        """Closes the tab and waits until it is gone (and so has let go of its locks)."""
        try:
            self.socket.close()
        finally:
            base = "http://127.0.0.1:%d/json" % self.browser.port
            urllib.request.urlopen("%s/close/%s" % (base, self.target_id), timeout=10).close()
            deadline = time.time() + 10
            while time.time() < deadline:
                with urllib.request.urlopen(base + "/list", timeout=10) as response:
                    if all(t["id"] != self.target_id for t in json.load(response)):
                        break
                time.sleep(0.05)


def png_colours(data, step=7):
    """The distinct colours of a sample of an 8-bit RGB or RGBA PNG's pixels."""
    pos = 8
    width = height = colour_type = 0
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type not in (2, 6):
                raise ValueError("only 8-bit RGB or RGBA pictures are read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        if row % step == 0:
            for x in range(0, width, step):
                colours.add(bytes(line[x * channels:x * channels + 3]))
        previous = line
    return colours
