#include "Programmsymbol.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace plattform {

namespace {

std::function<QIcon()> ausstehend;

// Waits for the first expose of a window: Qt paints the exposed part while handling it, so a
// call queued then runs after the paint.
class TErstesBild : public QObject {
public:
    explicit TErstesBild(QWindow& fenster)
        : QObject(&fenster) {
        fenster.installEventFilter(this);
        QTimer::singleShot(std::chrono::milliseconds(500), this, [this] { Ausfuehren(); });
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Expose && static_cast<QWindow*>(objekt)->isExposed()) {
            objekt->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { Ausfuehren(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    void Ausfuehren() {
        if (!erledigt_) {
            erledigt_ = true;
            ProgrammsymbolSetzen();
            deleteLater();
        }
    }

    bool erledigt_ = false;
};

} // namespace

void ProgrammsymbolVormerken(std::function<QIcon()> machen) {
    ausstehend = std::move(machen);
}

void ProgrammsymbolSetzen() {
    if (ausstehend) {
        const std::function<QIcon()> machen = std::exchange(ausstehend, nullptr);
        QApplication::setWindowIcon(machen());
    }
}

void ProgrammsymbolNachErstemBild(QWidget& fenster) {
    QWindow* fensterbild = fenster.windowHandle();
    if (!fenster.isVisible() || fensterbild == nullptr) {
        ProgrammsymbolSetzen();
        return;
    }
    if (fensterbild->isExposed()) {
        // Painted already; the call still waits for the event loop, as it does otherwise.
        QMetaObject::invokeMethod(qApp, &ProgrammsymbolSetzen, Qt::QueuedConnection);
        return;
    }
    new TErstesBild(*fensterbild);
}

} // namespace plattform
