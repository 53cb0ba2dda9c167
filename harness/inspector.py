"""A minimal client of the web view's remote inspector (the HTTP/WebSocket
server that WebKitGTK opens when WEBKIT_INSPECTOR_HTTP_SERVER is set): enough
to evaluate JavaScript in the page and read the result. Standard library only."""

import base64
import json
import os
import re
import socket
import struct
import time


class WebSocket:
    def __init__(self, host, port, path, timeout=10):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("inspector closed the connection during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError("inspector refused the websocket: " + head.decode(errors="replace"))

    def send(self, text):
        payload = text.encode()
        header = bytes([0x81])
        mask = os.urandom(4)
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("inspector connection closed")
            data += chunk
        return data

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            data = self._read(n)
            if mask:
                data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError("inspector closed the websocket")
            if opcode in (9, 10):
                continue
            message += data
            if b0 & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


class JsError(Exception):
    pass


class NavigatedAway(JsError):
    """The expression ran, but its document was replaced before its promise
    settled: its result is lost, its effects may well have happened."""


class Inspector:
    """Evaluates JavaScript in the first page target of a web view."""

    def __init__(self, port, timeout=20):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                listing = self._get(port, "/")
                paths = re.findall(r"/socket/\d+/\d+/WebPage", listing)
                if paths:
                    self.ws = WebSocket("127.0.0.1", port, paths[0])
                    break
            except OSError as e:
                last = e
            time.sleep(0.2)
        else:
            raise TimeoutError(f"no inspectable page on port {port}: {last}")
        self.next_id = 1
        self.target = None
        self.events = []
        while self.target is None:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Target.targetCreated":
                self.target = message["params"]["targetInfo"]["targetId"]

    @staticmethod
    def _get(port, path):
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        return data.decode(errors="replace")

    def _call(self, method, params, timeout=20):
        inner_id = self.next_id
        self.next_id += 1
        inner = json.dumps({"id": inner_id, "method": method, "params": params})
        self.ws.send(json.dumps({"id": inner_id, "method": "Target.sendMessageToTarget",
                                 "params": {"targetId": self.target, "message": inner}}))
        self.ws.sock.settimeout(timeout)
        while True:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Target.dispatchMessageFromTarget":
                reply = json.loads(message["params"]["message"])
                if reply.get("id") == inner_id:
                    if "error" in reply:
                        raise JsError(reply["error"].get("message"))
                    return reply["result"]
            elif message.get("method") == "Target.targetCreated":
                # A navigation made a new page target: follow it.
                self.target = message["params"]["targetInfo"]["targetId"]

    def eval(self, expression, timeout=20):
        """Evaluates `expression`; awaits it when it is a promise. Returns the
        value, or raises JsError with a rejected promise's or thrown value.
        An evaluation that could not start because a navigation (the root
        page redirects) had no document ready is made in the new document;
        one that started is never made twice, since running its effects
        again (a toggle, say) would undo them. A value that is not a promise
        comes back with the evaluation itself, so a navigation the
        expression starts cannot overtake it; a promise whose document is
        replaced before it settles raises NavigatedAway."""
        for attempt in range(5):
            try:
                first = self._call("Runtime.evaluate", {"expression": self._start(expression),
                                                        "returnByValue": True}, timeout)
                break
            except JsError as e:
                if not self._cut_by_navigation(e) or attempt == 4:
                    raise
                time.sleep(0.2)
        outcome = first["result"].get("value")
        if "pending" in outcome:
            slot = int(outcome["pending"])
            take = f"(() => {{ const p = window.__evalSlots.get({slot}); window.__evalSlots.delete({slot}); return p; }})()"
            try:
                promise = self._call("Runtime.evaluate", {"expression": take, "returnByValue": False}, timeout)
                outcome = self._call("Runtime.awaitPromise", {"promiseObjectId": promise["result"]["objectId"],
                                                              "returnByValue": True}, timeout)["result"].get("value")
            except (JsError, KeyError) as e:
                raise NavigatedAway(f"the page was replaced before {expression} settled") from e
        if not outcome["ok"]:
            raise JsError(outcome["error"])
        return outcome.get("value")

    @staticmethod
    def _cut_by_navigation(error):
        return "Missing injected script" in str(error) or "context was destroyed" in str(error)

    @staticmethod
    def _start(expression):
        """Runs `expression` and answers {ok, value} or {ok, error} at once,
        or, for a promise, {pending: slot} with the settled outcome kept in
        the page under that slot."""
        return ("(() => { const fail = (e) => ({ok: false, error: (typeof e === 'string') ? e"
                " : String(e && e.message || e)}); let v; try { v = (" + expression + "); }"
                " catch (e) { return fail(e); }"
                " if (!v || typeof v.then !== 'function') return {ok: true, value: v};"
                " const slots = window.__evalSlots || (window.__evalSlots = new Map());"
                " const slot = window.__evalNext = (window.__evalNext || 0) + 1;"
                " slots.set(slot, Promise.resolve(v).then((value) => ({ok: true, value}), fail));"
                " return {pending: slot}; })()")

    def close(self):
        self.ws.close()
