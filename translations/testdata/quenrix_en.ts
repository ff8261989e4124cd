<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A reduced English table for the fallback tests of LocalizationTest, not shipped. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Not set">
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message id="only english">
        <source>Only in English</source>
        <translation>Only in English</translation>
    </message>
</context>
</TS>
