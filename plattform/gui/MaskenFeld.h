#pragma once
// A line edit governed by a template (see `TMaskenEngine` for the template's characters).
// Typing goes only into positions that accept it, literals are skipped; the text reads back
// with literals and a blank for every unfilled position; a text set by the program is fitted
// at the literals. When the user has changed the text and a required position is unfilled,
// the field does not let the focus go to another control of its window: it reports "Ungültiger
// Eingabewert. ..." through the general error report and keeps the focus; Esc undoes the
// user's changes. Opening a menu, switching windows, closing the window and the close button
// are never held up.

#include "gui/MaskenEngine.h"

#include <QLineEdit>

namespace plattform {

class TMaskenFeld : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString vorlage READ vorlage WRITE setVorlage)

public:
    explicit TMaskenFeld(QWidget* eltern = nullptr);
    ~TMaskenFeld() override;

    // The template "pattern;flag;blank"; "/" stands for the locale's date separator. An empty
    // template makes a plain line edit. The text there is fitted into the new template.
    QString vorlage() const { return vorlage_; }
    void setVorlage(const QString& vorlage);

    // The text as it reads: literals included, every unfilled position a blank, never empty.
    QString Text() const;
    // Sets the text as the program does: fitted at the literals. QLineEdit's own setText and
    // clear do the same.
    void TextSetzen(const QString& text);
    // Lays a text stored from the field's first characters back position by position (for a
    // text kept shorter than the field, so that showing and reading back stays stable).
    void TextAuflegen(const QString& text);
    // What the field would read after TextSetzen or TextAuflegen of `text`; the field stays as
    // it is. For telling whether what it shows is still what the program put there.
    QString GesetztGelesen(const QString& text) const;
    QString AufgelegtGelesen(const QString& text) const;
    // Whether the user changed the text since the program set it or the focus last left.
    bool Geaendert() const;
    // The check of leaving the field by Tab, for a key that confirms the input where it is
    // (Enter): an incomplete change is refused with the message and gives false; otherwise
    // what was typed becomes what Esc goes back to, and true.
    bool EingabeAbschliessen();

    // As QLineEdit's; a masked field always shows its whole template. 0 means no limit.
    void setMaxLength(int laenge);

protected:
    bool event(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    bool focusNextPrevChild(bool vorwaerts) override;
    void contextMenuEvent(QContextMenuEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Anzeigen(int cursor);
    void ProgrammtextZeigen();
    void LaengeAnwenden();
    void Eingeben(const QString& text);
    void Kopieren() const;
    void Ausschneiden();
    void Einfuegen();
    void AuswahlLeeren();
    void Rueckgaengig();
    void Rueckschritt();
    void Entfernen();
    bool PruefungVerlangt() const;
    void Zurueckweisen();
    bool ImFenster(QObject* objekt) const;

    TMaskenEngine engine_;
    QString vorlage_;
    QString gesichert_; // the content Esc goes back to
    int maxLaenge_ = 32767;
    bool eigeneAenderung_ = false;
    bool tabGedrueckt_ = false;
    bool rueckholung_ = false; // the focus went by mouse and must come back
    bool loslassenSchlucken_ = false;
    bool meldungLaeuft_ = false;
};

} // namespace plattform
