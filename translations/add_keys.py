#!/usr/bin/env python3
"""Adds or updates interface texts in the five translation files at once.

    python3 translations/add_keys.py FILE.json

FILE.json maps each key to its texts in every language:
{"KEY": {"en": "...", "ja": "...", "de": "...", "ru": "...", "pt": "..."}}.
A key without a text in one of them is refused. A key already present gets the new texts. The files are locked while they are rewritten, so
several people (or scripts) may add keys at the same time.
"""

import fcntl
import json
import sys
from pathlib import Path
from xml.sax.saxutils import escape

HERE = Path(__file__).resolve().parent
LANGUAGES = ("en", "ja", "de", "ru", "pt")


def quote(text):
    return escape(text, {'"': "&quot;"})


def entry(key, english, text):
    return (f'    <message id="{quote(key)}">\n'
            f"        <source>{quote(english)}</source>\n"
            f"        <translation>{quote(text)}</translation>\n"
            f"    </message>\n")


def update(path, texts):
    content = path.read_text(encoding="utf-8")
    for key, english, text in texts:
        marker = f'    <message id="{quote(key)}">\n'
        start = content.find(marker)
        if start >= 0:
            end = content.index("    </message>\n", start) + len("    </message>\n")
            content = content[:start] + entry(key, english, text) + content[end:]
        else:
            tail = content.rindex("</context>")
            content = content[:tail] + entry(key, english, text) + content[tail:]
    temporary = path.with_suffix(".ts.tmp")
    temporary.write_text(content, encoding="utf-8")
    temporary.replace(path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    keys = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    for key, texts in keys.items():
        missing = [lang for lang in LANGUAGES if not texts.get(lang)]
        if missing:
            sys.exit(f"add_keys: {key!r} has no text in {', '.join(missing)}")
    with open(HERE / ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for lang in LANGUAGES:
            update(HERE / f"quenrix_{lang}.ts",
                   [(k, t["en"], t[lang]) for k, t in keys.items()])
    print(f"add_keys: {len(keys)} keys in {len(LANGUAGES)} languages")


if __name__ == "__main__":
    main()
