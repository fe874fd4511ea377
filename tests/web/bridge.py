"""The control interface of the app in the browser, offered as the Qt app offers it: a TCP
port on loopback that takes one JSON request per line and answers one JSON line, so that the
end-to-end drivers (tools/walk_first_start.py, tests/e2e) drive the browser app unchanged. Each
request goes to window.velkControl in the page; "screenshot" is answered from the browser's
own capture of the phone's screen."""
import json
import socket
import threading


class ControlBridge:
    def __init__(self, browser):
        self.browser = browser
        self.lock = threading.Lock()
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(4)
        self.port = self.server.getsockname()[1]
        self.closed = False
        threading.Thread(target=self._accept, daemon=True).start()

    # A file to answer the page's file choosers with (the photo library, the camera where the
    # page has no viewfinder), or None to leave them and the viewfinder to the test.
    pick_file = None

    # Photos taken in the page's viewfinder (the camera through getUserMedia).
    viewfinder_photos = 0

    def answer_choosers(self):
        if not self.pick_file:
            return
        # The viewfinder shows chromium's fake camera: the shutter, once it shows a picture.
        if self.browser.evaluate(
                "(function(){var b=document.getElementById('velk-camera-shutter'),"
                "v=document.querySelector('#velk-camera video');"
                "if(!b||b.disabled||!v||!v.videoWidth)return false;b.click();return true})()"):
            self.viewfinder_photos += 1
        opened = [e for e in self.browser.events if e.get("method") == "Page.fileChooserOpened"]
        for e in opened:
            self.browser.events.remove(e)
            self.browser.call("DOM.setFileInputFiles", files=[self.pick_file],
                              backendNodeId=e["params"]["backendNodeId"])

    def handle(self, request):
        """One request (a dict) to its reply (a dict)."""
        with self.lock:
            self.answer_choosers()
            if request.get("op") == "screenshot":
                self.browser.screenshot(request.get("path", "shot.png"))
                return {"ok": True}
            # Where the test answers file choosers, a tap is the member's own action, as a
            # finger's would be: the page may open a chooser only then.
            gesture = bool(self.pick_file) and request.get("op") == "tap"
            text = self.browser.evaluate("velkControl(%s)" % json.dumps(json.dumps(request)),
                                         gesture=gesture)
            return json.loads(text)

    def _accept(self):
        while not self.closed:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        reader = conn.makefile("r", encoding="utf-8", newline="\n")
        try:
            for line in reader:
                if not line.strip():
                    continue
                try:
                    reply = self.handle(json.loads(line))
                except Exception as e:  # noqa: BLE001 - every failure is a reply
                    reply = {"ok": False, "error": "bridge: %s" % e}
                conn.sendall((json.dumps(reply, ensure_ascii=False) + "\n").encode("utf-8"))
        except OSError:
            pass
        finally:
            conn.close()

    def close(self):
        self.closed = True
        self.server.close()
