// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts a user may type or paste into a field: half-typed entries, values with units, commas,
// full-width digits, control characters and line breaks, numbers beyond every range, and very
// long texts. None holds the letter n in any case, so that "inf" or "nan" in a field can only
// come from the program.

#include <QString>

#include <random>
#include <vector>

namespace robustness {

// Short texts, each worth typing key by key.
const std::vector<QString>& ShortHostileTexts();

// A random short text from digits, signs, points, exponents, '&H', blanks, commas, units and
// a few characters beyond ASCII; at most maxLength characters.
QString RandomShortText(std::mt19937_64& rng, int maxLength);

// Long texts, to be pasted: kind 0..LongTextKinds-1.
constexpr int LongTextKinds = 6;
QString LongText(int kind);  // 100 000-digit numbers and the like
QString MegabyteText();      // 1 MB (2^20 characters) of number-like text

// Whether a text holds "inf" or "nan" in any case.
bool MentionsInfinityOrNan(const QString& text);

}  // namespace robustness
