#pragma once
// Qt's own texts (file dialogs, standard buttons) in German.

class QCoreApplication;

namespace plattform {

// Loads qtbase_de from Qt's translations folder into `anwendung`; false when it is missing.
bool DeutscheUebersetzungenLaden(QCoreApplication& anwendung);

} // namespace plattform
