"""Share of the pixels in the middle of a 24-bit BMP that are clearly blue (the computer's desktop):
prints it as a percentage. Usage: e2e_bluish.py FILE"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
if bits != 24:
    sys.exit("not a 24-bit picture")
stride = (width * 3 + 3) & ~3
blue = total = 0
for y in range(abs(height) // 4, abs(height) * 3 // 4, 4):
    row = offset + y * stride
    for x in range(width // 4, width * 3 // 4, 4):
        b, g, r = data[row + x * 3], data[row + x * 3 + 1], data[row + x * 3 + 2]
        total += 1
        blue += b > r + 40 and b > 80
print(100 * blue // total)
