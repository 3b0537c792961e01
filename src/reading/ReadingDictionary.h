// The reading dictionary a user keeps beside the announcement files: one
// "written form,reading" pair a line, for the names the reading step would
// otherwise get wrong (桜橋,サクラバシ). Shift-JIS, or UTF-8 with a byte-order
// mark. Its pairs are applied before any other rule, the longest written form
// first. A line that cannot be used is skipped and reported; the rest stays.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

struct ReadingEntry
{
    QString written; // in the reading step's normalised form
    QString reading; // katakana
    QString file;    // where it came from, for the reasons
    int line = 0;
};

struct ReadingDictionaryProblem
{
    int line = 0; // 1-based; 0: the file itself
    QString what;
};

class ReadingDictionary
{
public:
    // The shared file in the announcement-data folder, and a route's file
    // beside its NNNtp.csv.
    static QString sharedFileName();
    static QString routeFileName(const QString& route);

    // The longest file taken; a real dictionary is a few kilobytes.
    static constexpr qint64 kLongestFile = 4 << 20;

    // Parses bytes; file names the entries' origin. Bad lines go to problems.
    static ReadingDictionary parse(const QByteArray& bytes, const QString& file,
                                   std::vector<ReadingDictionaryProblem>* problems = nullptr);
    // A missing file is an empty dictionary without a problem; an unreadable
    // one (a folder, a device, too long) one problem at line 0.
    static ReadingDictionary read(const QString& path,
                                  std::vector<ReadingDictionaryProblem>* problems = nullptr);

    // The announcement folder's dictionaries for route: the shared file, then
    // the route's own, whose pairs win where both write the same form. Either
    // file may be missing. folder ends with a separator or is empty.
    static ReadingDictionary forRoute(const QString& folder, const QString& route);

    // Adds or replaces an entry (the written form normalised here).
    void add(ReadingEntry entry);
    // Entries of other replace those of this one with the same written form.
    void merge(const ReadingDictionary& other);

    bool isEmpty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

    // The entry of exactly this written form (normalised here).
    const ReadingEntry* find(const QString& written) const;
    // The entry with the longest written form that text starts with.
    const ReadingEntry* longestMatch(QStringView text) const;

    // The writing of a reading the dictionary accepts: kana, ー, spaces, 。 and
    // marks heard as a pause (、, ・, brackets, ／), which come back as 、;
    // hiragana comes back as katakana. Nothing for anything else.
    static std::optional<QString> acceptedReading(const QString& reading);

private:
    std::map<QString, ReadingEntry> m_entries;
    // Lengths of written forms present, longest first.
    std::vector<qsizetype> m_lengths;
};
