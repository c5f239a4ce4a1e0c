#!/usr/bin/env python3
"""The trees Python's ElementTree builds of XML documents, for the XML tests.

Usage: gen-xml-trees.py OUT FOLDER... Every *.xml file below the folders (patch backups in
.pc left out) gives one line of OUT: its path, a tab, the verdict, a tab, the internal
entities its document type declares (name=hex of the value in the document's encoding,
separated by ";"). The verdict is "T" and the root element in the canonical form below,
"E" line ":" column ":" expat's message for a malformed document, or "S" and the reason for
a document whose comparison says nothing about the reader.

The tree is ElementTree's TreeBuilder over expat without namespace processing, so that names
keep their prefixes and xmlns attributes stay attributes, as the reader keeps them; only
specified attributes count. The comparison follows the reader's white-space rule: the text
between two pieces of markup (tags, comments, instructions) that holds no byte above 0x20 is
dropped unless xml:space="preserve" is in force; the rest is joined. Attribute values compare
with tabs and line ends as blanks: XML normalises those written raw, the reader keeps them.

Canonical form, every name and text as upper-case hex of its UTF-8 bytes: an element is
"(" name ";" attributes name "=" value joined by "," ";" children ")", a text child is "'"
text "'".
"""
import os
import sys
import xml.etree.ElementTree as ET
import xml.parsers.expat as expat


def H(s):
    return s.encode("utf-8", "surrogatepass").hex().upper()


def blanks(s):
    return s.replace("\t", " ").replace("\n", " ").replace("\r", " ")


def visible(s):
    return any(b > 0x20 for b in s.encode("utf-8", "surrogatepass"))


class Builder:
    def __init__(self):
        self.tree = ET.TreeBuilder()
        self.piece = []
        self.preserve = [False]
        self.encoding = "utf-8"
        self.entities = []
        self.markup_entity = False

    def flush(self):
        text = "".join(self.piece)
        self.piece = []
        if text and (self.preserve[-1] or visible(text)):
            self.tree.data(text)

    def start(self, name, attrs):
        self.flush()
        pairs = dict(zip(attrs[::2], attrs[1::2]))
        self.preserve.append(self.preserve[-1] or pairs.get("xml:space") == "preserve")
        self.tree.start(name, pairs)

    def end(self, name):
        self.flush()
        self.preserve.pop()
        self.tree.end(name)

    def decl(self, version, encoding, standalone):
        if encoding:
            self.encoding = encoding

    def entity(self, name, is_parameter, value, base, system_id, public_id, notation):
        if is_parameter or value is None:
            return
        if "<" in value or "&" in value:
            self.markup_entity = True
        self.entities.append("%s=%s" % (name, value.encode(self.encoding, "replace").hex().upper()))


def canonical(e):
    attrs = ",".join(H(k) + "=" + H(blanks(v)) for k, v in e.attrib.items())
    parts = ["'" + H(e.text) + "'"] if e.text else []
    for c in e:
        parts.append(canonical(c))
        if c.tail:
            parts.append("'" + H(c.tail) + "'")
    return "(" + H(e.tag) + ";" + attrs + ";" + "".join(parts) + ")"


def verdict(path):
    b = Builder()
    p = expat.ParserCreate()
    p.ordered_attributes = True
    p.specified_attributes = True
    p.StartElementHandler = b.start
    p.EndElementHandler = b.end
    p.CharacterDataHandler = lambda text: b.piece.append(text)
    p.CommentHandler = lambda text: b.flush()
    p.ProcessingInstructionHandler = lambda target, data: b.flush()
    p.XmlDeclHandler = b.decl
    p.EntityDeclHandler = b.entity
    try:
        p.Parse(open(path, "rb").read(), True)
    except expat.ExpatError as e:
        return "E%d:%d:%s" % (e.lineno, e.offset, expat.ErrorString(e.code)), ""
    entities = ";".join(b.entities)
    if b.markup_entity:
        return "Sentities holding markup expand once, as text", entities
    if os.path.getsize(path) == 0:
        return "Sempty file", entities
    return "T" + canonical(b.tree.close()), entities


def main():
    with open(sys.argv[1], "w") as out:
        for folder in sys.argv[2:]:
            for root, dirs, files in os.walk(folder):
                dirs[:] = sorted(d for d in dirs if d != ".pc")
                for name in sorted(files):
                    if name.endswith(".xml"):
                        path = os.path.join(root, name)
                        v, entities = verdict(path)
                        out.write("%s\t%s\t%s\n" % (path, v, entities))


main()
