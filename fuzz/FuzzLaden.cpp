// Feeds arbitrary bytes through Laden as a person file and an exam file and checks the
// working state after every load: the lists are sound, a successful load holds exactly what
// the files say in the order insertion gives and what a read-only read as a collection value
// gives, with the pair's identity, a failed load changed nothing, and what loaded saves back
// to exactly the canonical bytes of the records. The layout of an input is at the head of
// Ladeeingabe.h.

#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "Fuzzumgebung.h"
#include "Ladeeingabe.h"
#include "Sammlung.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"
#include "kern/SatzDatei.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<unsigned char>;

const std::string Oeffnungsfehler = "Öffnen der Datei ist nicht möglich!";
const std::string Formatfehler = "Die Datei paßt nicht zum Dateiformat!";

using fuzz::Meldungen;
using fuzz::Ordner;
using fuzz::Pruefen;
using fuzz::Verletzt;
using fuzz::ZustandLeeren;

void Schreiben(const std::string& name, const unsigned char* daten, std::size_t n) {
    std::ofstream datei(name, std::ios::binary | std::ios::trunc);
    datei.write(reinterpret_cast<const char*>(daten), static_cast<std::streamsize>(n));
    Pruefen(static_cast<bool>(datei.flush()), "Eingabedatei nicht schreibbar: " + name);
}

