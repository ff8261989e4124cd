#!/usr/bin/env python3
"""Key-coverage check of the interface translations.

Every text the application shows is a localization key looked up with qtTrId in
translations/quenrix_<lang>.ts (ID-based: <message id="KEY">, <source> the English text,
<translation> the text of the file's language). This check fails when

  * a key the code passes to a translate function has no non-empty, finished translation in
    one of the five files (en, ja, de, ru, pt);
  * a key of the English file is missing or untranslated in another language;
  * a translation drops or adds a placeholder (%1 .. %99, %n) or a line break of the English
    text, or a file holds the same id twice.

Keys found in the code: every string literal inside the parentheses of a call to

    Translate(...), translate(...), any name ending in Translate/translate (host.Translate,
    context.translate), tr(...), qtTrId(...), QT_TRID_NOOP(...) and TrKey(...)

written as QStringLiteral("..."), u"..."_s, QLatin1String("...") or a plain "..." (a ternary
inside the call contributes both keys; adjacent literals "a" "b" are joined). Comments are ignored. A key that code only publishes
for a view to translate later (a presenter's label field) is found when it is written as
TrKey("...") (app/services/Localization.h); otherwise it must simply be present in the .ts files.

Run:   ctest -R Localization                      (from a build directory)
       python3 translations/check_keys.py         (from the source tree)
       python3 translations/check_keys.py --list  (the keys found in the code, with places)
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

LANGUAGES = ("en", "ja", "de", "ru", "pt")
SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc"}
CALL_NAME = re.compile(r"\w*[Tt]ranslate|tr|qtTrId|QT_TRID_NOOP|TrKey")
PLACEHOLDER = re.compile(r"%(?:\d{1,2}|n)")

TOKEN = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*)
  | (?P<punct>.)
    """,
    re.VERBOSE | re.DOTALL,
)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", "0": "\0"}


def decode(body):
    def one(m):
        text = m.group(1)
        if text[0] in ESCAPES and len(text) == 1:
            return ESCAPES[text]
        if text[0] in "uU":
            return chr(int(text[1:], 16))
        return text

    return re.sub(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)", one, body)


def tokens(text):
    """(kind, value, line) of a C++ source, comments and white space dropped."""
    line = 1
    for m in TOKEN.finditer(text):
        kind = None
        for name in ("space", "comment", "raw", "string", "char", "ident", "number", "punct"):
            if m.group(name) is not None:
                kind = name
                break
        if kind == "string":
            yield "string", decode(m.group("body")), line
        elif kind == "raw":
            yield "string", m.group("rawbody"), line
        elif kind not in ("space", "comment"):
            yield kind, m.group(0), line
        line += m.group(0).count("\n")


def keys_in_source(text):
    """[(key, line)] of every literal inside a translate-like call."""
    found = []
    toks = list(tokens(text))
    i = 0
    while i < len(toks):
        kind, value, _ = toks[i]
        if (kind == "ident" and CALL_NAME.fullmatch(value) and i + 1 < len(toks)
                and toks[i + 1][1] == "("):
            depth = 0
            j = i + 1
            while j < len(toks):
                if toks[j][1] == "(":
                    depth += 1
                elif toks[j][1] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                elif toks[j][0] == "string":
                    if toks[j - 1][0] == "string":  # "a" "b" is one literal
                        found[-1] = (found[-1][0] + toks[j][1], found[-1][1])
                    else:
                        found.append((toks[j][1], toks[j][2]))
                j += 1
        i += 1
    return found


