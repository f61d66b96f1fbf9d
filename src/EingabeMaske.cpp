#include "EingabeMaske.h"

#include "Datentypen.h"
#include "PersonenSuche.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Fehlerbericht.h"
#include "gui/Fensterschrift.h"
#include "gui/Fokusrahmen.h"
#include "gui/Gebietsschema.h"
#include "gui/Windows1252.h"
#include "gui/Zugang.h"
#include "kern/Meldung.h"
#include "kern/Umwandlung.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>

#include <vector>

TVerwaltung* Verwaltung = nullptr;

namespace {

QString AlsText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TVerwaltung::TVerwaltung(QWidget* eltern)
    : QMainWindow(eltern) {
    // The font before the controls: they take it as they are made instead of all being
    // changed afterwards.
    plattform::FensterschriftSetzen(*this);
    setupUi(this);
    Einrichten();
    TabfolgeSetzen();
    Verbinden();
    FormCreate();
}

void TVerwaltung::Einrichten() {
    QFont fett = plattform::Fensterschrift();
    fett.setBold(true);
    LaAnschrift->setFont(fett);
    // It heads the address fields below it; a screen reader offers it as a heading.
    plattform::RolleSetzen(*LaAnschrift, QAccessible::Heading);
    // The read-only fields show no text cursor; the frame shows where the focus is.
    plattform::FokusrahmenEinrichten();

    // A single fixed border with close and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    Arbeitsflaeche->setFixedSize(584, 482);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
        QRect lage(QPoint(0, 0), sizeHint());
        lage.moveCenter(bildschirm->availableGeometry().center());
        move(lage.topLeft());
    }

    Arbeitsflaeche->installEventFilter(this);

    const QString filter = QStringLiteral("Typisierte Dateien <*.dat>|*.dat");
    OpDQuelldatei.speichern = false;
    OpDQuelldatei.filter = filter;
    OpDQuelldatei.standarderweiterung = QStringLiteral("*.tmp");
    SaDZieldatei.speichern = true;
    SaDZieldatei.filter = filter;
    SaDZieldatei.standarderweiterung = QStringLiteral("*.dat");
}

void TVerwaltung::TabfolgeSetzen() {
    // The option buttons of a radio group are what takes the focus; they go where the group
    // stands in the order.
    std::vector<QWidget*> folge;
    const auto gruppe = [&folge](plattform::TRadioGruppe* radio) {
        for (int i = 0; i < radio->eintraege().size(); ++i) {
            folge.push_back(radio->Knopf(i));
        }
    };
    folge = {MaEMatrikelnummer, EdName,           EdVorname, EdStrasseHausnr, MaEPLZ,
             EdWohnort,         MaETelefonnummer, EdEMail};
    gruppe(RaGFachrichtung);
    folge.insert(folge.end(), {SpEVerwaltungssemester, SpEFachsemester, BiBSchliessen, Buzurueck,
                               Buvor, BuPersonEinfuegen, BuVerwerfen, BuPersonAendern});
    gruppe(RaGSortierung);
    folge.insert(folge.end(), {EdFachname, MaEDatum, MaEPunkte, BuKlausurZurueck, BuKlausurVor,
                               BuKlausurEinfuegen, BuKlausurVerwerfen, BuKlausuraendern});
    for (std::size_t i = 1; i < folge.size(); ++i) {
        QWidget::setTabOrder(folge[i - 1], folge[i]);
    }
}

