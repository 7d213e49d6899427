#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file of the program folder in which each session that runs the program from that folder
// keeps an entry of its own ("ChkDupHwnd": its running main window; "ABENDINF": its logon slot),
// so that sessions sharing one program folder never take each other's: those of other PCs,
// and those of one computer name (the sessions of a terminal server, PCs cloned from one image).
// A session is the computer's name with the Windows session's number and the Windows user.
//
// The file: a 20-byte head, a 32-bit 64 and "*SESSIONS" NUL-filled to 16 bytes (no computer
// name holds a "*"), then 64-byte entries: a 32-bit value, the computer's name (at most 15
// bytes of whole characters, NUL-filled to 16), the session's number (32-bit) and the user's
// name (at most 39 bytes of whole characters, NUL-filled to 40); numbers little-endian.
// The older forms are read too: 20-byte entries of a value and the computer's name alone,
// each the entry of every session of that computer, and 4 bytes, one entry without a name,
// taken as this session's. Bytes of any other form hold no entry.
namespace PcEntries {

// The session number of an entry of the older form, which names the computer alone.
const int32_t kAnySession = -1;

struct Session {
    std::string pc;                // the computer's name; empty in the 4-byte form
    int32_t number = kAnySession;  // the Windows session's number
    std::string user;              // the Windows user's name
};

struct Entry {
    int32_t value;
    Session session;
};

const size_t kHeadSize = 20;
const size_t kEntrySize = 64;
const size_t kNameSize = 16;
const size_t kUserSize = 40;
const size_t kOlderEntrySize = 20;
const size_t kUnnamedSize = 4;
// Far more sessions than any office runs from one folder: a larger file is none of ours.
const size_t kMostBytes = kHeadSize + kEntrySize * 1000;

std::vector<Entry> Decode(const std::string& bytes);
std::string Encode(const std::vector<Entry>& entries);

// The session as an entry holds it: its names cut to their fields.
Session Stored(const Session& session);

// The value of this session's entry: its own, else one of the older form of its computer or
// without a name; false when it has none.
bool FindOwn(const std::vector<Entry>& entries, const Session& own, int32_t* value);

// The entries of the other sessions, then this session's with the value.
std::vector<Entry> WithOwn(const std::vector<Entry>& entries, const Session& own, int32_t value);

// The entries of the other sessions.
std::vector<Entry> WithoutOwn(const std::vector<Entry>& entries, const Session& own);

}  // namespace PcEntries
