#!/usr/bin/python3
"""Parses ER7 messages with python3-hl7 and prints every field, unescaped, as JSON.

Output: a list of messages; each a list of segments; each segment a list whose first item is
the segment name and whose other items are the fields, each a list of its components
(subcomponents joined by "&", repetitions by "~", so a separator that leaked into a value
shows). MSH-1 and MSH-2 are the separators as given.
"""
import json
import sys

import hl7


def text(message, value):
    return message.unescape(str(value))


def field_of(message, field):
    repetitions = []
    for repetition in field:
        if isinstance(repetition, str):
            repetitions.append([text(message, repetition)])
            continue
        components = []
        for component in repetition:
            components.append("&".join(text(message, sub) for sub in component)
                              if isinstance(component, list) else text(message, component))
        repetitions.append(components)
    if len(repetitions) == 1:
        return repetitions[0]
    return ["~".join("^".join(r) for r in repetitions)]


def main():
    data = open(sys.argv[1], "rb").read().decode("utf-8")
    if not data.endswith("\r"):
        sys.exit("the last segment does not end with CR")
    starts = [i for i in range(len(data)) if data.startswith("MSH|", i) and (i == 0 or data[i - 1] == "\r")]
    out = []
    for n, start in enumerate(starts):
        end = starts[n + 1] if n + 1 < len(starts) else len(data)
        message = hl7.parse(data[start:end])
        segments = []
        for segment in message:
            name = str(segment[0])
            fields = [name]
            for index, field in enumerate(segment[1:], start=1):
                if name == "MSH" and index <= 2:
                    fields.append([str(field)])
                else:
                    fields.append(field_of(message, field))
            segments.append(fields)
        out.append(segments)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
