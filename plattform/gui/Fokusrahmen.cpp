/*
 * Draws a focus frame over line edits and framed spin boxes through a QProxyStyle that wraps the
 * application's current style. The frame colour comes from the palette: the first of three roles
 * with enough WCAG contrast against both the window and base backgrounds. FokusrahmenEinrichten
 * installs the proxy only when the current style is not one already.
 */
#include "Fokusrahmen.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace plattform {

namespace {

// A candidate colour reaching this ratio against both backgrounds is taken at once.
constexpr double mindestkontrast = 3.0;

double Leuchtdichte(const QColor& farbe) {
    const auto linear = [](double anteil) {
        // Converts an sRGB channel to linear light: values up to 0.04045 are divided by 12.92, and
        // higher values follow the 2.4 power curve.
        return anteil <= 0.04045 ? anteil / 12.92 : std::pow((anteil + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = farbe.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

void Ring(QPainter& maler, const QRect& r, int breite, const QColor& farbe) {
    maler.fillRect(QRect(r.left(), r.top(), r.width(), breite), farbe);
    // QRect::bottom() is top()+height()-1, so bottom()-breite+1 starts the band breite rows above
    // the last row, inside r.
    maler.fillRect(QRect(r.left(), r.bottom() - breite + 1, r.width(), breite), farbe);
    maler.fillRect(QRect(r.left(), r.top(), breite, r.height()), farbe);
    maler.fillRect(QRect(r.right() - breite + 1, r.top(), breite, r.height()), farbe);
}

// Two pixels wide over the field's sunken frame, so that the text keeps its room, and a line
// of the field's background inside it, so that it stands out against the spin buttons too.
void Fokusrahmen(const QStyleOption& option, QPainter& maler) {
    maler.save();
    Ring(maler, option.rect, 2, Fokusfarbe(option.palette));
    // Inset by the two-pixel ring, a one-pixel ring in the base colour separates the frame from
    // the field's contents.
    Ring(maler, option.rect.adjusted(2, 2, -2, -2), 1, option.palette.color(QPalette::Base));
    maler.restore();
}

class TFokusrahmenstil : public QProxyStyle {
public:
    explicit TFokusrahmenstil(const QString& grundstil)
        : QProxyStyle(grundstil) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* maler,
                       const QWidget* widget) const override {
        // The base style draws first, so the frame lies on top of its sunken border.
        QProxyStyle::drawPrimitive(element, option, maler, widget);
        if (element == PE_FrameLineEdit && option->state.testFlag(State_HasFocus)) {
            Fokusrahmen(*option, *maler);
        }
    }

    void drawComplexControl(ComplexControl element, const QStyleOptionComplex* option,
                            QPainter* maler, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(element, option, maler, widget);
        if (element == CC_SpinBox && option->state.testFlag(State_HasFocus)) {
            const auto* feld = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
            // A frameless spin box has no border for the ring to cover, so it gets none.
            if (feld != nullptr && feld->frame) {
                Fokusrahmen(*option, *maler);
            }
        }
    }
};

} // namespace

double Kontrast(const QColor& eine, const QColor& andere) {
    const double hell = std::max(Leuchtdichte(eine), Leuchtdichte(andere));
    const double dunkel = std::min(Leuchtdichte(eine), Leuchtdichte(andere));
    // Example: white (luminance 1.0) against black (0.0) gives 1.05 / 0.05 = 21, the largest
    // ratio.
    return (hell + 0.05) / (dunkel + 0.05);
}

QColor Fokusfarbe(const QPalette& palette) {
    const QColor hintergruende[] = {palette.color(QPalette::Window), palette.color(QPalette::Base)};
    const auto schwaechster = [&](const QColor& farbe) {
        // The weakest contrast starts at 21, the highest possible value, and is lowered for each
        // background.
        double kontrast = 21.0;
        for (const QColor& hintergrund : hintergruende) {
            kontrast = std::min(kontrast, Kontrast(farbe, hintergrund));
        }
        return kontrast;
    };
    QColor beste;
    double besterKontrast = 0.0;
    for (const QPalette::ColorRole rolle :
         {QPalette::Highlight, QPalette::WindowText, QPalette::Text}) {
        const QColor farbe = palette.color(rolle);
        const double kontrast = schwaechster(farbe);
        if (kontrast >= mindestkontrast) {
            return farbe;
        }
        // Every ratio is at least 1, so the first role always beats the initial 0 and beste is
        // never returned unset.
        if (kontrast > besterKontrast) {
            beste = farbe;
            besterKontrast = kontrast;
        }
    }
    return beste;
}

void FokusrahmenEinrichten() {
    QStyle* stil = QApplication::style();
    // This check keeps repeated calls from wrapping the proxy in a further proxy.
    if (dynamic_cast<TFokusrahmenstil*>(stil) == nullptr) {
        // The proxy builds a new base style from the current style's name, and QApplication takes
        // ownership of the proxy.
        QApplication::setStyle(new TFokusrahmenstil(stil->name()));
    }
}

} // namespace plattform
