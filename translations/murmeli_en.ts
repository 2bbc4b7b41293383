<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>help</name>
    <message numerus="yes">
        <source> less %n removed word(s)</source>
        <translation>
            <numerusform> less %n removed word</numerusform>
            <numerusform> less %n removed words</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pseudowords</name>
    <message numerus="yes">
        <source>template %1: %n of %2 pseudo-words meet the constraints%3</source>
        <translation>
            <numerusform>template %1: %n of %2 pseudo-words meet the constraints%3</numerusform>
            <numerusform>template %1: %n of %2 pseudo-words meet the constraints%3</numerusform>
        </translation>
    </message>
</context>
</TS>
