#!/usr/bin/python3
# Builds the game's two outline fonts, "Vividly" (texts) and "Anjhay" (menu title), from Debian font packages.
# Each font is renamed (new family, full and PostScript names), overlaps removed, and cut down to code page 1252.
"""Usage: make_fonts.py OUTDIR

Sources (Debian packages, both SIL Open Font License 1.1):
  fonts-comic-neue : ComicNeue-Bold.otf  -> Vividly-Regular.otf, family "Vividly"
  fonts-lobster    : lobster.otf (Lobster Two Bold Italic) -> Anjhay.otf, family "Anjhay", condensed to 68 %

Renaming keeps the Reserved Font Names of the sources out of every name of the result.
Overlaps are removed because the game's outline tessellation fills by the odd winding rule.
The results carry TrueType (quadratic) outlines in their .otf files: Wine's wglUseFontOutlines
reads cubic CFF curves as quadratic ones and then drops glyphs whose outline crosses itself.
"""
import os
import subprocess
import sys
import tempfile

VIVIDLY_SRC = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
ANJHAY_SRC = "/usr/share/fonts/opentype/lobster/lobster.otf"
ANJHAY_CONDENSE = 0.68  # "Christmas Zelmora" then ends inside a 5:4 screen (see check_assets.py)

# fontforge does the outline work in a child process (its module is only for /usr/bin/python3).
FF_SCRIPT = r'''
import sys, fontforge, psMat
src, dst, sx = sys.argv[1], sys.argv[2], float(sys.argv[3])
f = fontforge.open(src)
if 0xAF not in f:
    # the title font has no macron: make one from the hyphen, raised to the cap line
    hy = f[0x2D]
    g = f.createChar(0xAF, "macron")
    g.addReference(hy.glyphname, psMat.translate(0, 420))
    g.width = hy.width
f.selection.all()
for g in f.glyphs():
    if g.references:
        g.unlinkRef()
f.selection.all()
if sx != 1.0:
    for g in f.glyphs():
        w = g.width
        g.transform(psMat.scale(sx, 1.0))
        g.width = int(round(w * sx))
f.selection.all()
f.removeOverlap()
f.round()
f.correctDirection()
f.generate(dst)   # dst ends in .ttf: TrueType quadratic outlines
'''

CP1252 = sorted(set(
    [c for c in range(0x20, 0x7F)] +
    [ord(bytes([b]).decode("cp1252")) for b in range(0x80, 0x100)
     if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)]))


def outline_pass(src, dst, sx):
    with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as s:
        s.write(FF_SCRIPT)
    try:
        subprocess.run(["/usr/bin/python3", s.name, src, dst, str(sx)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.unlink(s.name)


def rename(path, out, family, note):
    from fontTools import subset
    from fontTools.ttLib import TTFont
    font = TTFont(path, recalcTimestamp=False)
    opts = subset.Options()
    opts.layout_features = []
    opts.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "DSIG", "FFTM", "hdmx", "LTSH", "VDMX"]
    opts.name_IDs = [0, 8, 9, 11, 12, 13, 14]
    opts.notdef_outline = True
    opts.glyph_names = True
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=CP1252)
    sub.subset(font)

    name = font["name"]
    copyright_text = name.getDebugName(0) or ""
    ps = family + "-Regular"
    name.names = [n for n in name.names if n.nameID in (0, 8, 9, 11, 12, 13, 14)]
    entries = {
        0: copyright_text + " Modified 2026 for the game Zelmora: " + note,
        1: family, 2: "Regular", 3: "Zelmora:" + ps + ":2026", 4: family, 5: "Version 1.000",
        6: ps,
        13: "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        14: "https://openfontlicense.org",
    }
    for nid, text in entries.items():
        name.removeNames(nameID=nid)
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [ps]
        top = cff.topDictIndex[0]
        top.FullName = family
        top.FamilyName = family
        top.Weight = "Regular"
        if hasattr(top, "Notice"):
            top.Notice = copyright_text[:200]
    os2 = font["OS/2"]
    os2.usWeightClass = 400
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # REGULAR, not bold/italic
    font["head"].macStyle = 0
    font["head"].created = font["head"].modified = 3849984000   # 2026-01-01, so rebuilds give the same bytes
    font.save(out)


def write_licence(outdir):
    """OFL.txt beside the fonts: both sources' copyright notices and the licence text from Debian's copy."""
    from fontTools.ttLib import TTFont
    notices = [TTFont(VIVIDLY_SRC)["name"].getDebugName(0),
               "Copyright (c) 2011, Pablo Impallari (www.impallari.com|impallari@gmail.com),\n"
               "Copyright (c) 2011, Igino Marini. (www.ikern.com|mail@iginomarini.com),\n"
               "with Reserved Font Names \"Lobster\" and \"Lobster Two\"."]
    text = open("/usr/share/doc/fonts-lobster/copyright", encoding="utf-8").read().splitlines()
    start = next(i for i, l in enumerate(text) if "SIL OPEN FONT LICENSE Version 1.1" in l) - 1
    end = next(i for i, l in enumerate(text) if "OTHER DEALINGS IN THE FONT SOFTWARE" in l) + 1
    body = [("" if l.strip() == "." else l[1:].rstrip()) for l in text[start:end]]
    with open(os.path.join(outdir, "OFL.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("Fonts in this folder\n\n")
        f.write("Vividly-Regular.otf (family \"Vividly\") is a Modified Version of Comic Neue Bold:\n")
        f.write(notices[0] + "\n\n")
        f.write("Anjhay.otf (family \"Anjhay\") is a Modified Version of Lobster Two Bold Italic:\n")
        f.write(notices[1] + "\n\n")
        f.write("Changes for Zelmora (2026): renamed (no Reserved Font Name is used), outline overlaps removed,\n"
                "cut down to code page 1252, outlines converted to TrueType curves, Anjhay condensed to\n"
                "%d %% width. Both fonts remain under the SIL Open Font License 1.1, reproduced below.\n\n" % round(ANJHAY_CONDENSE * 100))
        f.write("\n".join(body) + "\n")


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "data/fonts"
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        a = os.path.join(tmp, "v.ttf")
        outline_pass(VIVIDLY_SRC, a, 1.0)
        rename(a, os.path.join(outdir, "Vividly-Regular.otf"), "Vividly",
               "made from Comic Neue Bold, renamed, overlaps removed, reduced to code page 1252.")
        b = os.path.join(tmp, "a.ttf")
        outline_pass(ANJHAY_SRC, b, ANJHAY_CONDENSE)
        rename(b, os.path.join(outdir, "Anjhay.otf"), "Anjhay",
               "made from Lobster Two Bold Italic by Pablo Impallari and Igino Marini, renamed, condensed to %d %%, "
               "overlaps removed, reduced to code page 1252." % round(ANJHAY_CONDENSE * 100))
    write_licence(outdir)


if __name__ == "__main__":
    main()
