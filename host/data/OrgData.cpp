/*
 * Keeps an organisation in memory as sections, users and the relations that link them, and carries
 * it between there and its files. Init picks the folder or the server mode and calls
 * ReloadOrganisation, which parses the files into lists and sorted pointer indexes and then ranks
 * the sections; look-ups, walks and comparisons read those indexes. The methods that change
 * sections, users or relations alter lists and indexes but do not write, so SaveFile has to follow
 * them. Loading, ReloadIfChanged and SaveFile share a remembered stamp and digest per text file,
 * and lines that could not be loaded are kept and written back.
 */
#include "host/data/OrgData.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "foundation/LogWriter.h"
#include "host/data/DataAccess.h"
#include "host/data/OrgDataServer.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileSystem.h"

namespace {

#ifdef _WIN32
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

// Laid out as five rows of five, the way AuthorityFor reads it. The same bytes become the file's
// content when the authority file is missing.
const uint8_t kDefaultAuthorities[OrgData::kAuthoritySize] = {
    3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 0, 1, 3, 3, 3, 0, 0, 1, 3, 3, 0, 0, 0, 1, 3,
};

// The pause comes before the second and the third try, so a creation that keeps failing waits 2 x
// 1000 = 2000 ms in all before the load gives up.
constexpr int kCreateAttempts = 3;
constexpr int kCreatePauseMs = 1000;
// Walks that visit or produce more entries than this are taken as a broken organisation
// (secondary links between sections can make the walk grow exponentially).
constexpr size_t kMaxWalkEntries = size_t{1} << 20;

// Relation index keys compare as unsigned numbers.
bool ParentLess(const RelationRecord* a, const RelationRecord* b)
{
    // The parent is compared first so that the relations of one parent lie side by side, which
    // ChildrenOf relies on; child and then kind order them within that run. The casts must match
    // those in ChildrenOf, since a negative id sorts after the positive ones here.
    return std::make_tuple(static_cast<uint32_t>(a->parent), static_cast<uint32_t>(a->child),
                           static_cast<uint32_t>(a->kind)) <
           std::make_tuple(static_cast<uint32_t>(b->parent), static_cast<uint32_t>(b->child),
                           static_cast<uint32_t>(b->kind));
}

bool ChildLess(const RelationRecord* a, const RelationRecord* b)
{
    // The same order with child and parent swapped, so that ParentsOf finds the relations of one
    // child as one run.
    return std::make_tuple(static_cast<uint32_t>(a->child), static_cast<uint32_t>(a->parent),
                           static_cast<uint32_t>(a->kind)) <
           std::make_tuple(static_cast<uint32_t>(b->child), static_cast<uint32_t>(b->parent),
                           static_cast<uint32_t>(b->kind));
}

template <typename T>
T* At(const PtrArray& array, int i)
{
    // The array holds untyped pointers, so T must be the type that was put in.
    return static_cast<T*>(array.GetAt(i));
}

// First position whose element is not less than the key (`less(element)` true while below it).
template <typename Less>
int LowerBound(const PtrArray& array, Less less)
{
    // The answer lies between low and high throughout, and equals the array's size when every
    // element is below the key, so callers check it before reading. For ids 10, 20, 30 and key 20
    // the middle 1 is not below, high becomes 1, then 0 is below, and the result is 1.
    int low = 0;
    int high = array.GetSize();
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (less(array.GetAt(middle))) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

template <typename T, typename Less>
void FillSorted(PtrArray& index, std::vector<T*>& records, Less less)
{
    // Sorts the caller's vector in place; the stable sort leaves records with equal keys in list
    // order. The index is emptied first so that no pointer of an earlier load stays in it.
    std::stable_sort(records.begin(), records.end(), less);
    index.RemoveAll();
    index.SetSize(static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) index.SetAtGrow(static_cast<int>(i), records[i]);
}

template <typename T>
std::vector<T*> ListValues(const LinkedList& list)
{
    std::vector<T*> values;
    // The pointers are copied out before the caller touches anything, so it may free the records
    // or change their keys while it goes through them.
    values.reserve(static_cast<size_t>(list.GetCount()));
    LinkedList::Node* position = list.GetHead();
    for (int i = 0; i < list.GetCount(); ++i)
        values.push_back(static_cast<T*>(list.GetNext(position)));
    return values;
}

template <typename T>
void FreeList(LinkedList& list, PtrArray& index)
{
    // The list owns the records and the index only points at them, so they are deleted through the
    // list once and both are then emptied.
    for (T* record : ListValues<T>(list)) delete record;
    list.RemoveAll();
    index.RemoveAll();
}

int RemoveFromIndex(PtrArray& index, const void* record)
{
    // Looks for the pointer itself and not for the key, so it still finds a record whose key
    // fields no longer fit its place in the order.
    for (int i = 0; i < index.GetSize(); ++i) {
        if (index.GetAt(i) == record) {
            index.RemoveAt(i, 1);
            return 1;
        }
    }
    return 0;
}

// Keeps the first record of each id in file order, and drops the ids that fail `valid`. Returns
// which of the records were kept.
template <typename Valid>
std::vector<bool> FirstOfEachId(const std::vector<int32_t>& ids, Valid valid, int& problems)
{
    // Positions are sorted instead of the ids, and stably, so that equal ids stay in file order
    // and the first one wins. For ids 5, 3, 5 the sorted positions are 1, 0, 2; position 2 repeats
    // the id of position 0 and is dropped, which gives true, true, false.
    std::vector<bool> kept(ids.size(), false);
    std::vector<size_t> byId;
    byId.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (valid(ids[i])) {
            byId.push_back(i);
        } else {
            problems |= OrgData::kProblemIdOutOfRange;
        }
    }
    std::stable_sort(byId.begin(), byId.end(), [&](size_t a, size_t b) { return ids[a] < ids[b]; });
    for (size_t i = 0; i < byId.size(); ++i) {
        if (i > 0 && ids[byId[i]] == ids[byId[i - 1]]) {
            problems |= OrgData::kProblemDuplicateId;
            continue;
        }
        kept[byId[i]] = true;
    }
    return kept;
}

// Tells a file's bytes apart from those last read or written, without keeping them: FNV-1a
// over 8 bytes at a time (a user file of 10,000 users is read and written whole).
uint64_t DigestOfBytes(const std::string& bytes)
{
    const uint64_t prime = 1099511628211u;
    // The length goes into the start value, so that texts of different length start from different
    // digests.
    uint64_t digest = 14695981039346656037u ^ bytes.size();
    size_t at = 0;
    // Whole words first, then the rest byte by byte: 19 bytes make two words and three single
    // bytes. The copy into `word` avoids reading a number from an unaligned address.
    for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        digest = (digest ^ word) * prime;
    }
    for (; at < bytes.size(); ++at)
        digest = (digest ^ static_cast<unsigned char>(bytes[at])) * prime;
    return digest;
}

