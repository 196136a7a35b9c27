# The files the game opens from data\: its texture loads and meshes, read from the loader tables of
# the game's source, and the numbered pictures its loops load, over counts read from the source too.
"""Usage: game_assets.py   (prints every texture with its loader, then the meshes)

The single texture loads and the meshes are the rows of `singleLoads` and `meshes`
(game/program/scene_init.cpp), read from the source. The numbered pictures are loaded by loops
over the game's constants (game/program/game_state.h), read from the source as well: the card
shadows 1..`cardShadowCount` (raw), the card counts the menu offers (colour only; the first
`menuCardCountEntries` of `offeredCardCounts`) and the card faces 1..`cardFaceCount` (with alpha).
"""
import collections

import cpp_tables

# What each loader makes of a picture: colour only (alpha dropped), colour and alpha, or a raw
# RGBA file with a size header.
COLOUR, ALPHA, RAW = "colour", "alpha", "raw"
LOADERS = {"loadTexture": COLOUR, "loadPngTexture": ALPHA, "loadRawTexture": RAW}

TextureLoad = collections.namedtuple("TextureLoad", "file kind slot")


def card_counts(root=cpp_tables.GAME):
    """The card counts the menu offers, in the order its count card cycles through them."""
    offered = cpp_tables.read_constant("offeredCardCounts", root)
    return list(offered[:cpp_tables.read_constant("menuCardCountEntries", root)])


def motif_count(root=cpp_tables.GAME):
    """The card faces: "1.png" .. "<motif_count>.png"."""
    return cpp_tables.read_constant("cardFaceCount", root)


def card_shadow_count(root=cpp_tables.GAME):
    """The card shadows: "shadow1.tex" .. "shadow<card_shadow_count>.tex"."""
    return cpp_tables.read_constant("cardShadowCount", root)


def texture_loads(root=cpp_tables.GAME):
    """Every texture the game loads, in load order: (file, kind, slot as written; None for the
    numbered pictures). root: the game's source folder."""
    rows, _ = cpp_tables.read_table("singleLoads", root)
    loads = []
    for row in rows:
        if row["loader"] not in LOADERS:
            raise cpp_tables.TableError("singleLoads: %s is loaded by %r, a loader the tools do not know" %
                                        (row["file"], row["loader"]))
        loads.append(TextureLoad(row["file"], LOADERS[row["loader"]], row["slot"]))
    loads += [TextureLoad("shadow%d.tex" % n, RAW, None) for n in range(1, card_shadow_count(root) + 1)]
    loads += [TextureLoad("num%d.png" % c, COLOUR, None) for c in card_counts(root)]
    loads += [TextureLoad(face, ALPHA, None) for face in card_faces(root)]
    return loads


def card_faces(root=cpp_tables.GAME):
    return ["%d.png" % i for i in range(1, motif_count(root) + 1)]


def textures(kind=None, root=cpp_tables.GAME):
    """File names of the textures the game loads (of one kind)."""
    return [t.file for t in texture_loads(root) if kind is None or t.kind == kind]


def texture_in_slot(slot, root=cpp_tables.GAME):
    """The picture the game loads into a slot, the slot written as in the source ("slot::deco")."""
    files = [t.file for t in texture_loads(root) if t.slot == slot]
    if len(files) != 1:
        raise cpp_tables.TableError("%d texture loads fill %s, expected one" % (len(files), slot))
    return files[0]


def meshes(root=cpp_tables.GAME):
    """{object list number: file} of the meshes the game loads."""
    rows, _ = cpp_tables.read_table("meshes", root)
    return {row["list"]: row["file"] for row in rows}


if __name__ == "__main__":
    for load in texture_loads():
        print("texture", load.file, load.kind)
    for number, name in sorted(meshes().items()):
        print("mesh", number, name)
