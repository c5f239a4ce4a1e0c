#!/usr/bin/env python3
# Writes Core/Text/CharsetTables.cpp: the forward tables (bytes 128..255) of the built-in
# 8-bit character sets, from the mappings installed on the build machine.
#
# Sources, in order of preference: Python's codecs; the single-byte tables of the
# iconv-lite package that npm bundles (taken from GNU libiconv, which keeps the older
# editions of several vendor sets); Perl's Encode. The sets without any mapping on the
# machine are written out here from their published tables. On top of the source, each
# set gets the rows listed with it (older editions, differences of the derived sets).
# The build never runs this; its output is committed.
#
# Usage: tools/gen-charsets.py [OUTPUT]   (default Core/Text/CharsetTables.cpp)

import codecs
import json
import os
import subprocess
import sys

U = 31  # an unmapped byte, as the registry expects it in a source table


def python_table(codec):
    t = []
    for b in range(128, 256):
        try:
            s = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            s = ''
        t.append(ord(s) if len(s) == 1 else U)
    return t


_iconv_lite = None


def iconv_lite_table(name):
    global _iconv_lite
    if _iconv_lite is None:
        root = subprocess.run(['npm', 'root', '-g'], capture_output=True, text=True,
                              check=True).stdout.strip()
        data = os.path.join(root, 'npm', 'node_modules', 'iconv-lite', 'encodings',
                            'sbcs-data-generated.js')
        script = ('const d = require(process.argv[1]); const o = {};'
                  'for (const k in d) if (typeof d[k] === "object" && d[k].type === "_sbcs")'
                  '  o[k] = [...d[k].chars].slice(-128).map(c => c.charCodeAt(0));'
                  'console.log(JSON.stringify(o));')
        _iconv_lite = json.loads(subprocess.run(['node', '-e', script, data],
                                                capture_output=True, text=True,
                                                check=True).stdout)
    return [U if c == 0xFFFD else c for c in _iconv_lite[name]]


def perl_table(name):
    script = ('use Encode; my @r; for my $b (128..255) {'
              ' my $s = eval { decode($ARGV[0], chr($b), Encode::FB_CROAK) };'
              ' push @r, (defined $s && length($s) == 1) ? ord($s) : -1 }'
              ' print join(",", @r);')
    out = subprocess.run(['perl', '-e', script, name], capture_output=True, text=True,
                         check=True).stdout
    return [U if int(x) < 0 or int(x) == 0xFFFD else int(x) for x in out.split(',')]


def rows(pairs):
    """A table of unmapped bytes with the given (byte, code point) rows."""
    t = [U] * 128
    for b, cp in pairs:
        t[b - 128] = cp
    return t


def run(first, cps):
    return [(first + i, cp) for i, cp in enumerate(cps)]


def span(first, last, cp):
    return [(b, cp + b - first) for b in range(first, last + 1)]


def unmap(*ranges):
    out = []
    for r in ranges:
        lo, hi = r if isinstance(r, tuple) else (r, r)
        out += [(b, U) for b in range(lo, hi + 1)]
    return out


# Sets with no mapping on the build machine, from their published tables.

# Kamenicky (the set called mjk): Czech and Slovak letters in 0x80..0xAF.
MJK = rows(run(0x80, [
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,
    0x0161, 0x0159, 0x0155, 0x0154, 0x00AC, 0x00A7, 0x00BB, 0x00AB]))

# IBM code page 853 (Latin-3 DOS).
CP853 = rows(run(0x80, [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0109, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x0108,
    0x00C9, 0x010B, 0x010A, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x0130, 0x00D6, 0x00DC, 0x011D, 0x00A3, 0x011C, 0x00D7, 0x0135,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x011E, 0x011F,
    0x0124, 0x0125, U,      0x00BD, 0x0134, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x015C, 0x015D,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    U,      U,      0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, U,      0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x0120, 0x0121, 0x00B5, 0x0126,
    0x0127, 0x00DA, 0x00DB, 0x00D9, 0x016C, 0x016D, U,      0x00B4,
    0x00AD, U,      0x2113, 0x0149, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, U,      0x00B3, 0x00B2, 0x25A0, 0x00A0]))

