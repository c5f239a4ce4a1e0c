#!/usr/bin/python3
# Writes Widgets/WidgetsTranslations.cpp: the translation table of the widget library, its
# 196 keys in 18 languages. Keys without a text in a language are not translated there (the
# lookup answers the English key).
#
# Usage: tools/gen-widget-translations.py [OUTPUT]   (default Widgets/WidgetsTranslations.cpp)
# Needs python3-babel (the core generator, whose helpers it uses, imports it).

import importlib.util
import os
import sys

# The language codes and C literals of the core library's table.
_spec = importlib.util.spec_from_file_location(
    'core_translations', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'gen-core-translations.py'))
_core = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_core)
code, c_text = _core.code, _core.c_text

LANGUAGES = ['CAES', 'CSCZ', 'DEDE', 'ESES', 'FIFI', 'FRFR', 'HUHU', 'ITIT', 'NLNL', 'PLPL', 'PTBR', 'RORO',
             'RURU', 'SKSK', 'SRSP', 'TRTR', 'ZHCN', 'ZHTW']

KEYS = [
    '(default)', 'Undo', 'Cut', 'Copy', 'Paste', 'Erase', 'Select all', 'Redo', 'Paste in column',
    'Sort', 'Do you really want to delete the selected %s ?', 'Insert %s',
    'Insert a new %s into the table.', 'Insert %s before',
    'Insert a new %s into the table before current', 'Insert %s after',
    'Insert a new %s into the table after current', 'Append %s',
    'Append a new %s at the end of the table.', 'Duplicate %s', 'Duplicate current table %s.',
    'Edit %s', 'Edit active %s.', 'Delete %s\tDelete', 'Delete active %s.', 'Move %s up',
    'Swap %s with previous thus moving it up.', 'Move %s down',
    'Swap %s with next thus moving it down.', 'Select all table rows', 'row', 'Working...',
    'Configure keyboard shortcuts', 'Group', 'Action', 'Primary', 'Secondary', 'OK', 'Cancel', '&Yes',
    '&No', '&Abort', '&Retry', '&Ignore', '&Save', "&Don't Save", 'Go Back', 'Go Forward', 'Font size',
    'Print', 'Help', 'Previous month', 'Next month', 'Previous year', 'Next year', 'Today', 'Wk',
    'Previous hour', 'Next hour', 'Previous minute', 'Next minute', 'Ready', 'Apply', 'Close',
    '(no color)', 'Set color', 'Write current color to selected palette slot', 'Default palette',
    'Restore default system palette', 'Save as..', 'Store palette information into a disk file',
    'Load', 'Load previously saved palette', 'Small', 'Set up palette size 4 times 4 colors', 'Medium',
    'Set up palette size 8 times 8 colors', 'Large',
    'Set up palette size 16 times 16 colors (maximum size)', 'Custom...', 'Select custom palette size',
    'Error writing file [* \x01%s\x01].', 'Error opening file [* \x01%s\x01].',
    'Error reading palette from file [* \x01%s\x01].', 'Palette dimensions', '(transparent)',
    'Palette', 'Wheel', 'Hue', 'RGB', 'HSV', 'Select color', '(none)', 'Local Disk', 'Network',
    '[A3* Unable to read the directory !]&&', ' is directory.', ' is not a valid file name.',
    ' already exists.&Do you want to continue ?', ' does not exist.', '&do not exist.',
    '&Do you want to continue ?', 'Custom file type (', 'New directory', 'Name',
    '[A3* Creating directory failed !&&]', 'Mask', 'Add to selection', 'Remove from selection',
    '  Drive', 'Directory  ', ' drive(s)', ' folder(s)', ' file(s)', 'Open', 'Save',
    '[A3* Renaming of file failed !&&]', 'All files', '&Select', 'Save as', 'Select directory',
    '%c on client', 'Computer', 'Home', 'Desktop', 'Music', 'Pictures', 'Videos', 'Documents',
    'Downloads', 'Dir up', 'Create directory', 'Select files', 'Unselect files', 'Toggle files',
    'Search', 'Unable to open [* \x01', '\x01] for reading!', '\x01] for writing!',
    'Error saving the file!', 'Activate window', 'Activate this window', 'More windows..', 'Open..',
    'Updating ', 'Error creating file [* \x01%s\x01].',
    'Aborting update is likely to cause trouble when running the application for the next time.\nContinue?',
    'Overwriting %s', 'Invalid data.', 'Test', '&Directory', '&File', '&Type', '&Sort by',
    'Name\nExtension', 'Read only', 'Show hidden items', 'Show hidden files', 'Color:', 'R:', 'G:',
    'B:', 'H:', 'S:', 'V:', '&Rows:', '&Columns:', 'Defaults', 'Printer', 'Paper size', 'Input slot',
    'Pages per sheet', 'Print range', 'All pages\nCurrent page\nPages from', 'to', 'Copies', 'Collate',
    'Portrait\nLandscape', 'Placement', 'Palette (*.pal)', '*.pal', 'pal', 'Save palette as..',
    'Load palette..', 'Video', 'Show hidden', 'Default', '&Cancel', 'Week', '1 / 1', 'Sideways',
    '&1 page\n&2 pages\n&4 pages\n&8 pages', 'Page &numbers', 'PDF export..', 'Report', '&Print',
]

