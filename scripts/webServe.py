#!/usr/bin/env python3
"""Serves the web version on this machine only: http://127.0.0.1:8080/ by default.

usage: webServe.py FOLDER [--port N]

A file is sent gzipped (its .gz beside it, made by webBuild.sh) to a browser that takes gzip, as a
web host would; .wasm goes as application/wasm, which the browser needs to compile it as it loads.
Every answer says "no-cache": a rebuilt page is seen at the next load.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        gz = path + '.gz'
        if 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(path) and os.path.isfile(gz):
            try:
                f = open(gz, 'rb')
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass  # quiet: the address is what the player needs to see


def main():
    parser = argparse.ArgumentParser(description='Serves the web version of the game.')
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        sys.exit(f'{args.folder} holds no page: build it with scripts/webBuild.sh')
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    except OSError as error:
        sys.exit(f'cannot serve on 127.0.0.1:{args.port}: {error.strerror} (another server there? try --port)')
    print(f'The game is served on http://127.0.0.1:{args.port}/ (Ctrl+C stops it)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
