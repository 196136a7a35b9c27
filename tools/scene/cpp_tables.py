# Reads constant tables out of the game's C++ source: the rows of `const Type name[] = {...};`
# keyed by the members of Type, the file's constexpr values they use, and a constexpr value (or
# list of values) by its name.
"""A small reader for table files, not a C++ parser.

It understands what the game's tables are written with: numbers, string literals, names,
nested braces (a `Vec3` row member), and `+ - * /` over numbers and the file's own
`constexpr` values (`boxDepth / 2`). An expression with a name it does not know, such as
`slot::onePlayer + 1` or `loadTexture`, is kept as its text (a `Name`). Whatever it cannot
read raises `TableError` naming the file and the table, so a reshaped table stops the tools
instead of giving them wrong values.
"""
import ast
import glob
import os
import re

GAME = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game"))

_TOKEN = re.compile(r"""
    (?P<space>\s+|//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:\\.|[^"\\])*")
  | (?P<char>'(?:\\.|[^'\\])*')
  | (?P<number>(?:0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)[fFuUlL]*)
  | (?P<name>[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)
  | (?P<punct>->|::|.)
""", re.S | re.X)


class TableError(ValueError):
    pass


class Name(str):
    """A row value the reader does not evaluate: a name or an expression over one, as written."""


def tokens(text):
    """The tokens of C++ source text as (kind, text), without spaces and comments."""
    return [(m.lastgroup, m.group()) for m in _TOKEN.finditer(text) if m.lastgroup != "space"]


def _closing(toks, start):
    """Index of the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(toks)):
        if toks[i][1] in "{([":
            depth += 1
        elif toks[i][1] in "})]":
            depth -= 1
            if depth == 0:
                return i
    raise TableError("unbalanced braces")


def _split(toks, separator):
    """toks split at separator where no bracket is open."""
    parts, depth, current = [], 0, []
    for kind, text in toks:
        if text in "{([":
            depth += 1
        elif text in "})]":
            depth -= 1
        if depth == 0 and text == separator:
            parts.append(current)
            current = []
        else:
            current.append((kind, text))
    if current:
        parts.append(current)
    return parts


def _evaluate(toks, constants):
    """One row value or constant initialiser."""
    if toks and toks[0][1] == "{" and _closing(toks, 0) == len(toks) - 1:
        return tuple(_evaluate(part, constants) for part in _split(toks[1:-1], ","))
    if len(toks) == 1 and toks[0][0] == "string":
        return ast.literal_eval(toks[0][1])
    python = []
    for kind, text in toks:
        if kind == "number":
            python.append(text.rstrip("fFuUlL"))
        elif kind == "name":
            if text in ("true", "false"):
                python.append(text.capitalize())
            elif text in constants:
                python.append("__c[%r]" % text)
            else:
                return Name(" ".join(t for _, t in toks))
        elif text in "+-*/()":
            python.append(text)
        else:
            return Name(" ".join(t for _, t in toks))
    written = " ".join(t for _, t in toks)
    try:
        tree = ast.parse(" ".join(python), mode="eval")
    except SyntaxError:
        raise TableError("cannot read the value %r" % written) from None
    allowed = (ast.Expression, ast.BinOp, ast.UnaryOp, ast.Constant, ast.Subscript, ast.Name, ast.Load,
               ast.Add, ast.Sub, ast.Mult, ast.Div, ast.USub, ast.UAdd)
    if not all(isinstance(node, allowed) for node in ast.walk(tree)):
        raise TableError("cannot read the value %r" % written)
    return eval(compile(tree, "<table>", "eval"), {"__builtins__": {}, "__c": constants})  # noqa: S307


def _declared_names(body):
    """Member names of a struct body, in order (`double a, b;` gives a and b)."""
    names = []
    for declaration in _split(body, ";"):
        for k, declarator in enumerate(_split(declaration, ",")):
            cut = next((i for i, (_, t) in enumerate(declarator) if t in ("=", "{")), len(declarator))
            idents = [t for kind, t in declarator[:cut] if kind == "name"]
            if not idents:
                raise TableError("cannot read the member declaration %r" % " ".join(t for _, t in declaration))
            names.append(idents[-1] if k == 0 else idents[0])
    return names


def constants(toks):
    """The constexpr values of a file, by name, in the order they are declared."""
    values = {}
    for i, (_, text) in enumerate(toks):
        if text != "constexpr":
            continue
        end = next(j for j in range(i, len(toks)) if toks[j][1] == ";")
        for declarator in _split(toks[i + 1:end], ","):
            idents = [j for j, (kind, _) in enumerate(declarator) if kind == "name"]
            init = next((j for j, (_, t) in enumerate(declarator) if t in ("=", "{")), None)
            if init is None or "(" in [t for _, t in declarator[:init]]:
                continue  # a function, not a value
            name = declarator[max(j for j in idents if j < init)][1]
            value = declarator[init + 1:] if declarator[init][1] == "=" else declarator[init:]
            values[name] = _evaluate(value, values)
    return values


def find_table(name, root=GAME):
    """The one source file below root (tests left out) that defines the table `name[] = {`."""
    pattern = re.compile(r"\b%s\s*\[\s*\]\s*=\s*\{" % re.escape(name))
    found = [path for path in sorted(glob.glob(os.path.join(root, "**", "*.cpp"), recursive=True))
             if os.sep + "tests" + os.sep not in path and pattern.search(open(path, encoding="utf-8").read())]
    if len(found) != 1:
        raise TableError("the table %s[] is defined in %d files below %s, expected one" % (name, len(found), root))
    return found[0]


def _sources(root):
    """The game's source files and headers below root, tests left out."""
    return [path for path in sorted(glob.glob(os.path.join(root, "**", "*"), recursive=True))
            if path.endswith((".cpp", ".h")) and os.sep + "tests" + os.sep not in path]


