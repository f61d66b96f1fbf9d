/*
 * Checks the conversion of "name|patterns" filters into Qt's "name (patterns)" form, and checks
 * that DateiWaehlen is answered through a bound Dateidialogantwort. With no such object alive, it
 * drives the real QFileDialog instead. The real-dialog cases arm NaechstenDialogBeantworten first;
 * DateiWaehlen then blocks in the dialog's modal loop, where the poller copies the dialog's
 * settings into a TGesehen and either accepts with a chosen name or rejects.
 */
#include "gui/Dateidialog.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace plattform;

namespace {

// The "<*.dat>" inside the name is only text; the pattern is what follows the "|".
const QString filter = QStringLiteral("Typisierte Dateien <*.dat>|*.dat");

} // namespace

TEST(Dateidialog, DerFilterInQtsForm) {
    EXPECT_EQ(Namensfilter(filter), QStringList{"Typisierte Dateien <*.dat> (*.dat)"});
    // Each name|pattern pair becomes one entry, and ';' between patterns turns into a space.
    EXPECT_EQ(Namensfilter("Alle|*.dat;*.kls|Text|*.txt"),
              (QStringList{"Alle (*.dat *.kls)", "Text (*.txt)"}));
    EXPECT_TRUE(Namensfilter("").isEmpty());
}

TEST(Dateidialog, TestsAntwortenUeberDieNaht) {
    Dateidialogantwort antwort({QStringLiteral("/tmp/a.dat"), std::nullopt});
    const TDateidialog oeffnen{false, filter, "*.tmp", "/tmp/vorher.dat"};
    EXPECT_EQ(DateiWaehlen(nullptr, oeffnen), QStringLiteral("/tmp/a.dat"));
    // The second queued answer is a nothing, so this request is cancelled.
    EXPECT_EQ(DateiWaehlen(nullptr, {true, filter, "*.dat", ""}), std::nullopt);
    // Both requests were recorded in order, and the first one keeps its earlier path in `bisher`.
    ASSERT_EQ(antwort.anfragen().size(), 2u);
    EXPECT_FALSE(antwort.anfragen()[0].speichern);
    EXPECT_EQ(antwort.anfragen()[0].bisher, "/tmp/vorher.dat");
    EXPECT_TRUE(antwort.anfragen()[1].speichern);
}

namespace {

// The settings of the real dialog as they were when it opened, before any selection was made.
struct TGesehen {
    QFileDialog::AcceptMode art = QFileDialog::AcceptOpen;
    QFileDialog::FileMode modus = QFileDialog::ExistingFile;
    QFileDialog::Options optionen;
    QStringList filter;
    QString erweiterung;
    QString verzeichnis;
    QStringList angeboten;
};

// Runs the real dialog, notes its settings, and confirms it with `name` (or cancels).
std::optional<QString> Echt(const TDateidialog& vorgabe, TGesehen& gesehen,
                            std::optional<QString> name) {
    NaechstenDialogBeantworten([&gesehen, name](QWidget& dialog) {
        auto* datei = qobject_cast<QFileDialog*>(&dialog);
        // Any other modal widget is closed unread, which leaves `gesehen` untouched.
        if (datei == nullptr) {
            dialog.close();
            return;
        }
        gesehen = {datei->acceptMode(),   datei->fileMode(),      datei->options(),
                   datei->nameFilters(),  datei->defaultSuffix(), datei->directory().path(),
                   datei->selectedFiles()};
        if (name) {
            // A bare name is resolved against the dialog's current directory.
            datei->selectFile(*name);
            static_cast<QDialog*>(datei)->accept(); // QFileDialog's own is protected
        } else {
            datei->reject();
        }
    });
    // No Dateidialogantwort exists here, so DateiWaehlen opens the real dialog, and the poller
    // armed above answers it.
    return DateiWaehlen(nullptr, vorgabe);
}

} // namespace

TEST(Dateidialog, DerEchteSpeicherdialog) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString bisher = QDir(ordner.path()).filePath("alt.dat");
    TGesehen gesehen;
    const auto gewaehlt = Echt({true, filter, "*.dat", bisher}, gesehen, "neu");
    EXPECT_EQ(gesehen.art, QFileDialog::AcceptSave);
    EXPECT_EQ(gesehen.modus, QFileDialog::AnyFile);
    // Overwriting an existing file raises no confirmation box of the dialog's own.
    EXPECT_TRUE(gesehen.optionen.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(gesehen.filter, QStringList{"Typisierte Dateien <*.dat> (*.dat)"});
    // The third field "*.dat" becomes the default suffix "dat", which is appended to names typed
    // without one.
    EXPECT_EQ(gesehen.erweiterung, "dat");
    EXPECT_EQ(QDir(gesehen.verzeichnis), QDir(ordner.path()));
    // The dialog opens in the directory of `bisher` and offers `bisher` as the preselected file.
    EXPECT_EQ(gesehen.angeboten, QStringList{bisher});
    // "neu" plus the default suffix, resolved in that directory.
    EXPECT_EQ(gewaehlt, QDir(ordner.path()).filePath("neu.dat"));
}

TEST(Dateidialog, DerEchteOeffnendialogVerlangtKeineVorhandeneDatei) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString fehlt = QDir(ordner.path()).filePath("fehlt.dat");
    TGesehen gesehen;
    const auto gewaehlt = Echt({false, filter, "*.tmp", fehlt}, gesehen, fehlt);
    EXPECT_EQ(gesehen.art, QFileDialog::AcceptOpen);
    // The open dialog uses AnyFile as well, so a name that does not exist is accepted.
    EXPECT_EQ(gesehen.modus, QFileDialog::AnyFile);
    EXPECT_EQ(gesehen.erweiterung, "tmp");
    EXPECT_EQ(gewaehlt, fehlt);

    // A rejected dialog makes DateiWaehlen return nothing.
    EXPECT_EQ(Echt({false, filter, "*.tmp", fehlt}, gesehen, std::nullopt), std::nullopt);
}