bool IsRelationEnd(int32_t id)
{
    return IsSectionId(id) || IsUserId(id);
}

bool IsValidRelation(const RelationRecord& relation)
{
    // A secondary link may join sections and users in either direction. A primary one must lead
    // from a section, or the deleted section, to a user or a section of the plain range.
    // TakeRelations needs that bound, because it uses the child of a primary relation as an index
    // into its marks.
    if (relation.parent == relation.child) return false;
    if (relation.kind == kRelationSecondary)
        return IsRelationEnd(relation.parent) && IsRelationEnd(relation.child);
    bool parentOk = IsSectionId(relation.parent) || relation.parent == ORG_DELETED_SECTION;
    bool childOk = (relation.child >= ORG_FIRST_SECTION && relation.child <= ORG_LAST_SECTION) ||
                   IsUserId(relation.child);
    return parentOk && childOk;
}

}  // namespace

OrgData::OrgData(OrgFileSystem& files) : files_(files), fileSet_(files)
{
    std::memcpy(authorities_, kDefaultAuthorities, kAuthoritySize);
}

OrgData::~OrgData()
{
    FreeSections();
    FreeUsers();
    FreeRelations();
}

void OrgData::FreeSections()
{
    FreeList<SectionRecord>(sections_, sectionIndex_);
}

// Records come from userBlock_ and from AddUser, so they go back through Release and are not
// deleted here. The list must be walked before the block is loaded with nothing, because the list
// is what names the records.
void OrgData::FreeUsers()
{
    for (UserRecord* record : ListValues<UserRecord>(users_)) userBlock_.Release(record);
    users_.RemoveAll();
    userIndex_.RemoveAll();
    userIds_.clear();
    userBlock_.Load(std::string(), false, {});
}

void OrgData::FreeRelations()
{
    FreeList<RelationRecord>(relations_, relationsByParent_);
    relationsByChild_.RemoveAll();
}

// Mode 0 counts as 1, and a mode that is neither the folder nor the server one is refused before
// any member changes. Otherwise the answer is that of ReloadOrganisation: 1, 0 or kDownloadFailed.
int OrgData::Init(const std::string& dataPath, int accessMode)
{
    if (accessMode == 0) accessMode = 1;
    if (accessMode != DataAccess::kFolder && accessMode != DataAccess::kServer) return 0;
    accessMode_ = accessMode;
    dataPath_ = dataPath;
    if (accessMode_ == DataAccess::kFolder) {
        fileSet_.InFolder(dataPath_, kSeparator);
    } else {
        fileSet_.AsSnapshots(".", kSeparator);
    }
    return ReloadOrganisation();
}

int OrgData::ReloadOrganisation()
{
    if (accessMode_ == DataAccess::kServer) {
        // Without a server object there is nothing to download from, and the records held stay as
        // they are.
        if (!server_) return 0;
        const int downloaded = server_->DownloadOrgData(*this);
        // A negative answer of the download is passed on as kDownloadFailed, so that the caller
        // can tell it from the plain 0 of a load that failed.
        if (downloaded != 1) return downloaded < 0 ? kDownloadFailed : 0;
    }
    int loaded = LoadAll();
    if (accessMode_ == DataAccess::kServer) {
        // The downloaded files serve this one load and are removed whether it worked or not, so
        // this has to come before the check of `loaded`.
        for (int kind = kSectionFile; kind <= kAuthorityFile; ++kind) files_.Remove(FilePath(kind));
    }
    if (!loaded) return 0;
    // Ranks need both sections and relations, and freshly parsed sections have none yet, so this
    // waits until everything is taken.
    RankSections();
    return 1;
}

// The four files come from one state of the organisation (OrgFileSet) and are taken in the
// order sections, users, relations, authorities, stopping at the first that cannot be.
int OrgData::LoadAll()
{
    loadProblems_ = 0;
    OrgFileSet::Reading readings[OrgFileSet::kKinds];
    for (OrgFileSet::Reading& reading : readings) reading.wanted = true;
    readings[kAuthorityFile - 1].exclusive = true;
    if (!ReadSettled(readings)) return 0;
    // The order matters: TakeRelations asks HoldsUser for each user it links and FindSection for
    // each parent, so both must already hold the new records.
    for (int kind : {kSectionFile, kUserFile, kRelationFile}) {
        OrgFileSet::Reading& reading = readings[kind - 1];
        if (!Readable(reading)) return 0;
        // The digest has to be taken here, before the user text is moved into TakeUsers.
        Remember(kind, reading.stamp, DigestOfBytes(reading.bytes));
        if (kind == kSectionFile) TakeSections(reading.bytes);
        if (kind == kUserFile) TakeUsers(std::move(reading.bytes));
        if (kind == kRelationFile) TakeRelations(reading.bytes);
    }
    return TakeAuthorities(readings[kAuthorityFile - 1]);
}

int OrgData::ReadSettled(OrgFileSet::Reading (&readings)[OrgFileSet::kKinds])
{
    // The pause stands between tries only, so neither a first success nor the last failure waits.
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0) files_.Pause(kReadPauseMs);
        if (fileSet_.Read(readings) == 1) return 1;
    }
    loadProblems_ |= kProblemReadError;
    return 0;
}

bool OrgData::Readable(const OrgFileSet::Reading& reading)
{
    // A file that is there but empty is noted as a problem and still counts as readable, so it
    // loads as no records at all. Only a result of 1 lets the caller go on.
    if (reading.result == 0) loadProblems_ |= kProblemMissingFile;
    if (reading.result < 0) loadProblems_ |= kProblemReadError;
    if (reading.result == 1 && reading.bytes.empty()) loadProblems_ |= kProblemEmptyFile;
    return reading.result == 1;
}

void OrgData::Remember(int kind, uint64_t stamp, uint64_t digest)
{
    StampOf(kind) = stamp;
    DigestOf(kind) = digest;
}

uint64_t& OrgData::StampOf(int kind)
{
    // Users have slot 0, sections slot 1, and anything else falls to slot 2, the relations. The
    // authority file must therefore not be remembered, or it would overwrite the relations' entry;
    // SaveFile skips it for that reason.
    return fileStamps_[kind == kUserFile ? 0 : kind == kSectionFile ? 1 : 2];
}

uint64_t& OrgData::DigestOf(int kind)
{
    // Uses the same slots as StampOf, so that stamp and digest of one file belong together.
    return fileDigests_[kind == kUserFile ? 0 : kind == kSectionFile ? 1 : 2];
}

