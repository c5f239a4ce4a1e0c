#!/usr/bin/python3
# Writes Core/Lang/CoreTranslations.cpp: the translation table of the core library in its 18
# languages. Day and month names come from CLDR through python3-babel (stand-alone forms;
# trailing dots of the short forms dropped, so that a typed "5 janv 2024" matches its
# month); the date formats, scan orders and filters are the framework's own per-language
# settings; the messages are written here.
#
# Usage: tools/gen-core-translations.py [OUTPUT]   (default Core/Lang/CoreTranslations.cpp)
# Needs python3-babel.

import os
import sys

from babel import Locale

LANGUAGES = [  # (letters, CLDR locale)
    ('CAES', 'ca'), ('CSCZ', 'cs'), ('DEDE', 'de'), ('ESES', 'es'), ('FIFI', 'fi'), ('FRFR', 'fr'),
    ('HUHU', 'hu'), ('ITIT', 'it'), ('NLNL', 'nl'), ('PLPL', 'pl'), ('PTBR', 'pt_BR'), ('RORO', 'ro'),
    ('RURU', 'ru'), ('SKSK', 'sk'), ('SRSP', 'sr_Latn'), ('TRTR', 'tr'), ('ZHCN', 'zh_Hans'),
    ('ZHTW', 'zh_Hant'),
]

# date-format, date-scan, date-filter ("\r" groups, "\a" the bell character).
DATE = {
    'CAES': ('%3:02d/%2:02d/%1:4d', 'dmy', 'A/\a .-'),
    'CSCZ': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'DEDE': ('%3:02d.%2:02d.%1:4d', 'dmy', 'A/\r .-'),
    'ESES': ('%3:02d/%2:02d/%1:4d', 'dmy', 'A/ .-'),
    'FIFI': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r ,-/'),
    'FRFR': ('%3:02d/%2:02d/%1:04d', 'dmy', '/\r .,'),
    'HUHU': ('%1:04d.%2:02d.%3:02d.', 'ymd', 'A.\r .-'),
    'ITIT': ('%3:02d/%2:02d/%1:04d', 'dmy', '/\a .,'),
    'NLNL': ('%3:02d/%2:02d/%1:4d', 'dmy', 'A/\r .-'),
    'PLPL': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'PTBR': ('%2:02d/%3:02d/%1:4d', 'mdy', 'A/\a .-'),
    'RORO': ('%3:02d/%2:02d/%1:04d', 'dmy', '.\r -/'),
    'RURU': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'SKSK': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'SRSP': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'TRTR': ('%3:02d.%2:02d.%1:04d', 'dmy', '.\r /,'),
    'ZHCN': ('%1:04d/%2:02d/%3:02d', 'ymd', 'A/\r .-'),
    'ZHTW': ('%1:04d/%2:02d/%3:02d', 'ymd', 'A/\r .-'),
}
DATE_KEYS = ['date-format\a%2:02d/%3:02d/%1:4d', 'date-scan\amdy', 'date-filter\aA/\a .-']

MESSAGE_KEYS = [
    'Invalid language specification.', 'Aborted by user.', 'Empty drive', '%s:%d: ',
    'Null value not allowed.', 'Number must be between %d and %d.',
    'Number must be between %g and %g.', 'Invalid number !', 'Invalid date !', 'Invalid time !',
    'Date must be between ', 'Time must be between ', 'range\v and ',
    'Please enter no more than %d characters.',
]

