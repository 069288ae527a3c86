#!/usr/bin/env python3
"""Compiler launcher for clang builds (the fuzz build among them).

The game and the server compile their UTF-8 literals to CP1251 with -fexec-charset=CP1251, which
clang does not accept. For a command that asks for it, this preprocesses the source as it is,
transcodes its narrow literals to CP1251 (\\uXXXX escapes included) and compiles that, so the
literals get the same bytes GCC gives them. Other commands run unchanged. Usage:
    cp1251_launcher.py [ccache] clang++ ARGS...
"""
import os
import re
import subprocess
import sys

CHARSET_FLAG = "-fexec-charset=CP1251"
# The tokens that matter in preprocessed C++: literals with their prefixes, and the numbers and
# identifiers that could otherwise be taken for one (1'000, fooR"x").
TOKEN = re.compile(
    r"""(?P<raw>(?P<raw_prefix>u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
      | (?P<quoted>(?P<prefix>u8|u|U|L)?(?:"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'))
      | \.?\d(?:[eEpP][+-]|'?[\w.])*
      | [^\W\d]\w*""",
    re.X | re.S,
)
ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)
DEPENDENCY_FLAGS = {"-MD", "-MMD", "-MP"}
DEPENDENCY_FLAGS_WITH_VALUE = {"-MT", "-MQ", "-MF"}


def run(command):
    result = subprocess.run(command)
    if result.returncode != 0:
        sys.exit(result.returncode)


def without_dependency_flags(args):
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in DEPENDENCY_FLAGS_WITH_VALUE:
            skip = True
        elif arg not in DEPENDENCY_FLAGS:
            out.append(arg)
    return out


def narrow_literal(literal, raw, source):
    """The CP1251 bytes of a narrow literal, its universal character names resolved."""

    def resolve(match):
        name = match.group(1)
        if name[0] in "uU" and len(name) > 1 and int(name[1:], 16) >= 0x80:
            return chr(int(name[1:], 16))
        return match.group(0)

    text = literal if raw else ESCAPE.sub(resolve, literal)
    try:
        return text.encode("cp1251")
    except UnicodeEncodeError as e:
        sys.exit(f"{source}: {text[e.start]!r} in {literal} has no CP1251 form")


def to_cp1251(text, source):
    """Narrow string and character literals in CP1251; everything else (wide and UTF literals
    included) stays UTF-8, as GCC keeps them with -fexec-charset."""
    out, at = [], 0
    for match in TOKEN.finditer(text):
        literal = match.group(0)
        raw = match.group("raw") is not None
        if raw:
            prefix = match.group("raw_prefix")
        elif match.group("quoted") is not None:
            prefix = match.group("prefix")
        else:
            continue
        if prefix or (literal.isascii() and (raw or not ("\\u" in literal or "\\U" in literal))):
            continue
        out.append(text[at : match.start()].encode("utf-8"))
        out.append(narrow_literal(literal, raw, source))
        at = match.end()
    out.append(text[at:].encode("utf-8"))
    return b"".join(out)


def main(argv):
    launcher = [argv[0]] if argv and os.path.basename(argv[0]).startswith("ccache") else []
    command = argv[len(launcher):]
    if CHARSET_FLAG not in command:
        os.execvp((launcher + command)[0], launcher + command)
    command = [a for a in command if a != CHARSET_FLAG]
    try:
        obj = command[command.index("-o") + 1]
        source = command[command.index("-c") + 1]
    except (ValueError, IndexError):
        sys.exit(f"cp1251_launcher: expected -o OBJECT and -c SOURCE in: {' '.join(command)}")
    preprocessed = obj + ".1251.ii"

    # Preprocess (writing the dependency file the build asked for) to UTF-8 text.
    preprocess = list(command)
    preprocess[preprocess.index("-o") + 1] = preprocessed
    preprocess[preprocess.index("-c")] = "-E"
    try:
        run(preprocess)
        with open(preprocessed, encoding="utf-8") as f:
            text = f.read()
        with open(preprocessed, "wb") as f:
            f.write(to_cp1251(text, source))

        # Compile the CP1251 text: clang passes its literals' bytes through as they are.
        compile_args = without_dependency_flags(command)
        compile_args[compile_args.index("-c") + 1] = preprocessed
        run(launcher + compile_args + ["-Wno-invalid-source-encoding", "-Qunused-arguments"])
    finally:
        if os.path.exists(preprocessed):
            os.remove(preprocessed)


if __name__ == "__main__":
    main(sys.argv[1:])