void OrgData::TakeSections(const std::string& bytes)
{
    std::vector<std::unique_ptr<SectionRecord>> parsed;
    OrgFileFormat::SourceLines source;
    OrgFileFormat::ParseSections(bytes, parsed, loadProblems_, &source);
    FreeSections();
    std::vector<int32_t> ids;
    ids.reserve(parsed.size());
    // The ids are collected before any record is released, since a released pointer in `parsed` is
    // null.
    for (const auto& section : parsed) ids.push_back(section->id);
    const std::vector<bool> kept = FirstOfEachId(ids, IsSectionId, loadProblems_);
    for (size_t i = 0; i < parsed.size(); ++i) {
        // The list takes over the kept records; the dropped ones are freed with `parsed` at the
        // end, and their lines live on through KeepSkippedLines.
        if (kept[i]) sections_.AddTail(parsed[i].release());
    }
    KeepSkippedLines(kSectionFile, bytes, source, kept);
    RebuildSectionIndex();
}

// Only the ids and names are read here: each record is filled from its line when first used
// (FindUser, UserAt), so that a load does not write every record's pages.
int OrgData::LoadUsers()
{
    OrgFileSet::Reading readings[OrgFileSet::kKinds];
    OrgFileSet::Reading& users = readings[kUserFile - 1];
    users.wanted = true;
    if (!ReadSettled(readings) || !Readable(users)) return 0;
    // Remembering the stamp and digest here keeps ReloadIfChanged from reading the same user file
    // again. The relations held are left as they are.
    Remember(kUserFile, users.stamp, DigestOfBytes(users.bytes));
    TakeUsers(std::move(users.bytes));
    return 1;
}

void OrgData::TakeUsers(std::string bytes)
{
    // The server's text is plain, while that of the local files is escaped, so the block must know
    // which one it will fill records from later.
    const bool escaped = accessMode_ != DataAccess::kServer;
    std::vector<OrgFileFormat::UserLine> parsed;
    OrgFileFormat::SourceLines source;
    OrgFileFormat::ScanUsers(bytes, escaped, parsed, loadProblems_, &source);
    FreeUsers();
    std::vector<int32_t> ids;
    ids.reserve(parsed.size());
    for (const OrgFileFormat::UserLine& line : parsed) ids.push_back(line.id);
    const std::vector<bool> kept = FirstOfEachId(ids, IsUserId, loadProblems_);
    // Must run while `bytes` is still whole, because the text is moved into the block further
    // down.
    KeepSkippedLines(kUserFile, bytes, source, kept);
    std::vector<OrgFileFormat::UserLine> keptLines;
    keptLines.reserve(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (kept[i]) keptLines.push_back(parsed[i]);
    }
    std::vector<UserEntry> entries;
    entries.reserve(keptLines.size());
    // The ids are copied out before `keptLines` is moved away; the record pointers can follow only
    // once the block exists.
    for (const OrgFileFormat::UserLine& line : keptLines) entries.push_back({line.id, nullptr});
    userBlock_.Load(std::move(bytes), escaped, std::move(keptLines));
    // Entry i and block record i come from the same kept line. They are paired here, before
    // SetUserIndex sorts the entries and that match is gone.
    for (size_t i = 0; i < entries.size(); ++i) {
        users_.AddTail(userBlock_.At(i));
        entries[i].record = userBlock_.At(i);
    }
    SetUserIndex(entries);
}

// A relation whose user has no record would list a user nobody can look up: it is kept as a
// line of the file, as other lines that cannot be loaded are, and the log tells so.
void OrgData::TakeRelations(const std::string& bytes)
{
    std::vector<RelationRecord> parsed;
    OrgFileFormat::SourceLines source;
    OrgFileFormat::ParseRelations(bytes, parsed, loadProblems_, &source);
    FreeRelations();
    // One mark per possible child id, so that a second primary parent is noticed without a search.
    std::vector<bool> hasPrimaryParent(ORG_LAST_USER + 1, false);
    std::vector<bool> loaded(parsed.size(), false);
    for (size_t i = 0; i < parsed.size(); ++i) {
        const RelationRecord& relation = parsed[i];
        if (!IsValidRelation(relation)) {
            loadProblems_ |= kProblemIdOutOfRange;
            continue;
        }
        if (IsUserId(relation.child) && !HoldsUser(relation.child)) {
            LogWriter(1).Write("organisation: user %d of %d missing, his relation not loaded",
                               static_cast<int>(relation.child), static_cast<int>(relation.parent));
            loadProblems_ |= kProblemUserMissing;
            continue;
        }
        if (relation.kind == kRelationPrimary) {
            // The first primary relation of a child wins, which gives each child at most one
            // primary parent, the rule that PrimaryParent and the walks build on. With A-C and
            // then B-C in the file, C lies below A, and the line B-C is kept only as text.
            if (hasPrimaryParent[static_cast<size_t>(relation.child)]) {
                loadProblems_ |= kProblemDuplicateId;
                continue;
            }
            hasPrimaryParent[static_cast<size_t>(relation.child)] = true;
        }
        relations_.AddTail(new RelationRecord(relation));
        loaded[i] = true;
    }
    KeepSkippedLines(kRelationFile, bytes, source, loaded);
    // AdoptOrphans needs no index to find the lost parents, but CheckCycles climbs through
    // relationsByChild_, so the indexes must be built before it. CheckCycles comes last so that it
    // judges the relations as adopted.
    RebuildRelationIndexes();
    AdoptOrphans();
    CheckCycles();
}

// A user or section whose section does not exist would be reached by no walk from the root,
// and the next save would drop his relation: he is placed under the root section instead,
// where the administrator finds him, and the log tells so.
void OrgData::AdoptOrphans()
{
    bool moved = false;
    for (RelationRecord* relation : ListValues<RelationRecord>(relations_)) {
        const int32_t parent = relation->parent;
        // Secondary links are left alone, and the root and the deleted section are accepted as
        // parents without a look-up, so they need no record of their own.
        if (relation->kind != kRelationPrimary || parent == ORG_ROOT_SECTION ||
            parent == ORG_DELETED_SECTION || FindSection(parent) != nullptr)
            continue;
        LogWriter(1).Write("organisation: section %d of %d missing, placed under the root section",
                           static_cast<int>(parent), static_cast<int>(relation->child));
        relation->parent = ORG_ROOT_SECTION;
        moved = true;
    }
    if (!moved) return;
    loadProblems_ |= kProblemParentMissing;
    // The parent is a sort key of both indexes, so changing it in place leaves them out of order
    // until they are rebuilt.
    RebuildRelationIndexes();
}

// A missing file is created with the defaults; an empty one keeps them.
int OrgData::TakeAuthorities(const OrgFileSet::Reading& reading)
{
    // The defaults go in first, so that every early return below leaves a complete matrix and not
    // the one of an earlier load.
    std::memcpy(authorities_, kDefaultAuthorities, kAuthoritySize);
    if (reading.result < 0) {
        loadProblems_ |= kProblemReadError;
        return 0;
    }
    if (reading.result == 0) {
        loadProblems_ |= kProblemAuthorityCreated;
        std::string defaults(reinterpret_cast<const char*>(kDefaultAuthorities), kAuthoritySize);
        for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
            if (attempt > 0) files_.Pause(kCreatePauseMs);
            if (fileSet_.Create(kAuthorityFile, defaults) == 1) return 1;
        }
        return 0;
    }
    if (reading.bytes.empty()) return 1;
    // A short file is refused as a whole instead of being mixed with the defaults. Bytes beyond
    // kAuthoritySize are ignored.
    if (reading.bytes.size() < kAuthoritySize) {
        loadProblems_ |= kProblemAuthorityShort;
        return 0;
    }
    std::memcpy(authorities_, reading.bytes.data(), kAuthoritySize);
    return 1;
}

