#!/usr/bin/python3
"""The CSV export opened in LibreOffice Calc with formula evaluation on: nothing is computed.

Imports a person table and an exam table whose texts begin like formulas, exports the pair as
CSV and opens the export in LibreOffice Calc (headless, with a profile of its own, so that
tests can run side by side), which converts it to a flat OpenDocument sheet. Every cell must be
what it was written as: no formula anywhere, each guarded text shown with its apostrophe. The
same values written without the guard are opened in the same start of LibreOffice: there every
text that begins with "=" must become a formula, so that the check can fail.

    libreoffice_pruefen.py PFAD/ZU/karteiwart-tabelle
"""

import csv
import io
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PROGRAMM = str(Path(sys.argv[1]).resolve())

# Separator ";", quote '"', UTF-8 (76), from line 1, no column types, system language, quoted
# fields not forced to text, special numbers detected, spaces kept, and token 13: evaluate
# formulas.
FILTER = "CSV:59,34,76,1,,0,false,true,false,false,false,-1,true"

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}

PERSONEN_KOPF = ["Matrikelnummer", "Name", "Vorname", "Strasse/Hausnr.", "PLZ", "Wohnort",
                 "Telefonnummer", "E-Mail", "Fachrichtung", "Verwaltungssemester",
                 "Fachsemester"]
KLAUSUREN_KOPF = ["Matrikelnummer", "Name", "Vorname", "Fach", "Datum", "Punkte"]

TELEFON = "+49 (221  ) 4711              "
TELEFON_LEER = "+   (     )                   "  # an empty cell is the untouched field
PLZ_LEER = "   -      "
PERSONEN = [
    ["1001", "=1+2", "-2+3", "+1+2", "D  -12345 ", "@SUM(A1)", TELEFON,
     '=HYPERLINK("http://x.example")', "WI", "0", "0"],
    ["1002", "'=1+2", "''-1", "'abc", PLZ_LEER, "=A1*2", TELEFON_LEER, "-", "WI", "0", "0"],
    ["1003", "=2*3", "Jörg", "'", PLZ_LEER, "@x", TELEFON_LEER, "+", "WI", "0", "0"],
]
KLAUSUREN = [
    ["1001", "=1+2", "-2+3", "=10/2", "15.03.2023", "88"],
    ["1003", "=2*3", "Jörg", "-Analysis", "01.07.2023", "100"],
]
TEXTSPALTEN = {"Name", "Vorname", "Strasse/Hausnr.", "Wohnort", "E-Mail", "Fach"}


def geschuetzt(text):
    """The guard as this test expects it, written out independently."""
    return "'" + text if re.match(r"'*[=+\-@\t\r]", text) else text


def csv_text(zeilen):
    aus = io.StringIO()
    csv.writer(aus, delimiter=";", lineterminator="\r\n").writerows(zeilen)
    return "\ufeff" + aus.getvalue()


def mit_schutz(kopf, zeilen):
    return [[geschuetzt(w) if kopf[i] in TEXTSPALTEN else w for i, w in enumerate(z)]
            for z in zeilen]


def zelltext(zelle):
    """What a cell shows: its paragraphs, with runs of blanks and tabs written out."""
    def inhalt(element):
        teile = [element.text or ""]
        for kind in element:
            name = kind.tag.split("}")[1]
            if name == "s":
                teile.append(" " * int(kind.get(f"{{{NS['text']}}}c", "1")))
            elif name == "tab":
                teile.append("\t")
            elif name == "line-break":
                teile.append("\n")
            else:
                teile.append(inhalt(kind))
            teile.append(kind.tail or "")
        return "".join(teile)
    return "\n".join(inhalt(p) for p in zelle.findall("text:p", NS))


def blatt(pfad):
    """Each row's cells: (shown text, formula or None)."""
    zeilen = []
    for zeile in ET.parse(pfad).iter(f"{{{NS['table']}}}table-row"):
        zellen = []
        for zelle in zeile.findall("table:table-cell", NS):
            wiederholt = min(int(zelle.get(f"{{{NS['table']}}}number-columns-repeated", "1")), 64)
            zellen += [(zelltext(zelle), zelle.get(f"{{{NS['table']}}}formula"))] * wiederholt
        zeilen.append(zellen)
    return zeilen