TBytes Lesen(const std::string& name) {
    std::ifstream datei(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// --- The expectation, worked out from the bytes alone -------------------------------------

constexpr std::array<std::size_t, 7> Textfelder = {4, 35, 66, 97, 108, 139, 170};

// A record as the loader must hold it: text lengths clamped to the capacity, and every byte
// that carries no meaning zero.
void TextKanonisch(unsigned char* feld, std::size_t kapazitaet) {
    const std::size_t laenge = std::min<std::size_t>(feld[0], kapazitaet);
    feld[0] = static_cast<unsigned char>(laenge);
    std::fill(feld + 1 + laenge, feld + 1 + kapazitaet, 0);
}

TBytes PersonKanonisch(const unsigned char* satz) {
    TBytes bild(satz, satz + 204);
    for (const std::size_t an : Textfelder) {
        TextKanonisch(bild.data() + an, an == 97 ? 10 : 30);
    }
    return bild;
}

TBytes KlausurKanonisch(const unsigned char* satz) {
    TBytes bild(satz, satz + 44);
    TextKanonisch(bild.data(), 30);
    bild[31] = 0;
    bild[41] = bild[42] = bild[43] = 0;
    return bild;
}

struct TErwartetePerson {
    std::int32_t nummer;
    TBytes bild;
    std::vector<TBytes> klausuren;
};

// Reads the pair as the format says; false when the exam file ends before the last end
// record.
bool PaarZerlegen(const TBytes& personen, const TBytes& klausuren,
                  std::vector<TErwartetePerson>& paar) {
    std::size_t an = 0;
    for (std::size_t i = 0; i + 204 <= personen.size(); i += 204) {
        TErwartetePerson p{};
        p.bild = PersonKanonisch(personen.data() + i);
        std::uint32_t nummer = 0;
        for (int b = 3; b >= 0; --b) {
            nummer = nummer << 8 | personen[i + static_cast<std::size_t>(b)];
        }
        p.nummer = static_cast<std::int32_t>(nummer);
        for (;;) {
            if (an + 44 > klausuren.size()) {
                return false;
            }
            const unsigned char* satz = klausuren.data() + an;
            an += 44;
            if (satz[0] == 0) {
                break;
            }
            p.klausuren.push_back(KlausurKanonisch(satz));
        }
        paar.push_back(std::move(p));
    }
    return true;
}

// The order insertion gives: before the first person whose number is greater, or before the
// head when the head's number is not smaller, or at the end.
std::vector<const TErwartetePerson*> Einfuegefolge(const std::vector<TErwartetePerson>& paar) {
    std::vector<const TErwartetePerson*> liste;
    for (const auto& p : paar) {
        if (liste.empty() || liste.front()->nummer >= p.nummer) {
            liste.insert(liste.begin(), &p);
            continue;
        }
        auto stelle = std::find_if(liste.begin() + 1, liste.end(),
                                   [&](const TErwartetePerson* q) { return q->nummer > p.nummer; });
        liste.insert(stelle, &p);
    }
    return liste;
}

// --- The state in memory -----------------------------------------------------------------

template <typename T> TBytes Roh(const T& satz) {
    const auto* anfang = reinterpret_cast<const unsigned char*>(&satz);
    return {anfang, anfang + sizeof satz};
}

template <std::size_t N> TBytes Bytes(const std::array<unsigned char, N>& bild) {
    return {bild.begin(), bild.end()};
}

// The lists walked both ways; aborts on any broken link. Returns the nodes from the head.
std::vector<const TPersonKnoten*> ListePruefen() {
    std::vector<const TPersonKnoten*> knoten;
    if (AktuellePerson == nullptr) {
        Pruefen(AktuelleKlausur == nullptr, "leere Liste mit AktuelleKlausur");
        Pruefen(AnzahlNew == AnzahlDispose, "leere Liste, aber Knoten gezählt");
        return knoten;
    }
    std::unordered_set<const void*> gesehen;
    const TPersonKnoten* kopf = AktuellePerson;
    while (kopf->Vorgaenger != nullptr) {
        Pruefen(kopf->Vorgaenger->Nachfolger == kopf, "Vorgaenger->Nachfolger");
        kopf = kopf->Vorgaenger;
        Pruefen(gesehen.insert(kopf).second, "Zyklus rückwärts");
    }
    gesehen.clear();
    const TPersonKnoten* vorher = nullptr;
    for (const TPersonKnoten* p = kopf; p != nullptr; p = p->Nachfolger) {
        Pruefen(gesehen.insert(p).second, "Zyklus vorwärts");
        Pruefen(p->Vorgaenger == vorher, "Nachfolger->Vorgaenger");
        Pruefen(p->Daten.Name.Laenge <= 30 && p->Daten.Vorname.Laenge <= 30 &&
                    p->Daten.StrasseHausnr.Laenge <= 30 && p->Daten.PLZ.Laenge <= 10 &&
                    p->Daten.Wohnort.Laenge <= 30 && p->Daten.Telefonnummer.Laenge <= 30 &&
                    p->Daten.EMail.Laenge <= 30,
                "Längenbyte über der Kapazität");
        Pruefen(p->Klausuren == nullptr || p->Klausuren->Vorgaenger == nullptr,
                "Klausuren nicht am Kopf der Kette");
        const TKlausurKnoten* kv = nullptr;
        for (const TKlausurKnoten* k = p->Klausuren; k != nullptr; k = k->Nachfolger) {
            Pruefen(gesehen.insert(k).second, "Klausurknoten doppelt");
            Pruefen(k->Vorgaenger == kv, "Klausurkette rückwärts");
            Pruefen(k->Daten.Fachname.Laenge <= 30, "Fachname über der Kapazität");
            kv = k;
        }
        knoten.push_back(p);
        vorher = p;
    }
    Pruefen(gesehen.count(AktuellePerson) == 1, "AktuellePerson nicht in der Liste");
    Pruefen(AktuelleKlausur == nullptr || gesehen.count(AktuelleKlausur) == 1,
            "AktuelleKlausur in keiner Kette");
    Pruefen(AnzahlNew - AnzahlDispose == static_cast<std::int32_t>(knoten.size()),
            "AnzahlNew - AnzahlDispose stimmt nicht");
    return knoten;
}

struct TAbbild {
    const void* person;
    const void* klausur;
    TBytes puffer;
    std::vector<std::pair<const void*, TBytes>> knoten;
    std::int32_t lebend;
    bool operator==(const TAbbild&) const = default;
};

TAbbild Abbild() {
    TAbbild a{AktuellePerson, AktuelleKlausur, Roh(PersonPuffer), {}, AnzahlNew - AnzahlDispose};
    const TBytes k = Roh(KlausurPuffer);
    a.puffer.insert(a.puffer.end(), k.begin(), k.end());
    for (const TPersonKnoten* p : ListePruefen()) {
        TBytes b = Roh(p->Daten);
        for (const void* z :
             {static_cast<const void*>(p->Klausuren), static_cast<const void*>(p->Nachfolger),
              static_cast<const void*>(p->Vorgaenger)}) {
            const TBytes zb = Roh(z);
            b.insert(b.end(), zb.begin(), zb.end());
        }
        a.knoten.emplace_back(p, b);
        for (const TKlausurKnoten* e = p->Klausuren; e != nullptr; e = e->Nachfolger) {
            a.knoten.emplace_back(e, Roh(e->Daten));
        }
    }
    return a;
}

// The loaded list must be the expected persons in insertion order, each with its exams.
void InhaltPruefen(const std::vector<const TErwartetePerson*>& erwartet) {
    const auto knoten = ListePruefen();
    Pruefen(knoten.size() == erwartet.size(), "Anzahl der Personen");
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        Pruefen(Bytes(PersonBild(knoten[i]->Daten)) == erwartet[i]->bild,
                "Person " + std::to_string(i) + " anders als in der Datei");
        std::size_t k = 0;
        for (const TKlausurKnoten* e = knoten[i]->Klausuren; e != nullptr; e = e->Nachfolger) {
            Pruefen(k < erwartet[i]->klausuren.size() &&
                        Bytes(KlausurBild(e->Daten)) == erwartet[i]->klausuren[k],
                    "Klausur " + std::to_string(k) + " von Person " + std::to_string(i));
            ++k;
        }
        Pruefen(k == erwartet[i]->klausuren.size(), "Anzahl der Klausuren");
    }
}

// A read-only read of the same pair as a collection value gives the same persons and exams
// in the same order, and what the window's collection remembers of its pair is what a second
// read of the files sees.
void AlsWertGelesenPruefen(const std::string& personName) {
    Pruefen(!PaarGeaendert(Sammlung.Paar), "die Kennung des geladenen Paares stimmt nicht");
    TEigeneSammlung wert;
    const TLesebericht bericht = SammlungLesen(personName, wert, TZugriff::NurLesen);
    Pruefen(bericht.Fehler.Art == TPaarfehler::Keiner,
            "nur lesend nicht lesbar: " + PaarfehlerText(bericht.Fehler));
    Pruefen(bericht.Personen == static_cast<std::size_t>(AnzahlNew - AnzahlDispose),
            "nur lesend andere Anzahl");
    Pruefen(wert->Paar.Personen.GleicherInhalt(Sammlung.Paar.Personen) &&
                wert->Paar.Klausuren.GleicherInhalt(Sammlung.Paar.Klausuren),
            "zwei Lesungen, zwei Kennungen");
    const TPersonKnoten* w = wert->Person;
    for (const TPersonKnoten* p : ListePruefen()) {
        Pruefen(w != nullptr && Roh(w->Daten) == Roh(p->Daten), "nur lesend andere Person");
        const TKlausurKnoten* wk = w->Klausuren;
        for (const TKlausurKnoten* k = p->Klausuren; k != nullptr; k = k->Nachfolger) {
            Pruefen(wk != nullptr && Roh(wk->Daten) == Roh(k->Daten), "nur lesend andere Klausur");
            wk = wk->Nachfolger;
        }
        Pruefen(wk == nullptr, "nur lesend mehr Klausuren");
        w = w->Nachfolger;
    }
    Pruefen(w == nullptr, "nur lesend mehr Personen");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UmgebungEinrichten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const auto eingabe = fuzz::LadeeingabeLesen(daten, groesse);
    if (!eingabe) {
        return 0;
    }
    const bool ohneKlausurdatei = eingabe->OhneKlausurdatei;
    const bool alteListe = eingabe->AlteListe;
    const std::int64_t einspeisen = eingabe->Einspeisen;
    const bool dauerhaft = eingabe->Dauerhaft;
    const bool ohnePersonendatei = eingabe->OhnePersonendatei;
    const TBytes personen(eingabe->Personen.begin(), eingabe->Personen.end());
    const TBytes klausuren(eingabe->Klausuren.begin(), eingabe->Klausuren.end());

    const std::string personName = Ordner + "/kurs.dat";
    const std::string klausurName = Ordner + "/kurs.kls";
    ::unlink(personName.c_str());
    ::unlink(klausurName.c_str());
    if (!ohnePersonendatei) {
        Schreiben(personName, personen.data(), personen.size());
    }
    if (!ohneKlausurdatei) {
        Schreiben(klausurName, klausuren.data(), klausuren.size());
    }

    if (alteListe) {
        for (const std::int32_t n : {3, 1}) {
            TPerson p{};
            p.Matrikelnummer = n;
            p.Name.setzen("Alt");
            PersonEinordnen(p);
            AktuelleKlausur = nullptr;
            KlausurPuffer.Fachname.setzen("Alte Klausur");
            KlausurEinfuegen();
        }
        KlausurPuffer.Fachname.setzen("Puffer");
    }
    const TAbbild vorher = Abbild();
    const bool alteKlausuren = AktuellePerson != nullptr;
    const TBytes pufferVorher = Roh(KlausurPuffer);

    if (einspeisen > 0) {
        plattform::EAFehlerEinspeisen(einspeisen, dauerhaft);
    }
    Quelldatei = personName;
    const bool geladen = Laden();
    plattform::EAEinspeisungBeenden();
    Pruefen(!KlausurDatei.Offen(), "Klausurdatei blieb offen");

    std::vector<TErwartetePerson> paar;
    const bool formatStimmt = personen.size() % 204 == 0;
    const bool zerlegbar = PaarZerlegen(personen, klausuren, paar);
    std::string erwarteteMeldung;
    if (ohnePersonendatei) {
        erwarteteMeldung = Oeffnungsfehler;
    } else if (!formatStimmt) {
        erwarteteMeldung = Formatfehler;
    } else if (ohneKlausurdatei || !zerlegbar) {
        erwarteteMeldung = Oeffnungsfehler;
    }

    if (!geladen) {
        Pruefen(Meldungen.size() == 1, "nicht genau eine Meldung");
        // An injected failure may come first; otherwise the message is the predicted one.
        Pruefen(Meldungen[0] == erwarteteMeldung ||
                    (einspeisen > 0 && Meldungen[0] == Oeffnungsfehler),
                "falsche Meldung: " + Meldungen[0]);
        Pruefen(Abbild() == vorher, "fehlgeschlagenes Laden hat den Speicher verändert");
        ZustandLeeren();
        return 0;
    }

    Pruefen(erwarteteMeldung.empty(), "geladen, obwohl " + erwarteteMeldung);
    Pruefen(Meldungen.empty(), "Meldung trotz Erfolg");
    const auto folge = Einfuegefolge(paar);
    InhaltPruefen(folge);
    Pruefen(AktuellePerson == nullptr || AktuellePerson->Vorgaenger == nullptr,
            "nach dem Laden nicht auf der ersten Person");
    // The exam cursor is left on the last exam read.
    const TKlausurKnoten* letzteKlausur = nullptr;
    for (const auto& p : paar) {
        if (!p.klausuren.empty()) {
            const auto j =
                static_cast<std::size_t>(std::find(folge.begin(), folge.end(), &p) - folge.begin());
            const TKlausurKnoten* k = ListePruefen().at(j)->Klausuren;
            while (k->Nachfolger != nullptr) {
                k = k->Nachfolger;
            }
            letzteKlausur = k;
        }
    }
    Pruefen(AktuelleKlausur == letzteKlausur, "AktuelleKlausur nicht auf der zuletzt gelesenen");
    AlsWertGelesenPruefen(personName);
    // The buffer holds the last record read, an end record; with nothing read, releasing an
    // old list with exams has emptied it, and otherwise it is as it was.
    if (!folge.empty() || alteKlausuren) {
        Pruefen(KlausurPuffer.Fachname.Laenge == 0, "KlausurPuffer nicht leer");
    } else {
        Pruefen(Roh(KlausurPuffer) == pufferVorher, "KlausurPuffer verändert");
    }

    // Saved again, the files hold exactly the canonical records in list order.
    if (!folge.empty()) {
        Zieldatei = Ordner + "/wieder.dat";
        const TAbbild vorDemSpeichern = Abbild();
        Pruefen(Speichern(), "Speichern des Geladenen fehlgeschlagen");
        Pruefen(Abbild() == vorDemSpeichern, "Speichern hat den Speicher verändert");
        Pruefen(DasselbePaar(Sammlung.Paar, Zieldatei) && !PaarGeaendert(Sammlung.Paar),
                "die Kennung des gespeicherten Paares stimmt nicht");
        TBytes p;
        TBytes k;
        for (const TErwartetePerson* e : folge) {
            p.insert(p.end(), e->bild.begin(), e->bild.end());
            for (const auto& kl : e->klausuren) {
                k.insert(k.end(), kl.begin(), kl.end());
            }
            k.insert(k.end(), 44, 0);
        }
        Pruefen(Lesen(Zieldatei) == p, "gespeicherte Personendatei");
        Pruefen(Lesen(Ordner + "/wieder.kls") == k, "gespeicherte Klausurdatei");
    }
    ZustandLeeren();
    return 0;
}
