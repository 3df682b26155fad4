#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with a plain static file server, on a free port, and prints the
address to open. Usage: tools/serve-web.py FOLDER [PORT]"""

import functools
import http.server
import sys

folder = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"Molventarik is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
