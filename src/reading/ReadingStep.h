// The one step that turns an announcement's text into the kana the voice
// speaks. In order: the user's reading dictionary (longest written form
// first), the rules for numbers with their counters, Latin letters and
// symbols, and MeCab with the IPA dictionary for everything else (its
// pronunciation field: the particle は as ワ). Every part of the result says
// which of them chose it, so that a writer of announcements can see why a
// name reads as it does.
#pragma once

#include "reading/ReadingDictionary.h"

#include <QString>
#include <memory>
#include <vector>

struct mecab_t;

struct ReadingPart
{
    enum class Source
    {
        Dictionary, // the user's reading dictionary
        Rule,       // numbers and counters, letters, symbols
        MeCab,      // MeCab's pronunciation
        AsWritten,  // kana, and words nothing can read, passed on unchanged
    };
    QString written;
    QString kana; // empty: not spoken (a symbol that is only a separator)
    Source source = Source::AsWritten;
    QString why; // the rule, or where the dictionary entry is
};

struct Reading
{
    QString kana; // what the voice is given
    std::vector<ReadingPart> parts;
};

class ReadingStep
{
public:
    // nullptr when no UTF-8 IPA dictionary opens. dicDir empty: the Debian
    // IPA dictionary (mecab-ipadic-utf8), then MeCab's default dictionary.
    static std::unique_ptr<ReadingStep> open(const QString& dicDir = QString());
    ~ReadingStep();
    ReadingStep(const ReadingStep&) = delete;
    ReadingStep& operator=(const ReadingStep&) = delete;

    // One thread at a time.
    Reading read(const QString& text, const ReadingDictionary& dictionary = {});
    QString kana(const QString& text, const ReadingDictionary& dictionary = {})
    {
        return read(text, dictionary).kana;
    }

    // MeCab's pronunciation of the text alone, without any rule or
    // dictionary: what the rules are measured against.
    QString mecabOnly(const QString& text);

private:
    explicit ReadingStep(mecab_t* mecab) : m_mecab(mecab) {}
    // corrections: with the rules for words the IPA dictionary misreads.
    void readWithMecab(const QString& chunk, std::vector<ReadingPart>& parts, bool corrections);

    mecab_t* m_mecab;
};

// "MeCab", "dictionary yomi.csv:3", "rule: ...": the source of a part in words.
QString sourceText(const ReadingPart& part);