def code_keys(roots, base):
    """{key: [places]} over the sources below `roots`."""
    keys = {}
    for root in roots:
        for path in sorted(Path(root).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            try:
                shown = path.resolve().relative_to(base)
            except ValueError:
                shown = path
            for key, line in keys_in_source(text):
                if key:
                    keys.setdefault(key, []).append(f"{shown}:{line}")
    return keys


def load_ts(path):
    """({id: translation or None when unfinished/empty}, [problems])."""
    problems = []
    table = {}
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        return table, [f"cannot read {path.name}: {error}"]
    for message in root.iter("message"):
        key = message.get("id")
        if not key:
            problems.append(f"{path.name}: a <message> without an id")
            continue
        if key in table:
            problems.append(f"{path.name}: id {key!r} appears twice")
        translation = message.find("translation")
        text = translation.text if translation is not None else None
        kind = translation.get("type") if translation is not None else "missing"
        usable = text is not None and text.strip() != "" and kind not in (
            "unfinished", "obsolete", "vanished", "missing")
        table[key] = text if usable else None
    return table, problems


def check(ts_dir, roots, base):
    tables = {}
    problems = []
    for lang in LANGUAGES:
        tables[lang], file_problems = load_ts(ts_dir / f"quenrix_{lang}.ts")
        problems += file_problems
    in_code = code_keys(roots, base)
    wanted = dict.fromkeys(tables["en"])
    for key in in_code:
        wanted.setdefault(key)

    missing = {}
    for lang in LANGUAGES:
        for key in wanted:
            if tables[lang].get(key) is None:
                where = ", ".join(in_code[key][:3]) if key in in_code else "in quenrix_en.ts"
                missing.setdefault(lang, []).append(f"{key!r}  ({where})")

    english = tables["en"]
    for lang in LANGUAGES[1:]:
        for key, text in tables[lang].items():
            source = english.get(key)
            if text is None or source is None:
                continue
            if sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(source)):
                problems.append(f"quenrix_{lang}.ts: {key!r} does not keep the placeholders "
                                f"of the English text")
            if text.count("\n") != source.count("\n"):
                problems.append(f"quenrix_{lang}.ts: {key!r} does not keep the line breaks "
                                f"of the English text")
    return in_code, wanted, missing, problems


def self_test():
    sample = r'''
        #include "app/services/Localization.h"
        // Translate(QStringLiteral("in a comment"));
        /* tr("in a block comment") */
        a = host.Translate(QStringLiteral("Not set")) + QStringLiteral(": ");
        b = tr(ok ? QStringLiteral("one") : QStringLiteral("two"));
        c = context.translate(u"three"_s);
        d = qtTrId("four"); e = QT_TRID_NOOP("five"); f = TrKey("six \"quoted\"");
        g = Translate(key); h = strip(QStringLiteral("not a key"));
        QString Translate(const QString& key) const;
        i = Translate(QLatin1String("se'ven")); j = '"'; k = 1'000;
        l = Translate(R"(raw)"); m = tr(QStringLiteral("joined "
                                              "literal"));
    '''
    got = [key for key, _ in keys_in_source(sample)]
    expected = ["Not set", "one", "two", "three", "four", "five", 'six "quoted"', "se'ven", "raw",
                "joined literal"]
    if got != expected:
        print(f"key extraction self-test FAILED:\n  expected {expected}\n  got      {got}")
        return 1
    print("key extraction self-test passed")
    return 0


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--translations", type=Path, default=here,
                        help="folder of quenrix_<lang>.ts (default: this script's folder)")
    parser.add_argument("--sources", type=Path, nargs="+",
                        default=[here.parent / "src", here.parent / "apps"],
                        help="source folders to scan (default: src and apps)")
    parser.add_argument("--list", action="store_true", help="print the keys found in the code")
    parser.add_argument("--self-test", action="store_true", help="test the key extraction")
    args = parser.parse_args()
    if args.self_test:
        return self_test()

    in_code, wanted, missing, problems = check(args.translations, args.sources, here.parent)
    if args.list:
        for key in sorted(in_code):
            print(f"{key!r}: {', '.join(in_code[key])}")
    if not missing and not problems:
        print(f"Localization key coverage: {len(wanted)} keys ({len(in_code)} used in the "
              f"code) translated in {', '.join(LANGUAGES)}")
        return 0
    print("Localization key coverage FAILED")
    for lang in LANGUAGES:
        if lang in missing:
            print(f"\nquenrix_{lang}.ts: {len(missing[lang])} key(s) without a translation:")
            for entry in missing[lang]:
                print(f"    {entry}")
    if problems:
        print("\nOther problems:")
        for problem in problems:
            print(f"    {problem}")
    print("\nAdd to each of translations/quenrix_{en,ja,de,ru,pt}.ts a <message id=\"KEY\"> with "
          "<source> the English text and a non-empty <translation>.")
    return 1


if __name__ == "__main__":
    sys.exit(main())