def pruefen(bedingung, text):
    if not bedingung:
        print("FEHLER:", text)
        pruefen.fehler += 1


pruefen.fehler = 0


def main():
    if shutil.which("soffice") is None:
        print("soffice fehlt (Debian-Paket libreoffice-calc-nogui)")
        return 1
    with tempfile.TemporaryDirectory(prefix="karteiwart-lo-") as ordner:
        o = Path(ordner)
        (o / "p.csv").write_text(csv_text([PERSONEN_KOPF] + mit_schutz(PERSONEN_KOPF, PERSONEN)),
                                 encoding="utf-8", newline="")
        (o / "k.csv").write_text(
            csv_text([KLAUSUREN_KOPF] + mit_schutz(KLAUSUREN_KOPF, KLAUSUREN)),
            encoding="utf-8", newline="")
        for aufruf in (["import", "p.csv", "k.csv", "-o", "kurs.dat"],
                       ["export", "kurs.dat", "-o", "aus.csv"]):
            lauf = subprocess.run([PROGRAMM] + aufruf, cwd=o, capture_output=True, text=True)
            if lauf.returncode != 0:
                print(" ".join(aufruf), lauf.returncode, lauf.stderr)
                return 1
        # The same values without the guard, in the export's form.
        (o / "ohne-personen.csv").write_text(csv_text([PERSONEN_KOPF] + PERSONEN),
                                             encoding="utf-8", newline="")
        (o / "ohne-klausuren.csv").write_text(csv_text([KLAUSUREN_KOPF] + KLAUSUREN),
                                              encoding="utf-8", newline="")
        tabellen = ["aus-personen", "aus-klausuren", "ohne-personen", "ohne-klausuren"]
        lauf = subprocess.run(
            ["soffice", f"-env:UserInstallation={(o / 'profil').as_uri()}", "--headless",
             "--norestore", f"--infilter={FILTER}", "--convert-to", "fods", "--outdir",
             str(o / "ods")] + [str(o / f"{t}.csv") for t in tabellen],
            capture_output=True, text=True, timeout=600)
        for t in tabellen:
            if not (o / "ods" / f"{t}.fods").exists():
                print("LibreOffice hat", t, "nicht umgewandelt:", lauf.returncode, lauf.stdout,
                      lauf.stderr)
                return 1

        for teil, kopf, zeilen in (("personen", PERSONEN_KOPF, PERSONEN),
                                   ("klausuren", KLAUSUREN_KOPF, KLAUSUREN)):
            # The export written as expected: guarded texts, the telephone number as it is.
            with open(o / f"aus-{teil}.csv", encoding="utf-8-sig", newline="") as datei:
                geschrieben = list(csv.reader(datei, delimiter=";"))
            pruefen(geschrieben == [kopf] + mit_schutz(kopf, zeilen),
                    f"Export {teil}: {geschrieben}")

            aus = blatt(o / "ods" / f"aus-{teil}.fods")
            ohne = blatt(o / "ods" / f"ohne-{teil}.fods")
            for z, zeile in enumerate(zeilen, start=1):
                for s, wert in enumerate(zeile):
                    text, formel = aus[z][s]
                    ort = f"{teil} Zeile {z + 1} Spalte {kopf[s]} {wert!r}"
                    pruefen(formel is None, f"{ort}: mit Schutz berechnet als {formel}")
                    if kopf[s] in TEXTSPALTEN or kopf[s] == "Telefonnummer":
                        pruefen(text == geschuetzt(wert) if kopf[s] in TEXTSPALTEN
                                else text == wert, f"{ort}: zeigt {text!r}")
                    text, formel = ohne[z][s]
                    if wert.startswith("="):
                        pruefen(formel is not None, f"{ort}: ohne Schutz nicht berechnet")
                    if kopf[s] == "Telefonnummer":
                        pruefen(formel is None and text == wert,
                                f"{ort}: ohne Schutz {text!r}, {formel}")
    if pruefen.fehler:
        return 1
    print("LibreOffice Calc rechnet keine Zelle des Exports aus")
    return 0


sys.exit(main())
