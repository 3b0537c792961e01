// Japanese text as espeak-ng's Japanese voice reads it well. The voice reads
// kana and digits but names every kanji as "Chinese letter", so each word is
// replaced by its pronunciation in katakana from MeCab with the IPA dictionary
// (which writes the particle は as ワ). Unknown words keep their surface;
// words written in katakana, digits and punctuation pass through as written.
#pragma once

#include <QString>
#include <memory>

struct mecab_t;

class KanjiReader
{
public:
    // nullptr when no UTF-8 IPA dictionary opens. dicDir empty: the Debian
    // IPA dictionary (mecab-ipadic-utf8), then MeCab's default dictionary.
    static std::unique_ptr<KanjiReader> open(const QString& dicDir = QString());
    ~KanjiReader();
    KanjiReader(const KanjiReader&) = delete;
    KanjiReader& operator=(const KanjiReader&) = delete;

    // One thread at a time.
    QString reading(const QString& text);

private:
    explicit KanjiReader(mecab_t* mecab) : m_mecab(mecab) {}
    mecab_t* m_mecab;
};
