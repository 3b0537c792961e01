// Small helpers on kana shared by the reading step, its dictionary and the
// tools that compare readings.
#pragma once

#include <QString>

namespace kana {

bool isHiragana(char32_t c);
bool isKatakana(char32_t c); // including ー and the small letters
bool isKanji(char32_t c);

// Hiragana as katakana; everything else unchanged.
QString toKatakana(const QString& text);

// Half-width katakana and full-width Latin letters, digits and signs in their
// usual width, the ideographic space as a space (Unicode compatibility form),
// keeping the wave dash's meaning: "～" and "〜" both become "～".
QString normalized(const QString& text);

// A reading as a listener hears it, for comparing two readings: katakana,
// signs and spaces dropped, a long-vowel mark written as the vowel a Japanese
// speaker lengthens (オー as オウ, エー as エイ), ヅ as ズ and ヂ as ジ. With
// doubledVowels a vowel written twice is a long vowel too (オオ as オー).
QString spokenKey(const QString& reading, bool doubledVowels = false);

} // namespace kana
