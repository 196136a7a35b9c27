"""The Linux side of a program run under Wine, as the benchmarks read it from /proc."""


def descendant_named(pid, name):
    """The process below pid (or pid itself) whose command line names the program."""
    todo = [pid]
    while todo:
        p = todo.pop()
        try:
            with open(f"/proc/{p}/cmdline", "rb") as f:
                if name.encode() in f.read():
                    return p
            with open(f"/proc/{p}/task/{p}/children") as f:
                todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return None
