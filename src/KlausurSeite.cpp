#include "EingabeMaske.h"

void TVerwaltung::MeIKlausurErfassenClick() {
    // built with the exam side
}

void TVerwaltung::MeIKlausurBearbeitenClick() {
    // built with the exam side
}

void TVerwaltung::MeIKlausurLoeschenClick() {
    // built with the exam side
}

void TVerwaltung::BuKlausurEinfuegenClick() {
    // built with the exam side
}

void TVerwaltung::BuKlausuraendernClick() {
    // built with the exam side
}

void TVerwaltung::BuKlausurVerwerfenClick() {
    // built with the exam side
}

void TVerwaltung::BuKlausurZurueckClick() {
    // built with the exam side
}

void TVerwaltung::BuKlausurVorClick() {
    // built with the exam side
}

void TVerwaltung::Edit_in_Klausur() {
    // built with the exam side
}

bool TVerwaltung::Klausur_pruefen() {
    // built with the exam side
    return false;
}