# MuleLao-1: the Lao block at U+0E80 + (byte - 0xA0), C1 controls below.
LAO_DEFINED = ([0x0E81, 0x0E82, 0x0E84, 0x0E87, 0x0E88, 0x0E8A, 0x0E8D]
               + list(range(0x0E94, 0x0E98)) + list(range(0x0E99, 0x0EA0))
               + [0x0EA1, 0x0EA2, 0x0EA3, 0x0EA5, 0x0EA7, 0x0EAA, 0x0EAB]
               + list(range(0x0EAD, 0x0EBA)) + [0x0EBB, 0x0EBC, 0x0EBD]
               + list(range(0x0EC0, 0x0EC5)) + [0x0EC6] + list(range(0x0EC8, 0x0ECE))
               + list(range(0x0ED0, 0x0EDA)) + [0x0EDC, 0x0EDD])
MULELAO = rows(span(0x80, 0xA0, 0x80) + [(cp - 0x0DE0, cp) for cp in LAO_DEFINED])

# RISC OS Latin-1: its own symbols in 0x80..0x9F, ISO 8859-1 above.
RISCOS_LOW = run(0x80, [
    0x221A, 0x0174, 0x0175, 0x0083, 0x2573, 0x0176, 0x0177, 0x0087,
    0x21E6, 0x21E8, 0x21E9, 0x21E7, 0x2026, 0x2122, 0x2030, 0x2022,
    0x2018, 0x2019, 0x2039, 0x203A, 0x201C, 0x201D, 0x201E, 0x2013,
    0x2014, 0x2212, 0x0152, 0x0153, 0x2020, 0x2021, 0xFB01, 0xFB02])

# The older Apple edition of Mac Thai writes the positioned tone marks as single
# private-use characters (the current one uses sequences, which a byte table cannot
# hold); iconv-lite keeps that edition.

# Rows shared by several Apple sets: the editions before the euro sign.
MAC_PRE_EURO = [(0xBD, 0x2126), (0xDB, 0x00A4), (0xF0, U)]


def derive(base, changes):
    t = list(base)
    for b, cp in changes:
        t[b - 128] = cp
    return t


