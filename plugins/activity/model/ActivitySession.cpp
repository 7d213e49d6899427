#include "plugins/activity/model/ActivitySession.h"

#include "plugins/activity/model/ActivityClock.h"
#include "plugins/shared/usersettings/UserSettings.h"

namespace {

const int kRecordKind = 3;
const char kSettingsName[] = "Mirrel";
const int kAllRecords = 0;
const int kChanges = 2;
// The placement status of a user who is in no section, or deleted.
const int32_t kNotPlaced = 1;

}  // namespace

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
    rights_.Reload();
    storeLink_.Load(&collection_, kAllRecords, user_, nullptr, nullptr, 1);
    std::vector<SelectedPair> saved;
    LoadSettings(&saved);
    SelectSaved(saved);
    collection_.SortRows();
}

void ActivitySession::LoadSettings(std::vector<SelectedPair>* saved)
{
    if (!settings_) {
        settings_.reset(new UserSettings(data_, kRecordKind, kSettingsName, user_, hostVersion_));
        settings_->Load();
    }
    ActivitySettings entries;
    entries.Read(*settings_, user_);
    lines_ = entries.lines;
    collection_.SetDeadline(entries.filterDay);
    if (header_ != nullptr) header_->Load(*settings_);
    storeLink_.SetSelection(saved, entries.selection.data(),
                            static_cast<int>(entries.selection.size()));
    collection_.RestoreLabels(entries.labels.data(), entries.labels.size());
}

// Each entry joins the selection before its user's load, so that the load skips what came
// with the users before him.
void ActivitySession::SelectSaved(const std::vector<SelectedPair>& saved)
{
    for (const SelectedPair& pair : saved) {
        int32_t status = kNotPlaced;
        if (proxy_.GetUserInfoStatus(pair.user, &status) == 0 || status == kNotPlaced) continue;
        if (rights_.MaySelect(pair.user) != 1) continue;
        if (collection_.AddSelectedPair(pair.user, pair.section, 1) != 1) continue;
        storeLink_.Load(&collection_, kAllRecords, pair.user, nullptr, nullptr, 0);
    }
}

int ActivitySession::Tick()
{
    int changed = CheckDate();
    bool userSelected = false;
    for (int i = 0; i < collection_.PairCount(); ++i) {
        const int32_t user = collection_.PairAt(i).user;
        userSelected = userSelected || user == user_;
        if (storeLink_.Load(&collection_, kChanges, user, nullptr, nullptr, 0) > 0) changed = 1;
    }
    if (!userSelected && storeLink_.Load(&collection_, kChanges, user_, nullptr, nullptr, 1) > 0)
        changed = 1;
    return changed;
}

int ActivitySession::CheckDate()
{
    const int64_t today = clock_.Today();
    if (today == today_) return 0;
    today_ = today;
    collection_.RebuildShown();
    collection_.RebuildRows();
    return 1;
}

void ActivitySession::SaveSettings()
{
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
