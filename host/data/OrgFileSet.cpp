/*
 * Keeps four files in step by renaming alone. InFolder or AsSnapshots must set the names first,
 * since the other methods work from them; an empty mark name turns saving and recovery off. Save,
 * Recover and the reader's SourceOf share one rule: the mark's existence decides whether a backup
 * or the file in place counts. Kinds run from 1 to 4, the arrays from 0 to 3.
 */
#include "host/data/OrgFileSet.h"

#include "host/data/OrgFileSystem.h"

namespace {

const char* const kFileNames[OrgFileSet::kKinds] = {"SECTION10", "USER10", "RELATION10",
                                                    "AUTHOR10"};
const char* const kBackupNames[OrgFileSet::kKinds] = {"SECTION.BAK", "USER.BAK", "RELATION.BAK",
                                                      "AUTHOR.BK"};
const char* const kNewNames[OrgFileSet::kKinds] = {"SECTION.NEW", "USER.NEW", "RELATION.NEW",
                                                   "AUTHOR.NEW"};
const char* const kSnapshotNames[OrgFileSet::kKinds] = {"SV_SDATA", "SV_UDATA", "SV_RDATA",
                                                        "SV_ADATA"};
const char kMarkName[] = "ORGSAVE";

}  // namespace

void OrgFileSet::InFolder(const std::string& folder, const char* separator)
{
    const std::string prefix = folder + separator;
    for (int i = 0; i < kKinds; ++i) {
        paths_[i] = prefix + kFileNames[i];
        backups_[i] = prefix + kBackupNames[i];
        newFiles_[i] = prefix + kNewNames[i];
    }
    mark_ = prefix + kMarkName;
}

void OrgFileSet::AsSnapshots(const std::string& folder, const char* separator)
{
    // Empty backup and mark names make Saving answer false and SourceOf fall through to the path
    // itself, so a snapshot is read without any recovery rule.
    for (int i = 0; i < kKinds; ++i) {
        paths_[i] = folder + separator + kSnapshotNames[i];
        backups_[i].clear();
        newFiles_[i].clear();
    }
    mark_.clear();
}

bool OrgFileSet::Saving()
{
    return !mark_.empty() && files_.Exists(mark_);
}

const std::string& OrgFileSet::SourceOf(int kind, bool saving)
{
    const std::string& backup = backups_[kind - 1];
    // Without a mark the backup counts only while the file is missing. With both there and no
    // mark, the backup is a leftover of a finished save and the file wins.
    if (!backup.empty() && files_.Exists(backup) && (saving || !files_.Exists(Path(kind))))
        return backup;
    return Path(kind);
}

void OrgFileSet::Stamp(const std::string& path, Reading& reading)
{
    reading.stamp = 0;
    reading.size = 0;
    // Result is 1 or 0 here; for a file that is not wanted this stays the final answer of Read.
    reading.result = files_.ModifiedTime(path, reading.stamp, reading.size) == 1 ? 1 : 0;
}

// The mark and every file are looked at again after the reads: a save that moved one of them
// meanwhile (or began, or ended) changed its stamp, its place or the mark.
int OrgFileSet::Read(Reading (&readings)[kKinds])
{
    const bool saving = Saving();
    std::string sources[kKinds];
    bool present[kKinds] = {};
    // Sources and stamps of all four kinds are taken before the first byte is read, so a change
    // during the reads shows up in the second look.
    for (int i = 0; i < kKinds; ++i) {
        sources[i] = SourceOf(i + 1, saving);
        Stamp(sources[i], readings[i]);
        // Kept apart because ReadAll overwrites result, while the later check needs to know
        // whether the file was there at the first look.
        present[i] = readings[i].result == 1;
        readings[i].bytes.clear();
    }
    for (int i = 0; i < kKinds; ++i) {
        if (!readings[i].wanted) continue;
        readings[i].result = files_.ReadAll(sources[i], readings[i].exclusive, readings[i].bytes);
        // Bytes that differ in number from the stamped size come from a file replaced or still
        // being written: 500 stamped and 480 read gives kChanged.
        if (readings[i].result == 1 && readings[i].bytes.size() != readings[i].size)
            return kChanged;
    }
    if (Saving() != saving) return kChanged;
    for (int i = 0; i < kKinds; ++i) {
        Reading after;
        if (SourceOf(i + 1, saving) != sources[i]) return kChanged;
        Stamp(sources[i], after);
        if ((after.result == 1) != present[i] || after.stamp != readings[i].stamp ||
            after.size != readings[i].size) {
            return kChanged;
        }
    }
    return 1;
}

