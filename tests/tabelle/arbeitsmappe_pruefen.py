#!/usr/bin/python3
"""The workbook of karteiwart-tabelle read back by an independent reader (openpyxl).

Writes a pair with the odd values the window never produces, byte by byte from the file
format, exports it and checks sheet names, header, frozen row, autofilter, column widths and
every cell's value and type.

    arbeitsmappe_pruefen.py PFAD/ZU/karteiwart-tabelle
"""

import datetime
import math
import re
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl

PROGRAMM = str(Path(sys.argv[1]).resolve())
TAG0 = datetime.date(1899, 12, 30)


def text(wert, kapazitaet, laengenbyte=None):
    b = wert.encode("cp1252") if isinstance(wert, str) else wert
    return bytes([len(b) if laengenbyte is None else laengenbyte]) + b + bytes(kapazitaet - len(b))


def person(nummer, name, vorname="", strasse="", plz="", ort="", telefon="", email="",
           fach=8, vsem=0, fsem=0, namenslaenge=None):
    return (struct.pack("<i", nummer) + text(name, 30, namenslaenge) + text(vorname, 30)
            + text(strasse, 30) + text(plz, 10) + text(ort, 30) + text(telefon, 30)
            + text(email, 30) + bytes([fach, vsem, fsem]))


def klausur(fach, tage, punkte):
    return text(fach, 30) + b"\0" + struct.pack("<d", tage) + bytes([punkte, 0, 0, 0])


def tage(jahr, monat, tag):
    return float((datetime.date(jahr, monat, tag) - TAG0).days)


def bits(wert):
    return "0x%016X" % struct.unpack("<Q", struct.pack("<d", wert))[0]


ENDE = bytes(44)

# Persons in the order of the file (not by number), each with its exams.
PERSONEN = [
    (person(1234, "Müller", "Anna", "Hauptstraße 1", "D  -12345 ", "Köln",
            "+49 (221  ) 4711              ", "anna@uni.example", 8, 3, 2),
     [klausur("Mathe", tage(2023, 3, 15), 88),
      klausur("Alt", tage(1872, 8, 13), 1),
      klausur("Jan1900", tage(1900, 1, 1), 2),
      klausur("Feb1900", tage(1900, 2, 28), 3),
      klausur("Mar1900", tage(1900, 3, 1), 4),
      klausur("Ende", tage(9999, 12, 31), 100)]),
    (person(123456, b"Lang" + b"x" * 26, fach=12, vsem=25, namenslaenge=40),
     [klausur("NaN", math.nan, 150),
      klausur("Uhrzeit", 1.5, 0),
      klausur("MinusNull", -0.0, 0),
      klausur("Unendlich", math.inf, 0),
      klausur("Fern", 1e7, 0)]),
    (person(12, 'Groß; "Jo", €', "a\x01b", "Weg\r\n2", ort="_x0041_ bleibt"), []),
    (person(-5, "", fach=0, fsem=21), [klausur("Tag0", 0.0, 7)]),
]
WAISE = klausur("Waise", tage(2000, 1, 1), 5)


def ooxml_text(wert):
    """A text cell's content as the format defines it: "_xHHHH_" is the character HHHH."""
    if not isinstance(wert, str):
        return wert
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), wert)


