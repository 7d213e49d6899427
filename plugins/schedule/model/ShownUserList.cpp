/*
 * Keeps the ordered list of shown users, derived from the picked ids, which may be users or
 * sections. A pick passes through the organisation queries to become user ids, is filtered by the
 * viewing rights and is merged into the list, after which names and rights are fetched again. The
 * constructor restores only the saved users and the visible count; Load then brings in the picks,
 * so it has to run before the names are used. Later selection changes adjust the list and take the
 * picks over from the host. The destructor writes the picks, the visible count and the user order
 * back to the settings.
 */
#include "plugins/schedule/model/ShownUserList.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "plugins/shared/datalink/HostMessageSender.h"
#include "plugins/schedule/model/ViewRights.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Answers of ORG_GET_ID_KIND that are told apart here. An id of the fixed-list kind expands to no
// users by itself.
const int kKindSection = 1;
const int kKindUser = 2;
const int kKindFixedList = 3;
// Names of users and sections fit 32 bytes.
const int kNameSize = 32;
// The selection mode of UM_SELECT_ENTRIES that adds to what is picked.
const int32_t kSelectAdditive = 2;

// Every id of gone out of ids, in one pass: a pick may drop thousands.
void RemoveAll(std::vector<int32_t>& ids, const std::vector<int32_t>& gone)
{
    const std::unordered_set<int32_t> dropped(gone.begin(), gone.end());
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&dropped](int32_t id) { return dropped.count(id) != 0; }),
              ids.end());
}

// Here to is the item's final index, counted after the removal: moving 0 to 2 in {a, b, c, d}
// gives {b, c, a, d}. An index out of range leaves the list as it is.
template <typename T>
void MoveItem(std::vector<T>& items, int from, int to)
{
    const int count = static_cast<int>(items.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    T moved = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
}

}  // namespace

ShownUserList::ShownUserList(OrgCommandSender& org, HostMessageSender& host, UserSettings& settings,
                             ViewRights& rights, int32_t owner)
    : org_(org), host_(host), settings_(settings), rights_(rights), owner_(owner)
{
    int32_t visible = 0;
    uint32_t length = sizeof visible;
    // A value of another size, or one that is not positive, is ignored and the count keeps its
    // initial value.
    if (settings_.Get("ViewUser", &length, &visible) == 1 && length == sizeof visible &&
        visible > 0) {
        visibleCount_ = visible;
    }
    if (!ReadIds("UserArray", &users_)) users_.assign(1, owner_);
}

ShownUserList::~ShownUserList()
{
    // An empty vector may return a null data pointer, so an empty string stands in for it with
    // length 0.
    settings_.Set("SectionData", static_cast<int32_t>(picks_.size() * sizeof(int32_t)),
                  picks_.data() != nullptr ? static_cast<const void*>(picks_.data()) : "");
    settings_.Set("ViewUser", sizeof visibleCount_, &visibleCount_);
    settings_.Set("UserArray", static_cast<int32_t>(users_.size() * sizeof(int32_t)),
                  users_.data() != nullptr ? static_cast<const void*>(users_.data()) : "");
}

// 1 and the ids when the key is present (an empty value gives no ids), 0 when absent.
int ShownUserList::ReadIds(const char* key, std::vector<int32_t>* ids) const
{
    // The first call asks only for the length, the second fills the buffer. The division drops an
    // incomplete last id: 14 bytes make room for 3 ids, 12 bytes. A failed second read also
    // returns 0, so the callers fall back to the owner.
    uint32_t length = 0;
    if (settings_.Get(key, &length, nullptr) != 1) return 0;
    ids->assign(length / sizeof(int32_t), 0);
    uint32_t room = static_cast<uint32_t>(ids->size() * sizeof(int32_t));
    if (ids->empty()) return 1;
    return settings_.Get(key, &room, ids->data()) == 1 ? 1 : 0;
}

int ShownUserList::IndexOf(int32_t user) const
{
    const auto found = std::find(users_.begin(), users_.end(), user);
    return found == users_.end() ? -1 : static_cast<int>(found - users_.begin());
}