int OrgFileSet::Save(const std::vector<Change>& changes)
{
    if (changes.empty()) return 1;
    // Recovery comes first because leftover backups would block the moves below and could later be
    // mistaken for this save's own.
    if (mark_.empty() || !Recover()) return 0;
    for (const Change& change : changes) {
        if (files_.WriteAll(newFiles_[change.kind - 1], change.bytes) != 1) {
            RemoveNewFiles();
            return 0;
        }
    }
    // From here on readers take backups. The mark must stand before the first move, otherwise a
    // crash between two moves would leave old and new files mixed with nothing to tell of it.
    if (files_.WriteAll(mark_, std::string()) != 1) {
        Recover();
        return 0;
    }
    for (const Change& change : changes) {
        const int i = change.kind - 1;
        // If the second of two changes fails here, the first is already new in place with its old
        // bytes in the backup; Recover sees the mark and puts the old ones back.
        if ((files_.Exists(paths_[i]) && Move(paths_[i], backups_[i]) != 1) ||
            files_.Rename(newFiles_[i], paths_[i]) != 1) {
            Recover();
            return 0;
        }
    }
    if (files_.Remove(mark_) != 1) {
        Recover();
        return 0;
    }
    // A backup left behind is taken away by the next save, and no reader takes it meanwhile.
    for (const Change& change : changes) files_.Remove(backups_[change.kind - 1]);
    return 1;
}

int OrgFileSet::Create(int kind, const std::string& bytes)
{
    const std::string& fresh = newFiles_[kind - 1];
    // Snapshots have no new name, so their bytes go straight to the path.
    if (fresh.empty()) return files_.WriteAll(Path(kind), bytes);
    if (files_.WriteAll(fresh, bytes) == 1 && files_.Rename(fresh, Path(kind)) == 1) return 1;
    files_.Remove(fresh);
    // Another PC may have put its own there first.
    return files_.Exists(Path(kind)) ? 1 : 0;
}

int OrgFileSet::Recover()
{
    if (mark_.empty()) return 1;
    if (Saving()) {
        if (!PutBackups()) return 0;
        RemoveNewFiles();
        // The mark goes last: a crash during the recovery leaves it standing, and the next call
        // starts the same work again.
        return files_.Remove(mark_);
    }
    for (int i = 0; i < kKinds; ++i) {
        if (!files_.Exists(backups_[i])) continue;
        // A file moved to its backup by a save of the single file that ended there.
        const int cleared = files_.Exists(paths_[i]) ? files_.Remove(backups_[i])
                                                     : files_.Rename(backups_[i], paths_[i]);
        if (cleared != 1) return 0;
    }
    RemoveNewFiles();
    return 1;
}

int OrgFileSet::PutBackups()
{
    for (int i = 0; i < kKinds; ++i) {
        if (!files_.Exists(backups_[i])) continue;
        // Remove also answers 1 for a missing file, so this step can be repeated after a crash
        // that came between the removal and the rename.
        if (files_.Remove(paths_[i]) != 1 || files_.Rename(backups_[i], paths_[i]) != 1) return 0;
    }
    return 1;
}

int OrgFileSet::Move(const std::string& from, const std::string& to)
{
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        // No pause before the first attempt: three attempts wait 2000 ms at most.
        if (attempt > 0) files_.Pause(kMovePauseMs);
        if (files_.Rename(from, to) == 1) return 1;
    }
    return 0;
}

// Best effort: a new file left behind is taken away by the next save, and no reader reads it.
void OrgFileSet::RemoveNewFiles()
{
    for (const std::string& fresh : newFiles_) {
        if (!fresh.empty() && files_.Exists(fresh)) files_.Remove(fresh);
    }
}