def erwartet():
    tag = datetime.datetime
    kopf_p = ["Matrikelnummer", "Name", "Vorname", "Strasse/Hausnr.", "PLZ", "Wohnort",
              "Telefonnummer", "E-Mail", "Fachrichtung", "Verwaltungssemester", "Fachsemester"]
    personen = [kopf_p,
                [1234, "Müller", "Anna", "Hauptstraße 1", "D  -12345 ", "Köln",
                 "+49 (221  ) 4711              ", "anna@uni.example", "WI", 3, 2],
                [123456, "Lang" + "x" * 26, None, None, None, None, None, None, 12, 25, 0],
                [12, 'Groß; "Jo", €', "a\x01b", "Weg\r\n2", None, "_x0041_ bleibt", None, None,
                 "WI", 0, 0],
                [-5, None, None, None, None, None, None, None, "EA", 0, 21]]
    kopf_k = ["Matrikelnummer", "Name", "Vorname", "Fach", "Datum", "Punkte"]
    mueller = [1234, "Müller", "Anna"]
    lang = [123456, "Lang" + "x" * 26, None]
    klausuren = [kopf_k,
                 mueller + ["Mathe", tag(2023, 3, 15), 88],
                 mueller + ["Alt", "13.08.1872", 1],       # before 1900: as text
                 # where spreadsheet programs disagree on the day: as text
                 mueller + ["Jan1900", "01.01.1900", 2],
                 mueller + ["Feb1900", "28.02.1900", 3],
                 mueller + ["Mar1900", tag(1900, 3, 1), 4],
                 mueller + ["Ende", tag(9999, 12, 31), 100],
                 lang + ["NaN", bits(math.nan), 150],
                 lang + ["Uhrzeit", bits(1.5), 0],
                 lang + ["MinusNull", bits(-0.0), 0],
                 lang + ["Unendlich", bits(math.inf), 0],
                 lang + ["Fern", bits(1e7), 0],
                 [-5, None, None, "Tag0", "30.12.1899", 7],
                 [None, None, None, "Waise", tag(2000, 1, 1), 5]]
    return {"Personen": personen, "Klausuren": klausuren}


def pruefen(bedingung, was):
    if not bedingung:
        raise AssertionError(was)


def main():
    with tempfile.TemporaryDirectory() as ordner:
        ordner = Path(ordner)
        (ordner / "kurs.dat").write_bytes(b"".join(p for p, _ in PERSONEN))
        (ordner / "kurs.kls").write_bytes(
            b"".join(b"".join(k) + ENDE for _, k in PERSONEN) + WAISE)
        lauf = subprocess.run([PROGRAMM, "export", "kurs.dat", "-o", "kurs.xlsx"], cwd=ordner,
                              capture_output=True, text=True)
        pruefen(lauf.returncode == 0, "export: %d %s" % (lauf.returncode, lauf.stderr))

        mappe = openpyxl.load_workbook(ordner / "kurs.xlsx")
        pruefen(mappe.sheetnames == ["Personen", "Klausuren"], mappe.sheetnames)
        for name, zeilen in erwartet().items():
            blatt = mappe[name]
            pruefen(blatt.freeze_panes == "A2", (name, blatt.freeze_panes))
            letzte = openpyxl.utils.get_column_letter(len(zeilen[0]))
            pruefen(blatt.auto_filter.ref == "A1:%s%d" % (letzte, len(zeilen)),
                    (name, blatt.auto_filter.ref))
            pruefen(blatt.max_row == len(zeilen) and blatt.max_column == len(zeilen[0]),
                    (name, blatt.max_row, blatt.max_column))
            for r, zeile in enumerate(zeilen, start=1):
                for s, soll in enumerate(zeile, start=1):
                    zelle = blatt.cell(row=r, column=s)
                    ist = ooxml_text(zelle.value)
                    ort = "%s!%s%d" % (name, openpyxl.utils.get_column_letter(s), r)
                    pruefen(ist == soll and type(ist) is type(soll),
                            "%s: %r statt %r" % (ort, ist, soll))
                    pruefen(zelle.font.b == (r == 1), "%s: fett nur in der Kopfzeile" % ort)
                    if isinstance(soll, datetime.datetime):
                        pruefen(zelle.is_date and zelle.number_format == "dd.mm.yyyy",
                                "%s: %s" % (ort, zelle.number_format))
                    elif isinstance(soll, (int, float)):
                        pruefen(zelle.data_type == "n" and not zelle.is_date, ort)
            # Every column at least as wide as its longest text.
            for s in range(1, len(zeilen[0]) + 1):
                buchstabe = openpyxl.utils.get_column_letter(s)
                breite = blatt.column_dimensions[buchstabe].width
                laengste = max(len(str(z[s - 1])) if not isinstance(z[s - 1], datetime.datetime)
                               else 10 for z in zeilen if z[s - 1] is not None)
                pruefen(breite >= laengste, "%s!%s: Breite %s < %d" %
                        (name, buchstabe, breite, laengste))
    print("Arbeitsmappe wie erwartet")


main()
