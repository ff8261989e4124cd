<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A Portuguese table with a key left untranslated, for the fallback tests of LocalizationTest. -->
<TS version="2.1" language="pt_PT" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Not set">
        <source>Not set</source>
        <translation>Não definido</translation>
    </message>
    <message id="only english">
        <source>Stale source text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