// Follows each section's primary parents once; a walk that meets itself, or a walk already
// known to end in a loop, marks the organisation as cyclic.
void OrgData::CheckCycles()
{
    enum : uint8_t { kUnknown, kOnWalk, kSettled, kInLoop };
    std::vector<uint8_t> state(ORG_LAST_SECTION + 1, kUnknown);
    auto isPlainSection = [](int32_t id) {
        return id >= ORG_FIRST_SECTION && id <= ORG_LAST_SECTION;
    };
    std::vector<int32_t> walk;
    for (int i = 0; i < relationsByChild_.GetSize(); ++i) {
        walk.clear();
        int32_t node = At<RelationRecord>(relationsByChild_, i)->child;
        // The walk stops at a section seen before, or at an id outside the plain range: the root,
        // the deleted section, a user or the -1 of a missing parent. Each section is walked once
        // in all, which keeps the check linear in the number of relations.
        while (isPlainSection(node) && state[static_cast<size_t>(node)] == kUnknown) {
            state[static_cast<size_t>(node)] = kOnWalk;
            walk.push_back(node);
            node = PrimaryParent(node);
        }
        // Stopping at a section of this walk, or at one already marked as in a loop, means a loop;
        // stopping at a settled one or outside the range does not. With A below B and B below A
        // the walk takes A, then B, and meets A again, still marked kOnWalk.
        bool loop = isPlainSection(node) && state[static_cast<size_t>(node)] != kSettled;
        for (int32_t visited : walk)
            state[static_cast<size_t>(visited)] = loop ? kInLoop : kSettled;
        if (loop) loadProblems_ |= kProblemCycle;
    }
}

// `loaded` tells, per parsed record, whether it was taken; every other line is kept.
void OrgData::KeepSkippedLines(int kind, const std::string& bytes,
                               const OrgFileFormat::SourceLines& source,
                               const std::vector<bool>& loaded)
{
    // Marks lines and not records, because a line that gave no record at all must be kept too;
    // recordLines leads from a record to its line.
    std::vector<bool> used(source.lines.size(), false);
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i]) used[source.recordLines[i]] = true;
    }
    std::vector<std::string>& kept = skippedLines_[kind - 1];
    std::vector<int32_t>& ids = skippedIds_[kind - 1];
    kept.clear();
    ids.clear();
    for (size_t i = 0; i < source.lines.size(); ++i) {
        if (used[i]) continue;
        kept.push_back(bytes.substr(source.lines[i].start, source.lines[i].length));
        ids.push_back(OrgFileFormat::LineId(kept.back()));
    }
    // Sorted for the binary search in IsIdOfSkippedLine. The lines themselves stay in file order,
    // so the two vectors do not match position by position.
    std::sort(ids.begin(), ids.end());
}

// After the records, so that a record held wins over a kept line of the same id at the next load.
void OrgData::AppendSkippedLines(int kind, std::string& bytes) const
{
    for (const std::string& line : skippedLines_[kind - 1]) {
        bytes += line;
        bytes += "\r\n";
    }
}

bool OrgData::IsIdOfSkippedLine(int kind, int32_t id) const
{
    return std::binary_search(skippedIds_[kind - 1].begin(), skippedIds_[kind - 1].end(), id);
}

void OrgData::RebuildSectionIndex()
{
    std::vector<SectionRecord*> records = ListValues<SectionRecord>(sections_);
    FillSorted(sectionIndex_, records,
               [](const SectionRecord* a, const SectionRecord* b) { return a->id < b->id; });
}

// The index's ids sit beside it, so that a look-up reads no record that is not filled yet.
void OrgData::SetUserIndex(std::vector<UserEntry>& entries)
{
    // userIndex_ and userIds_ must match position by position, since FindUser searches the ids and
    // then takes the record at the same place. AddUser keeps this by inserting into both at one
    // position.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const UserEntry& a, const UserEntry& b) { return a.id < b.id; });
    userIndex_.RemoveAll();
    userIndex_.SetSize(static_cast<int>(entries.size()));
    userIds_.clear();
    userIds_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        userIndex_.SetAtGrow(static_cast<int>(i), entries[i].record);
        userIds_.push_back(entries[i].id);
    }
}

int OrgData::UserPosition(int32_t id) const
{
    // The place of the id, or the place where it would be inserted; the caller has to compare the
    // id found there.
    return static_cast<int>(std::lower_bound(userIds_.begin(), userIds_.end(), id) -
                            userIds_.begin());
}

bool OrgData::HoldsUser(int32_t id) const
{
    return std::binary_search(userIds_.begin(), userIds_.end(), id);
}

void OrgData::RebuildRelationIndexes()
{
    // Both indexes point at the same records. This has to run after any change of a parent, child
    // or kind in place, as these are the sort keys of both.
    std::vector<RelationRecord*> records = ListValues<RelationRecord>(relations_);
    FillSorted(relationsByParent_, records, ParentLess);
    FillSorted(relationsByChild_, records, ChildLess);
}