def read_constant(name, root=GAME):
    """The value of `constexpr ... name = ...;` (a list `name[] = {...}` gives a tuple), defined once
    in the sources and headers below root (tests left out). A value it cannot compute is an error."""
    pattern = re.compile(r"\bconstexpr\b[^;]*?\b%s\s*(?:\[\s*\]\s*)?[={]" % re.escape(name))
    counts = {path: len(pattern.findall(open(path, encoding="utf-8").read())) for path in _sources(root)}
    if sum(counts.values()) != 1:
        raise TableError("the constant %s is defined %d times below %s, expected once" %
                         (name, sum(counts.values()), root))
    path = next(path for path, count in counts.items() if count)
    value = constants(tokens(open(path, encoding="utf-8").read())).get(name)

    def computed(v):
        if isinstance(v, tuple):
            return all(computed(part) for part in v)
        return v is not None and not isinstance(v, Name)

    if not computed(value):
        raise TableError("%s: constant %s: cannot read its value" %
                         (os.path.relpath(path, os.path.dirname(root)), name))
    return value


def read_table(name, root=GAME):
    """(rows, constants) of the table `name` (found below root): each row a dict of its type's members,
    in the table's order."""
    path = find_table(name, root)
    toks = tokens(open(path, encoding="utf-8").read())
    where = "%s: table %s" % (os.path.relpath(path, os.path.dirname(root)), name)
    start = next((i for i in range(len(toks) - 4)
                  if toks[i][1] == name and [t for _, t in toks[i + 1:i + 5]] == ["[", "]", "=", "{"]), None)
    if start is None:
        raise TableError("%s: not found" % where)
    before = toks[start - 1][1]
    if before == "}":   # an unnamed struct written in front of the table
        opening = max(i for i in range(start) if toks[i][1] == "{" and _closing(toks, i) == start - 1)
        body = toks[opening + 1:start - 1]
    else:
        opening = next((i for i in range(len(toks) - 2)
                        if toks[i][1] == "struct" and toks[i + 1][1] == before and toks[i + 2][1] == "{"), None)
        if opening is None:
            raise TableError("%s: its row type %s is not declared in the file" % (where, before))
        body = toks[opening + 3:_closing(toks, opening + 2)]
    members = _declared_names(body)
    values = constants(toks)
    rows = []
    for number, row in enumerate(_split(toks[start + 5:_closing(toks, start + 4)], ","), 1):
        if not (row[0][1] == "{" and _closing(row, 0) == len(row) - 1):
            raise TableError("%s: row %d is not a braced row" % (where, number))
        cells = _split(row[1:-1], ",")
        if len(cells) != len(members):
            raise TableError("%s: row %d has %d values for the %d members %s" %
                             (where, number, len(cells), len(members), ", ".join(members)))
        try:
            rows.append({member: _evaluate(cell, values) for member, cell in zip(members, cells)})
        except TableError as e:
            raise TableError("%s: row %d: %s" % (where, number, e)) from None
    return rows, values
