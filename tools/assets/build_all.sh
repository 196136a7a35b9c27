#!/usr/bin/env bash
# Regenerates the whole asset tree under data/ from Debian packages only, then checks it.
# Usage: tools/assets/build_all.sh [DATADIR]   (default: data/ of this repository)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="${1:-$here/../../data}"
bash "$here/../setup.sh" --assets
py=/usr/bin/python3   # Debian's interpreter: python3-pil, python3-numpy, python3-fonttools, python3-fontforge

"$py" "$here/make_fonts.py" "$data/fonts"          # fonts first: the menu-card pictures use them
"$py" "$here/make_meshes.py" "$data"               # meshes (OBJ/MTL -> 3ARG) and decoration shadows
"$py" "$here/make_textures.py" "$data"             # every other picture and the raw card shadows
"$py" "$here/make_sounds.py" "$data"               # the four WAV effects
"$py" "$here/make_music.py" "$data"                # the two MP3 loops (takes about half a minute)
"$py" "$here/check_assets.py" "$data"
