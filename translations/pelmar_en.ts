<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppLocalizer</name>
    <message>
        <source>Theo hệ thống</source>
        <translation>Follow system</translation>
    </message>
</context>
</TS>
