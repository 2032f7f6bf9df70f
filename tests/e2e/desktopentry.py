"""Reading a desktop entry as freedesktop.org's desktop entry format has desktops read it: a
string's escapes (\\s \\n \\t \\r \\\\), and the Exec key's quoting and field codes."""

_STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
# Field codes that stand for files, URLs or the entry itself; a launch without files drops them.
_FIELD_CODES = set("fFuUdDnNickvm")


def unescape(value):
    """A string value as it is meant, its escapes undone."""
    out = []
    chars = iter(value)
    for c in chars:
        if c == "\\":
            following = next(chars, "")
            out.append(_STRING_ESCAPES.get(following, "\\" + following))
        else:
            out.append(c)
    return "".join(out)


def read(path):
    """The keys of the [Desktop Entry] group, values unescaped; the first of a key counts."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1]
                continue
            key, equals, value = line.partition("=")
            key = key.strip()
            if group == "Desktop Entry" and equals and not line.startswith("#") and key not in keys:
                keys[key] = unescape(value.lstrip())
    return keys


def exec_arguments(value):
    """The command line an (unescaped) Exec value gives when launched without files: the words,
    each quoted in whole or not at all, "%%" read as "%" and the other field codes left out."""
    arguments = []
    word = None
    chars = iter(value)
    for c in chars:
        if c == '"':
            word = "" if word is None else word
            for q in chars:
                if q == '"':
                    break
                if q == "\\":
                    q = next(chars, "")
                    if q not in '"`$\\':
                        raise ValueError(f"Exec={value!r}: \\{q} inside quotes")
                elif q == "%":
                    if next(chars, "") != "%":
                        raise ValueError(f"Exec={value!r}: a field code inside quotes")
                word += q
            else:
                raise ValueError(f"Exec={value!r}: a quote is not closed")
        elif c == " ":
            if word is not None:
                arguments.append(word)
            word = None
        elif c == "%":
            code = next(chars, "")
            if code == "%":
                word = (word or "") + "%"
            elif code not in _FIELD_CODES:
                raise ValueError(f"Exec={value!r}: unknown field code %{code}")
            # A field code of its own stands for no word at all.
        else:
            word = (word or "") + c
    if word is not None:
        arguments.append(word)
    return arguments