void TVerwaltung::Verbinden() {
    const auto menue = [this](QAction* eintrag, void (TVerwaltung::*behandler)()) {
        connect(eintrag, &QAction::triggered, this,
                [this, behandler] { plattform::Behandelt([&] { (this->*behandler)(); }); });
    };
    const auto knopf = [this](QPushButton* taste, void (TVerwaltung::*behandler)()) {
        connect(taste, &QPushButton::clicked, this,
                [this, behandler] { plattform::Behandelt([&] { (this->*behandler)(); }); });
    };
    menue(MeILaden, &TVerwaltung::MeILadenClick);
    menue(MeISpeichern, &TVerwaltung::MeISpeichernClick);
    menue(MeIProgrammende, &TVerwaltung::MeIProgrammendeClick);
    menue(MeIErfassen, &TVerwaltung::MeIErfassenClick);
    menue(MeIBearbeiten, &TVerwaltung::MeIBearbeitenClick);
    menue(MeISuchen, &TVerwaltung::MeISuchenClick);
    menue(MeIloeschen, &TVerwaltung::MeIloeschenClick);
    menue(MeIKlausurErfassen, &TVerwaltung::MeIKlausurErfassenClick);
    menue(MeIKlausurBearbeiten, &TVerwaltung::MeIKlausurBearbeitenClick);
    menue(MeIKlausurLoeschen, &TVerwaltung::MeIKlausurLoeschenClick);
    knopf(Buzurueck, &TVerwaltung::BuzurueckClick);
    knopf(Buvor, &TVerwaltung::BuvorClick);
    knopf(BuPersonEinfuegen, &TVerwaltung::BuPersonEinfuegenClick);
    knopf(BuVerwerfen, &TVerwaltung::BuVerwerfenClick);
    knopf(BuPersonAendern, &TVerwaltung::BuPersonAendernClick);
    knopf(BuKlausurVor, &TVerwaltung::BuKlausurVorClick);
    knopf(BuKlausurZurueck, &TVerwaltung::BuKlausurZurueckClick);
    knopf(BuKlausurEinfuegen, &TVerwaltung::BuKlausurEinfuegenClick);
    knopf(BuKlausurVerwerfen, &TVerwaltung::BuKlausurVerwerfenClick);
    knopf(BuKlausuraendern, &TVerwaltung::BuKlausuraendernClick);
    connect(RaGSortierung, &plattform::TRadioGruppe::geklickt, this,
            [this] { plattform::Behandelt([this] { RaGSortierungClick(); }); });
}

// A click is a press and a release of the left button on the client area where no control
// is; a press on a control or the group box is not one, even when the control ignores it.
bool TVerwaltung::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == Arbeitsflaeche && (ereignis->type() == QEvent::MouseButtonPress ||
                                     ereignis->type() == QEvent::MouseButtonRelease)) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        const bool frei = maus->button() == Qt::LeftButton &&
                          Arbeitsflaeche->rect().contains(maus->position().toPoint()) &&
                          Arbeitsflaeche->childAt(maus->position().toPoint()) == nullptr;
        if (ereignis->type() == QEvent::MouseButtonPress) {
            klickBegonnen_ = frei;
        } else if (std::exchange(klickBegonnen_, false) && frei) {
            plattform::Behandelt([this] { FormClick(); });
        }
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

void TVerwaltung::FormCreate() {
    // The exam buffer starts empty: until the first exam is read, the exam side must show
    // nothing and the exam commands must find nothing to change or delete.
    LeerMarkieren(KlausurPuffer);
}

void TVerwaltung::FormClick() {
    LNew->setText(QStringLiteral("New = ") + AlsText(plattform::GanzzahlZuText(AnzahlNew)));
    LNew->adjustSize();
    // "Dispse" is the counter's caption as users have always seen it; the tests rely on it.
    LDispose->setText(QStringLiteral("Dispse = ") +
                      AlsText(plattform::GanzzahlZuText(AnzahlDispose)));
    LDispose->adjustSize();
}

// Ends the event loop at once; the main program then runs the end steps. The main window is
// not closed first.
void TVerwaltung::MeIProgrammendeClick() {
    QCoreApplication::exit(0);
}

void TVerwaltung::MeISuchenClick() {
    if (EdName->text().isEmpty()) {
        plattform::MeldungZeigen("Ich werde in dieser leeren Liste nicht suchen.");
        return;
    }
    setEnabled(false);
    Suche->show();
    Suche->raise();
    Suche->activateWindow();
}

