<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>evaluate</name>
    <message numerus="yes">
        <source>%n of the items are both words and non-words</source>
        <translation>
            <numerusform>%n of the items are both words and non-words</numerusform>
            <numerusform>%n of the items are both words and non-words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the non-words are entries of the word list (%1)</source>
        <translation>
            <numerusform>%n of the non-words are entries of the word list (%1)</numerusform>
            <numerusform>%n of the non-words are entries of the word list (%1)</numerusform>
        </translation>
    </message>
</context>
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
    <name>match</name>
    <message numerus="yes">
        <source> (%n word(s) without Russian letters skipped)</source>
        <translation>
            <numerusform> (%n word without Russian letters skipped)</numerusform>
            <numerusform> (%n words without Russian letters skipped)</numerusform>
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
    <message numerus="yes">
        <source>%1 word(s)</source>
        <translation>
            <numerusform>%1 word</numerusform>
            <numerusform>%1 words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n of them entries</source>
        <translation>
            <numerusform>, %n of them entries</numerusform>
            <numerusform>, %n of them entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %1 of %2 pseudo-words: chaining the %3 of the list&apos;s %n entry(s) of that length makes %4%5</source>
        <translation>
            <numerusform>found %1 of %2 pseudo-words: chaining the %3 of the list&apos;s %n entry of that length makes %4%5</numerusform>
            <numerusform>found %1 of %2 pseudo-words: chaining the %3 of the list&apos;s %n entries of that length makes %4%5</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (the chains of its pattern of vowels and consonants make %1, %n of them entry(s)</source>
        <translation>
            <numerusform> (the chains of its pattern of vowels and consonants make %1, %n of them an entry</numerusform>
            <numerusform> (the chains of its pattern of vowels and consonants make %1, %n of them entries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wordlist</name>
    <message numerus="yes">
        <source>the word list %1 spells %n entries with ё: read with е, as the words looked up are</source>
        <translation>
            <numerusform>the word list %1 spells %n entry with ё: read with е, as the words looked up are</numerusform>
            <numerusform>the word list %1 spells %n entries with ё: read with е, as the words looked up are</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>removed %1 (%n entry(s)): %2</source>
        <translation>
            <numerusform>removed %1 (%n entry): %2</numerusform>
            <numerusform>removed %1 (%n entries): %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>forgot %n removed word(s) (%1 deleted)</source>
        <translation>
            <numerusform>forgot %n removed word (%1 deleted)</numerusform>
            <numerusform>forgot %n removed words (%1 deleted)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n removed word(s) in %1</source>
        <translation>
            <numerusform>%n removed word in %1</numerusform>
            <numerusform>%n removed words in %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>yo</name>
    <message numerus="yes">
        <source>%n word(s)</source>
        <translation>
            <numerusform>%n word</numerusform>
            <numerusform>%n words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n template(s)</source>
        <translation>
            <numerusform>%n template</numerusform>
            <numerusform>%n templates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n non-word(s)</source>
        <translation>
            <numerusform>%n non-word</numerusform>
            <numerusform>%n non-words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> held ё and were split there, as the window splits them (%1); --yo e reads ё as е</source>
        <translation>
            <numerusform> held ё and was split there, as the window splits them (%1); --yo e reads ё as е</numerusform>
            <numerusform> held ё and were split there, as the window splits them (%1); --yo e reads ё as е</numerusform>
        </translation>
    </message>
</context>
</TS>
