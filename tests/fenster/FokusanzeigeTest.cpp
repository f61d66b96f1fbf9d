// Where the focus is can be seen: a control that takes the focus changes pixels, and what it
// draws stands out at least 3:1 against what is around it. In the program's style, at the
// scale the test runs in (ctest runs it once more with QT_SCALE_FACTOR=2).

#include "Klausurseite.h"

#include "gui/Fokusrahmen.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <set>
#include <utility>

namespace {

enum class TAnzeige {
    Rahmen, // a closed frame round the control, standing out against both sides of it
    Punkte, // the style's dotted focus rectangle: each dot stands out against what it covers
};

struct TFokusfall {
    const char* steuerelement; // a radio group stands for its first item
    bool personErfassen;       // else browsing an empty list: every field empty and read-only
    TAnzeige anzeige;
};

const TFokusfall faelle[] = {
    {"EdFachname", true, TAnzeige::Rahmen},         {"EdName", false, TAnzeige::Rahmen},
    {"MaEMatrikelnummer", false, TAnzeige::Rahmen}, {"MaEDatum", false, TAnzeige::Rahmen},
    {"SpEFachsemester", false, TAnzeige::Rahmen},   {"EdFachname", false, TAnzeige::Rahmen},
    {"BiBSchliessen", false, TAnzeige::Punkte},     {"RaGSortierung", false, TAnzeige::Punkte},
    {"RaGFachrichtung", true, TAnzeige::Punkte},    {"BuVerwerfen", true, TAnzeige::Punkte},
};

class Fokusanzeige : public Klausurseitentest, public ::testing::WithParamInterface<TFokusfall> {
protected:
    void SetUp() override {
        // The program's style, as the main program chooses it.
        vorherigerStil_ = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        Klausurseitentest::SetUp();
    }
    void TearDown() override {
        Klausurseitentest::TearDown();
        QApplication::setStyle(QStyleFactory::create(vorherigerStil_));
    }

    // The control and a margin of the window round it, as the screen shows it.
    QImage bild(QWidget& steuerelement) {
        const QRect flaeche(steuerelement.mapTo(&fenster(), QPoint(-rand, -rand)),
                            steuerelement.size() + QSize(2 * rand, 2 * rand));
        const QPixmap pixmap = fenster().grab(flaeche);
        dpr = pixmap.devicePixelRatio();
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    static constexpr int rand = 3;
    qreal dpr = 1;

private:
    QString vorherigerStil_;
};

} // namespace

TEST_P(Fokusanzeige, DerFokusIstZuSehen) {
    const TFokusfall& fall = GetParam();
    if (fall.personErfassen) {
        ListeAufbauen({1000});
        aktuellesZeigen();
        ASSERT_TRUE(personMenue("MeIErfassen"));
    }
    QWidget* steuerelement = &element<QWidget>(fall.steuerelement);
    if (auto* gruppe = qobject_cast<plattform::TRadioGruppe*>(steuerelement)) {
        steuerelement = gruppe->Knopf(gruppe->Gewaehlt());
    }
    ASSERT_TRUE(steuerelement->isVisible() && steuerelement->isEnabled());

    steuerelement->clearFocus();
    const QImage ohne = bild(*steuerelement);
    steuerelement->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(steuerelement->hasFocus());
    const QImage mit = bild(*steuerelement);
    ASSERT_EQ(ohne.size(), mit.size());
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        EXPECT_EQ(dpr, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    std::set<std::pair<int, int>> geaendert;
    for (int y = 0; y < mit.height(); ++y) {
        for (int x = 0; x < mit.width(); ++x) {
            if (mit.pixel(x, y) != ohne.pixel(x, y)) {
                geaendert.insert({x, y});
            }
        }
    }
    ASSERT_FALSE(geaendert.empty()) << "kein Pixel ändert sich";

    // The control's own rectangle in device pixels.
    const int links = static_cast<int>(rand * dpr);
    const int oben = links;
    const int rechts = mit.width() - links - 1;
    const int unten = mit.height() - oben - 1;
    int schwach = 0;
    QString beispiel;
    if (fall.anzeige == TAnzeige::Rahmen) {
        // Closed: every pixel of the control's edge belongs to it.
        for (int x = links; x <= rechts; ++x) {
            EXPECT_TRUE(geaendert.count({x, oben}) && geaendert.count({x, unten})) << x;
        }
        for (int y = oben; y <= unten; ++y) {
            EXPECT_TRUE(geaendert.count({links, y}) && geaendert.count({rechts, y})) << y;
        }
        // Against what is around it, inside and outside. (A field that takes the focus by Tab
        // also selects its text; that is no part of the frame.)
        const int breite = static_cast<int>(2 * dpr);
        const auto imRahmen = [&](int x, int y) {
            return x < links + breite || x > rechts - breite || y < oben + breite ||
                   y > unten - breite;
        };
        for (const auto& [x, y] : geaendert) {
            if (!imRahmen(x, y)) {
                continue;
            }
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= mit.width() || ny >= mit.height() ||
                    geaendert.count({nx, ny})) {
                    continue;
                }
                const double kontrast =
                    plattform::Kontrast(mit.pixelColor(x, y), mit.pixelColor(nx, ny));
                if (kontrast < 3.0) {
                    ++schwach;
                    beispiel = QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(kontrast);
                }
            }
        }
    } else {
        EXPECT_GE(geaendert.size(), static_cast<std::size_t>(8 * dpr));
        for (const auto& [x, y] : geaendert) {
            const double kontrast =
                plattform::Kontrast(mit.pixelColor(x, y), ohne.pixelColor(x, y));
            if (kontrast < 3.0) {
                ++schwach;
                beispiel = QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(kontrast);
            }
        }
    }
    EXPECT_EQ(schwach, 0) << "unter 3:1, etwa bei " << beispiel.toStdString();
    if (HasFailure()) {
        mit.save(QStringLiteral("fokus-%1-mit.png").arg(fall.steuerelement));
        ohne.save(QStringLiteral("fokus-%1-ohne.png").arg(fall.steuerelement));
    }
}