// Disabled while the search window is open, the main window takes no input, and that includes
// the window manager's close box: the program cannot end behind the search window.
void TVerwaltung::closeEvent(QCloseEvent* ereignis) {
    if (!isEnabled()) {
        ereignis->ignore();
        return;
    }
    QMainWindow::closeEvent(ereignis);
}

void TVerwaltung::Navigation_aktualisieren() {
    const TNachbarn nachbarn = PersonNachbarn();
    Buzurueck->setEnabled(nachbarn.Vorgaenger);
    Buvor->setEnabled(nachbarn.Nachfolger);
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::KlausurNavigation_aktualisieren() {
    const TNachbarn nachbarn = KlausurNachbarn();
    BuKlausurZurueck->setEnabled(nachbarn.Vorgaenger);
    BuKlausurVor->setEnabled(nachbarn.Nachfolger);
}

void TVerwaltung::PersonBox_leeren() {
    MaEMatrikelnummer->TextSetzen(QString());
    EdName->clear();
    EdVorname->clear();
    EdStrasseHausnr->clear();
    MaEPLZ->TextSetzen(QString());
    EdWohnort->clear();
    MaETelefonnummer->TextSetzen(QString());
    EdEMail->clear();
    RaGFachrichtung->setGewaehlt(LetzteFachrichtung);
    SpEVerwaltungssemester->WertSetzen(0);
    SpEFachsemester->WertSetzen(0);
}

void TVerwaltung::PersonBox_sperren(bool sperren) {
    for (QLineEdit* feld :
         {static_cast<QLineEdit*>(MaEMatrikelnummer), static_cast<QLineEdit*>(EdName),
          static_cast<QLineEdit*>(EdVorname), static_cast<QLineEdit*>(EdStrasseHausnr),
          static_cast<QLineEdit*>(MaEPLZ), static_cast<QLineEdit*>(EdWohnort),
          static_cast<QLineEdit*>(MaETelefonnummer), static_cast<QLineEdit*>(EdEMail)}) {
        feld->setReadOnly(sperren);
    }
    RaGFachrichtung->setEnabled(!sperren);
    SpEVerwaltungssemester->setReadOnly(sperren);
    SpEFachsemester->setReadOnly(sperren);
    if (!sperren) {
        Buzurueck->setEnabled(false);
        Buvor->setEnabled(false);
    }
}

void TVerwaltung::KlausurBox_leeren() {
    EdFachname->clear();
    MaEDatum->TextSetzen(QString());
    MaEPunkte->TextSetzen(QString());
}

void TVerwaltung::KlausurBox_sperren(bool sperren) {
    EdFachname->setReadOnly(sperren);
    MaEDatum->setReadOnly(sperren);
    MaEPunkte->setReadOnly(sperren);
    if (!sperren) {
        BuKlausurZurueck->setEnabled(false);
        BuKlausurVor->setEnabled(false);
    }
}

void TVerwaltung::Klausur_in_Edit() {
    if (KlausurPuffer.Fachname.leer()) {
        KlausurBox_leeren();
        return;
    }
    EdFachname->setText(plattform::AusWindows1252(KlausurPuffer.Fachname.text()));
    MaEDatum->TextSetzen(
        AlsText(plattform::DatumZuText(KlausurPuffer.Datum, plattform::Datumsformat())));
    MaEPunkte->TextSetzen(AlsText(plattform::GanzzahlZuText(KlausurPuffer.Punkte)));
}

void TVerwaltung::Menue_sperren(bool sperren) {
    MeIPerson->menuAction()->setEnabled(!sperren);
    MeILaden->setEnabled(!sperren);
    MeISpeichern->setEnabled(!sperren);
    RaGSortierung->setEnabled(!sperren);
    MeIKlausur->menuAction()->setEnabled(!sperren);
}

void TVerwaltung::Navigation_sperren(bool sperren) {
    Buvor->setEnabled(!sperren);
    Buzurueck->setEnabled(!sperren);
    BuKlausurVor->setEnabled(!sperren);
    BuKlausurZurueck->setEnabled(!sperren);
}
