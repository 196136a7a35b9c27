#!/usr/bin/python3
"""Writes the fuzzers' seed corpora (seeds/<fuzzer>/) from the readers' test fixtures: the same
files and texts the tests build, plus the smallest of the game's own files. Deterministic; run
it again after changing a fixture:  /usr/bin/python3 tests/fuzz/make_seeds.py"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SEEDS = os.path.join(HERE, "seeds")


def write(fuzzer, name, data):
    folder = os.path.join(SEEDS, fuzzer)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def copy(fuzzer, path):
    folder = os.path.join(SEEDS, fuzzer)
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(ROOT, path), os.path.join(folder, os.path.basename(path)))


def pattern(i):
    return (i * 37 + 11) & 0xFF


# --- BMP (runtime/gl3d/tests/texture_test.cpp) ----------------------------------------------------
def bmp24(width, height, top_down=False):
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray(pattern(y * width * 3 + i) for i in range(width * 3))
        pixels += line + bytes(row - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, 24, 0,
                       len(pixels), 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + bytes(pixels)


def bmp_os2(width, height):
    row = (width * 3 + 3) & ~3
    pixels = bytes(pattern(i) for i in range(row * height))
    info = struct.pack("<IHHHH", 12, width, height, 1, 24)
    return b"BM" + struct.pack("<IHHI", 26 + len(pixels), 0, 0, 26) + info + pixels


for w, h in [(1, 1), (2, 2), (4, 4), (3, 2)]:
    write("bmp_header", "bmp24_%dx%d.bmp" % (w, h), bmp24(w, h))
write("bmp_header", "top_down_2x3.bmp", bmp24(2, 3, top_down=True))
write("bmp_header", "os2_2x1.bmp", bmp_os2(2, 1))
write("bmp_header", "rows_missing.bmp", bmp24(4, 4)[:54 + 2 * 12])


# --- WAV (dlls/tests/prospeed_sound_test.cpp) ----------------------------------------------------
def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def format_body(tag, channels, rate, bits):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


def samples(n):
    return bytes((i * 7) & 0xFF for i in range(n))


def riff(chunks):
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def pcm_wav(channels, rate, bits, frames):
    return riff(chunk(b"fmt ", format_body(1, channels, rate, bits)) +
                chunk(b"data", samples(frames * channels * bits // 8)))


def extensible_wav(sub_tag):
    f = format_body(0xFFFE, 2, 44100, 16) + struct.pack("<HHIH", 22, 16, 3, sub_tag)
    f += b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71"
    return riff(chunk(b"fmt ", f) + chunk(b"data", samples(400)))


write("wav_reader", "mono8.wav", pcm_wav(1, 11025, 8, 30))
write("wav_reader", "stereo16.wav", pcm_wav(2, 44100, 16, 30))
write("wav_reader", "mono24.wav", pcm_wav(1, 48000, 24, 30))
write("wav_reader", "extensible.wav", extensible_wav(1))
write("wav_reader", "chunk_before_data.wav",
      riff(chunk(b"fmt ", format_body(1, 1, 22050, 16)) + chunk(b"LIST", b"odd") + chunk(b"data", samples(200))))
write("wav_reader", "data_cut_short.wav", pcm_wav(1, 22050, 16, 1000)[:300])
write("wav_reader", "data_first.wav",
      riff(chunk(b"data", samples(64)) + chunk(b"fmt ", format_body(1, 2, 8000, 8))))
copy("wav_reader", "data/sounds/click.wav")


# --- PNG (dlls/tests/prospeed_png_test.cpp) ------------------------------------------------------
def png_chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)


def png(width, height, colour, depth, rows, interlace=0, extra=b""):
    head = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", head) + extra +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def plain_png(width, height, channels, colour, depth=8):
    size = channels * depth // 8
    rows = [bytes(pattern((y * width) * size + i) for i in range(width * size)) for y in range(height)]
    return png(width, height, colour, depth, rows)


def adam7_png(width, height):
    # Seven passes of an RGB picture, each pass its own sequence of filtered rows.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        for y in range(y0, height, dy):
            if len(xs):
                raw += b"\x00" + bytes(pattern(y * width * 3 + x * 3 + k) for x in xs for k in range(3))
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", head) + png_chunk(b"IDAT", zlib.compress(raw, 9)) +
            png_chunk(b"IEND", b""))


write("png_decode", "grey_3x2.png", plain_png(3, 2, 1, 0))
write("png_decode", "grey_alpha_2x2.png", plain_png(2, 2, 2, 4))
write("png_decode", "rgb_3x2.png", plain_png(3, 2, 3, 2))
write("png_decode", "rgba_2x2.png", plain_png(2, 2, 4, 6))
write("png_decode", "rgb16_2x2.png", plain_png(2, 2, 3, 2, depth=16))
write("png_decode", "grey1_9x2.png", png(9, 2, 0, 1, [b"\xA5\x80", b"\x5A\x00"]))
palette = png_chunk(b"PLTE", bytes(range(12))) + png_chunk(b"tRNS", b"\x00\x80")
write("png_decode", "palette_trns_4x2.png", png(4, 2, 3, 2, [b"\x1B", b"\xE4"], extra=palette))
write("png_decode", "adam7_rgb_5x5.png", adam7_png(5, 5))
copy("png_decode", "data/textures/white.png")
copy("png_decode", "data/textures/edge.png")
# The runtime's own decoder (pictures made by Create) reads the same files.
os.makedirs(os.path.join(SEEDS, "picture_png"), exist_ok=True)
for name in sorted(os.listdir(os.path.join(SEEDS, "png_decode"))):
    shutil.copyfile(os.path.join(SEEDS, "png_decode", name), os.path.join(SEEDS, "picture_png", name))


# --- numbers (runtime/core/tests/numtext_test.cpp, decimal_reader_test.cpp) ---------------------
numbers = ["  12.5xyz  ", "-2.7", "$1F", "$1f", "$-A", "$FFFFFFFF", "$100000001", "&17", "&18", "%101",
           "%102", "$", "$G", "abc", "\t 7 \n", "\xA0" "5", "1e3", "3000000000", "-2147483648",
           "1e400", "-1e400", "1e-400", "0e400", "12e", "12e+", "12E2", "0.000", ".", "-", "  -",
           "  -1.5e2x", "+7", "1.2.3", ".5", "5.", "0.1", "007", "1e0009", "2.5e-3", "1e3456",
           "123456789012345678901234567890", "4.9406564584124654e-324", "1.7976931348623157e308",
           "0.30000000000000004", "2.2250738585072011e-308"]
for i, text in enumerate(numbers):
    write("number_reader", "number_%02d.txt" % i, text)


# --- command lines (runtime/core/tests/params_test.cpp) ------------------------------------------
lines = ["prog", "prog a b", "prog   a    b   ", "   prog", '"C:\\Program Files\\z.exe" skipmenu',
         "prog a\tb", 'prog a"b c', 'prog "ab"cd', 'prog "a b', 'prog "" x', 'prog  a "b c" d',
         'prog a"b c"', '"C:\\My Games\\z.exe"', '"a""b"', 'prog "', "", "    "]
for i, text in enumerate(lines):
    write("command_line", "line_%02d.txt" % i, text)


# --- regular expressions (runtime/core/tests/regexpr_test.cpp) ------------------------------------
# Each seed: a modifier byte (bit 0 i, 1 r, 2 s, 3 g, 4 m, 5 x; r, s and g on by default), the
# expression, a NUL, the input. The cases are read from the test's tables.
import re

C_STRING = r'"((?:[^"\\]|\\.)*)"'


def c_text(literal):
    return literal.encode("latin-1").decode("unicode_escape").encode("latin-1")


def modifier_byte(mods):
    bits = 2 | 4 | 8
    for sign, letter in re.findall(r"([+-])([irsgmx])", mods):
        bit = 1 << "irsgmx".index(letter)
        bits = bits | bit if sign == "+" else bits & ~bit
    return bits


with open(os.path.join(ROOT, "runtime", "core", "tests", "regexpr_test.cpp"), encoding="latin-1") as f:
    test_source = f.read()
count = 0
for m in re.finditer(r"\{" + C_STRING + r", " + C_STRING + r", (?:" + C_STRING + r"|P_REGEX_\w+)", test_source):
    expression, mods, text = c_text(m.group(1)), m.group(2), c_text(m.group(3) or "a")
    write("regex", "case_%03d.txt" % count, bytes([modifier_byte(mods)]) + expression + b"\0" + text)
    count += 1


# --- meshes and raw textures (game/tests/mesh_readers_test.cpp, texture_formats_test.cpp) ---------
def arg3(T, Q, G, M, polygon_vertices):
    out = b"3ARG V0.1A" + struct.pack("<4i", T, Q, G, M) + bytes(24)
    out += struct.pack("<%dd" % (T * 6), *[float(i % 7) for i in range(T * 6)])          # stream 1
    out += struct.pack("<%dd" % (Q * 2), *[0.5] * (Q * 2))                               # its texture block
    out += struct.pack("<%dd" % (Q * 8), *[float(i % 5) for i in range(Q * 8)])          # stream 2
    for _ in range(5):                                                                   # colours, dissolve, shininess
        out += struct.pack("<%dI" % ((M + 1) * 3), *[0x3F000000] * ((M + 1) * 3))
    out = out[:len(out) - 2 * (M + 1) * 3 * 4] + struct.pack("<%dI" % ((M + 1) * 2), *[0x3F800000] * ((M + 1) * 2))
    out += struct.pack("<%di" % (G + 1), *[min(T, 3 * g) for g in range(G + 1)])
    out += struct.pack("<%di" % (G + 1), *[min(Q, 4 * g) for g in range(G + 1)])
    out += struct.pack("<i", len(polygon_vertices))
    for n in polygon_vertices:
        record = bytearray(26137)
        record[0:4] = struct.pack("<i", n)
        out += bytes(record)
    out += struct.pack("<%di" % (G + 1), *[min(g, len(polygon_vertices)) for g in range(G + 1)])
    for g in range(G + 1):
        name = b"m%d" % (g % (M + 1))
        out += struct.pack("<i", len(name)) + name
    for m in range(M + 1):
        name = b"m%d" % m
        out += struct.pack("<i", len(name)) + name
    for m in range(M + 1):
        name = b"tex%d.png" % m if m % 2 else b"x"
        out += struct.pack("<i", len(name)) + name
    return out


write("mesh_3arg", "small.3arg", arg3(6, 8, 2, 1, []))
write("mesh_3arg", "polygon.3arg", arg3(3, 4, 1, 0, [5]))
write("mesh_3arg", "cut.3arg", arg3(6, 8, 2, 1, [])[:120])
write("mesh_3arg", "cut_polygon.3arg", arg3(3, 4, 1, 0, [5])[:2000])
# Once slow: the largest stream counts in a file that ends after them (zeros read one by one).
write("mesh_3arg", "largest_counts_short.3arg", b"3ARG V0.1A" + struct.pack("<4i", 104166, 104166, 0, 0) + b"\x01")

cube = ("mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 1 0\n")
box_mtl = ("newmtl red\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nNs 50\nd 0.5\nmap_Kd red.png\n"
           "newmtl blue\nKd 0 0 1\nmap_d mask.png\nmap_bump b.png\n")
objs = [
    cube + "f 1 2 3\nusemtl red\nf 1/1/1 2/2/1 3/3/1\nf 1/1/2 2/2/2 3/3/2 4/1/2\nusemtl blue\nf 1 2 3 4 5\nf 5 4 3 2 1 2\n",
    cube + "f 2//2 3//2 4//2\nf 2 3 5\nf 1/2 2/3 3/1\n",
    cube + "f -3/-1/-1 -2/-2/-2 -1/-3/-1\nv 9 9 9\nf -1 -2 -6/1/1\n",
    "mtllib box.mtl\nv 1 2 3 4\nvt 5 6 7\n v 8 8 8\nvn  1 2\nf 1/1 1/1 1/1 \nxx usemtl a\n",
    cube + "usemtl x\nf 1 2 104166\n",
]
for i, obj in enumerate(objs):
    write("mesh_obj", "case_%d.txt" % i, obj.encode("latin-1") + b"\0" + box_mtl.encode("latin-1"))
with open(os.path.join(ROOT, "data", "objects", "rect.obj"), "rb") as f:
    rect_obj = f.read()
with open(os.path.join(ROOT, "data", "objects", "rect.mtl"), "rb") as f:
    rect_mtl = f.read()
# The first lines of the game's own file (the whole of it makes every run slow).
write("mesh_obj", "rect_start.txt", b"\n".join(rect_obj.split(b"\n")[:60]) + b"\0" + rect_mtl)


def raw_texture(width, height, extra=b""):
    return struct.pack("<ii", width, height) + bytes(pattern(i) for i in range(4 * width * height)) + extra


write("tex_header", "tex_2x2.tex", raw_texture(2, 2))
write("tex_header", "tex_3x1_trailing.tex", raw_texture(3, 1, b"\1\2\3"))
write("tex_header", "tex_cut.tex", raw_texture(4, 4)[:40])
write("tex_header", "tex_negative.tex", struct.pack("<ii", -1, 4) + bytes(16))


# --- VTGL models (runtime/gl3d/tests/vtgl_test.cpp) ----------------------------------------------
def doubles(values):
    return struct.pack("<%dd" % len(values), *values)


def record_file(magic, type2, letters4, count, offsets, data):
    return magic + b"\x01\x00" + type2 + letters4 + struct.pack("<5i", count, *offsets) + data


v3 = [1, 2, 3, -1, -2, -3, 0.5, 0.25, 0.125]
t3 = [0, 1, 1, 0, 0.5, 0.5]
c3 = [1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5]
n3 = [0, 0, 1, 0, 1, 0, 1, 0, 0]
write("vtgl_records", "vctn.vtg", record_file(b"VTGL", b"T ", b"VCTN", 3, (32, 104, 152, 248),
                                                doubles(v3) + doubles(t3) + doubles(c3) + doubles(n3)))
write("vtgl_records", "nv.vtg", record_file(b"VTGL", b"TS", b"NV  ", 3, (32, 104, 104, 104), doubles(v3) + doubles(n3)))
write("vtgl_records", "vv.vtg", record_file(b"VTGL", b"PY", b"VV  ", 3, (32, 104, 104, 104), doubles(v3)))
write("vtgl_records", "empty.vtg", record_file(b"VTGL", b"LL", b"    ", 3, (32, 32, 32, 32), b""))
write("vtgl_records", "seek.vtg", record_file(b"VTGL", b"T ", b"V N ", 3, (104, -5, 99999, 32), doubles(n3) + doubles(v3)))
write("vtgl_records", "wrong_magic.vtg", record_file(b"VTGX", b"P ", b"V   ", 3, (32, 0, 0, 0), doubles(v3)))
write("vtgl_records", "cut_header.vtg", b"VTGL\x01\x00T V   ")
write("vtgl_records", "count_past_end.vtg", record_file(b"VTGL", b"P ", b"V   ", 4, (32, 0, 0, 0), doubles(v3)))
write("vtgl_records", "second_block_past_end.vtg", record_file(b"VTGL", b"P ", b"VN  ", 3, (32, 0, 0, 40), doubles(v3)))

texts = [
    "// T\r\nT; V ;2\r\n -0.500000, -0.500000 ,0.000000\r\n 0.000000, -0.500000 ,0.000000\r\n"
    " -0.500000, 0.000000 ,0.000000\r\n 0.500000, 0.500000 ,0.000000\r\n 0.000000, 0.500000 ,0.000000\r\n"
    " 0.500000, 0.000000 ,0.000000\r\n",
    "TS;V;2\n0,0,0\n1,0,0\n",
    "P;VCTN;2\n1,2,3;0.5,0.25,1,1;0,1;0,0,1\n-1, -2.5, 1e1 ; 1,0,0,0.5 ; 0.5,0.5 ; 0,1,0\n",
    "P;VN;2\n1,-2,0;\n0,3,-1;\n",
    "P;VN;2;1,1,1,2\n2,0,1;\n0,2,5;\n",
    "P;NV;2\n;5,5,5\n;-1,-1,-1\n",
    "// comments only\n\n/ b\n",
    "// model\n\n   \nt;V;1\n0,0,0\n",
    "TRI;V;1\n0,0,0\n",
    "P;V;-2\n0,0,0\n",
    "// c\nP;V;3\n0,0,0\n\n// x\n1,1,1\n",
    "P;V;2\n1,1,1\n\x1a" "2,2,2\n",
    "Q;V;600000000\n0,0,0\n",
    "P;Vx;1\n// c\n0,0,0;1\n",
    "P;CV;2\n1,1,1,1;\n1,1,1,1;0,0,0\n",
    "LS;VC;2\n0,0,0;1,1,1,1\n1,1,1;0,0,0,1\n",
    "ts;V;1\n0,0,0\n",
]
for i, text in enumerate(texts):
    write("vtgl_text", "text_%02d.txt" % i, text)
# Once slow: many letters on many short lines (each letter looked its field up from the line's
# start, and every letter past the last field was read and reported on every line).
write("vtgl_text", "many_letters.txt", "P;V" + "N" * 600 + "xT;300\n" + "1,2\n" * 300)
