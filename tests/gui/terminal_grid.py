"""The terminal's cells in a window dump: where the text begins below the
menu bar and ends above the vitals bar, the cell size, and the colours of a
cell."""

COLUMNS, ROWS = 80, 24
BLACK = (0, 0, 0)


def near(a, b, tolerance=48):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class TerminalGrid:
    def __init__(self, image, columns=COLUMNS, rows=ROWS):
        self.image = image
        # The menu bar is light; the terminal's background is black.
        self.top = next(y for y in range(image.height) if image.pixel(1, y) == BLACK)
        # The vitals bar, when the server sends vitals, is light too.
        bottom = next(y for y in range(image.height - 1, -1, -1) if image.pixel(1, y) == BLACK)
        self.cell_height = (bottom + 1 - self.top) // rows
        # The scroll bar is on the right; the terminal ends where black does
        # (on the last row, which nothing covers).
        y = bottom - 1
        right = next(x for x in range(image.width - 1, -1, -1) if image.pixel(x, y) == BLACK)
        self.cell_width = (right + 1) // columns
        self.columns, self.rows = columns, rows

    def cell_pixels(self, column, row):
        for y in range(self.top + row * self.cell_height, self.top + (row + 1) * self.cell_height):
            for x in range(column * self.cell_width, (column + 1) * self.cell_width):
                yield self.image.pixel(x, y)

    def background(self, column, row):
        return self.image.pixel(column * self.cell_width + 1, self.top + row * self.cell_height + 1)

    def foreground(self, column, row):
        """The pixel of the cell least like its background: the text colour."""
        back = self.background(column, row)
        return max(self.cell_pixels(column, row), key=lambda p: sum(abs(a - b) for a, b in zip(p, back)))

    def rows_pixels(self, first, count):
        return [self.image.pixel(x, y)
                for y in range(self.top + first * self.cell_height, self.top + (first + count) * self.cell_height)
                for x in range(0, self.columns * self.cell_width, 3)]
