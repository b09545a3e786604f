"""A small Chrome DevTools protocol client for Debian's headless Chromium.

It starts the browser with --remote-debugging-pipe, so the protocol runs over
two pipes (JSON messages ended by a NUL byte) and no port or web socket is
involved; the browser gets a fresh profile folder and downloads nothing.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
         "--autoplay-policy=user-gesture-required"]


def find_chromium():
    """CHROMIUM from the environment, else chromium (or a relative) on PATH."""
    explicit = os.environ.get("CHROMIUM")
    if explicit:
        return explicit
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("cdp: no chromium on PATH (set CHROMIUM to the browser's path)")


class ProtocolError(Exception):
    pass


class Browser:
    """One headless browser and one page target attached to it."""

    def __init__(self, width=480, height=800, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="velmora-chromium-")
        flags = list(FLAGS) + ["--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                               "--remote-debugging-pipe"] + list(extra_flags)
        # Chromium refuses to start as root without this, which turns its
        # sandbox off; a normal user keeps the sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Only the two browser ends are passed on (to fds 3 and 4 below).
        for fd in (self._to_browser, self._from_browser):
            os.set_inheritable(fd, False)
        for fd in (to_browser_r, from_browser_w):
            os.set_inheritable(fd, True)
        # The browser reads commands on fd 3 and writes answers on fd 4.
        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen([find_chromium()] + flags + ["about:blank"], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.width, self.height = width, height

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._cond:
                    self._answers[None] = True
                    self._cond.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._cond:
                    if "id" in msg:
                        self._answers[msg["id"]] = msg
                    else:
                        self._events.append(msg)
                    self._cond.notify_all()

    def call(self, method, timeout=30, **params):
        with self._cond:
            self._next_id += 1
            mid = self._next_id
        msg = {"id": mid, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            msg["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        until = time.time() + timeout
        with self._cond:
            while mid not in self._answers:
                if None in self._answers:
                    raise ProtocolError("the browser closed its pipe during " + method)
                left = until - time.time()
                if left <= 0:
                    raise ProtocolError("no answer to %s in %d s" % (method, timeout))
                self._cond.wait(left)
            answer = self._answers.pop(mid)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def events(self, method=None):
        """The events received so far (of one method), oldest first; they stay."""
        with self._cond:
            return [e for e in self._events if method is None or e.get("method") == method]

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError("page threw: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, seconds, step=0.05):
        """Polls a page expression until it is truthy; its value, or None after seconds."""
        until = time.time() + seconds
        while time.time() < until:
            try:
                value = self.evaluate(expression)
            except ProtocolError:
                value = None  # the page is being replaced (a reload, a navigation)
            if value:
                return value
            time.sleep(step)
        return None

    def add_script(self, source):
        """Runs source in every new document before its own scripts; returns its identifier."""
        return self.call("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]

    def remove_script(self, identifier):
        self.call("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=False)

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def mouse(self, kind, x, y, buttons=1):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=buttons,
                  clickCount=1)

    def key(self, key, code, keycode):
        """A key pressed and let go (key and code as in KeyboardEvent, keycode its legacy number)."""
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=keycode,
                      nativeVirtualKeyCode=keycode)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id), ...] still on the screen."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for (x, y, i) in points])

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except ProtocolError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)
