#pragma once
// Text lines of the organisation files "SECTION10", "USER10" and "RELATION10": parsing and
// writing as bytes. One record per line, fields separated by ",". The password and text 5 of a
// user are escaped in the shared folder (every byte b becomes 0x81 b), so they may hold any
// byte; names and the other texts are written as they are and must hold no ",", CR or LF.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/data/OrgDataRecords.h"

class OrgFileFormat {
public:
    // Problems found while parsing, or'ed into the caller's mask; the affected lines are skipped.
    enum Problem {
        kLineTooLong = 1,    // longer than 255 (sections, relations) or 4095 (users) bytes
        kLineMalformed = 2,  // too few fields, or a kind other than 0 and 1
    };

    static constexpr size_t kShortLineLimit = 255;
    static constexpr size_t kUserLineLimit = 4095;
    // The escaped form is built in 256 bytes: at most 127 characters per escaped field.
    static constexpr size_t kEscapedTextLimit = 127;

    // The lines of a file as read, so that those that load no record can be written back as
    // they were: every line worth reading (longer than one byte), in file order and without its
    // line end, as its place in the bytes parsed (copied only when kept), and for each record
    // parsed the index of its line.
    struct SourceLines {
        struct Line {
            size_t start;
            size_t length;
        };
        std::vector<Line> lines;
        std::vector<size_t> recordLines;
    };

    static void ParseSections(const std::string& bytes,
                              std::vector<std::unique_ptr<SectionRecord>>& out, int& problems,
                              SourceLines* source = nullptr);
    // A user record's line: the record's id, where its line starts in the bytes parsed, and the
    // name as FillUser gives it (a search by name reads no record it does not return).
    struct UserLine {
        int32_t id;
        size_t start;
        char name[sizeof(UserRecord::name)];
    };
    // Checks the user lines and reads only their ids and names: the records themselves, 4 KB
    // each, are filled by FillUser when first used.
    static void ScanUsers(const std::string& bytes, bool escaped, std::vector<UserLine>& out,
                          int& problems, SourceLines* source = nullptr);
    // Fills a zeroed record from the line at `start` that ScanUsers took.
    static void FillUser(const std::string& bytes, size_t start, bool escaped, UserRecord& user);
    static void ParseRelations(const std::string& bytes, std::vector<RelationRecord>& out,
                               int& problems, SourceLines* source = nullptr);
    // The number that a line starts with: the id of the record it holds, or 0.
    static int32_t LineId(const std::string& line);

    static void AppendSection(std::string& out, const SectionRecord& section);
    static void AppendUser(std::string& out, const UserRecord& user, bool escaped);
    static void AppendRelation(std::string& out, const RelationRecord& relation);

    // Texts that can be stored without shifting a field: NUL-terminated within `capacity`, and,
    // for plain fields, free of ",", CR and LF; escaped fields hold at most 127 characters.
    static bool IsPlainText(const char* text, size_t capacity);
    static bool IsEscapableText(const char* text, size_t capacity);

    // Copies at most capacity - 1 bytes, never splitting a double-byte character, and a NUL.
    static void CopyText(char* destination, size_t capacity, const char* source, size_t length);
};