def build():
    T = {}
    py = python_table
    il = iconv_lite_table

    T['iso8859-1'] = py('latin_1')
    for n in (2, 3, 4, 5, 6, 8, 9, 10, 13, 14, 15, 16):
        T['iso8859-%d' % n] = py('iso8859_%d' % n)
    # The 1987 edition: no euro, drachma or ypogegrammeni.
    T['iso8859-7'] = derive(py('iso8859_7'), unmap(0xA4, 0xA5, 0xAA))
    for n in range(1250, 1259):
        T['windows-%d' % n] = py('cp%d' % n)
        T['cp%d' % n] = py('cp%d' % n)
    T['koi8-r'] = derive(py('koi8_r'), unmap(0x9A))
    for n in (437, 737, 775, 850, 852, 855, 856, 857, 858, 860, 861, 862, 863, 864,
              865, 866, 869, 874, 1125):
        T['cp%d' % n] = py('cp%d' % n)
    T['mjk'] = MJK
    T['ARMSCII-8'] = il('armscii8')
    T['cp1046'] = il('cp1046')
    T['cp1124'] = derive(T['iso8859-5'], [(0xA3, 0x0490), (0xF3, 0x0491)])
    cp1129 = [(0xA8, 0x0153), (0xB4, 0x0178), (0xB8, 0x0152), (0xC3, 0x0102),
              (0xCC, 0x0300), (0xD0, 0x0110), (0xD2, 0x0309), (0xD5, 0x01A0),
              (0xDD, 0x01AF), (0xDE, 0x0303), (0xE3, 0x0103), (0xEC, 0x0301),
              (0xF0, 0x0111), (0xF2, 0x0323), (0xF5, 0x01A1), (0xFD, 0x01B0),
              (0xFE, 0x20AB)]
    T['cp1129'] = derive(T['iso8859-1'], cp1129)
    T['cp1163'] = derive(T['cp1129'], [(0xA4, 0x20AC)])
    T['cp1133'] = derive(il('cp1133'), [(0xA0, 0x00A0), (0xA1, 0x0E81), (0xDF, 0x20AD)]
                         + unmap((0xE0, 0xEF), 0xFF))
    tis620 = rows(span(0xA1, 0xDA, 0x0E01) + span(0xDF, 0xFB, 0x0E3F))
    T['TIS-620'] = tis620
    T['cp1162'] = derive(tis620, span(0x81, 0x9F, 0x81) + [
        (0xA0, 0x00A0), (0x80, 0x20AC), (0x85, 0x2026)] + run(0x91, [
            0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014]))
    cp874 = T['cp874']
    T['cp1161'] = rows([(b, cp874[b - 128]) for b in list(range(0xA1, 0xDB))
                        + list(range(0xDF, 0xFC))] + [
        (0xA0, 0x0E48), (0xDB, 0x0E49), (0xDC, 0x0E4A), (0xDD, 0x0E4B), (0xDE, 0x20AC),
        (0xFC, 0x00A2), (0xFD, 0x00AC), (0xFE, 0x00A6), (0xFF, 0x00A0)])
    T['cp853'] = CP853
    T['cp922'] = derive(T['iso8859-1'], [(0xAF, 0x203E), (0xD0, 0x0160), (0xDE, 0x017D),
                                         (0xF0, 0x0161), (0xFE, 0x017E)])
    T['Georgian-Academy'] = il('georgianacademy')
    T['Georgian-PS'] = il('georgianps')
    T['HP-ROMAN8'] = derive(py('hp_roman8'), unmap(0xFF))
    T['koi8-u'] = py('koi8_u')
    T['koi8-ru'] = derive(T['koi8-u'], [(0xAE, 0x045E), (0xBE, 0x040E)])
    T['koi8-t'] = py('koi8_t')
    # Apple's Arabic and Hebrew sets repeat ASCII punctuation and digits with right-to-
    # left direction; those bytes stay unmapped so that ASCII keeps its own bytes.
    arabic = py('mac_arabic')
    T['MacArabic'] = derive([U if cp < 0x80 else cp for cp in arabic], [(0xC0, 0x066D)])
    T['MacCentralEurope'] = py('mac_latin2')
    T['MacCroatian'] = derive(py('mac_croatian'), [(0xBD, 0x2126), (0xD8, U),
                                                   (0xDB, 0x00A4)])
    cyrillic = py('mac_cyrillic')
    T['MacCyrillic'] = derive(cyrillic, [(0xA2, 0x00A2), (0xB6, 0x2202), (0xFF, 0x00A4)])
    T['MacGreek'] = derive(py('mac_greek'), [(0x9C, 0x00AD), (0xAF, 0x0387), (0xFF, U)])
    hebrew = perl_table('MacHebrew')
    T['MacHebrew'] = derive([U if cp < 0x80 else cp for cp in hebrew], [(0x81, 0xFB1F)])
    T['MacIceland'] = derive(py('mac_iceland'), MAC_PRE_EURO)
    T['MacRoman'] = derive(py('mac_roman'), MAC_PRE_EURO)
    T['MacRomania'] = derive(py('mac_romanian'), MAC_PRE_EURO + [
        (0xAF, 0x015E), (0xBF, 0x015F), (0xDE, 0x0162), (0xDF, 0x0163)])
    T['MacThai'] = derive(il('macthai'), [(0xDB, 0xFEFF)])
    T['MacTurkish'] = derive(py('mac_turkish'), [(0xBD, 0x2126), (0xF0, U), (0xF5, U)])
    T['MacUkraine'] = derive(cyrillic, [(0xFF, 0x00A4)])
    T['MuleLao-1'] = MULELAO
    T['NEXTSTEP'] = derive(perl_table('nextstep'), unmap(0xFE, 0xFF))
    T['RISCOS-LATIN1'] = derive(T['iso8859-1'], RISCOS_LOW)
    T['TCVN'] = il('tcvn')
    T['VISCII'] = il('viscii')
    T['JIS-X0201'] = rows(span(0xA1, 0xDF, 0xFF61))
    return T