# Texts in the order of LANGUAGES, separated by "|".
TEXTS = {
    '(default)': '(per defecte)|(výchozí)|(Standard)|(predeterminado)|(oletus)|(par défaut)|(alapértelmezett)|'
                 '(predefinito)|(standaard)|(domyślny)|(padrão)|(implicit)|(по умолчанию)|(predvolený)|'
                 '(podrazumevano)|(varsayılan)|(默认)|(預設)',
    'Undo': 'Desfés|Zpět|Rückgängig|Deshacer|Kumoa|Défaire|Visszavonás|Annulla|Ongedaan maken|Cofnij|Desfazer|'
            'Anulare|Отменить|Späť|Opozovi|Geri al|撤销|復原',
    'Cut': 'Retalla|Vyjmout|Ausschneiden|Cortar|Leikkaa|Couper|Kivágás|Taglia|Knippen|Wytnij|Recortar|Decupează|'
           'Вырезать|Vystrihnúť|Iseci|Kes|剪切|剪下',
    'Copy': 'Copia|Kopírovat|Kopieren|Copiar|Kopioi|Copier|Másolás|Copia|Kopiëren|Kopiuj|Copiar|Copiază|'
            'Копировать|Kopírovať|Kopiraj|Kopyala|复制|複製',
    'Paste': 'Enganxa|Vložit|Einfügen|Pegar|Liitä|Coller|Beillesztés|Incolla|Plakken|Wklej|Colar|Lipește|Вставить|'
             'Vložiť|Nalepi|Yapıştır|粘贴|貼上',
    'Erase': 'Esborra|Smazat|Löschen|Borrar|Poista|Effacer|Törlés|Cancella|Wissen|Usuń|Apagar|Șterge|Удалить|'
             'Vymazať|Obriši|Sil|删除|刪除',
    'Select all': 'Selecciona-ho tot|Vybrat vše|Alles auswählen|Seleccionar todo|Valitse kaikki|Tout sélectionner|'
                  'Összes kijelölése|Seleziona tutto|Alles selecteren|Zaznacz wszystko|Selecionar tudo|'
                  'Selectează tot|Выделить все|Vybrať všetko|Izaberi sve|Tümünü seç|全选|全選',
    'Redo': 'Refés|Znovu|Wiederholen|Rehacer|Tee uudelleen|Rétablir|Mégis|Ripeti|Opnieuw|Ponów|Refazer|Refă|'
            'Повторить|Znova|Ponovi|Yinele|重做|取消復原',
    'Sort': 'Ordena|Seřadit|Sortieren|Ordenar|Lajittele|Trier|Rendezés|Ordina|Sorteren|Sortuj|Classificar|'
            'Sortează|Сортировать|Zoradiť|Sortiraj|Sırala|排序|排序',
    'Working...': 'Treballant...|Pracuji...|Bitte warten...|Trabajando...|Työskennellään...|Traitement...|'
                  'Dolgozom...|Elaborazione...|Bezig...|Pracuję...|Trabalhando...|Se lucrează...|Выполняется...|'
                  'Pracujem...|Radim...|Çalışıyor...|正在处理...|處理中...',
    'OK': 'Continuar|OK|OK|Correcto|OK|Ok|Rendben|OK|OK|OK|OK|OK|ОК|OK|OK|Tamam|确定|確定',
    'Cancel': 'Cancel·lar|Storno|Abbrechen|Cancelar|Peruuta|Annuler|Mégsem|Annulla|Annuleren|Anuluj|Cancelar|'
              'Anulează|Отмена|Storno|Otkaži|İptal|取消|取消',
    '&Yes': '&Sí|&Ano|&Ja|&Sí|&Kyllä|&Oui|&Igen|&Sì|&Ja|&Tak|&Sim|&Da|&Да|Án&o|&Da|&Evet|是(&Y)|是(&Y)',
    '&No': '&No|&Ne|&Nein|&No|&Ei|&Non|&Nem|&No|&Nee|&Nie|&Não|&Nu|&Нет|&Nie|&Ne|&Hayır|否(&N)|否(&N)',
    '&Abort': '&Avorta|&Přerušit|&Abbrechen|&Anular|&Keskeytä|&Abandonner|&Megszakítás|&Interrompi|&Afbreken|'
              '&Przerwij|&Anular|&Abandon|&Прервать|&Prerušiť|&Prekini|&Durdur|中止(&A)|中止(&A)',
    '&Retry': '&Reintenta|&Opakovat|&Wiederholen|&Reintentar|&Yritä uudelleen|&Réessayer|Új&ra|&Riprova|&Opnieuw|'
              '&Ponów|&Repetir|&Reîncearcă|&Повторить|&Opakovať|&Pokušaj ponovo|&Yeniden dene|重试(&R)|重試(&R)',
    '&Ignore': '&Ignora|&Ignorovat|&Ignorieren|&Omitir|&Ohita|&Ignorer|&Kihagyás|&Ignora|&Negeren|&Ignoruj|'
               '&Ignorar|&Ignoră|&Пропустить|&Ignorovať|&Ignoriši|&Yoksay|忽略(&I)|略過(&I)',
    '&Save': '&Desa|&Uložit|&Speichern|&Guardar|&Tallenna|&Enregistrer|&Mentés|&Salva|&Opslaan|&Zapisz|&Salvar|'
             '&Salvează|&Сохранить|&Uložiť|&Sačuvaj|&Kaydet|保存(&S)|儲存(&S)',
    "&Don't Save": '&No desis|&Neukládat|&Nicht speichern|&No guardar|&Älä tallenna|&Ne pas enregistrer|'
                   '&Nincs mentés|&Non salvare|&Niet opslaan|&Nie zapisuj|&Não salvar|&Nu salva|&Не сохранять|'
                   '&Neukladať|&Ne čuvaj|&Kaydetme|不保存(&D)|不儲存(&D)',
    'Go Back': 'Enrere|Zpět|Zurück|Atrás|Takaisin|Précédent|Vissza|Indietro|Terug|Wstecz|Voltar|Înapoi|Назад|'
               'Späť|Nazad|Geri|后退|上一頁',
    'Go Forward': 'Endavant|Vpřed|Vorwärts|Adelante|Eteenpäin|Suivant|Előre|Avanti|Vooruit|Dalej|Avançar|Înainte|'
                  'Вперёд|Dopredu|Napred|İleri|前进|下一頁',
    'Font size': 'Mida de la lletra|Velikost písma|Schriftgröße|Tamaño de fuente|Fonttikoko|Taille de police|'
                 'Betűméret|Dimensione carattere|Tekengrootte|Rozmiar czcionki|Tamanho da fonte|Dimensiune font|'
                 'Размер шрифта|Veľkosť písma|Veličina fonta|Yazı tipi boyutu|字号|字型大小',
    'Print': 'Imprimeix|Tisk|Drucken|Imprimir|Tulosta|Imprimer|Nyomtatás|Stampa|Afdrukken|Drukuj|Imprimir|'
             'Imprimă|Печать|Tlač|Štampaj|Yazdır|打印|列印',
    'Help': 'Ajuda|Nápověda|Hilfe|Ayuda|Ohje|Aide|Súgó|Guida|Help|Pomoc|Ajuda|Ajutor|Справка|Pomocník|Pomoć|'
            'Yardım|帮助|說明',
    'Previous month': 'Mes anterior|Předchozí měsíc|Vorheriger Monat|Mes anterior|Edellinen kuukausi|'
                      'Mois précédent|Előző hónap|Mese precedente|Vorige maand|Poprzedni miesiąc|Mês anterior|'
                      'Luna anterioară|Предыдущий месяц|Predchádzajúci mesiac|Prethodni mesec|Önceki ay|上个月|上個月',
    'Next month': 'Mes següent|Následující měsíc|Nächster Monat|Mes siguiente|Seuraava kuukausi|Mois suivant|'
                  'Következő hónap|Mese successivo|Volgende maand|Następny miesiąc|Próximo mês|Luna următoare|'
                  'Следующий месяц|Nasledujúci mesiac|Sledeći mesec|Sonraki ay|下个月|下個月',
    'Previous year': 'Any anterior|Předchozí rok|Vorheriges Jahr|Año anterior|Edellinen vuosi|Année précédente|'
                     'Előző év|Anno precedente|Vorig jaar|Poprzedni rok|Ano anterior|Anul anterior|'
                     'Предыдущий год|Predchádzajúci rok|Prethodna godina|Önceki yıl|上一年|上一年',
    'Next year': 'Any següent|Následující rok|Nächstes Jahr|Año siguiente|Seuraava vuosi|Année suivante|'
                 'Következő év|Anno successivo|Volgend jaar|Następny rok|Próximo ano|Anul următor|Следующий год|'
                 'Nasledujúci rok|Sledeća godina|Sonraki yıl|下一年|下一年',
    'Today': "Avui|Dnes|Heute|Hoy|Tänään|Aujourd'hui|Ma|Oggi|Vandaag|Dzisiaj|Hoje|Astăzi|Сегодня|Dnes|Danas|"
             'Bugün|今天|今天',
    'Ready': 'A punt|Připraven|Bereit|Listo|Valmis|Prêt|Kész|Pronto|Gereed|Gotowe|Pronto|Gata|Готово|Pripravený|'
             'Spreman|Hazır|就绪|就緒',
    'Apply': 'Aplica|Použít|Übernehmen|Aplicar|Käytä|Appliquer|Alkalmaz|Applica|Toepassen|Zastosuj|Aplicar|'
             'Aplică|Применить|Použiť|Primeni|Uygula|应用|套用',
    'Close': 'Tanca|Zavřít|Schließen|Cerrar|Sulje|Fermer|Bezárás|Chiudi|Sluiten|Zamknij|Fechar|Închide|Закрыть|'
             'Zavrieť|Zatvori|Kapat|关闭|關閉',
    'Name': 'Nom|Název|Name|Nombre|Nimi|Nom|Név|Nome|Naam|Nazwa|Nome|Nume|Имя|Názov|Ime|Ad|名称|名稱',
    'Open': 'Obre|Otevřít|Öffnen|Abrir|Avaa|Ouvrir|Megnyitás|Apri|Openen|Otwórz|Abrir|Deschide|Открыть|Otvoriť|'
            'Otvori|Aç|打开|開啟',
    'Save': 'Desa|Uložit|Speichern|Guardar|Tallenna|Enregistrer|Mentés|Salva|Opslaan|Zapisz|Salvar|Salvează|'
            'Сохранить|Uložiť|Sačuvaj|Kaydet|保存|儲存',
    'Search': 'Cerca|Hledat|Suchen|Buscar|Etsi|Rechercher|Keresés|Cerca|Zoeken|Szukaj|Pesquisar|Caută|Поиск|'
              'Hľadať|Pretraga|Ara|搜索|搜尋',
    'Invalid data.': 'Dades no vàlides.|Neplatná data.|Ungültige Daten.|Datos no válidos.|Virheelliset tiedot.|'
                     'Données non valides.|Érvénytelen adatok.|Dati non validi.|Ongeldige gegevens.|'
                     'Nieprawidłowe dane.|Dados inválidos.|Date nevalide.|Неверные данные.|Neplatné údaje.|'
                     'Neispravni podaci.|Geçersiz veri.|数据无效。|資料無效。',
    'Default': 'Per defecte|Výchozí|Standard|Predeterminado|Oletus|Par défaut|Alapértelmezett|Predefinito|'
               'Standaard|Domyślny|Padrão|Implicit|По умолчанию|Predvolený|Podrazumevano|Varsayılan|默认|預設',
    '&Cancel': '&Cancel·la|&Storno|&Abbrechen|&Cancelar|&Peruuta|&Annuler|&Mégse|&Annulla|&Annuleren|&Anuluj|'
               '&Cancelar|&Anulează|&Отмена|&Zrušiť|&Otkaži|&İptal|取消(&C)|取消(&C)',
    'Week': 'Setmana|Týden|Woche|Semana|Viikko|Semaine|Hét|Settimana|Week|Tydzień|Semana|Săptămână|Неделя|'
            'Týždeň|Nedelja|Hafta|周|週',
    'Wk': 'Set|Týd|KW|Sem|Vk|Sem|Hét|Sett|Wk|Tydz|Sem|Săpt|Нед|Týž|Ned|Hf|周|週',
    '&Print': '&Imprimeix|&Tisk|&Drucken|&Imprimir|&Tulosta|&Imprimer|&Nyomtatás|&Stampa|&Afdrukken|&Drukuj|'
              '&Imprimir|&Imprimă|&Печать|&Tlač|&Štampaj|&Yazdır|打印(&P)|列印(&P)',
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'Widgets', 'WidgetsTranslations.cpp')
    assert len(KEYS) == 196 and len(set(KEYS)) == 196
    for key, texts in TEXTS.items():
        assert key in KEYS, key
        assert len(texts.split('|')) == len(LANGUAGES), key
    lines = []
    for key in KEYS:
        lines.append('\t{1, "%s"},' % c_text(key))
        if key in TEXTS:
            for letters, text in zip(LANGUAGES, TEXTS[key].split('|')):
                lines.append('\t{0x%08X, "%s"}, // %s' % (code(letters), c_text(text), letters))
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// The translation table of the widget library: %d keys, %d of them in %d languages.\n'
                '// Generated by tools/gen-widget-translations.py; do not edit.\n#include <Widgets/Widgets.h>\n\n'
                'namespace Qel {\n\n'
                'const TranslationEntry WidgetsTranslationTable[] = {\n' % (len(KEYS), len(TEXTS), len(LANGUAGES)))
        f.write('\n'.join(lines))
        f.write('\n\t{0, nullptr},\n};\n\n} // namespace Qel\n')


main()
