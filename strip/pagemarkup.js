// SPDX-License-Identifier: GPL-3.0-or-later
// Serialises the children of the page's root element the way the result page reader
// expects them: element names in upper case, attribute values bare unless they need
// quotes, text with &, <, > and the no-break space escaped (script and style text as is),
// comments kept, void elements without an end tag.
(function () {
    var VOID = {
        AREA: 1, BASE: 1, BR: 1, COL: 1, EMBED: 1, HR: 1, IMG: 1, INPUT: 1,
        LINK: 1, META: 1, PARAM: 1, SOURCE: 1, TRACK: 1, WBR: 1
    };
    var RAW = { SCRIPT: 1, STYLE: 1 };

    function escapeText(s) {
        return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
            .replace(/\u00a0/g, '&nbsp;');
    }

    function attribute(a) {
        var v = a.value;
        if (v !== '' && !/[ \t\r\n"'=<>`]/.test(v)) {
            return ' ' + a.name + '=' + v;
        }
        return ' ' + a.name + '="' + v.replace(/"/g, '&quot;') + '"';
    }

    function children(node, raw) {
        var out = '';
        for (var child = node.firstChild; child; child = child.nextSibling) {
            out += serialise(child, raw);
        }
        return out;
    }

    function serialise(node, raw) {
        switch (node.nodeType) {
        case 1: {
            var tag = node.tagName.toUpperCase();
            var out = '<' + tag;
            for (var i = 0; i < node.attributes.length; i++) {
                out += attribute(node.attributes[i]);
            }
            out += '>';
            if (VOID[tag]) {
                return out;
            }
            var content = node.content ? node.content : node; // <template>
            return out + children(content, RAW[tag] === 1) + '</' + tag + '>';
        }
        case 3:
            return raw ? node.data : escapeText(node.data);
        case 8:
            return '<!--' + node.data + '-->';
        default:
            return '';
        }
    }

    var root = document.documentElement;
    return root ? children(root, false) : '';
})()
