# The 3D layer's transforms and the scene's camera, stated in Python: "Move", "Rotate" and "Scale"
# as 4 x 4 matrices, the perspective projection, and the camera and card values the tools share.
"""Matrices are lists of four rows, act on column vectors, and are composed as OpenGL composes
them: each command multiplies onto the current matrix (M := M * T), so a chain of commands reads
in the order the game issues them. Standard library only.

Everything here is written down from how the scene is drawn, not read from the game's source:
the player (tools/play) aims at what it computes from these values, and its end-to-end tests
then check the game against a statement of its own.
"""
import math

FIELD_OF_VIEW = 45.0    # vertical, degrees
REFERENCE_ASPECT = 16.0 / 9.0   # the aspect ratio the layout is designed for
BASE_DEPTH = -0.2       # "Origin"(0, 0, -0.2): the base space of every frame

# Start view of a round: tilt about x, zoom along z, turn about z (the mouse changes them).
ROUND_TILT, ROUND_ZOOM, ROUND_TURN = -20.0, -1.0, 0.0
# The card grid of a round: its first place, from the layout box's top left corner; its scale at
# the reference aspect; the step between two places and a card's side and thickness (table units).
ROUND_GRID_OFFSET = (0.63, -0.32)
ROUND_CARD_SCALE = 0.0117
GRID_STEP = 14.5
CARD_SIDE = 12.0
CARD_THICKNESS = 0.5

# The card light: a directional light towards (0, -0.5, 0.5) in the card space, white, with an
# ambient part of 96/255.
CARD_LIGHT = (0.0, -0.5, 0.5)


def identity():
    return [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]


def multiply(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def move(m, x, y, z):
    """m * the "Move"(x, y, z) matrix."""
    t = identity()
    t[0][3], t[1][3], t[2][3] = x, y, z
    return multiply(m, t)


def _rotate_axis(m, degrees, axis):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    r = identity()
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]
    r[i][i], r[i][j], r[j][i], r[j][j] = c, -s, s, c
    return multiply(m, r)


def rotate(m, x, y, z):
    """m * "Rotate"(x, y, z): about x, then y, then z, in degrees."""
    return _rotate_axis(_rotate_axis(_rotate_axis(m, x, "x"), y, "y"), z, "z")


def scale(m, k):
    """m * "Scale"(k): the same factor on every axis."""
    s = identity()
    s[0][0] = s[1][1] = s[2][2] = k
    return multiply(m, s)


def chain(steps, m=None):
    """The matrix of a chain of commands, ("Move", (x, y, z)), ("Rotate", (x, y, z)) or
    ("Scale", k), applied in order onto m (the identity when None)."""
    m = identity() if m is None else m
    for command, value in steps:
        if command == "Move":
            m = move(m, *value)
        elif command == "Rotate":
            m = rotate(m, *value)
        elif command == "Scale":
            m = scale(m, value)
        else:
            raise ValueError("unknown command %r" % command)
    return m


def apply(m, point):
    """The point (x, y, z) carried by m."""
    v = (point[0], point[1], point[2], 1.0)
    return tuple(sum(m[r][k] * v[k] for k in range(4)) for r in range(3))


def round_camera(tilt=ROUND_TILT, zoom=ROUND_ZOOM, turn=ROUND_TURN):
    """The space a round's table is drawn in: the base space moved by the zoom and tilted and
    turned by the camera."""
    return rotate(move(move(identity(), 0, 0, BASE_DEPTH), 0.0, 0.0, zoom), tilt, 0.0, turn)


def focal_length():
    """Cotangent of half the vertical field of view: the projection's scale at unit depth."""
    return 1.0 / math.tan(math.radians(FIELD_OF_VIEW) / 2)


def project(eye, width, height):
    """An eye-space point to pixels of a width x height picture (x right, y down); None behind
    the eye."""
    x, y, z = eye
    if z >= 0:
        return None
    f = focal_length()
    ndc_x = f / (width / height) * x / -z
    ndc_y = f * y / -z
    return ((ndc_x + 1) * 0.5 * width, (1 - ndc_y) * 0.5 * height)
