#!/usr/bin/env python3
"""A one-connection Telnet server that offers MCCP2 and, once the client
agrees, sends a text through the compressed stream.

  mccp2_server.py --port-file FILE --text FILE [--corrupt]

With --corrupt the compressed stream is broken after its first bytes. The
port is written to FILE once the server listens; what the client sent
before the agreement and whether it closed cleanly go to standard output.
"""
import argparse
import socket
import zlib

IAC, DO, WILL, SB, SE, COMPRESS2 = 255, 253, 251, 250, 240, 86


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--text", required=True)
    parser.add_argument("--corrupt", action="store_true")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    with open(args.port_file + ".tmp", "w") as out:
        out.write(str(listener.getsockname()[1]))
    import os
    os.rename(args.port_file + ".tmp", args.port_file)

    client, _ = listener.accept()
    client.settimeout(10)
    client.sendall(bytes([IAC, WILL, COMPRESS2]))
    seen = b""
    while bytes([IAC, DO, COMPRESS2]) not in seen:
        data = client.recv(4096)
        if not data:
            print("client closed before agreeing")
            return
        seen += data
    print("agreed")
    with open(args.text, "rb") as f:
        text = f.read()
    # The start of compression and the first compressed bytes in one write.
    deflate = zlib.compressobj()
    head = bytes([IAC, SB, COMPRESS2, IAC, SE])
    if args.corrupt:
        first = deflate.compress(text[:1000]) + deflate.flush(zlib.Z_SYNC_FLUSH)
        client.sendall(head + first + b"\xff\xff\xff\xff" + b"garbage" * 100)
    else:
        client.sendall(head + deflate.compress(text[:5000]))
        for at in range(5000, len(text), 65536):
            client.sendall(deflate.compress(text[at:at + 65536]))
        client.sendall(deflate.flush(zlib.Z_FINISH))
        client.shutdown(socket.SHUT_WR)
    # Wait for the client to close its side.
    try:
        while client.recv(65536):
            pass
        print("client closed")
    except OSError as error:
        print("client error", error)


if __name__ == "__main__":
    main()
