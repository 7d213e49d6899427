/*
 * Keeps the activity list in step with the users selected in the organisation pane, with the
 * host's records and with the date. Start loads the logged-on user's records and then the saved
 * selection; SelectionChanged and Reload follow the pane, and Tick polls for changed records and a
 * new day. To bring a user in, the code asks rights_, adds his pair to collection_ and loads his
 * records through storeLink_; dropping him also releases him there. SetViews has to precede Start
 * if the header is to get its saved settings.
 */
#include "plugins/activity/model/ActivitySession.h"

#include "foundation/DataRequest.h"
#include "foundation/RecordKind.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityFeedback.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <algorithm>

namespace {

const char kSettingsName[] = "Mirrel";
const int kAllRecords = 0;
// The placement status of a user who is in no section, or deleted.
const int32_t kNotPlaced = 1;
// What an organisation id stands for.
enum IdKind { kSectionId = 1, kUserId = 2, kListId = 3 };

}  // namespace

// The rights, the collection and the store link all work through this session's one proxy_.
// Setting today_ here means that CheckDate reports a change only once the day has moved on from
// the session's creation.
ActivitySession::ActivitySession(DataServiceLink& data, HostMessageSender& host,
                                 OrgCommandSender& org, const ActivityClock& clock,
                                 uint32_t hostVersion, int32_t user, int32_t section)
    : data_(data),
      clock_(clock),
      hostVersion_(hostVersion),
      user_(user),
      section_(section),
      proxy_(org),
      rights_(proxy_, user),
      collection_(clock, proxy_, host, user),
      storeLink_(data, host, proxy_, clock, hostVersion),
      today_(clock.Today())
{
}

ActivitySession::~ActivitySession() = default;

void ActivitySession::SetViews(ActivityListView* list, ActivityRowOrder* order,
                               LabelWindows* labels, HeaderSettings* header)
{
    collection_.SetViews(list, order);
    collection_.SetLabels(labels);
    header_ = header;
}

void ActivitySession::Start()
{
    // The rights come first because SelectSaved asks them about each saved user. Sorting waits
    // until the end, so the rows are put in order once and not after each load.
    rights_.Reload();
    storeLink_.Load(&collection_, kAllRecords, user_, nullptr, nullptr, 1);
    std::vector<SelectedPair> saved;
    LoadSettings(&saved);
    SelectSaved(saved);
    collection_.SortRows();
}

void ActivitySession::LoadSettings(std::vector<SelectedPair>* saved)
{
    // Opened and read once, then kept until SaveSettings lets it go; a call in between works on
    // the object already loaded.
    if (!settings_) {
        settings_.reset(
            new UserSettings(data_, kRecordKindActivity, kSettingsName, user_, hostVersion_));
        settings_->Load();
    }
    ActivitySettings entries;
    entries.Read(*settings_, user_);
    lines_ = entries.lines;
    collection_.SetDeadline(entries.filterDay);
    if (header_ != nullptr) header_->Load(*settings_);
    // Only turns the saved ids into pairs; nothing is selected yet, as SelectSaved still has to
    // check each user.
    storeLink_.SetSelection(saved, entries.selection.data(),
                            static_cast<int>(entries.selection.size()));
    collection_.RestoreLabels(entries.labels.data(), entries.labels.size());
}

// Each entry joins the selection before its user's load, so that the load skips what came
// with the users before him.
void ActivitySession::SelectSaved(const std::vector<SelectedPair>& saved)
{
    for (const SelectedPair& pair : saved) {
        // Starting from kNotPlaced means that a status left unset also leaves the user out.
        int32_t status = kNotPlaced;
        if (proxy_.GetUserInfoStatus(pair.user, &status) == 0 || status == kNotPlaced) continue;
        if (rights_.MaySelect(pair.user) != 1) continue;
        if (collection_.AddSelectedPair(pair.user, pair.section, 1) != 1) continue;
        LoadAll(pair.user);
    }
}

int ActivitySession::LoadAll(int32_t user)
{
    return storeLink_.Load(&collection_, kAllRecords, user, nullptr, nullptr, 0);
}

