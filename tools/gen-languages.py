#!/usr/bin/python3
# Writes Core/Lang/LanguageTable.cpp: the built-in table of 171 languages, each row a language
# code and the text "English name<TAB>native name<TAB>" followed by the Windows locale
# identifier (LCID) as two bytes, high byte first. Rows keep the order of the Windows locale
# list they come from; where a key occurs twice the first row is the one that is found.
#
# Sources: the LCIDs are Microsoft's published ones (checked against Python's
# locale.windows_locale where it has the locale); names come from CLDR through python3-babel
# (language names, in English and in the language itself), then from the lang_name of the
# glibc locale sources; a few rows are given literally below (TELLING). Rows whose native
# name has no source keep the English name there and are printed as unsourced.
#
# Usage: tools/gen-languages.py [OUTPUT]   (default Core/Lang/LanguageTable.cpp)
# Needs python3-babel and the glibc locale sources (package locales).

import locale
import os
import re
import sys

from babel import Locale
from babel.core import UnknownLocaleError

# (key, LCID, language subtag whose names the row carries)
ROWS = [
    ('AR-SA', 0x0401, 'ar'), ('BG-BG', 0x0402, 'bg'), ('CA-ES', 0x0403, 'ca'), ('ZH-TW', 0x0404, 'zh_Hant'),
    ('CS-CZ', 0x0405, 'cs'), ('DA-DK', 0x0406, 'da'), ('DE-DE', 0x0407, 'de'), ('EL-GR', 0x0408, 'el'),
    ('EN-US', 0x0409, 'en'), ('ES-ES', 0x040A, 'es'), ('FI-FI', 0x040B, 'fi'), ('FR-FR', 0x040C, 'fr'),
    ('HE-IL', 0x040D, 'he'), ('HU-HU', 0x040E, 'hu'), ('IS-IS', 0x040F, 'is'), ('IT-IT', 0x0410, 'it'),
    ('JA-JP', 0x0411, 'ja'), ('KO-KR', 0x0412, 'ko'), ('NL-NL', 0x0413, 'nl'), ('NB-NO', 0x0414, 'nb'),
    ('PL-PL', 0x0415, 'pl'), ('PT-BR', 0x0416, 'pt'), ('RO-RO', 0x0418, 'ro'), ('RU-RU', 0x0419, 'ru'),
    ('HR-HR', 0x041A, 'hr'), ('SK-SK', 0x041B, 'sk'), ('SQ-AL', 0x041C, 'sq'), ('SV-SE', 0x041D, 'sv'),
    ('TH-TH', 0x041E, 'th'), ('TR-TR', 0x041F, 'tr'), ('UR-PK', 0x0420, 'ur'), ('ID-ID', 0x0421, 'id'),
    ('UK-UA', 0x0422, 'uk'), ('BE-BY', 0x0423, 'be'), ('SL-SI', 0x0424, 'sl'), ('ET-EE', 0x0425, 'et'),
    ('LV-LV', 0x0426, 'lv'), ('LT-LT', 0x0427, 'lt'), ('FA-IR', 0x0429, 'fa'), ('VI-VN', 0x042A, 'vi'),
    ('HY-AM', 0x042B, 'hy'), ('AZ-AZ', 0x042C, 'az'), ('EU-ES', 0x042D, 'eu'), ('MK-MK', 0x042F, 'mk'),
    ('AF-ZA', 0x0436, 'af'), ('KA-GE', 0x0437, 'ka'), ('FO-FO', 0x0438, 'fo'), ('HI-IN', 0x0439, 'hi'),
    ('MS-MY', 0x043E, 'ms'), ('KK-KZ', 0x043F, 'kk'), ('KY-KG', 0x0440, 'ky'), ('SW-KE', 0x0441, 'sw'),
    ('UZ-UZ', 0x0443, 'uz'), ('TT-RU', 0x0444, 'tt'), ('PA-IN', 0x0446, 'pa'), ('GU-IN', 0x0447, 'gu'),
    ('TA-IN', 0x0449, 'ta'), ('TE-IN', 0x044A, 'te'), ('KN-IN', 0x044B, 'kn'), ('MR-IN', 0x044E, 'mr'),
    ('SA-IN', 0x044F, 'sa'), ('MN-MN', 0x0450, 'mn'), ('GL-ES', 0x0456, 'gl'), ('KO-IN', 0x0457, 'kok'),
    ('SY-SY', 0x045A, 'syr'), ('DI-MV', 0x0465, 'dv'), ('AR-IQ', 0x0801, 'ar'), ('ZH-CN', 0x0804, 'zh'),
    ('DE-CH', 0x0807, 'de'), ('EN-GB', 0x0809, 'en'), ('ES-MX', 0x080A, 'es'), ('FR-BE', 0x080C, 'fr'),
    ('IT-CH', 0x0810, 'it'), ('NL-BE', 0x0813, 'nl'), ('NN-NO', 0x0814, 'nn'), ('PT-PT', 0x0816, 'pt'),
    ('SR-SP', 0x081A, 'sr'), ('SV-FI', 0x081D, 'sv'), ('AZ-AZ', 0x082C, 'az'), ('MS-BN', 0x083E, 'ms'),
    ('UZ-UZ', 0x0843, 'uz'), ('AR-EG', 0x0C01, 'ar'), ('ZH-HK', 0x0C04, 'zh_Hant'), ('DE-AT', 0x0C07, 'de'),
    ('EN-AU', 0x0C09, 'en'), ('ES-ES', 0x0C0A, 'es'), ('FR-CA', 0x0C0C, 'fr'), ('SR-SP', 0x0C1A, 'sr'),
    ('AR-LY', 0x1001, 'ar'), ('ZH-SG', 0x1004, 'zh'), ('DE-LU', 0x1007, 'de'), ('EN-CA', 0x1009, 'en'),
    ('ES-GT', 0x100A, 'es'), ('FR-CH', 0x100C, 'fr'), ('AR-DZ', 0x1401, 'ar'), ('ZH-MO', 0x1404, 'zh_Hant'),
    ('DE-LI', 0x1407, 'de'), ('EN-NZ', 0x1409, 'en'), ('ES-CR', 0x140A, 'es'), ('FR-LU', 0x140C, 'fr'),
    ('AR-MA', 0x1801, 'ar'), ('EN-IE', 0x1809, 'en'), ('ES-PA', 0x180A, 'es'), ('FR-MC', 0x180C, 'fr'),
    ('AR-TN', 0x1C01, 'ar'), ('EN-ZA', 0x1C09, 'en'), ('ES-DO', 0x1C0A, 'es'), ('AR-OM', 0x2001, 'ar'),
    ('EN-JM', 0x2009, 'en'), ('ES-VE', 0x200A, 'es'), ('AR-YE', 0x2401, 'ar'), ('EN-CB', 0x2409, 'en'),
    ('ES-CO', 0x240A, 'es'), ('AR-SY', 0x2801, 'ar'), ('EN-BZ', 0x2809, 'en'), ('ES-PE', 0x280A, 'es'),
    ('AR-JO', 0x2C01, 'ar'), ('EN-TT', 0x2C09, 'en'), ('ES-AR', 0x2C0A, 'es'), ('AR-LB', 0x3001, 'ar'),
    ('EN-ZW', 0x3009, 'en'), ('ES-EC', 0x300A, 'es'), ('AR-KW', 0x3401, 'ar'), ('EN-PH', 0x3409, 'en'),
    ('ES-CL', 0x340A, 'es'), ('AR-AE', 0x3801, 'ar'), ('ES-UY', 0x380A, 'es'), ('AR-BH', 0x3C01, 'ar'),
    ('ES-PY', 0x3C0A, 'es'), ('AR-QA', 0x4001, 'ar'), ('ES-BO', 0x400A, 'es'), ('ES-SV', 0x440A, 'es'),
    ('ES-HN', 0x480A, 'es'), ('ES-NI', 0x4C0A, 'es'), ('ES-PR', 0x500A, 'es'), ('HR-BA', 0x101A, 'hr'),
    ('BS-BA', 0x141A, 'bs'), ('SR-BA', 0x181A, 'sr'), ('CY-GB', 0x0452, 'cy'), ('MI-NZ', 0x0481, 'mi'),
    ('MT-MT', 0x043A, 'mt'), ('QU-BO', 0x046B, 'qu'), ('QU-EC', 0x086B, 'qu'), ('QU-PE', 0x0C6B, 'qu'),
    ('TN-ZA', 0x0432, 'tn'), ('XH-ZA', 0x0434, 'xh'), ('ZU-ZA', 0x0435, 'zu'), ('NS-ZA', 0x046C, 'nso'),
    ('SE-NO', 0x043B, 'se'), ('SE-SE', 0x083B, 'se'), ('SE-FI', 0x0C3B, 'se'), ('SE-NO', 0x103B, 'smj'),
    ('SE-SE', 0x143B, 'smj'), ('SE-NO', 0x183B, 'sma'), ('SE-SE', 0x1C3B, 'sma'), ('SE-FI', 0x203B, 'sms'),
    ('SE-FI', 0x243B, 'smn'), ('SR-BA', 0x1C1A, 'sr'), ('BS-BA', 0x201A, 'bs'), ('FI-PH', 0x0464, 'fil'),
    ('LB-LU', 0x046E, 'lb'), ('PS-AF', 0x0463, 'ps'), ('FY-NL', 0x0462, 'fy'), ('AR-CL', 0x047A, 'arn'),
    ('NE-NP', 0x0461, 'ne'), ('IU-CA', 0x085D, 'iu'), ('GA-IE', 0x083C, 'ga'), ('MO-CA', 0x047C, 'moh'),
    ('RM-CH', 0x0417, 'rm'), ('BN-IN', 0x0445, 'bn'), ('ML-IN', 0x044C, 'ml'),
]

