/*
 * Installs Qt's German base translation into the application, which owns the translator as its
 * parent.
 */
#include "Uebersetzungen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plattform {

bool DeutscheUebersetzungenLaden(QCoreApplication& anwendung) {
    auto* uebersetzer = new QTranslator(&anwendung);
    if (!uebersetzer->load(QStringLiteral("qtbase_de"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Freed at once on failure rather than left with the application until it ends.
        delete uebersetzer;
        return false;
    }
    return QCoreApplication::installTranslator(uebersetzer);
}

} // namespace plattform
