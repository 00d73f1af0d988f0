"""Writes text archives exactly as the game's own text archive writer does, so that a generated data
file reads back and writes out again byte for byte: UTF-8 with a byte order mark, CR LF line ends,
the "TXT" header line, one tab per nesting level, floats as single precision printed with "%f"."""

import struct


def single(value):
    """The value as the game holds it: rounded to single precision."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


class ArchiveText:
    def __init__(self):
        self.lines = ["TXT"]
        self.depth = 0

    def _line(self, text):
        self.lines.append("\t" * self.depth + text)

    def int(self, label, value):
        self._line("%s %d" % (label, value))

    def float(self, label, value):
        self._line("%s %f" % (label, single(value)))

    def bool(self, label, value):
        self._line("%s %s" % (label, "TRUE" if value else "FALSE"))

    def string(self, label, text):
        assert '"' not in text and "\n" not in text
        self._line('%s "%s"' % (label, text))

    def block(self, label):
        """Use as "with archive.block(label):"; the values inside go one tab deeper."""
        archive = self

        class Block:
            def __enter__(self):
                archive._line(label)
                archive.depth += 1

            def __exit__(self, *exc):
                archive.depth -= 1

        return Block()

    def data(self):
        """The file's bytes."""
        return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in self.lines).encode("utf-8")

    def save(self, path):
        with open(path, "wb") as file:
            file.write(self.data())

    def colour(self, label, argb):
        """A colour given as (alpha, red, green, blue) bytes, written as the game writes it."""
        self._line("%s %02x%02x%02x%02x" % (label, *argb))

    def rect(self, label, x, y, width, height):
        """A rectangle given by its left, top, width and height, written as the game writes it."""
        self._line("%s [ %d , %d , %d , %d ]" % (label, x, y, width, height))