// A changed file that another PC is still writing, or that a save moves, is left for the next
// reload: changed while it was read, empty, or cut inside a line (every line this program
// writes ends with a newline). Nothing is taken unless every changed file is whole and all
// come from one state of the organisation (OrgFileSet), so that the records held always come
// from whole files of one save. Users read again bring the relations with them, whose users
// must all have records.
int OrgData::ReloadIfChanged(bool* changed)
{
    // The answer is 1 also when nothing was taken, so only `changed` tells a caller whether
    // records it points at may be gone.
    if (changed != nullptr) *changed = false;
    if (accessMode_ == DataAccess::kServer) return 1;
    const int kinds[3] = {kUserFile, kSectionFile, kRelationFile};
    OrgFileSet::Reading stamps[OrgFileSet::kKinds];
    // No file is marked as wanted in this first read, which is made for the stamps; the texts are
    // asked for only when one of them is newer.
    if (fileSet_.Read(stamps) != 1) return 1;
    OrgFileSet::Reading readings[OrgFileSet::kKinds];
    bool any = false;
    for (int kind : kinds) {
        if (stamps[kind - 1].result != 1) return 0;
        // Users stand before relations in `kinds`, so their answer is known when the relations are
        // judged. The same order lets TakeRelations below check against the new users and
        // sections.
        readings[kind - 1].wanted = stamps[kind - 1].stamp > StampOf(kind) ||
                                    (kind == kRelationFile && readings[kUserFile - 1].wanted);
        any = any || readings[kind - 1].wanted;
    }
    if (!any || fileSet_.Read(readings) != 1) return 1;
    for (int kind : kinds) {
        const OrgFileSet::Reading& reading = readings[kind - 1];
        const bool whole =
            reading.result == 1 && !reading.bytes.empty() && reading.bytes.back() == '\n';
        // A wanted file must be whole. One that was not wanted must still be no newer than the one
        // held, or it changed between the two reads and the texts would not fit the records kept.
        if (reading.wanted ? !whole : reading.stamp > StampOf(kind)) return 1;
    }
    // From here on everything needed is in hand, so nothing below turns back halfway.
    loadProblems_ = 0;
    const bool freshSections = readings[kSectionFile - 1].wanted;
    const bool freshRelations = readings[kRelationFile - 1].wanted;
    for (int kind : kinds) {
        OrgFileSet::Reading& reading = readings[kind - 1];
        if (!reading.wanted) continue;
        Remember(kind, reading.stamp, DigestOfBytes(reading.bytes));
        if (kind == kUserFile) TakeUsers(std::move(reading.bytes));
        if (kind == kSectionFile) TakeSections(reading.bytes);
        if (kind == kRelationFile) TakeRelations(reading.bytes);
    }
    // Sections read without the relations may have lost a user's or a section's section.
    if (freshSections && !freshRelations) AdoptOrphans();
    // Ranks depend on the sections and on the tree. New users alone also bring in the relations,
    // so they lead here as well.
    if (freshSections || freshRelations) RankSections();
    if (changed != nullptr) *changed = true;
    return 1;
}

int OrgData::SaveFile(int kind)
{
    // Server mode keeps no local files, so a save counts as done without writing anything.
    if (accessMode_ == DataAccess::kServer) return 1;
    if (kind < kSectionFile || kind > kAuthorityFile) return 0;
    std::vector<OrgFileSet::Change> changes;
    uint64_t digests[OrgFileSet::kKinds] = {};
    if (kind == kAuthorityFile) {
        changes.push_back(
            {kind, std::string(reinterpret_cast<const char*>(authorities_), kAuthoritySize)});
    } else {
        std::string bytes = BuildTextFile(kind);
        if (!StandsAsHeld(kind, bytes)) {
            digests[kind - 1] = DigestOfBytes(bytes);
            changes.push_back({kind, std::move(bytes)});
        }
        // A section or user save looks at the relations even when its own file stands unchanged,
        // so either, both or neither may end up in `changes`. All of them go to one Save call.
        if (kind != kRelationFile) AddChangedRelations(changes, digests[kRelationFile - 1]);
    }
    if (changes.empty()) return 1;
    if (fileSet_.Save(changes) != 1) return 0;
    // What this program wrote is what it holds: the next reload does not read it again.
    for (const OrgFileSet::Change& change : changes) {
        // The authority file has no stamp or digest slot; remembering it would spoil the entry of
        // the relations.
        if (change.kind == kAuthorityFile) continue;
        uint64_t stamp = 0;
        uint64_t size = 0;
        files_.ModifiedTime(FilePath(change.kind), stamp, size);
        Remember(change.kind, stamp, digests[change.kind - 1]);
    }
    return 1;
}

// A file that stands as this program last read or wrote it, with the bytes it would write, is
// not written again: the save of the relations that follows every save of the sections or the
// users, which wrote them already, writes nothing.
bool OrgData::StandsAsHeld(int kind, const std::string& bytes)
{
    uint64_t stamp = 0;
    uint64_t size = 0;
    // The cheap comparisons come first, so the digest is computed only when stamp and size already
    // agree. The stamp must be equal, since any other one means that somebody else wrote the file.
    return files_.ModifiedTime(FilePath(kind), stamp, size) == 1 && stamp == StampOf(kind) &&
           size == bytes.size() && DigestOfBytes(bytes) == DigestOf(kind);
}

// Every change of a section or a user goes with its relations: they are saved with it when they
// differ from those last read or written here, so that no crash between the two saves leaves
// the one without the other. Relations this program did not change are not written over
// another PC's.
void OrgData::AddChangedRelations(std::vector<OrgFileSet::Change>& changes, uint64_t& digest)
{
    std::string relations = BuildRelationFile();
    digest = DigestOfBytes(relations);
    // The digest is handed back in both cases, but SaveFile uses it only when the relations were
    // added to the changes.
    if (digest != DigestOf(kRelationFile)) changes.push_back({kRelationFile, std::move(relations)});
}

std::string OrgData::BuildTextFile(int kind)
{
    switch (kind) {
    case kSectionFile: return BuildSectionFile();
    case kUserFile: return BuildUserFile();
    default: return BuildRelationFile();
    }
}

std::string OrgData::BuildSectionFile() const
{
    std::string bytes;
    // Goes through the index, so the file is written in order of id whatever order the sections
    // were added in.
    for (int i = 0; i < SectionCount(); ++i) OrgFileFormat::AppendSection(bytes, *SectionAt(i));
    AppendSkippedLines(kSectionFile, bytes);
    return bytes;
}

std::string OrgData::BuildUserFile() const
{
    std::string bytes;
    // UserAt fills each record that has not been used yet, so building the text needs every user's
    // line. The text is escaped because SaveFile gets here in folder mode only.
    for (int i = 0; i < UserCount(); ++i) OrgFileFormat::AppendUser(bytes, *UserAt(i), true);
    AppendSkippedLines(kUserFile, bytes);
    return bytes;
}

