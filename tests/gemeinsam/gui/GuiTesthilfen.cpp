/*
 * Implements the window-test helpers: whole-file writing and reading that report failures to
 * GoogleTest, objects that swap the platform's beep and file-dialog bindings for counting and
 * scripted answers, and event-driven helpers for context menus and modal dialogs. The binding
 * objects install a lambda that captures `this` and hand the previous binding back when destroyed,
 * so they cannot be copied and must outlive every call made while they are bound. The menu and
 * dialog helpers rely on a 5 ms poller that runs inside the nested event loop of the menu or
 * dialog. Because of that, the poller must be started before the call that opens the menu or
 * dialog and blocks.
 */
#include "GuiTesthilfen.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// GoogleTest uses this overload when it prints a QString in a failure message, so the text appears
// quoted, as UTF-8 from toStdString, instead of as raw bytes.
void PrintTo(const QString& text, std::ostream* aus) {
    *aus << '"' << text.toStdString() << '"';
}

void DateiSchreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile datei(pfad);
    // ASSERT_* in a void helper returns only from this helper, not from the calling test. Truncate
    // makes sure an existing longer file keeps no old tail.
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    ASSERT_EQ(datei.write(inhalt), inhalt.size()) << pfad.toStdString();
}

QByteArray DateiLesen(const QString& pfad) {
    QFile datei(pfad);
    // EXPECT rather than ASSERT because ASSERT needs a void function; when the open fails, readAll
    // yields an empty array.
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
    return datei.readAll();
}

// SignaltonBinden installs the counting lambda and returns the binding it replaces, which is kept
// so that it can be restored.
Signaltonzaehler::Signaltonzaehler()
    : vorher_(plattform::SignaltonBinden([this] { ++anzahl_; })) {}

Signaltonzaehler::~Signaltonzaehler() {
    // Gives the saved binding back, so nested counters unwind to whatever was bound before each of
    // them.
    plattform::SignaltonBinden(std::move(vorher_));
}

Dateidialogantwort::Dateidialogantwort(std::deque<std::optional<QString>> antworten)
    : antworten_(std::move(antworten))
    , vorher_(plattform::DateidialogBinden(
          [this](QWidget*, const plattform::TDateidialog& dialog) -> std::optional<QString> {
              // Every request is recorded, including the ones answered with a cancel.
              anfragen_.push_back(dialog);
              // An empty queue and a nothing at the front both answer with a cancel; only the
              // nothing is consumed. With {"/tmp/a.dat", nothing}, the first request gets the
              // name, and the second and every later one get a cancel.
              if (antworten_.empty() || !antworten_.front()) {
                  if (!antworten_.empty()) {
                      antworten_.pop_front();
                  }
                  return std::nullopt;
              }
              // Copied before pop_front, which destroys the front element.
              const QString name = *antworten_.front();
              antworten_.pop_front();
              return name;
          })) {}

Dateidialogantwort::~Dateidialogantwort() {
    plattform::DateidialogBinden(std::move(vorher_));
}

bool FensterAktivieren(QWidget& fenster) {
    fenster.show();
    fenster.activateWindow();
    QApplication::setActiveWindow(&fenster);
    // Returns false if the window is not active within qWaitForWindowActive's default timeout.
    return QTest::qWaitForWindowActive(&fenster);
}

void Tippen(QWidget& widget, const QString& text) {
    for (const QChar zeichen : text) {
        const char16_t gross = zeichen.toUpper().unicode();
        // Letter keys in Qt::Key carry the upper-case Latin-1 code, so 'ä' becomes 'Ä' (0xC4),
        // which is Qt::Key_Adiaeresis. Anything above 0xFF is sent as Key_unknown, and its
        // character still travels in the event text.
        const auto taste = gross <= 0xFF ? static_cast<Qt::Key>(gross) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, &widget, taste, QString(zeichen), Qt::NoModifier);
    }
}

namespace {

// Calls `tun` with the widget `finden` gives, as soon as there is one, from the event loop.
void Sobald(std::function<QWidget*()> finden, std::function<void(QWidget&)> tun) {
    // The timer has no parent; it deletes itself through deleteLater once the widget turns up, and
    // it keeps polling until then.
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(5);
    QObject::connect(zeitgeber, &QTimer::timeout, zeitgeber,
                     [zeitgeber, finden = std::move(finden), tun = std::move(tun)] {
                         if (QWidget* widget = finden()) {
                             // Stopped before `tun` runs, so a nested event loop inside `tun`
                             // cannot fire the timer again; deleteLater defers the deletion until
                             // this lambda has returned.
                             zeitgeber->stop();
                             zeitgeber->deleteLater();
                             tun(*widget);
                         }
                     });
    zeitgeber->start();
}

} // namespace

bool KontextmenueWaehlen(QWidget& feld, const QString& eintrag) {
    // Shared, because the flag is written from the timer's lambda while the menu's own loop runs
    // inside sendEvent below.
    auto gefunden = std::make_shared<bool>(false);
    Sobald([] { return QApplication::activePopupWidget(); },
           [gefunden, eintrag](QWidget& popup) {
               // A popup that is not a QMenu, or that has no enabled action with this caption, is
               // closed, so the menu returns with no choice and the flag stays false.
               if (auto* menue = qobject_cast<QMenu*>(&popup)) {
                   for (QAction* aktion : menue->actions()) {
                       if (aktion->text() == eintrag && aktion->isEnabled()) {
                           *gefunden = true;
                           menue->setActiveAction(aktion);
                           // Return on the active action triggers it and closes the menu, which
                           // ends the menu's loop and lets sendEvent return.
                           QTest::keyClick(menue, Qt::Key_Return);
                           return;
                       }
                   }
               }
               popup.close();
           });
    const QPoint ort(2, 2);
    QContextMenuEvent ereignis(QContextMenuEvent::Keyboard, ort, feld.mapToGlobal(ort));
    // sendEvent is synchronous: the field's handler opens the menu, and the poller started above
    // acts on it from inside that menu's loop.
    QApplication::sendEvent(&feld, &ereignis);
    // The offscreen platform activates the menu's window when it opens and, depending on
    // when its events arrive, may give the activation back to no window when it closes; a
    // desktop always gives it back to the field's window, so the test does the same.
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != feld.window()) {
        FensterAktivieren(*feld.window());
    }
    return *gefunden;
}

void NaechstenDialogBeantworten(std::function<void(QWidget& dialog)> antwort) {
    // Must be called before the call that opens the dialog, because the poller only gets to run in
    // the dialog's modal loop.
    Sobald([] { return QApplication::activeModalWidget(); }, std::move(antwort));
}
