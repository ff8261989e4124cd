<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German table with a key left untranslated, for the fallback tests of LocalizationTest. -->
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Not set">
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message id="only english">
        <source>Stale source text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