// Depth-first from the root, then from 90: each relation of a reached node is written once;
// only primary relations lead further down. Relations of detached subtrees are not written.
std::string OrgData::BuildRelationFile()
{
    std::string bytes;
    std::vector<int32_t> pending;
    // The list is used as a stack, so the deleted section is pushed first for the root to be taken
    // first.
    for (int32_t start : {ORG_DELETED_SECTION, ORG_ROOT_SECTION}) pending.push_back(start);
    while (!pending.empty()) {
        int32_t node = pending.back();
        pending.pop_back();
        RelationSpan children = ChildrenOf(node);
        std::vector<int32_t> below;
        for (int i = 0; i < children.Size(); ++i) {
            RelationRecord* relation = children[i];
            // The mark lets a relation out once, so reaching a node a second time adds no line and
            // the walk comes to an end.
            if (relation->written) continue;
            relation->written = 1;
            OrgFileFormat::AppendRelation(bytes, *relation);
            if (relation->kind == kRelationPrimary) below.push_back(relation->child);
        }
        // Pushed in reverse so that the lowest child is taken next: for children 12 and 15 the
        // stack ends in 15, 12, and 12 with all that lies below it is written before 15.
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    // The marks live in the records, so they are cleared for the next build; one left set would
    // drop its relation from the next file.
    for (RelationRecord* relation : ListValues<RelationRecord>(relations_)) relation->written = 0;
    AppendSkippedLines(kRelationFile, bytes);
    return bytes;
}

void OrgData::GetAuthorities(uint8_t* matrix) const
{
    std::memcpy(matrix, authorities_, kAuthoritySize);
}

int OrgData::SetAuthorities(const uint8_t* matrix)
{
    // The matrix held has to change first, because SaveFile writes what is held.
    std::memcpy(authorities_, matrix, kAuthoritySize);
    return SaveFile(kAuthorityFile);
}

int OrgData::AuthorityFor(const uint8_t* matrix, int rowLevel, int columnLevel)
{
    // Levels run from 1 to 5 and any other answers 0. Row 2, column 3 reads element (2 - 1) * 5 +
    // (3 - 1) = 7.
    if (rowLevel < 1 || rowLevel > 5 || columnLevel < 1 || columnLevel > 5) return 0;
    return matrix[(rowLevel - 1) * 5 + (columnLevel - 1)];
}

void OrgData::SetPassword(const char* text)
{
    // Takes at most 255 characters, and needs no end mark within them.
    password_.assign(text, ::strnlen(text, 255));
}

// The pointer leads into the record held, so it lasts only until the users are read again or
// freed. An unknown id gives null.
const char* OrgData::GetUserPassword(int32_t userId) const
{
    const UserRecord* user = FindUser(userId);
    return user ? user->password : nullptr;
}

int OrgData::GetUserFlag(int32_t userId) const
{
    const UserRecord* user = FindUser(userId);
    // An unknown user answers 0 as well, so 0 does not prove that the user exists.
    return user ? user->flag : 0;
}

UserRecord* OrgData::GetCurrentUser() const
{
    return userId_ == 0 ? nullptr : FindUser(userId_);
}

int OrgData::IsActiveUser(int32_t userId) const
{
    // Decided by the primary relation alone: a user without one, or directly below the deleted
    // section, is not active. The record is not looked at.
    int32_t parent = PrimaryParent(userId);
    return parent != -1 && parent != ORG_DELETED_SECTION ? 1 : 0;
}

int OrgData::ChangeLocalPassword(int32_t userId, const char* text)
{
    // The user file is read again first, so that the change is made on its present content. This
    // replaces the user records, so UserRecord pointers taken before the call must not be used
    // after it. The file is not written here.
    if (!LoadUsers()) return 0;
    UserRecord* user = FindUser(userId);
    if (!user) return 0;
    // Cleared first, so that nothing of a longer old password stays behind a shorter new one.
    std::memset(user->password, 0, sizeof user->password);
    OrgFileFormat::CopyText(user->password, 9, text, ::strnlen(text, sizeof user->password));
    return 1;
}

SectionRecord* OrgData::FindSection(int32_t id) const
{
    if (!IsSectionId(id)) return nullptr;
    // The search gives the place where the id would stand, so both the end of the index and the id
    // found there are checked before it counts as a match.
    int at = LowerBound(
        sectionIndex_, [id](void* record) { return static_cast<SectionRecord*>(record)->id < id; });
    if (at < SectionCount() && SectionAt(at)->id == id) return SectionAt(at);
    return nullptr;
}

UserRecord* OrgData::FindUser(int32_t id) const
{
    if (!IsUserId(id)) return nullptr;
    // Searches userIds_ and not the records, so that just the matching one is filled.
    int at = UserPosition(id);
    if (at < UserCount() && userIds_[static_cast<size_t>(at)] == id) return UserAt(at);
    return nullptr;
}

UserRecord* OrgData::UserAt(int i) const
{
    // A pointer taken straight from userIndex_ may lead to a record that is not filled yet, so
    // code that reads its fields goes through here.
    return userBlock_.Filled(static_cast<UserRecord*>(userIndex_.GetAt(i)));
}

const char* OrgData::UserNameAt(int i) const
{
    // Gets the name through the block, so listing names does not fill the records.
    return userBlock_.NameOf(static_cast<const UserRecord*>(userIndex_.GetAt(i)));
}

RelationSpan OrgData::ChildrenOf(int32_t parent) const
{
    // The first search finds where the parent's run starts, the second where it ends: with parents
    // 10, 20, 20, 30 and key 20 they give 1 and 3, two relations. An unknown parent gives an empty
    // span. The span is made of positions in the index, so take a new one after relations were
    // added, removed or moved.
    uint32_t key = static_cast<uint32_t>(parent);
    int first = LowerBound(relationsByParent_, [key](void* r) {
        return static_cast<uint32_t>(static_cast<RelationRecord*>(r)->parent) < key;
    });
    int last = LowerBound(relationsByParent_, [key](void* r) {
        return static_cast<uint32_t>(static_cast<RelationRecord*>(r)->parent) <= key;
    });
    return RelationSpan(&relationsByParent_, first, last);
}

RelationSpan OrgData::ParentsOf(int32_t child) const
{
    // Works like ChildrenOf on the other index; the span holds primary and secondary relations
    // alike.
    uint32_t key = static_cast<uint32_t>(child);
    int first = LowerBound(relationsByChild_, [key](void* r) {
        return static_cast<uint32_t>(static_cast<RelationRecord*>(r)->child) < key;
    });
    int last = LowerBound(relationsByChild_, [key](void* r) {
        return static_cast<uint32_t>(static_cast<RelationRecord*>(r)->child) <= key;
    });
    return RelationSpan(&relationsByChild_, first, last);
}

RelationRecord* OrgData::FindRelation(int32_t parent, int32_t child, int mode) const
{
    // Modes 1 to 4 look for primary relations and 5 to 8 for secondary ones; in each four, the
    // first two search below `parent` and the last two above `child`. The odd ones must match both
    // ends, while the even ones take the first relation and ignore the other id. Mode 10 takes the
    // first relation of either kind below `parent`; any other mode finds nothing.
    bool byParent = mode == 1 || mode == 2 || mode == 5 || mode == 6 || mode == 10;
    bool byChild = mode == 3 || mode == 4 || mode == 7 || mode == 8;
    if (!byParent && !byChild) return nullptr;
    bool exact = mode == 1 || mode == 3 || mode == 5 || mode == 7;
    int32_t kind = mode == 10 ? -1 : mode <= 4 ? kRelationPrimary : kRelationSecondary;
    RelationSpan span = byParent ? ChildrenOf(parent) : ParentsOf(child);
    for (int i = 0; i < span.Size(); ++i) {
        RelationRecord* relation = span[i];
        if (kind != -1 && relation->kind != kind) continue;
        if (!exact) return relation;
        if (byParent ? relation->child == child : relation->parent == parent) return relation;
    }
    return nullptr;
}

int32_t OrgData::PrimaryParent(int32_t id) const
{
    // A child has at most one primary parent after a load, so the first found is the answer. The
    // -1 for none is what the upward walks stop at.
    RelationSpan parents = ParentsOf(id);
    for (int i = 0; i < parents.Size(); ++i) {
        if (parents[i]->kind == kRelationPrimary) return parents[i]->parent;
    }
    return -1;
}

bool OrgData::HasRelation(int32_t id, int32_t kind) const
{
    // Counts the id at either end, as parent or as child.
    for (RelationSpan span : {ChildrenOf(id), ParentsOf(id)}) {
        for (int i = 0; i < span.Size(); ++i) {
            if (span[i]->kind == kind) return true;
        }
    }
    return false;
}

bool OrgData::HasPrimaryChildren(int32_t id) const
{
    RelationSpan children = ChildrenOf(id);
    for (int i = 0; i < children.Size(); ++i) {
        if (children[i]->kind == kRelationPrimary) return true;
    }
    return false;
}

// The caller has to make sure that the id is free, as nothing is checked here. The new section
// stays unranked until RankSections runs, and it belongs nowhere until a relation is added.
SectionRecord* OrgData::AddSection(int32_t id, const char* name, uint32_t displayOrder)
{
    auto* section = new SectionRecord();
    std::memset(section, 0, sizeof *section);
    section->id = id;
    OrgFileFormat::CopyText(section->name, sizeof section->name, name,
                            ::strnlen(name, sizeof section->name));
    section->displayOrder = displayOrder;
    section->rank = kUnranked;
    sections_.AddTail(section);
    int at = LowerBound(
        sectionIndex_, [id](void* record) { return static_cast<SectionRecord*>(record)->id < id; });
    sectionIndex_.InsertAt(at, section, 1);
    return section;
}

UserRecord* OrgData::AddUser(std::unique_ptr<UserRecord> user)
{
    // The id is read before release empties the pointer.
    int32_t id = user->id;
    UserRecord* record = user.release();
    users_.AddTail(record);
    // One position serves both inserts, so it is taken before either of them; index and ids must
    // grow at the same place.
    int at = UserPosition(id);
    userIndex_.InsertAt(at, record, 1);
    userIds_.insert(userIds_.begin() + at, id);
    return record;
}

void OrgData::AddRelation(int32_t parent, int32_t child, int32_t kind)
{
    // Adds without looking for an equal relation or a second primary parent, so the caller checks
    // that first. The last value is the written mark that BuildRelationFile expects to be clear.
    auto* relation = new RelationRecord{parent, child, kind, 0};
    relations_.AddTail(relation);
    // True for entries up to and including an equal one, so the new relation goes behind its
    // equals, where a rebuild from the list would put it too.
    int atParent = LowerBound(relationsByParent_, [relation](void* r) {
        return !ParentLess(relation, static_cast<RelationRecord*>(r));
    });
    relationsByParent_.InsertAt(atParent, relation, 1);
    int atChild = LowerBound(relationsByChild_, [relation](void* r) {
        return !ChildLess(relation, static_cast<RelationRecord*>(r));
    });
    relationsByChild_.InsertAt(atChild, relation, 1);
}

int OrgData::RemoveRelation(int32_t parent, int32_t child, int32_t kind)
{
    // Modes 1 and 5 compare both ends, so exactly this relation is meant. Any kind other than
    // primary is searched as secondary.
    RelationRecord* relation = FindRelation(parent, child, kind == kRelationPrimary ? 1 : 5);
    if (!relation) return 0;
    // Both indexes and the list must let go of the record before it is deleted below.
    RemoveFromIndex(relationsByParent_, relation);
    RemoveFromIndex(relationsByChild_, relation);
    LinkedList::Node* position = relations_.GetHead();
    for (int i = 0; i < relations_.GetCount(); ++i) {
        // GetNext moves `position` on, so the node is kept for RemoveNode.
        LinkedList::Node* node = position;
        if (relations_.GetNext(position) == relation) {
            relations_.RemoveNode(node);
            break;
        }
    }
    delete relation;
    return 1;
}

void OrgData::SetRelationParent(RelationRecord* relation, int32_t parent)
{
    // The record stays at its address, so pointers to it remain good, but spans taken before the
    // rebuild do not.
    relation->parent = parent;
    RebuildRelationIndexes();
}

// Renames every relation that names the old id, secondary links included, so that no link is
// left pointing at an id that no longer exists.
void OrgData::RenameUser(UserRecord* user, int32_t newId)
{
    // The old id is saved before it is overwritten, as the relations are matched by it. The new id
    // must be free, since nothing here checks it.
    int32_t oldId = user->id;
    user->id = newId;
    for (RelationRecord* relation : ListValues<RelationRecord>(relations_)) {
        if (relation->parent == oldId) relation->parent = newId;
        if (relation->child == oldId) relation->child = newId;
    }
    std::vector<UserEntry> entries;
    entries.reserve(userIds_.size());
    for (int i = 0; i < UserCount(); ++i) {
        // Takes the bare pointer and the id from userIds_, so a rename does not fill every record.
        // That list still has the old id for the renamed user, hence the exception.
        auto* record = static_cast<UserRecord*>(userIndex_.GetAt(i));
        entries.push_back({record == user ? newId : userIds_[static_cast<size_t>(i)], record});
    }
    SetUserIndex(entries);
    RebuildRelationIndexes();
}

bool OrgData::IsSectionIdTaken(int32_t id) const
{
    // The id of a kept line counts as taken: a new record with it would come first in the saved
    // file, and the next load would treat the kept line as a duplicate.
    return FindSection(id) != nullptr || IsIdOfSkippedLine(kSectionFile, id);
}

bool OrgData::IsUserIdTaken(int32_t id) const
{
    return FindUser(id) != nullptr || IsIdOfSkippedLine(kUserFile, id);
}

int32_t OrgData::UnusedSectionId() const
{
    // Gives the lowest free id, or 0 when the whole range is taken.
    int32_t candidate = ORG_FIRST_SECTION;
    while (candidate <= ORG_LAST_SECTION && IsSectionIdTaken(candidate)) ++candidate;
    return candidate <= ORG_LAST_SECTION ? candidate : 0;
}

int32_t OrgData::UnusedUserId() const
{
    int32_t candidate = ORG_FIRST_USER;
    while (candidate <= ORG_LAST_USER && IsUserIdTaken(candidate)) ++candidate;
    return candidate <= ORG_LAST_USER ? candidate : 0;
}

uint32_t OrgData::NextDisplayOrder(int32_t parent, bool sections) const
{
    // Looks at the primary children of one sort, sections or users, as the two are numbered apart.
    // A child without a record does not count.
    std::vector<uint32_t> orders;
    RelationSpan children = ChildrenOf(parent);
    for (int i = 0; i < children.Size(); ++i) {
        const RelationRecord* relation = children[i];
        if (relation->kind != kRelationPrimary) continue;
        if (sections) {
            if (const SectionRecord* section = FindSection(relation->child))
                orders.push_back(section->displayOrder);
        } else if (const UserRecord* user = FindUser(relation->child)) {
            orders.push_back(user->displayOrder);
        }
    }
    if (orders.empty()) return 10;
    uint32_t largest = *std::max_element(orders.begin(), orders.end());
    // The new child goes last, and never below 11 once there are others: a largest order of 4
    // gives max(4, 10) + 1 = 11, and 25 gives 26.
    if (largest != UINT32_MAX) return std::max<uint32_t>(largest, 10) + 1;
    std::sort(orders.begin(), orders.end());
    // Adding 1 to the largest value would wrap round to 0 and put the child first, so the highest
    // unused order is taken instead. With UINT32_MAX and UINT32_MAX - 1 in use the result is
    // UINT32_MAX - 2.
    uint32_t candidate = UINT32_MAX - 1;
    while (std::binary_search(orders.begin(), orders.end(), candidate)) --candidate;
    return candidate;
}

int OrgData::LiesBelowItself(int32_t section) const
{
    int32_t node = section;
    // A climb that takes more steps than there are relations must be going round a loop further up
    // that does not contain `section`. The bound ends it, and it counts as a loop as well.
    for (int steps = 0; steps <= RelationCount(); ++steps) {
        node = PrimaryParent(node);
        if (node == -1) return 0;
        if (node == section) return 1;
    }
    return 1;
}

// Appends to `out` the sections below `section`, without that section, or the users of the whole
// subtree including its own. `section` must lie between 0 and ORG_LAST_SECTION, as it indexes the
// path marks. On 0 what was collected so far stays in `out`.
int OrgData::CollectSubtree(int32_t section, bool users, std::vector<int32_t>& out) const
{
    // The frames replace recursion, so depth costs no call stack. `next` is the child to look at
    // when the walk comes back to the section.
    struct Frame {
        int32_t section;
        int next;
        RelationSpan children;
    };
    std::vector<uint8_t> onPath(ORG_LAST_SECTION + 1, 0);
    auto enter = [&](std::vector<Frame>& stack, int32_t node) {
        onPath[static_cast<size_t>(node)] = 1;
        RelationSpan children = ChildrenOf(node);
        if (users) {
            // Only primary relations count for users, so a user linked to a second section is
            // listed once for each visit of his own section.
            for (int i = 0; i < children.Size(); ++i) {
                if (children[i]->kind == kRelationPrimary && IsUserId(children[i]->child))
                    out.push_back(children[i]->child);
            }
        }
        stack.push_back(Frame{node, 0, children});
    };
    std::vector<Frame> stack;
    enter(stack, section);
    size_t entered = 1;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children.Size()) {
            // Cleared on the way out, so the marks cover just the present path. A section reached
            // by two separate ways is therefore visited and listed twice, and only a real loop is
            // refused.
            onPath[static_cast<size_t>(top.section)] = 0;
            stack.pop_back();
            continue;
        }
        int32_t child = top.children[top.next++]->child;
        // The kind is not asked for here, so secondary links between sections are followed too.
        if (child < ORG_FIRST_SECTION || child > ORG_LAST_SECTION) continue;
        // A child already on the path would loop for ever. The limit catches growth without a
        // loop: 20 levels with two ways down at each make 2^20 visits at the lowest level alone.
        if (onPath[static_cast<size_t>(child)] || out.size() + ++entered > kMaxWalkEntries)
            return 0;
        if (!users) out.push_back(child);
        // Pushing may move the stack's storage, so `top` must not be used after this call.
        enter(stack, child);
    }
    return 1;
}