int ActivitySession::SelectionChanged(uintptr_t add, int32_t id, ActivityFeedback* feedback)
{
    if (feedback != nullptr) feedback->SetBusy(1);
    // 0 is none of the IdKind values, so an id whose kind is not found reaches the default case
    // and changes no pair.
    int32_t kind = 0;
    proxy_.GetIdKind(id, &kind);
    switch (kind) {
    case kSectionId:
        if (add != 0) {
            AddSection(id, feedback);
        } else {
            DropSection(id);
        }
        break;
    case kUserId: PickUser(add, id, feedback); break;
    case kListId:
        if (storeLink_.FetchSelection() == 1) TakeHostSelection(feedback);
        break;
    default: break;
    }
    collection_.ApplySelection();
    collection_.SortRows();
    // After a section or user pick this is the first read of the pane's new selection.
    // SaveSettings stores the ids the link holds, so without it the older selection would be
    // saved.
    storeLink_.FetchSelection();
    if (feedback != nullptr) feedback->SetBusy(0);
    return 1;
}

// Asks for the count to size the buffer that the second call fills. A failure of either gives an
// empty list, which leaves AddSection and DropSection with nothing to do.
std::vector<int32_t> ActivitySession::SubtreeUsers(int32_t section)
{
    std::vector<int32_t> users;
    int count = 0;
    if (proxy_.GetSubtreeUserCount(section, &count) != 1) return users;
    users.resize(static_cast<size_t>(count));
    if (proxy_.GetSubtreeUsers(section, users.data()) != 1) users.clear();
    return users;
}

