#!/usr/bin/env python3
"""A small HTTPS file server that stands in for the hosted application.

Serves one folder over TLS on 127.0.0.1, logs every request, and stops by
itself after a bounded time so a crashed test never leaves it behind.

    https_server.py --root DIR --cert PEM --key PEM [--port N] [--lifetime S]
                    [--log FILE] [--delay-ms N]

Requests for /report (any query) are answered 204 with no body: pages
under test send what they saw there, and tests read it from the log.

Requests for /export/<name> are answered as a web app answers an export:
a CSV document sent as an attachment named <name> (Content-Disposition
with a plain and a UTF-8 file name), whose rows name the file and the
export's serial number in this server's run, so no two exports are alike.
With the query "drop=1" the server sends the headers and half the body,
waits half a second and drops the connection, as a server that dies mid-way
does.
--delay-ms holds every answer back, as a server far away would.

With --port 0 (the default) the system picks a free port. Once the socket
listens, the server prints one line "port <number>" on standard output, so a
caller can wait for it.
"""

import argparse
import functools
import http.server
import itertools
import socket
import ssl
import sys
import threading
import time
import urllib.parse

# Rows in one export: enough that half of it is more than one network read.
EXPORT_ROWS = 2000


def export_body(name, serial):
    """The CSV text of export number `serial` of the file `name`."""
    rows = ["id,file,export,title"]
    rows += ["%d,%s,%d,Article %d of the export" % (row, name, serial, row) for row in range(1, EXPORT_ROWS + 1)]
    return ("\n".join(rows) + "\n").encode("utf-8")


def content_disposition(name):
    """An attachment header as web frameworks write it: a plain ASCII name
    for old clients and the exact one in UTF-8 (RFC 6266)."""
    plain = name.encode("ascii", "replace").decode("ascii").replace("\\", "_").replace('"', "_")
    return "attachment; filename=\"%s\"; filename*=UTF-8''%s" % (plain, urllib.parse.quote(name, safe=""))


class LoggingHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files from the root and writes one log line per request."""

    log_stream = sys.stderr
    delay_seconds = 0.0
    export_serials = itertools.count(1)

    def do_GET(self):
        if self.delay_seconds:
            time.sleep(self.delay_seconds)
        path, _, query = self.path.partition("?")
        if path == "/report":
            self.send_response(204)
            self.end_headers()
            return
        if path.startswith("/export/"):
            name = urllib.parse.unquote(path[len("/export/"):])
            self.send_export(name, drop="drop=1" in query.split("&"))
            return
        super().do_GET()

    def send_export(self, name, drop):
        body = export_body(name, next(self.export_serials))
        self.send_response(200)
        self.send_header("Content-Type", "text/csv; charset=utf-8")
        self.send_header("Content-Disposition", content_disposition(name))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not drop:
            self.wfile.write(body)
            return
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        time.sleep(0.5)
        self.close_connection = True
        self.connection.shutdown(socket.SHUT_RDWR)

    def end_headers(self):
        # Pages must be fetched fresh on every load, reloads included.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        self.log_stream.write("%s %s\n" % (self.log_date_time_string(), format % args))
        self.log_stream.flush()


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder to serve")
    parser.add_argument("--cert", required=True, help="certificate, PEM")
    parser.add_argument("--key", required=True, help="private key, PEM")
    parser.add_argument("--port", type=int, default=0, help="port to bind; 0 picks a free one")
    parser.add_argument("--lifetime", type=float, default=300.0,
                        help="seconds after which the server stops by itself")
    parser.add_argument("--delay-ms", type=float, default=0.0,
                        help="milliseconds to wait before answering each request")
    parser.add_argument("--log", help="append the request log to this file instead of standard error")
    return parser.parse_args(argv)


def main(argv):
    options = parse_arguments(argv)
    log_stream = open(options.log, "a", encoding="utf-8") if options.log else sys.stderr
    handler = functools.partial(type("Handler", (LoggingHandler,), {"log_stream": log_stream,
                                                           "delay_seconds": options.delay_ms / 1000.0}),
                                directory=options.root)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    timer = threading.Timer(options.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()

    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        timer.cancel()
        server.server_close()
        if log_stream is not sys.stderr:
            log_stream.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
