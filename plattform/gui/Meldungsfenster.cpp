/*
 * Connects the kernel's message and question seams to modal QMessageBox dialogs whose parent is
 * the active window and whose caption is the title derived from the executable's path. Each
 * callback first lets a pending program icon be set, then runs the box with exec, so it returns
 * only once the user has closed the box. The question callback turns the clicked button into its
 * bool answer.
 */
#include "Meldungsfenster.h"

#include "Programmsymbol.h"
#include "kern/Meldung.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace plattform {

// Example: "/opt/x/ABRECHNUNG.tar.exe" gives the file name "ABRECHNUNG.tar.exe", is cut at the
// first dot to "ABRECHNUNG", and ends as "Abrechnung". A name that starts with a dot comes out
// empty.
QString Anwendungstitel(const QString& programmpfad) {
    QString name = QFileInfo(programmpfad).fileName();
    if (const qsizetype punkt = name.indexOf(u'.'); punkt >= 0) {
        name.truncate(punkt);
    }
    // Only the characters after the first are lowered; the first keeps its case, and a
    // one-character name stays as it is.
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

void MeldungsfensterBinden() {
    MeldungsanzeigeBinden([](TMeldungsart art, std::string_view text) {
        // A message before the main window's first paint shows the program's icon as well.
        ProgrammsymbolSetzen();
        QMessageBox box(art == TMeldungsart::Fehler ? QMessageBox::Critical : QMessageBox::NoIcon,
                        Anwendungstitel(QCoreApplication::applicationFilePath()),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                        QMessageBox::Ok, QApplication::activeWindow());
        // Fixes the caption instead of taking the text Qt would give the standard button.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        // The error icon is a picture; a screen reader needs its meaning as a word.
        auto* symbol = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        if (art == TMeldungsart::Fehler && symbol != nullptr) {
            symbol->setAccessibleName(QStringLiteral("Fehler"));
        }
        box.exec();
    });
    FrageanzeigeBinden([](std::string_view text, std::string_view tun, std::string_view abbrechen) {
        ProgrammsymbolSetzen();
        const auto zuQt = [](std::string_view t) {
            return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
        };
        QMessageBox box(QMessageBox::NoIcon,
                        Anwendungstitel(QCoreApplication::applicationFilePath()), zuQt(text),
                        QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* ja = box.addButton(zuQt(tun), QMessageBox::AcceptRole);
        QPushButton* nein = box.addButton(zuQt(abbrechen), QMessageBox::RejectRole);
        // Enter and Esc both leave everything as it was.
        box.setDefaultButton(nein);
        box.setEscapeButton(nein);
        box.exec();
        // Only a click on the "tun" button answers true; Esc and Enter both end on the other
        // button.
        return box.clickedButton() == ja;
    });
}

} // namespace plattform
