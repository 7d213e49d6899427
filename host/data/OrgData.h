#pragma once
// The main program's copy of the organisation: sections, users, the relations between them
// and the 5 x 5 authority matrix, with the load and save of the four organisation files.
// Platform-free: files go through an OrgFileSystem, the data server through OrgDataServer.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LinkedList.h"
#include "foundation/PtrArray.h"
#include "host/data/OrgDataRecords.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileSet.h"
#include "host/data/UserRecordBlock.h"

class OrgFileSystem;
class OrgDataServer;

// A run of relations in one of the relation indexes.
class RelationSpan {
public:
    RelationSpan(const PtrArray* index, int first, int last)
        : index_(index), first_(first), last_(last)
    {
    }
    int Size() const { return last_ - first_; }
    RelationRecord* operator[](int i) const
    {
        return static_cast<RelationRecord*>(index_->GetAt(first_ + i));
    }

private:
    const PtrArray* index_;  // the relations in their sorted order
    int first_;              // the span's first index in it
    int last_;               // one past its last
};

class OrgData {
public:
    enum FileKind { kSectionFile = 1, kUserFile = 2, kRelationFile = 3, kAuthorityFile = 4 };

    // Problems met by the last load, or'ed together (GetLoadProblems). Lines and records with a
    // problem are skipped; only a missing or unreadable file, or a short authority file, fails
    // the load. A skipped line is kept as it was and written back at the end of its file by
    // the next save, so that what this program cannot read is not lost.
    enum LoadProblem {
        kProblemLineTooLong = 1,
        kProblemLineMalformed = 2,
        kProblemDuplicateId = 4,  // a second record of an id, or a second primary parent
        kProblemIdOutOfRange = 8,
        kProblemCycle = 16,  // primary relations that lead a section back to itself
        kProblemMissingFile = 32,
        kProblemReadError = 64,
        kProblemEmptyFile = 128,
        kProblemAuthorityCreated = 256,
        kProblemAuthorityShort = 512,
        // a user or section whose section does not exist, placed under the root section
        kProblemParentMissing = 1024,
        // a relation to a user who has no record, not loaded
        kProblemUserMissing = 2048,
    };

    static constexpr int kAuthoritySize = 25;

    explicit OrgData(OrgFileSystem& files);
    ~OrgData();
    OrgData(const OrgData&) = delete;
    OrgData& operator=(const OrgData&) = delete;

    // The server-mode seam; not owned. Needed before Init in access mode 2.
    void SetServer(OrgDataServer* server) { server_ = server; }
    OrgDataServer* GetServer() const { return server_; }

    // The answer of Init and ReloadOrganisation when the download from the server failed,
    // which the server operations have already told the user.
    static constexpr int kDownloadFailed = -1;
    // Init and ReloadOrganisation: 1; 0 when the organisation could not be read;
    // kDownloadFailed.
    int Init(const std::string& dataPath, int accessMode);
    // Folder mode: reads again the user, section and relation files changed since they were
    // read (or written) here. 1, and *changed true when something was read again; 0 when a
    // file is gone. In server mode nothing is read and the answer is 1.
    int ReloadIfChanged(bool* changed = nullptr);
    int ReloadOrganisation();
    int SaveFile(int kind);
    int GetAccessMode() const { return accessMode_; }
    int GetLoadProblems() const { return loadProblems_; }
    const std::string& FilePath(int kind) const { return fileSet_.Path(kind); }

    void GetAuthorities(uint8_t* matrix) const;
    int SetAuthorities(const uint8_t* matrix);
    // The right of a user of `rowLevel` over one of `columnLevel`; 0 (none) for a level outside
    // 1-5.
    static int AuthorityFor(const uint8_t* matrix, int rowLevel, int columnLevel);

    void SetMainWindow(void* window) { mainWindow_ = window; }
    void* GetMainWindow() const { return mainWindow_; }
    void SetUserId(int32_t id) { userId_ = id; }
    void SetSectionId(int32_t id) { sectionId_ = id; }
    int32_t GetUserId() const { return userId_; }
    int32_t GetSectionId() const { return sectionId_; }
    void SetPassword(const char* text);
    const std::string& GetPassword() const { return password_; }

    const char* GetUserPassword(int32_t userId) const;
    int GetUserFlag(int32_t userId) const;
    UserRecord* GetCurrentUser() const;
    int IsActiveUser(int32_t userId) const;
    int ChangeLocalPassword(int32_t userId, const char* text);

    SectionRecord* FindSection(int32_t id) const;
    UserRecord* FindUser(int32_t id) const;
    // Ids that no new or renamed record may take: those of the records held, and those of the
    // lines kept without loading (their relations still name them).
    bool IsSectionIdTaken(int32_t id) const;
    bool IsUserIdTaken(int32_t id) const;
    RelationRecord* FindRelation(int32_t parent, int32_t child, int mode) const;

    // Relations of one parent in child id order, and of one child in parent id order.
    RelationSpan ChildrenOf(int32_t parent) const;
    RelationSpan ParentsOf(int32_t child) const;
    int32_t PrimaryParent(int32_t id) const;           // -1 when there is none
    bool HasRelation(int32_t id, int32_t kind) const;  // as parent or child
    bool HasPrimaryChildren(int32_t id) const;
    int RelationCount() const { return relations_.GetCount(); }

