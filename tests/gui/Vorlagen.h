/*
 * The declarations are inline, so every test file that includes this header shares one QString per
 * name. Each value is a template whose parts are separated by semicolons.
 */
#pragma once
// The templates of the system's masked fields.

#include <QString>

namespace vorlage {
inline const QString matrikelnummer = QStringLiteral("0000;1; ");
inline const QString plz = QStringLiteral(">Lll-0000099;1; ");
inline const QString telefon = QStringLiteral("!+99 !(99999!) 99999999999999999999999;1; ");
inline const QString datum = QStringLiteral("!99/99/00;1;_");
inline const QString punkte = QStringLiteral("!999;1; ");
inline const QString suche = QStringLiteral("!0000;1; ");
} // namespace vorlage
