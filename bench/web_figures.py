#!/usr/bin/python3
"""The browser build's speed figures, in headless Chromium (SwiftShader's WebGL) at a phone's
size, 390x844 CSS pixels at ratio 3, pinned to two cores:

  bench/web_figures.py [BUILD_DIR]      (default build-web, from scripts/build-web)

Prints one line per figure:
  first frame    from the page's navigation to the end of the first frame, median of 5 loads
                 (a fresh tab each; the browser's cache warm after the first)
  paced fps      frames a second under the autopilot (?autoplay&seed=3), the median of the
                 one-second windows of 20 s after a second of warm-up, median of 3 loads
  render scale   the canvas's pixels per CSS pixel each play ended at (the screen's ratio, or
                 lower where the frame rate needed it)
  wasm size      stairhop.wasm as served, and gzipped (-9), in bytes
Needs: chromium, python3-websocket, taskset.
"""

import functools
import gzip
import http.server
import os
import statistics
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import webpage  # noqa: E402

LOADS = 5
PLAYS = 3
PLAY_SECONDS = 20


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def first_frame_seconds(page, address):
    page.navigate(address)
    page.wait_for("the first frame", lambda r: r.get("frames", 0) > 0, 30)
    # The game's clock is the page's: its start, seen from the navigation, plus its first frame.
    return page.evaluate("""(function () {
        var r = window.stairhopReport();
        return performance.now() / 1000 - r.wallSeconds + r.firstFrameSeconds;
    })()""")


def paced_fps(page, address):
    page.navigate(address)
    page.wait_for("the first frame", lambda r: r.get("frames", 0) > 0, 30)
    page.pump(1.0)
    windows = []
    last = page.report()["frames"], time.time()
    for _ in range(PLAY_SECONDS):
        page.pump(1.0)
        frames, now = page.report()["frames"], time.time()
        windows.append((frames - last[0]) / (now - last[1]))
        last = frames, now
    return statistics.median(windows), page.report()["renderScale"]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web"))
    handler = functools.partial(QuietHandler, directory=build)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d/stairhop.html" % server.server_address[1]
    browser = webpage.Browser(pin=["taskset", "-c", "0,1"])
    try:
        loads = []
        for i in range(LOADS):
            page = browser.new_page()
            loads.append(first_frame_seconds(page, address + "?seed=%d" % (i + 1)))
            page.close()
        plays = []
        for _ in range(PLAYS):
            page = browser.new_page()
            plays.append(paced_fps(page, address + "?autoplay&seed=3"))
            page.close()
    finally:
        browser.close()
        server.shutdown()
    with open(os.path.join(build, "stairhop.wasm"), "rb") as f:
        wasm = f.read()
    print("first frame    %.2f s median (%s)" % (statistics.median(loads),
                                              ", ".join("%.2f" % s for s in loads)))
    print("paced fps      %.1f median (%s)" % (statistics.median(f for f, _ in plays),
                                             ", ".join("%.1f" % f for f, _ in plays)))
    print("render scale   %s (canvas pixels per CSS pixel at the end of each play)" % (
        ", ".join("%g" % scale for _, scale in plays)))
    print("wasm size      %d bytes, %d gzipped" % (len(wasm), len(gzip.compress(wasm, 9))))


if __name__ == "__main__":
    main()
