#!/usr/bin/env python3
"""Writes the reviewable list of interface texts of one language as a Markdown table.

Usage: scripts/list-texts.py [LANG] [OUTPUT]
  LANG    language code of assets/translations/<LANG>.json (default: en)
  OUTPUT  file to write (default: docs/texts-<LANG>.md); "-" writes to stdout

Keys are the dotted paths into the nested JSON file; a member named "_" holds the
text of the object it sits in (the count key "responses" is also the parent of the
responses.* keys).
"""
import json
import pathlib
import sys

SELF_MEMBER = "_"
ROOT = pathlib.Path(__file__).resolve().parent.parent


def flatten(node, prefix=""):
    """Yields (key, text) for every text in the nested translation object."""
    for name, value in node.items():
        key = prefix if name == SELF_MEMBER else (f"{prefix}.{name}" if prefix else name)
        if isinstance(value, dict):
            yield from flatten(value, key)
        elif isinstance(value, str):
            yield key, value
        else:
            raise ValueError(f"{key}: expected a text or an object, found {type(value).__name__}")


def cell(text):
    """Makes a text safe for one Markdown table cell, keeping it readable."""
    core = text.strip(" ")
    lead, trail = len(text) - len(text.lstrip(" ")), len(text) - len(text.rstrip(" "))
    core = (core.replace("\\", "\\\\").replace("|", "\\|")
            .replace("\n", "<br>").replace("`", "\\`"))
    return "␣" * lead + core + "␣" * trail


def render(lang, texts):
    lines = [
        f"# Interface texts ({lang})",
        "",
        f"Generated from `assets/translations/{lang}.json` by `scripts/list-texts.py`; do not edit by hand.",
        f"To regenerate after changing the texts: `python3 scripts/list-texts.py {lang}`.",
        "",
        "Texts are ICU MessageFormat: `{0}`, `{1}` are the arguments the code passes, and",
        "`{0, plural, ...}` chooses a form by count. Line breaks are shown as `<br>`, and",
        "␣ marks a space at the start or end of a text (such texts are joined with others).",
        "",
        f"{len(texts)} keys.",
        "",
        "| Key | Text |",
        "|---|---|",
    ]
    lines += [f"| `{key}` | {cell(text)} |" for key, text in texts]
    return "\n".join(lines) + "\n"


def main(argv):
    lang = argv[1] if len(argv) > 1 else "en"
    out = argv[2] if len(argv) > 2 else str(ROOT / "docs" / f"texts-{lang}.md")
    source = ROOT / "assets" / "translations" / f"{lang}.json"
    try:
        texts = sorted(flatten(json.loads(source.read_text(encoding="utf-8"))))
    except (OSError, ValueError) as error:
        print(f"list-texts: {source}: {error}", file=sys.stderr)
        return 1
    table = render(lang, texts)
    if out == "-":
        sys.stdout.write(table)
    else:
        pathlib.Path(out).write_text(table, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
