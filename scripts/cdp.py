"""A small client of the browser's remote debugging protocol, on the standard library alone:
starts headless chromium, opens a page, sends commands and reads events over its WebSocket.
Used by webSmoke.py (CI's test of the web page) and webScreens.py."""
import base64
import http.client
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time


class ProtocolError(Exception):
    pass


class WebSocket:
    """The client half of RFC 6455, text frames only, enough for the protocol's JSON messages."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f'GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n'
                           f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n'
                           'Sec-WebSocket-Version: 13\r\n\r\n').encode())
        reply = b''
        while b'\r\n\r\n' not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ProtocolError('the browser closed the connection during the handshake')
            reply += chunk
        head, self.buffer = reply.split(b'\r\n\r\n', 1)
        if b' 101 ' not in head.split(b'\r\n')[0]:
            raise ProtocolError('the browser refused the WebSocket: ' + head.decode(errors='replace'))

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack('>H', n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack('>Q', n))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ProtocolError('the browser closed the connection')
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b''
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ProtocolError('the browser closed the connection')
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class Browser:
    """Headless chromium with a fresh profile, driven through one page."""

    def __init__(self, width=390, height=844, scale=1.0, mobile=True, profile=None):
        """A fresh profile, removed at close; or `profile`, a folder kept for the next browser."""
        self.keep_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix='bubbles-chromium-')
        binary = shutil.which('chromium') or shutil.which('chromium-browser')
        if not binary:
            raise ProtocolError('chromium is not installed (apt-get install chromium)')
        args = [binary, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--remote-debugging-port=0', f'--user-data-dir={self.profile}',
                f'--window-size={width},{height}', 'about:blank']
        # Chromium's sandbox does not start for root; anyone else keeps it.
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        if os.path.exists(port_file):
            os.remove(port_file)  # the last browser's, on a kept profile
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise ProtocolError('chromium did not start')
            time.sleep(0.05)
        self.port = int(open(port_file).read().split()[0])
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=30)
        connection.request('GET', '/json/list')
        pages = [t for t in json.loads(connection.getresponse().read()) if t['type'] == 'page']
        path = pages[0]['webSocketDebuggerUrl'].split(str(self.port), 1)[1]
        self.ws = WebSocket('127.0.0.1', self.port, path)
        self.next_id = 0
        self.events = []
        self.send('Page.enable')
        self.send('Runtime.enable')
        self.resize(width, height, scale, mobile)

    def send(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({'id': mine, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get('id') == mine:
                if 'error' in message:
                    raise ProtocolError(f'{method}: {message["error"].get("message")}')
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def resize(self, width, height, scale=1.0, mobile=True):
        self.width, self.height = width, height
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)
        self.send('Emulation.setTouchEmulationEnabled', enabled=mobile, maxTouchPoints=5 if mobile else 1)

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise ProtocolError(f'{expression}: {result["exceptionDetails"].get("text")} '
                                f'{result["exceptionDetails"].get("exception", {}).get("description", "")}')
        return result['result'].get('value')

    def wait_for(self, expression, timeout=20, every=0.05):
        """Evaluates until the value is truthy; returns it, or None when the time is up."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except ProtocolError as error:
                # A page being replaced (a reload) answers nothing for a moment.
                if 'navigated' not in str(error) and 'context' not in str(error):
                    raise
                value = None
            if value:
                return value
            time.sleep(every)
        return None

    def navigate(self, url):
        self.send('Page.navigate', url=url)

    def reload(self):
        """Returns once the new document is there (the old one would answer for a moment)."""
        self.evaluate('window.oldDocument = true')
        self.send('Page.reload', ignoreCache=False)
        self.wait_for('window.oldDocument === undefined', 30)

    def offline(self, off):
        self.send('Network.enable')
        self.send('Network.emulateNetworkConditions', offline=off, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    def touch(self, x, y, kind):
        points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 1}]
        self.send('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.08):
        self.touch(x, y, 'touchStart')
        time.sleep(hold)
        self.touch(x, y, 'touchEnd')

    def click(self, x, y, hold=0.08):
        self.send('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        self.send('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button='left', clickCount=1)
        time.sleep(hold)
        self.send('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button='left', clickCount=1)

    def key(self, key, code, key_code):
        for kind in ('rawKeyDown', 'keyUp'):
            self.send('Input.dispatchKeyEvent', type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as out:
            out.write(base64.b64decode(data))

    def close(self):
        if getattr(self, 'process', None) and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if not self.keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def game_query(browser, request):
    """A question to the running game (see Window::Impl::query); None before the game runs."""
    return browser.evaluate(
        "(window.Module && Module.gameWindow) ? JSON.parse(Module.ccall('bubbles_query', 'string', "
        f"['number', 'string'], [Module.gameWindow, {json.dumps(request)}])) : null")
