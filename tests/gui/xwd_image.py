"""Reads an X window dump (xwd, TrueColor ZPixmap, four bytes a pixel) and writes PNG,
with the standard library only."""

import struct
import zlib


class XwdImage:
    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size = fields[0]
        self.width, self.height = fields[4], fields[5]
        self.byte_order = fields[7]  # 0 LSB first, 1 MSB first
        self.bytes_per_line = fields[12]
        colormap_entries = fields[19]  # ncolors
        # Depth 24 is stored in four bytes a pixel.
        if self.bytes_per_line < 4 * self.width:
            raise ValueError("only four bytes a pixel are read")
        self.red_mask, self.green_mask, self.blue_mask = fields[14], fields[15], fields[16]
        self.pixels = data[header_size + 12 * colormap_entries:]

    def pixel(self, x, y):
        offset = y * self.bytes_per_line + 4 * x
        raw = self.pixels[offset:offset + 4]
        value = int.from_bytes(raw, "little" if self.byte_order == 0 else "big")
        return (self._channel(value, self.red_mask), self._channel(value, self.green_mask),
                self._channel(value, self.blue_mask))

    @staticmethod
    def _channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def write_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                rows.extend(self.pixel(x, y))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
            out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "rb") as f:
        XwdImage(f.read()).write_png(sys.argv[2])
