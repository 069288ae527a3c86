"""Share of the pixels in the middle of a 24-bit BMP that are clearly of one colour: blue (the
computer's desktop), green (a card table) or white (cards). Prints it as a percentage.
Usage: e2e_colour_share.py FILE [blue|green|white]"""
import struct
import sys

KINDS = {
    "blue": lambda r, g, b: b > r + 40 and b > 80,
    "green": lambda r, g, b: g > r + 40 and g > b + 20,
    "white": lambda r, g, b: min(r, g, b) > 180,
}

data = open(sys.argv[1], "rb").read()
wanted = KINDS[sys.argv[2] if len(sys.argv) > 2 else "blue"]
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
if bits != 24:
    sys.exit("not a 24-bit picture")
stride = (width * 3 + 3) & ~3
hits = total = 0
for y in range(abs(height) // 4, abs(height) * 3 // 4, 4):
    row = offset + y * stride
    for x in range(width // 4, width * 3 // 4, 4):
        b, g, r = data[row + x * 3], data[row + x * 3 + 1], data[row + x * 3 + 2]
        total += 1
        hits += wanted(r, g, b)
print(100 * hits // total)