void ShownUserList::MoveEntry(int from, int to)
{
    MoveItem(users_, from, to);
    MoveItem(names_, from, to);
    MoveItem(rightsOfUsers_, from, to);
}

void ShownUserList::Load()
{
    // With no saved picks the owner is the only one. The null arguments make ExpandPicks keep the
    // saved column order and append new users at the end.
    if (!ReadIds("SectionData", &picks_)) picks_.assign(1, owner_);
    ExpandPicks(picks_, nullptr, nullptr);
    RefreshNames();
}

// Appends to found the users behind id that the viewer has rights over, skipping those already
// there, so several picks can share one list. Returns 0 only when the kind is unknown; a failed
// section query just adds nobody.
int ShownUserList::Expand(int32_t id, std::vector<int32_t>* found, int* kind)
{
    OrgCommandBlock kindBlock = {id, 0, nullptr, nullptr};
    if (org_.Send(ORG_GET_ID_KIND, &kindBlock) != 1) return 0;
    *kind = kindBlock.result;
    std::vector<int32_t> candidates;
    if (*kind == kKindSection) {
        OrgCommandBlock count = {id, 0, nullptr, nullptr};
        if (org_.Send(ORG_COUNT_SUBTREE_USERS, &count) == 1 && count.result > 0) {
            candidates.assign(static_cast<size_t>(count.result), 0);
            OrgCommandBlock list = {id, 0, nullptr, candidates.data()};
            if (org_.Send(ORG_GET_SUBTREE_USERS, &list) != 1) candidates.clear();
            // The list may hold fewer users than were counted; the clamp cuts the unused zeros and
            // never grows the buffer past the count.
            candidates.resize(static_cast<size_t>(std::clamp(list.result, 0, count.result)));
        }
    } else if (*kind == kKindUser) {
        candidates.push_back(id);
    }
    std::unordered_set<int32_t> seen(found->begin(), found->end());
    for (int32_t user : candidates) {
        if (rights_.Rights(user) > 0 && seen.insert(user).second) found->push_back(user);
    }
    return 1;
}

// Makes users_ match what the picks expand to. With added given, the list takes the order of the
// picks; without it, the remaining users keep their places and new ones follow. For users {1, 2,
// 3} and picks giving {3, 4, 1}, the result is {3, 4, 1} in the first case and {1, 3, 4} in the
// second; 2 is lost and 4 is new in both.
void ShownUserList::ExpandPicks(const std::vector<int32_t>& picks, std::vector<int32_t>* added,
                                std::vector<int32_t>* removed)
{
    std::vector<int32_t> found;
    for (int32_t pick : picks) {
        int kind = 0;
        Expand(pick, &found, &kind);
    }
    if (added != nullptr) *added = found;
    lost_.clear();
    std::unordered_set<int32_t> unseen(found.begin(), found.end());
    for (int32_t user : users_) {
        // Erasing each user that stays leaves only the new ones in unseen, which the next loop
        // relies on.
        if (unseen.erase(user) == 0) lost_.push_back(user);
    }
    std::vector<int32_t> fresh;
    for (int32_t user : found) {
        if (unseen.count(user) != 0) fresh.push_back(user);
    }
    if (removed != nullptr) *removed = lost_;
    RemoveAll(users_, lost_);
    if (added != nullptr) {
        // At this point added still holds the full expansion; it is narrowed to the new users only
        // after the list has been taken from it.
        users_ = *added;
        *added = fresh;
    } else {
        users_.insert(users_.end(), fresh.begin(), fresh.end());
    }
}