MESSAGES = {
    'CAES': ["Especificació d'idioma no vàlida.", "Cancel·lat per l'usuari.", 'Unitat buida', '%s:%d: ',
             'No es permet un valor nul.', "El número ha d'estar entre %d i %d.",
             "El número ha d'estar entre %g i %g.", 'Número no vàlid!', 'Data no vàlida!', 'Hora no vàlida!',
             "La data ha d'estar entre ", "L'hora ha d'estar entre ", ' i ',
             'Introduïu com a màxim %d caràcters.'],
    'CSCZ': ['Neplatné určení jazyka.', 'Přerušeno uživatelem.', 'Prázdná jednotka', '%s:%d: ',
             'Hodnota nesmí být prázdná.', 'Číslo musí být mezi %d a %d.', 'Číslo musí být mezi %g a %g.',
             'Neplatné číslo!', 'Neplatné datum!', 'Neplatný čas!', 'Datum musí být mezi ',
             'Čas musí být mezi ', ' a ', 'Zadejte nejvýše %d znaků.'],
    'DEDE': ['Ungültige Sprachangabe.', 'Vom Benutzer abgebrochen.', 'Leeres Laufwerk', '%s:%d: ',
             'Ein leerer Wert ist nicht zulässig.', 'Die Zahl muss zwischen %d und %d liegen.',
             'Die Zahl muss zwischen %g und %g liegen.', 'Ungültige Zahl!', 'Ungültiges Datum!',
             'Ungültige Uhrzeit!', 'Das Datum muss zwischen ', 'Die Uhrzeit muss zwischen ', ' und ',
             'Bitte geben Sie höchstens %d Zeichen ein.'],
    'ESES': ['Especificación de idioma no válida.', 'Cancelado por el usuario.', 'Unidad vacía', '%s:%d: ',
             'No se permite un valor nulo.', 'El número debe estar entre %d y %d.',
             'El número debe estar entre %g y %g.', '¡Número no válido!', '¡Fecha no válida!',
             '¡Hora no válida!', 'La fecha debe estar entre ', 'La hora debe estar entre ', ' y ',
             'Introduzca como máximo %d caracteres.'],
    'FIFI': ['Virheellinen kielimääritys.', 'Käyttäjä keskeytti.', 'Tyhjä asema', '%s:%d: ',
             'Tyhjä arvo ei ole sallittu.', 'Luvun on oltava välillä %d–%d.', 'Luvun on oltava välillä %g–%g.',
             'Virheellinen luku!', 'Virheellinen päivämäärä!', 'Virheellinen aika!',
             'Päivämäärän on oltava välillä ', 'Ajan on oltava välillä ', ' – ', 'Kirjoita enintään %d merkkiä.'],
    'FRFR': ['Spécification de langue non valide.', "Interrompu par l'utilisateur.", 'Lecteur vide', '%s:%d: ',
             "Une valeur vide n'est pas autorisée.", 'Le nombre doit être compris entre %d et %d.',
             'Le nombre doit être compris entre %g et %g.', 'Nombre non valide !', 'Date non valide !',
             'Heure non valide !', 'La date doit être comprise entre ', "L'heure doit être comprise entre ",
             ' et ', 'Veuillez saisir au plus %d caractères.'],
    'HUHU': ['Érvénytelen nyelvmegadás.', 'A felhasználó megszakította.', 'Üres meghajtó', '%s:%d: ',
             'Üres érték nem megengedett.', 'A számnak %d és %d között kell lennie.',
             'A számnak %g és %g között kell lennie.', 'Érvénytelen szám!', 'Érvénytelen dátum!',
             'Érvénytelen időpont!', 'A dátumnak ebbe a tartományba kell esnie: ',
             'Az időpontnak ebbe a tartományba kell esnie: ', ' – ', 'Legfeljebb %d karaktert adjon meg.'],
    'ITIT': ['Specifica della lingua non valida.', "Interrotto dall'utente.", 'Unità vuota', '%s:%d: ',
             'Valore nullo non consentito.', 'Il numero deve essere compreso tra %d e %d.',
             'Il numero deve essere compreso tra %g e %g.', 'Numero non valido!', 'Data non valida!',
             'Ora non valida!', 'La data deve essere compresa tra ', "L'ora deve essere compresa tra ", ' e ',
             'Inserire al massimo %d caratteri.'],
    'NLNL': ['Ongeldige taalaanduiding.', 'Afgebroken door de gebruiker.', 'Leeg station', '%s:%d: ',
             'Een lege waarde is niet toegestaan.', 'Het getal moet tussen %d en %d liggen.',
             'Het getal moet tussen %g en %g liggen.', 'Ongeldig getal!', 'Ongeldige datum!',
             'Ongeldige tijd!', 'De datum moet liggen tussen ', 'De tijd moet liggen tussen ', ' en ',
             'Voer maximaal %d tekens in.'],
    'PLPL': ['Nieprawidłowe określenie języka.', 'Przerwane przez użytkownika.', 'Pusty napęd', '%s:%d: ',
             'Wartość pusta jest niedozwolona.', 'Liczba musi być z zakresu od %d do %d.',
             'Liczba musi być z zakresu od %g do %g.', 'Nieprawidłowa liczba!', 'Nieprawidłowa data!',
             'Nieprawidłowy czas!', 'Data musi być z zakresu od ', 'Czas musi być z zakresu od ', ' do ',
             'Wprowadź najwyżej %d znaków.'],
    'PTBR': ['Especificação de idioma inválida.', 'Cancelado pelo usuário.', 'Unidade vazia', '%s:%d: ',
             'Valor nulo não permitido.', 'O número deve estar entre %d e %d.',
             'O número deve estar entre %g e %g.', 'Número inválido!', 'Data inválida!', 'Hora inválida!',
             'A data deve estar entre ', 'A hora deve estar entre ', ' e ', 'Digite no máximo %d caracteres.'],
    'RORO': ['Specificație de limbă nevalidă.', 'Întrerupt de utilizator.', 'Unitate goală', '%s:%d: ',
             'Valoarea nulă nu este permisă.', 'Numărul trebuie să fie între %d și %d.',
             'Numărul trebuie să fie între %g și %g.', 'Număr nevalid!', 'Dată nevalidă!', 'Oră nevalidă!',
             'Data trebuie să fie între ', 'Ora trebuie să fie între ', ' și ',
             'Introduceți cel mult %d caractere.'],
    'RURU': ['Неверное обозначение языка.', 'Прервано пользователем.', 'Пустой диск', '%s:%d: ',
             'Пустое значение недопустимо.', 'Число должно быть в диапазоне от %d до %d.',
             'Число должно быть в диапазоне от %g до %g.', 'Неверное число!', 'Неверная дата!',
             'Неверное время!', 'Дата должна быть в диапазоне от ', 'Время должно быть в диапазоне от ',
             ' до ', 'Введите не более %d символов.'],
    'SKSK': ['Neplatné určenie jazyka.', 'Prerušené používateľom.', 'Prázdna jednotka', '%s:%d: ',
             'Hodnota nesmie byť prázdna.', 'Číslo musí byť medzi %d a %d.', 'Číslo musí byť medzi %g a %g.',
             'Neplatné číslo!', 'Neplatný dátum!', 'Neplatný čas!', 'Dátum musí byť medzi ',
             'Čas musí byť medzi ', ' a ', 'Zadajte najviac %d znakov.'],
    'SRSP': ['Neispravna oznaka jezika.', 'Prekinuo korisnik.', 'Prazna jedinica', '%s:%d: ',
             'Prazna vrednost nije dozvoljena.', 'Broj mora biti između %d i %d.',
             'Broj mora biti između %g i %g.', 'Neispravan broj!', 'Neispravan datum!', 'Neispravno vreme!',
             'Datum mora biti između ', 'Vreme mora biti između ', ' i ', 'Unesite najviše %d znakova.'],
    'TRTR': ['Geçersiz dil belirtimi.', 'Kullanıcı tarafından iptal edildi.', 'Boş sürücü', '%s:%d: ',
             'Boş değere izin verilmez.', 'Sayı %d ile %d arasında olmalıdır.',
             'Sayı %g ile %g arasında olmalıdır.', 'Geçersiz sayı!', 'Geçersiz tarih!', 'Geçersiz saat!',
             'Tarih şu aralıkta olmalıdır: ', 'Saat şu aralıkta olmalıdır: ', ' - ', 'En fazla %d karakter girin.'],
    'ZHCN': ['语言说明无效。', '已被用户中止。', '空驱动器', '%s:%d: ', '不允许为空值。',
             '数字必须介于 %d 和 %d 之间。', '数字必须介于 %g 和 %g 之间。', '无效的数字！', '无效的日期！',
             '无效的时间！', '日期必须在以下范围内：', '时间必须在以下范围内：', ' 至 ', '请输入不超过 %d 个字符。'],
    'ZHTW': ['語言指定無效。', '已被使用者中止。', '空的磁碟機', '%s:%d: ', '不允許空值。',
             '數字必須介於 %d 和 %d 之間。', '數字必須介於 %g 和 %g 之間。', '無效的數字！', '無效的日期！',
             '無效的時間！', '日期必須在下列範圍內：', '時間必須在下列範圍內：', ' 至 ', '請輸入不超過 %d 個字元。'],
}

DAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday']
MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
          'October', 'November', 'December']


def code(letters):
    c = 0
    for ch in letters:
        c = c << 5 | (ord(ch) - 64)
    return c | 255 << 20


def c_text(s):
    out = ''
    for b in s.encode('utf-8'):
        out += chr(b) if 32 <= b < 127 and chr(b) not in '"\\?' else '\\%03o' % b
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'Core', 'Lang', 'CoreTranslations.cpp')
    keys = []  # (key, {letters: text})
    for i, key in enumerate(DATE_KEYS):
        keys.append((key, {l: DATE[l][i] for l, _ in LANGUAGES}))
    locales = {l: Locale.parse(c) for l, c in LANGUAGES}
    for i, day in enumerate(DAYS):
        b = (i + 6) % 7  # CLDR counts from Monday
        keys.append(('date\v' + day, {l: L.days['stand-alone']['wide'][b] for l, L in locales.items()}))
    for i, day in enumerate(DAYS):
        b = (i + 6) % 7
        keys.append(('date\v' + day[:2], {l: L.days['stand-alone']['short'][b].rstrip('.') for l, L in locales.items()}))
    for i, month in enumerate(MONTHS):
        keys.append(('date\v' + month, {l: L.months['stand-alone']['wide'][i + 1] for l, L in locales.items()}))
    for i, month in enumerate(MONTHS):
        keys.append(('sdate\v' + month[:3], {l: L.months['stand-alone']['abbreviated'][i + 1].rstrip('.')
                                             for l, L in locales.items()}))
    for i, key in enumerate(MESSAGE_KEYS):
        keys.append((key, {l: MESSAGES[l][i] for l, _ in LANGUAGES}))
    lines = []
    for key, texts in keys:
        lines.append('\t{1, "%s"},' % c_text(key))
        for letters, _ in LANGUAGES:
            lines.append('\t{0x%08X, "%s"}, // %s' % (code(letters), c_text(texts[letters]), letters))
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// The translation table of the core library: %d keys in %d languages. Generated by\n'
                '// tools/gen-core-translations.py; do not edit.\n#include <Core/Core.h>\n\n'
                'namespace Qel {\n\n'
                'const TranslationEntry CoreTranslationTable[] = {\n' % (len(keys), len(LANGUAGES)))
        f.write('\n'.join(lines))
        f.write('\n\t{0, nullptr},\n};\n\n} // namespace Qel\n')


if __name__ == '__main__':
    main()