// Users selected already have their changes read; the others are loaded whole when the rights
// rule allows them. A user whose section cannot be found is left out; one listed twice (the
// subtree may name him more than once) is taken once.
void ActivitySession::AddSection(int32_t section, ActivityFeedback* feedback)
{
    // The work is gathered before any load so that the progress total is known. If the subtree
    // lists users 5, 6 and 5, with 5 already selected and 6 refused, one step remains: the changes
    // of user 5.
    struct Step {
        SelectedPair pair;
        bool changesOnly;
    };
    rights_.Reload();
    std::vector<Step> steps;
    std::vector<int32_t> seen;
    for (int32_t user : SubtreeUsers(section)) {
        if (std::find(seen.begin(), seen.end(), user) != seen.end()) continue;
        seen.push_back(user);
        Step step;
        step.pair.user = user;
        if (proxy_.GetParent(user, &step.pair.section) != 1) continue;
        // A pair already in the collection does not go through the rights check again.
        step.changesOnly = collection_.FindPair(user, step.pair.section) >= 0;
        if (!step.changesOnly && rights_.MaySelect(user) != 1) continue;
        steps.push_back(step);
    }
    if (steps.empty()) return;
    if (feedback != nullptr) feedback->BeginProgress(static_cast<int>(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i) {
        if (feedback != nullptr) feedback->StepProgress(static_cast<int>(i) + 1);
        const SelectedPair& pair = steps[i].pair;
        if (steps[i].changesOnly) {
            storeLink_.Load(&collection_, kQueryChanges, pair.user, nullptr, nullptr, 0);
        } else if (collection_.AddSelectedPair(pair.user, pair.section, 1) == 1) {
            LoadAll(pair.user);
        }
    }
    if (feedback != nullptr) feedback->EndProgress();
}

void ActivitySession::DropSection(int32_t section)
{
    for (int32_t user : SubtreeUsers(section)) {
        SelectedPair pair;
        pair.user = user;
        if (proxy_.GetParent(user, &pair.section) != 1) continue;
        DropPair(pair);
    }
}

// The 0 takes the pair out of the collection. The store link is told separately, by user alone,
// since it knows nothing of the collection's pairs from that call.
void ActivitySession::DropPair(const SelectedPair& pair)
{
    collection_.AddSelectedPair(pair.user, pair.section, 0);
    storeLink_.Release(pair.user);
}

// A user the rights rule refuses leaves the selection as it was.
void ActivitySession::PickUser(uintptr_t add, int32_t user, ActivityFeedback* feedback)
{
    SelectedPair pair;
    pair.user = user;
    if (proxy_.GetParent(user, &pair.section) != 1) return;
    // Only 1 adds a user and any other value drops him, whereas for a section SelectionChanged
    // adds on any value but 0.
    if (add != 1) {
        DropPair(pair);
        return;
    }
    // The pair joins before the rights are known and is taken out again below if the freshly
    // loaded rights refuse it. Any answer but 1 ends the pick with nothing loaded.
    if (collection_.AddSelectedPair(user, pair.section, 1) != 1) return;
    if (feedback != nullptr) {
        feedback->BeginProgress(1);
        feedback->StepProgress(1);
    }
    rights_.Reload();
    if (rights_.MaySelect(user) == 1) {
        LoadAll(user);
    } else {
        collection_.AddSelectedPair(user, pair.section, 0);
    }
    if (feedback != nullptr) feedback->EndProgress();
}

// The pane's whole selection, as the store link last read it: the pairs it no longer holds are
// released, the new ones loaded when the rights rule allows them. An empty selection empties
// the list.
void ActivitySession::TakeHostSelection(ActivityFeedback* feedback)
{
    if (storeLink_.GetIdCount() == 0) {
        // The users are released while the pairs can still name them; after ClearSelectedPairs
        // there would be nothing to go through.
        for (int i = 0; i < collection_.PairCount(); ++i)
            storeLink_.Release(collection_.PairAt(i).user);
        collection_.ClearSelectedPairs();
        return;
    }
    std::vector<SelectedPair> pairs;
    const std::vector<int32_t> ids = storeLink_.Ids();
    storeLink_.SetSelection(&pairs, ids.data(), static_cast<int>(ids.size()));
    std::vector<SelectedPair> added, dropped;
    // With users 5 and 6 selected and 6 and 7 in the pane, 5 is dropped and 7 is added, while 6
    // stays without a new load. The drops run before the early return because a pane that only
    // lost users has nothing to add.
    collection_.DiffPairs(pairs, &added, &dropped);
    for (const SelectedPair& pair : dropped) DropPair(pair);
    if (added.empty()) return;
    rights_.Reload();
    if (feedback != nullptr) feedback->BeginProgress(static_cast<int>(added.size()));
    for (size_t i = 0; i < added.size(); ++i) {
        if (feedback != nullptr) feedback->StepProgress(static_cast<int>(i) + 1);
        const SelectedPair& pair = added[i];
        if (rights_.MaySelect(pair.user) != 1) continue;
        if (collection_.AddSelectedPair(pair.user, pair.section, 1) == 1) LoadAll(pair.user);
    }
    if (feedback != nullptr) feedback->EndProgress();
}

// Rights, section and names are refreshed even when the pane's selection cannot be fetched; the
// pairs and rows are then left alone. The answer is 0 on either path.
int ActivitySession::Reload()
{
    rights_.Reload();
    proxy_.GetParent(user_, &section_);
    collection_.RefreshNames();
    if (storeLink_.FetchSelection() != 1) return 0;
    TakeHostSelection(nullptr);
    collection_.ApplySelection();
    collection_.SortRows();
    storeLink_.FetchSelection();
    return 0;
}

int ActivitySession::Tick()
{
    // While held, nothing is polled and today_ stays as it is, so a day that turns meanwhile is
    // noticed by a later call.
    if (Held()) return 0;
    int changed = CheckDate();
    bool userSelected = false;
    for (int i = 0; i < collection_.PairCount(); ++i) {
        const int32_t user = collection_.PairAt(i).user;
        userSelected = userSelected || user == user_;
        // The loop goes on after the first change, because each selected user's changes have to be
        // read, not merely detected.
        if (storeLink_.Load(&collection_, kQueryChanges, user, nullptr, nullptr, 0) > 0)
            changed = 1;
    }
    // The logged-on user's own records are polled even when he is not among the selected pairs.
    // The last argument is 1 here, as in Start, and 0 for the selected users.
    if (!userSelected &&
        storeLink_.Load(&collection_, kQueryChanges, user_, nullptr, nullptr, 1) > 0)
        changed = 1;
    return changed;
}

int ActivitySession::CheckDate()
{
    const int64_t today = clock_.Today();
    if (today == today_) return 0;
    // Moved on before the rebuild, so each new day is reported once and later ticks return 0 until
    // the next.
    today_ = today;
    collection_.RebuildShown();
    collection_.RebuildRows();
    return 1;
}

void ActivitySession::SaveSettings()
{
    // Without settings opened by LoadSettings there is nowhere to write. The reset at the end has
    // the same effect on a second call, which writes nothing until they are loaded again.
    if (!settings_) return;
    ActivitySettings entries;
    entries.lines = lines_;
    entries.filterDay = collection_.GetDeadline();
    entries.WriteListEntries(settings_.get());
    if (header_ != nullptr) header_->Save(settings_.get());
    entries.selection = storeLink_.Ids();
    collection_.SaveLabels(&entries.labels);
    entries.WriteSelection(settings_.get());
    settings_.reset();
}