void ShownUserList::OnSelectionChanged(int32_t id, int flag, int selectedColumn,
                                       std::vector<int32_t>* added, std::vector<int32_t>* removed)
{
    std::vector<int32_t> found;
    int kind = 0;
    if (!Expand(id, &found, &kind)) return;
    if (kind != kKindFixedList && flag == 1) {
        // Users shown already move to after the selected column with the others.
        const std::unordered_set<int32_t> shown(users_.begin(), users_.end());
        std::unordered_set<int32_t> moving;
        for (int32_t user : found) {
            if (shown.count(user) != 0) {
                moving.insert(user);
            } else if (added != nullptr) {
                added->push_back(user);
            }
        }
        // The insertion place refers to the old list, and selectedColumn -1 gives the front. With
        // users {1, 2, 3, 4}, column 1 selected and {9, 1} found, the place is 2 and the result
        // {2, 9, 1, 3, 4}.
        const int at =
            users_.empty() ? 0 : std::clamp(selectedColumn + 1, 0, static_cast<int>(users_.size()));
        // Mark the old places of the moving users before the insertion shifts them.
        std::vector<int32_t> kept;
        for (int i = 0; i < static_cast<int>(users_.size()); ++i) {
            if (i == at) kept.insert(kept.end(), found.begin(), found.end());
            if (moving.count(users_[static_cast<size_t>(i)]) == 0)
                kept.push_back(users_[static_cast<size_t>(i)]);
        }
        // The loop never reaches a place at the end of the list, nor any place in an empty one, so
        // the users are appended here.
        if (at >= static_cast<int>(users_.size()))
            kept.insert(kept.end(), found.begin(), found.end());
        users_ = kept;
    } else if (kind != kKindFixedList && flag == 0) {
        if (removed != nullptr) removed->insert(removed->end(), found.begin(), found.end());
        RemoveAll(users_, found);
    }
    if (!ReadPicksFromHost()) return;
    // A fixed list gives no users of its own, so the whole list is derived again from the picks
    // just read.
    if (kind == kKindFixedList) ExpandPicks(picks_, added, removed);
    RefreshNames();
}

int ShownUserList::ReadPicksFromHost()
{
    const intptr_t count = host_.Send(MainWindowMessage::UM_GET_SELECTION_COUNT, 0, 0);
    if (count < 0) return 0;
    // The host fills a local buffer sized by the first answer, so a refused copy leaves picks_
    // untouched.
    std::vector<int32_t> picks(static_cast<size_t>(count));
    const intptr_t copied = host_.Send(MainWindowMessage::UM_COPY_SELECTION, 0,
                                       reinterpret_cast<intptr_t>(picks.data()));
    if (copied != 1) return 0;
    picks_ = picks;
    return 1;
}

intptr_t ShownUserList::ReportSelection()
{
    // Block layout: mode, count, then the ids; picks {7, 9} give {2, 2, 7, 9}. The block is local,
    // so the host must have read it by the time Send returns.
    std::vector<int32_t> block(2 + picks_.size());
    block[0] = kSelectAdditive;
    block[1] = static_cast<int32_t>(picks_.size());
    std::copy(picks_.begin(), picks_.end(), block.begin() + 2);
    return host_.Send(MainWindowMessage::UM_SELECT_ENTRIES, 0,
                      reinterpret_cast<intptr_t>(block.data()));
}

void ShownUserList::DropUnviewable(std::vector<int32_t>* removed)
{
    // Going backwards keeps the indexes still to be visited valid after an erase; removed
    // therefore lists the users from last to first.
    for (int i = static_cast<int>(users_.size()) - 1; i >= 0; --i) {
        const int32_t user = users_[static_cast<size_t>(i)];
        if (rights_.Rights(user) != 0) continue;
        if (removed != nullptr) removed->push_back(user);
        users_.erase(users_.begin() + i);
    }
    if (!ReadPicksFromHost()) return;
    RefreshNames();
}

void ShownUserList::RefreshNames()
{
    names_.clear();
    rightsOfUsers_.clear();
    for (int32_t user : users_) {
        // The extra zero byte and the bounded length allow a name that fills all 32 bytes without
        // a terminator.
        char name[kNameSize + 1] = {};
        OrgCommandBlock block = {user, 0, name, nullptr};
        if (org_.Send(ORG_GET_USER_NAME, &block) != 1) continue;
        names_.emplace_back(name, strnlen(name, kNameSize));
        rightsOfUsers_.push_back(rights_.Rights(user));
    }
    const int named = static_cast<int>(names_.size());
    // Pulls the first visible position back when the list has shrunk: with 10 names, 4 visible and
    // position 12 it becomes 6. When everything fits, it is 0.
    if (firstVisible_ >= named) firstVisible_ = std::max(0, named - visibleCount_);
    if (visibleCount_ >= named) firstVisible_ = 0;
}
