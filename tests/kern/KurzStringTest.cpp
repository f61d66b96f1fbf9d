/*
 * Tests a fixed-capacity text field and the message display hook. TKurzString<N> takes N+1 bytes
 * with alignment 1, cuts longer input to N bytes without a message, keeps old bytes past its
 * length, and text() bounds its read by capacity rather than by the stored length.
 * MeldungsanzeigeBinden swaps the active display and returns the one it replaced, so binding that
 * one again restores it.
 */
#include "kern/KurzString.h"
#include "kern/Meldung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plattform::TKurzString;

TEST(KurzString, KapazitaetUndBelegung) {
    // Capacity plus one byte at alignment 1, so no padding is added.
    EXPECT_EQ(sizeof(TKurzString<30>), 31u);
    EXPECT_EQ(sizeof(TKurzString<10>), 11u);
    EXPECT_EQ(alignof(TKurzString<30>), 1u);
}

TEST(KurzString, LaengererTextWirdOhneMeldungGekuerzt) {
    struct Fall {
        std::string eingabe;
        std::string erwartet;
    };
    // "0123456789X" is one byte over capacity: the eleventh byte is dropped and Laenge stays 10.
    const std::vector<Fall> faelle = {
        {"", ""},
        {"abc", "abc"},
        {"0123456789", "0123456789"},
        {"0123456789X", "0123456789"},
        {std::string(200, 'z'), std::string(10, 'z')},
        {"D-12345 67", "D-12345 67"},
    };
    for (const auto& f : faelle) {
        TKurzString<10> s{};
        s.setzen(f.eingabe);
        EXPECT_EQ(s.str(), f.erwartet) << f.eingabe;
        EXPECT_EQ(s.Laenge, f.erwartet.size());
    }
}

TEST(KurzString, KuerzererWertLaesstDieBytesDahinterStehen) {
    TKurzString<10> s{};
    s.setzen("ABCDEFGHIJ");
    s.setzen("xy");
    EXPECT_EQ(s.Laenge, 2);
    // Only the first two bytes were overwritten, so the raw array still holds the old tail; only
    // Laenge marks the end.
    EXPECT_EQ(std::string(s.Zeichen.data(), 10), "xyCDEFGHIJ");
    s.leeren();
    EXPECT_TRUE(s.leer());
    EXPECT_EQ(std::string(s.Zeichen.data(), 10), "xyCDEFGHIJ");
}

TEST(KurzString, Windows1252BytesBleibenUnveraendert) {
    TKurzString<30> s{};
    const std::string umlaute = "\xC4\xD6\xDC\xDF\xE4\xF6\xFC";
    s.setzen(umlaute);
    EXPECT_EQ(s.str(), umlaute);
}

TEST(KurzString, TextLiestNiemalsUeberDasFeldHinaus) {
    TKurzString<10> s{};
    s.setzen("0123456789");
    // Even a length beyond capacity yields at most the 10 bytes of the field.
    s.Laenge = 255; // as a damaged record could carry it
    EXPECT_EQ(s.text().size(), 10u);
}

TEST(Meldung, GebundeneAnzeigeBekommtArtUndTextUndWirdZurueckgegeben) {
    std::vector<std::string> gesehen;
    auto vorher =
        plattform::MeldungsanzeigeBinden([&](plattform::TMeldungsart art, std::string_view t) {
            gesehen.emplace_back((art == plattform::TMeldungsart::Fehler ? "F:" : "M:") +
                                 std::string(t));
        });
    plattform::MeldungZeigen("Liste ist leer!");
    plattform::FehlerZeigen("'x' ist kein gültiger Integerwert.");
    // Binding the saved display again hands back the test's lambda, so the third message is not
    // recorded.
    auto meine = plattform::MeldungsanzeigeBinden(std::move(vorher));
    plattform::MeldungZeigen("geht an die alte Anzeige");
    EXPECT_EQ(gesehen, (std::vector<std::string>{"M:Liste ist leer!",
                                                 "F:'x' ist kein gültiger Integerwert."}));
    EXPECT_TRUE(static_cast<bool>(meine));
}