// Child sections are ranked in display order (ties by id, so that every section gets a rank);
// the visited marks keep a cyclic relation file from looping.
void OrgData::RankSections()
{
    // Ranks are cleared first, so that a section no longer reached from the root does not keep an
    // old one.
    for (int i = 0; i < SectionCount(); ++i) SectionAt(i)->rank = kUnranked;
    std::vector<uint8_t> visited(ORG_LAST_SECTION + 1, 0);
    std::vector<int32_t> pending{ORG_ROOT_SECTION};
    int32_t nextRank = 0;
    while (!pending.empty()) {
        int32_t node = pending.back();
        pending.pop_back();
        if (visited[static_cast<size_t>(node)]) continue;
        visited[static_cast<size_t>(node)] = 1;
        // A node without a record still uses up its number, so the root's children start at 1 even
        // when the root has none.
        if (SectionRecord* record = FindSection(node)) record->rank = nextRank;
        ++nextRank;
        std::vector<SectionRecord*> children;
        RelationSpan span = ChildrenOf(node);
        for (int i = 0; i < span.Size(); ++i) {
            if (span[i]->kind != kRelationPrimary) continue;
            SectionRecord* child = FindSection(span[i]->child);
            if (child && child->id != ORG_ROOT_SECTION) children.push_back(child);
        }
        std::sort(children.begin(), children.end(),
                  [](const SectionRecord* a, const SectionRecord* b) {
                      return a->displayOrder != b->displayOrder ? a->displayOrder < b->displayOrder
                                                                : a->id < b->id;
                  });
        // Pushed last to first, so the child with the lowest order is taken next with its whole
        // subtree. With A of order 20, B of order 10 and C below B, the root gets 0, B 1, C 2 and
        // A 3.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back((*it)->id);
    }
}

