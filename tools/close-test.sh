#!/usr/bin/env bash
# Closes the real game through the system (Alt+F4) at many moments with a sound device and
# fails on any crash, any close over 1 s or a hang: tools/play/close_many.py (its options:
# --closes N, default 40; --limit S; --keep DIR). The build must be there.
#   tools/close-test.sh [--closes N] ...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec /usr/bin/python3 tools/play/close_many.py "$@"
