/*
 * File selection behind a replaceable function. DateiWaehlen calls the bound TDateiwahl when one
 * is set, and otherwise shows a QFileDialog configured from TDateidialog. The binding lives in a
 * function-local static, so it is shared by the whole process until it is rebound.
 */
#include "Dateidialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace plattform {

namespace {

TDateiwahl& gebundeneWahl() {
    static TDateiwahl wahl;
    return wahl;
}

std::optional<QString> EchterDialog(QWidget* eltern, const TDateidialog& vorgabe) {
    QFileDialog dialog(eltern);
    dialog.setAcceptMode(vorgabe.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The entry reads as its label alone, the patterns stay behind it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(Namensfilter(vorgabe.filter));
    QString erweiterung = vorgabe.standarderweiterung;
    // Qt's default suffix wants no wildcard or dot: "*.dat" becomes "dat".
    if (erweiterung.startsWith(u"*.")) {
        erweiterung.remove(0, 2);
    }
    dialog.setDefaultSuffix(erweiterung);
    if (!vorgabe.bisher.isEmpty()) {
        const QFileInfo bisher(vorgabe.bisher);
        dialog.setDirectory(bisher.absolutePath());
        dialog.selectFile(bisher.fileName());
    }
    // Both a cancelled dialog and an accepted one with no selected file give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QStringList Namensfilter(const QString& filter) {
    QStringList ergebnis;
    const QStringList teile = filter.split(u'|');
    // Parts are taken as label/pattern pairs, and an unpaired trailing label is dropped. Example:
    // "Daten|*.dat;*.bak" gives "Daten (*.dat *.bak)".
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString muster = teile[i + 1];
        muster.replace(u';', u' ');
        ergebnis.append(teile[i] + QStringLiteral(" (") + muster + u')');
    }
    return ergebnis;
}

std::optional<QString> DateiWaehlen(QWidget* eltern, const TDateidialog& dialog) {
    if (const auto& wahl = gebundeneWahl()) {
        return wahl(eltern, dialog);
    }
    return EchterDialog(eltern, dialog);
}

TDateiwahl DateidialogBinden(TDateiwahl wahl) {
    // Returning the previous binding lets a test put it back afterwards.
    return std::exchange(gebundeneWahl(), std::move(wahl));
}

} // namespace plattform