int32_t OrgData::RankOf(int32_t section) const
{
    const SectionRecord* record = FindSection(section);
    // A section that is unknown and one that the root does not reach give the same answer.
    return record ? record->rank : kUnranked;
}

int OrgData::CompareUsers(int32_t a, int32_t b) const
{
    struct Position {
        bool known = false;
        bool user = false;
        int32_t section = -1;
        uint32_t order = 0;
    };
    auto locate = [this](int32_t id) {
        Position position;
        // Either id may name a user or a section. A user stands at his primary section, or at -1
        // when he has none, which RankOf answers with kUnranked.
        if (const UserRecord* user = FindUser(id)) {
            position = Position{true, true, PrimaryParent(id), user->displayOrder};
        } else if (FindSection(id)) {
            position = Position{true, false, id, 0};
        }
        return position;
    };
    Position first = locate(a);
    Position second = locate(b);
    if (!first.known || !second.known) return 0;
    // Display orders are compared only between users of one section. Otherwise the ranks of the
    // sections decide, so a section and a user directly in it compare as equal, and so does any
    // pair with an unknown id.
    if (first.user && second.user && first.section == second.section) {
        return first.order < second.order ? -1 : first.order > second.order ? 1 : 0;
    }
    int32_t rankA = RankOf(first.section);
    int32_t rankB = RankOf(second.section);
    return rankA < rankB ? -1 : rankA > rankB ? 1 : 0;
}

void OrgData::RememberCount(int listCode, int32_t id, int32_t count)
{
    // One count is held per list code and id, and a later one replaces it.
    listCounts_[{listCode, id}] = count;
}

int32_t OrgData::ListCapacity(int listCode, int32_t id) const
{
    auto found = listCounts_.find({listCode, id});
    // 0 stands for a list that no count was remembered for.
    return found == listCounts_.end() ? 0 : found->second;
}