# Rows whose texts are given as they are.
TELLING = {
    0x0401: ('Arabic', 'العربية'), 0x0405: ('Czech', 'čeština'), 0x0407: ('German', 'Deutsch'),
    0x0409: ('English', 'English'), 0x0411: ('Japanese', '日本語'),
    0x0414: ('Norwegian (Bokmål)', 'norsk (bokmål)'), 0x0419: ('Russian', 'русский'),
    0x0804: ('Chinese', '中文(简体)'), 0x0C0A: ('Spanish', 'español'),
}

GLIBC = '/usr/share/i18n/locales'


def glibc_native(lang, country):
    for name in ('%s_%s' % (lang, country), lang):
        path = os.path.join(GLIBC, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            m = re.search(r'^lang_name\s+"([^"]*)"', f.read(), re.M)
        if m and m.group(1):
            return re.sub(r'<U([0-9A-Fa-f]{4,6})>', lambda u: chr(int(u.group(1), 16)), m.group(1))
    return None


def names(lang, country):
    english = Locale('en').languages.get(lang.split('_')[0])
    try:
        loc = Locale.parse(lang)
        native = loc.get_language_name(lang.split('_')[0])
        if '_' in lang:  # the script's own name of the language, e.g. traditional Chinese
            native = loc.get_display_name(lang) or native
    except (UnknownLocaleError, ValueError):
        native = glibc_native(lang, country)
    return english, native


def c_text(s):
    out = ''
    for b in s.encode('utf-8'):
        out += chr(b) if 32 <= b < 127 and chr(b) not in '"\\?' else '\\%03o' % b
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'Core', 'Lang', 'LanguageTable.cpp')
    assert len(ROWS) == 171, len(ROWS)
    unsourced = []
    lines = []
    for key, lcid, lang in ROWS:
        known = locale.windows_locale.get(lcid)
        if known:  # Python's names: three-letter codes for some, 'div', 'quz', ...
            assert known.split('_')[0][:2] == lang[:2] or known[:2] == key[:2].lower(), (key, hex(lcid), known)
        if lcid in TELLING:
            english, native = TELLING[lcid]
        else:
            english, native = names(lang, key[3:])
            if not english:
                english = lang
            if not native:
                native = english
                unsourced.append('%s %04X (%s)' % (key, lcid, english))
        text = c_text(english) + '\\t' + c_text(native) + '\\t' + '\\%03o\\%03o' % (lcid >> 8, lcid & 255)
        code = 0
        for c in key.replace('-', ''):
            code = code << 5 | (ord(c) - 64)
        lines.append('\t{0x%05X, "%s"}, // %s' % (code, text, key))
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// The built-in language table: key, then English name, tab, native name (UTF-8), tab and\n'
                '// the Windows LCID as two bytes, high byte first. Generated by tools/gen-languages.py;\n'
                '// do not edit.\n#include <Core/Core.h>\n#include "LanguageTable.h"\n\nnamespace Qel {\n\n'
                'const LanguageTableRow LanguageTable[%d] = {\n' % len(lines))
        f.write('\n'.join(lines))
        f.write('\n};\n\n} // namespace Qel\n')
    for u in unsourced:
        print('native name not sourced:', u)


main()