INSTANTIATE_TEST_SUITE_P(Steuerelemente, Fokusanzeige, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<TFokusfall>& info) {
                             return std::string(info.param.steuerelement) +
                                    (info.param.personErfassen ? "_beimErfassen" : "_leer");
                         });

// The colour of the frame: the highlight when it stands out against the window and the fields,
// else the text colour, else whichever stands out most.
TEST(Fokusfarbe, StichtMindestensDreiZuEinsAbWoEsGeht) {
    struct Fall {
        const char* fenster;
        const char* feld;
        const char* hervorhebung;
        const char* text;
        const char* erwartet;
    };
    const Fall tabelle[] = {
        {"#efefef", "#ffffff", "#308cc6", "#000000", "#308cc6"}, // Qt's light palette
        {"#efefef", "#ffffff", "#99c9ef", "#000000", "#000000"}, // pale highlight
        {"#353535", "#2a2a2a", "#1d5fa8", "#ffffff", "#ffffff"}, // dark: blue too dark
        {"#353535", "#2a2a2a", "#7fb2f0", "#ffffff", "#7fb2f0"}, // dark with a light highlight
        {"#808080", "#808080", "#7f7f7f", "#8a8a8a", "#8a8a8a"}, // none does: the best
    };
    for (const Fall& fall : tabelle) {
        SCOPED_TRACE(fall.hervorhebung);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(fall.fenster));
        palette.setColor(QPalette::Base, QColor(fall.feld));
        palette.setColor(QPalette::Highlight, QColor(fall.hervorhebung));
        palette.setColor(QPalette::WindowText, QColor(fall.text));
        palette.setColor(QPalette::Text, QColor(fall.text));
        EXPECT_EQ(plattform::Fokusfarbe(palette).name(), fall.erwartet);
    }
    EXPECT_NEAR(plattform::Kontrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(plattform::Kontrast(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(plattform::Kontrast(QColor("#777777"), Qt::white), 4.48, 0.01);
}
