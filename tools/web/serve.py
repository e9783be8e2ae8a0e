#!/usr/bin/env python3
"""Serves the browser build (build/web) and prints its address.

The files go out as they are, with the WebAssembly type the browser compiles it by while it
downloads, and with no caching so a rebuilt page is always the one seen. With --cert and --key
the page is served over HTTPS (a phone's tilt, wake lock and storage need a secure page).
"""
import argparse
import functools
import http.server
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):  # quiet: one line a request is noise in a terminal
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    scheme = "http"
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    shown = "127.0.0.1" if a.host in ("0.0.0.0", "") else a.host
    print(f"trailpark: serving {a.dir} on {scheme}://{shown}:{server.server_port}/", flush=True)
    if a.host in ("0.0.0.0", ""):
        print("  (every address of this machine; a phone on the same network opens it by the "
              "machine's address and accepts the self-signed certificate)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