# The registry's order: a set's number is its position.
NAMES = ['NONE', 'iso8859-1', 'iso8859-2', 'iso8859-3', 'iso8859-4', 'iso8859-5',
         'iso8859-6', 'iso8859-7', 'iso8859-8', 'iso8859-9', 'iso8859-10', 'iso8859-13',
         'iso8859-14', 'iso8859-15', 'iso8859-16', 'windows-1250', 'windows-1251',
         'windows-1252', 'windows-1253', 'windows-1254', 'windows-1255', 'windows-1256',
         'windows-1257', 'windows-1258', 'koi8-r', 'cp852', 'mjk', 'cp850', 'ARMSCII-8',
         'cp1046', 'cp1124', 'cp1125', 'cp1129', 'cp1133', 'cp1161', 'cp1162', 'cp1163',
         'cp1250', 'cp1251', 'cp1252', 'cp1253', 'cp1254', 'cp1255', 'cp1256', 'cp1257',
         'cp1258', 'cp437', 'cp737', 'cp775', 'cp853', 'cp855', 'cp856', 'cp857', 'cp858',
         'cp860', 'cp861', 'cp862', 'cp863', 'cp864', 'cp865', 'cp866', 'cp869', 'cp874',
         'cp922', 'Georgian-Academy', 'Georgian-PS', 'HP-ROMAN8', 'koi8-ru', 'koi8-t',
         'koi8-u', 'MacArabic', 'MacCentralEurope', 'MacCroatian', 'MacCyrillic',
         'MacGreek', 'MacHebrew', 'MacIceland', 'MacRoman', 'MacRomania', 'MacThai',
         'MacTurkish', 'MacUkraine', 'MuleLao-1', 'NEXTSTEP', 'RISCOS-LATIN1', 'TCVN',
         'VISCII', 'TIS-620', 'JIS-X0201']


def ident(name):
    return 'cs_' + ''.join(c if c.isalnum() else '_' for c in name.lower())


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'Core', 'Text', 'CharsetTables.cpp')
    T = build()
    assert len(NAMES) == 89 and set(NAMES[1:]) == set(T), set(NAMES[1:]) ^ set(T)
    for name, t in T.items():
        assert len(t) == 128, name
        for k, cp in enumerate(t):
            assert 0 < cp <= 0xFFFF and not 0xEE00 <= cp <= 0xEEFF, (name, k, cp)
            assert not 0xD800 <= cp <= 0xDFFF, (name, k, cp)
    lines = ['// Forward tables of the built-in 8-bit character sets: entry k is the code point',
             '// of byte 128 + k, 31 for a byte the set leaves undefined.',
             '// Generated by tools/gen-charsets.py; edit that instead.',
             '#include "Core.h"', '', 'namespace Qel {', '']
    # Registration rewrites the undefined entries in place, so the tables are writable.
    for name in NAMES[1:]:
        lines.append('static word %s[128] = {' % ident(name))
        t = T[name]
        for r in range(0, 128, 16):
            lines.append('\t' + ' '.join('0x%04X,' % cp for cp in t[r:r + 16]))
        lines.append('};')
        lines.append('')
    lines.append('// In registration order; NONE reads through the ISO 8859-1 table.')
    lines.append('extern const char *const builtinCharsetNames[%d] = {' % len(NAMES))
    for r in range(0, len(NAMES), 6):
        lines.append('\t' + ' '.join('"%s",' % n for n in NAMES[r:r + 6]))
    lines.append('};')
    lines.append('')
    lines.append('extern word *const builtinCharsetTables[%d] = {' % len(NAMES))
    idents = [ident('iso8859-1' if i == 0 else n) for i, n in enumerate(NAMES)]
    for r in range(0, len(idents), 4):
        lines.append('\t' + ' '.join('%s,' % n for n in idents[r:r + 4]))
    lines.append('};')
    lines.append('')
    lines.append('} // namespace Qel')
    with open(out, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
