/*
 * Builds board file texts in memory. A board is six sections of lines: topics, subjects,
 * questions, each topic's first and last key position, the keys, and one page name for each key.
 * GeneratedBoard fills these sections from counts and hands them to BoardText, which alone knows
 * the line ends and separators. The key and page sections must grow together, since a key finds
 * its page by position.
 */
#include "BoardSamples.h"

#include <cstdio>

namespace {

std::string Numbered(const char* format, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

std::string BoardText(const std::vector<std::vector<std::string>>& sections)
{
    std::string text;
    for (size_t section = 0; section < sections.size(); ++section) {
        if (section > 0) text += "\\\r\n";
        for (const std::string& line : sections[section]) text += line + "\r\n";
    }
    return text;
}

std::string GeneratedBoard(int topics, int subjects, int questions, size_t pageLength)
{
    std::vector<std::vector<std::string>> sections(6);
    for (int t = 1; t <= topics; ++t) sections[0].push_back(Numbered("Topic %d", t));
    for (int s = 1; s <= subjects; ++s) sections[1].push_back(Numbered("Subject %02d", s));
    for (int q = 1; q <= subjects * questions; ++q) {
        sections[2].push_back(Numbered("Question %03d?", q));
    }
    for (int t = 1; t <= topics; ++t) {
        for (int s = 1; s <= subjects; ++s) {
            for (int q = 1; q <= questions; ++q) {
                // Topic, two digits of subject, three of question: with 4 questions a subject,
                // topic 2, subject 3, question 1 gives 200000 + 3000 + 8 + 1 = 203009. The fields
                // stay apart only up to 99 subjects and 999 questions.
                const int key = t * 100000 + s * 1000 + (s - 1) * questions + q;
                sections[4].push_back(Numbered("%06d", key));
                std::string page = Numbered("pages\\p%06d", key);
                // Pads with 'x' but does not shorten, so the key in the name keeps each page
                // distinct.
                page.resize(pageLength > page.size() ? pageLength : page.size(), 'x');
                sections[5].push_back(page);
            }
        }
        const int perTopic = subjects * questions;
        // Positions count from 0 and the last is included: with 12 keys a topic, topic 2 has 12 to
        // 23.
        sections[3].push_back(Numbered("%d", (t - 1) * perTopic));
        sections[3].push_back(Numbered("%d", t * perTopic - 1));
    }
    return BoardText(sections);
}