    int SectionCount() const { return sectionIndex_.GetSize(); }
    SectionRecord* SectionAt(int i) const
    {
        return static_cast<SectionRecord*>(sectionIndex_.GetAt(i));
    }
    int UserCount() const { return userIndex_.GetSize(); }
    // Users in id order. A loaded record is filled from its line on its first use.
    UserRecord* UserAt(int i) const;
    // The name of UserAt(i), read without filling its record.
    const char* UserNameAt(int i) const;

    // Changes in memory; the indexes are kept up to date.
    SectionRecord* AddSection(int32_t id, const char* name, uint32_t displayOrder);
    UserRecord* AddUser(std::unique_ptr<UserRecord> user);
    void AddRelation(int32_t parent, int32_t child, int32_t kind);
    int RemoveRelation(int32_t parent, int32_t child, int32_t kind);
    void SetRelationParent(RelationRecord* relation, int32_t parent);
    void RenameUser(UserRecord* user, int32_t newId);
    int32_t UnusedSectionId() const;  // 0 when none is free
    int32_t UnusedUserId() const;
    uint32_t NextDisplayOrder(int32_t parent, bool sections) const;
    // 1 when the primary relations lead from the section back to itself (or loop elsewhere above
    // it).
    int LiesBelowItself(int32_t section) const;

    // Collects the subtree of a section: users (first those of a section, then its child
    // sections) or sections (pre-order). 0 on a cycle or an absurd size.
    int CollectSubtree(int32_t section, bool users, std::vector<int32_t>& out) const;

    void RankSections();
    int CompareUsers(int32_t a, int32_t b) const;

    // The list codes write at most what the matching count code answered last for that id.
    void RememberCount(int listCode, int32_t id, int32_t count);
    int32_t ListCapacity(int listCode, int32_t id) const;

private:
    // A reading of the organisation files that waits out a save moving them (a bounded number
    // of times): 1, or 0 when they did not settle.
    static constexpr int kReadAttempts = 10;
    static constexpr int kReadPauseMs = 200;

    int LoadUsers();
    void TakeSections(const std::string& bytes);
    void TakeUsers(std::string bytes);
    void TakeRelations(const std::string& bytes);
    int TakeAuthorities(const OrgFileSet::Reading& reading);
    int LoadAll();
    int ReadSettled(OrgFileSet::Reading (&readings)[OrgFileSet::kKinds]);
    // The problems of a text file's reading; true when it can be taken.
    bool Readable(const OrgFileSet::Reading& reading);
    // Keeps the stamp and digest of a text file read or written here.
    void Remember(int kind, uint64_t stamp, uint64_t digest);
    uint64_t& StampOf(int kind);   // of the user, section or relation file
    uint64_t& DigestOf(int kind);  // likewise
    bool HoldsUser(int32_t id) const;
    void RebuildSectionIndex();
    struct UserEntry {
        int32_t id;
        UserRecord* record;
    };
    void SetUserIndex(std::vector<UserEntry>& entries);
    int UserPosition(int32_t id) const;  // of the first id not below `id` in the index
    void RebuildRelationIndexes();
    void FreeSections();
    void FreeUsers();
    void FreeRelations();
    void CheckCycles();
    void AdoptOrphans();
    void KeepSkippedLines(int kind, const std::string& bytes,
                          const OrgFileFormat::SourceLines& source,
                          const std::vector<bool>& loaded);
    void AppendSkippedLines(int kind, std::string& bytes) const;
    bool IsIdOfSkippedLine(int kind, int32_t id) const;
    bool StandsAsHeld(int kind, const std::string& bytes);
    // Adds the relations when they changed; `digest` is theirs.
    void AddChangedRelations(std::vector<OrgFileSet::Change>& changes, uint64_t& digest);
    std::string BuildTextFile(int kind);
    std::string BuildSectionFile() const;
    std::string BuildUserFile() const;
    std::string BuildRelationFile();
    int32_t RankOf(int32_t section) const;

    OrgFileSystem& files_;             // the organisation files of the data folder
    OrgFileSet fileSet_;               // their names, and their reading and saving as one
    OrgDataServer* server_ = nullptr;  // access mode 2's data server; not owned
    int accessMode_ = 1;               // DataAccess::kFolder or kServer
    LinkedList sections_;              // the sections (SectionRecord), owned
    LinkedList users_;                 // the users (UserRecord)
    // The loaded records of users_, filled on first use (so even by const look-ups); those
    // added later stand alone.
    mutable UserRecordBlock userBlock_;
    LinkedList relations_;
    PtrArray sectionIndex_;
    PtrArray userIndex_;
    std::vector<int32_t> userIds_;  // the ids of userIndex_, position by position
    PtrArray relationsByParent_;
    PtrArray relationsByChild_;
    uint8_t authorities_[kAuthoritySize];
    int32_t userId_ = -1;
    int32_t sectionId_ = -1;
    std::string password_;
    uint64_t fileStamps_[3] = {0, 0, 0};  // user, section and relation files
    // The same files' bytes as last read or written here, as a digest.
    uint64_t fileDigests_[3] = {0, 0, 0};
    std::string dataPath_;
    // Per section, user and relation file: the lines kept without loading, and their ids sorted.
    std::vector<std::string> skippedLines_[3];
    std::vector<int32_t> skippedIds_[3];
    void* mainWindow_ = nullptr;
    int loadProblems_ = 0;
    std::map<std::pair<int, int32_t>, int32_t> listCounts_;
};
