#include "GuiTesthilfen.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void PrintTo(const QString& text, std::ostream* aus) {
    *aus << '"' << text.toStdString() << '"';
}

Signaltonzaehler::Signaltonzaehler()
    : vorher_(plattform::SignaltonBinden([this] { ++anzahl_; })) {}

Signaltonzaehler::~Signaltonzaehler() {
    plattform::SignaltonBinden(std::move(vorher_));
}

Dateidialogantwort::Dateidialogantwort(std::deque<std::optional<QString>> antworten)
    : antworten_(std::move(antworten))
    , vorher_(plattform::DateidialogBinden(
          [this](QWidget*, const plattform::TDateidialog& dialog) -> std::optional<QString> {
              anfragen_.push_back(dialog);
              if (antworten_.empty() || !antworten_.front()) {
                  if (!antworten_.empty()) {
                      antworten_.pop_front();
                  }
                  return std::nullopt;
              }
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
    return QTest::qWaitForWindowActive(&fenster);
}
