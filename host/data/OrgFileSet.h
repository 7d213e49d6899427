#pragma once
// The organisation's four files (sections, users, relations, authorities; kinds 1 to 4) and the
// way they are saved and read as one, so that a crash or a reader on another PC never meets
// files of two states together.
//
// A save writes each changed file whole under a new name beside it ("SECTION.NEW"), then sets
// its mark ("ORGSAVE"), moves each file to its backup name ("SECTION.BAK") and the new one into
// its place, and takes the mark away: that is the moment the new files count. The backups go
// last. While the mark stands, the organisation is the one before the save: each file is its
// backup where it has one. A reader goes by the same rule and reads again when the mark or a
// file it read changed meanwhile; a save begins by putting back what a crashed one left.
// In server mode the names are the server's snapshots alone, with no backup and no save.
// Platform-free: files go through an OrgFileSystem.

#include <cstdint>
#include <string>
#include <vector>

class OrgFileSystem;

class OrgFileSet {
public:
    static constexpr int kKinds = 4;
    // The answer of Read when a save moved a file or its mark while the files were read.
    static constexpr int kChanged = -1;
    // A move that another program's open holds is tried this often, this far apart.
    static constexpr int kMoveAttempts = 3;
    static constexpr int kMovePauseMs = 1000;

    // One file of a Read: asked for (`wanted`, else only its stamp is taken), how it was read
    // (OrgFileSystem::ReadAll's answer; 0 also when only its stamp was asked and it is missing)
    // and, when there, its bytes, modification time and size.
    struct Reading {
        bool wanted = false;
        bool exclusive = false;  // opened without sharing (the authority file)
        int result = 0;
        std::string bytes;
        uint64_t stamp = 0;
        uint64_t size = 0;
    };

    struct Change {
        int kind;
        std::string bytes;
    };

    explicit OrgFileSet(OrgFileSystem& files) : files_(files) {}

    // The data folder's files "SECTION10", "USER10", "RELATION10" and "AUTHOR10", their
    // backups, new files and the save's mark.
    void InFolder(const std::string& folder, const char* separator);
    // The server's snapshots "SV_SDATA", "SV_UDATA", "SV_RDATA" and "SV_ADATA" in the folder.
    void AsSnapshots(const std::string& folder, const char* separator);
    const std::string& Path(int kind) const { return paths_[kind - 1]; }

    // Reads the wanted files and stamps every other one, all of one state of the organisation:
    // 1, or kChanged (read again later).
    int Read(Reading (&readings)[kKinds]);

    // Writes the changed files as one save: 1, or 0 when the files are as before it.
    int Save(const std::vector<Change>& changes);
    // Puts a file in place where it has none, without a backup (the authority file's defaults):
    // 1 when the file is there afterwards.
    int Create(int kind, const std::string& bytes);
    // What a crashed save left: with the mark, every file its backup has goes back and the
    // mark goes; without, the backups and new files left behind go. 1, or 0 when a file could
    // not be put back.
    int Recover();

private:
    bool Saving();
    // The file a reader takes for the kind: its backup while a save is marked (or when the
    // file itself is missing), else the file.
    const std::string& SourceOf(int kind, bool saving);
    void Stamp(const std::string& path, Reading& reading);
    int Move(const std::string& from, const std::string& to);
    int PutBackups();
    void RemoveNewFiles();

    OrgFileSystem& files_;
    std::string paths_[kKinds];     // the files read and written
    std::string backups_[kKinds];   // where a save moves each file; empty for snapshots
    std::string newFiles_[kKinds];  // where a save writes each file first
    std::string mark_;              // stands from the first move of a save to its end
};
