#pragma once
// The byte images of the records in the person file and the exam file. Integers are
// little-endian, the date a little-endian binary64. Filler bytes and the unused tail of every
// text field are written as zero bytes, so the same collection always gives the same bytes.
// On reading, a length byte above a field's capacity is taken as the capacity.

#include "Datentypen.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t PersonSatzgroesse = 204;
inline constexpr std::size_t KlausurSatzgroesse = 44;

using TPersonBild = std::array<unsigned char, PersonSatzgroesse>;
using TKlausurBild = std::array<unsigned char, KlausurSatzgroesse>;

TPersonBild PersonBild(const TPerson& person);
TPerson PersonAusBild(const TPersonBild& bild);

TKlausurBild KlausurBild(const TKlausur& klausur);
TKlausur KlausurAusBild(const TKlausurBild& bild);

// The record that closes one person's exams: an empty subject.
TKlausurBild Endesatz();
bool IstEndesatz(const TKlausurBild& bild);
