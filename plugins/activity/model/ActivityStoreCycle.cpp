#include "plugins/activity/model/ActivityStoreCycle.h"

#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/model/LabelRecord.h"
#include "plugins/activity/model/ActivitySession.h"

#include <memory>

namespace {

// The message box flags and answers the cycle uses.
const unsigned kRetryCancel = 0x5;
const unsigned kErrorIcon = 0x10;
const unsigned kInformationIcon = 0x40;
const int kRetry = 4;

// The host's answer when the exchange with the data server failed: the server may have
// applied the store before its answer was lost.
const intptr_t kExchangeFailed = -2;

// The text of a failure when the shared data folder could not be written: no server failed.
ActivityFeedback::Text FolderTextOf(ActivityFeedback::Text failure)
{
    switch (failure) {
    case ActivityFeedback::kCreateFailed: return ActivityFeedback::kCreateRefused;
    case ActivityFeedback::kDeleteFailed: return ActivityFeedback::kDeleteRefused;
    case ActivityFeedback::kCompleteFailed: return ActivityFeedback::kCompleteRefused;
    case ActivityFeedback::kUncompleteFailed: return ActivityFeedback::kUncompleteRefused;
    default: return ActivityFeedback::kChangeRefused;
    }
}

bool ChangedElsewhere(intptr_t result)
{
    return result == MainWindowMessage::kStoreChangeConflict ||
           result == MainWindowMessage::kStoreDeletionConflict;
}

ActivityFeedback::Text FailureOf(ActivityStoreCycle::Kind kind,
                                 ActivityStoreCycle::Completion completion)
{
    if (kind == ActivityStoreCycle::kCreate) return ActivityFeedback::kCreateFailed;
    if (kind == ActivityStoreCycle::kDelete) return ActivityFeedback::kDeleteFailed;
    if (completion == ActivityStoreCycle::kComplete) return ActivityFeedback::kCompleteFailed;
    if (completion == ActivityStoreCycle::kUncomplete) return ActivityFeedback::kUncompleteFailed;
    return ActivityFeedback::kChangeFailed;
}

// Holds the session for as long as the store runs, and shows the hourglass.
class StoreScope {
public:
    StoreScope(ActivitySession& session, ActivityFeedback& feedback)
        : session_(session), feedback_(feedback)
    {
        session_.Hold();
        feedback_.SetBusy(1);
    }
    ~StoreScope()
    {
        feedback_.SetBusy(0);
        session_.Unhold();
    }

private:
    ActivitySession& session_;
    ActivityFeedback& feedback_;
};

}  // namespace

ActivityStoreCycle::Outcome ActivityStoreCycle::StoreItem(Kind kind, Completion completion,
                                                          bool toDesktop, ActivityItem* item,
                                                          const ActivityItem* old)
{
    if (item == nullptr) return Outcome{-1, -1};
    StoreScope scope(session_, feedback_);
    intptr_t result = 0;
    const bool moved = kind == kChange && old != nullptr &&
                       (old->Data().requester.user != item->Data().requester.user ||
                        old->Data().worker.user != item->Data().worker.user);
    // A move stores the activity anew, and its label goes with the old record: the new one
    // takes the old one's layout.
    LabelRecord layout;
    const bool keptLayout = moved && session_.Collection().ReadLabelLayout(old->Key(), &layout);
    if (moved) {
        result = Move(item, *old);
    } else {
        result = StoreWithRetry(item, FailureOf(kind, completion));
        if (kind != kCreate && ChangedElsewhere(result))
            Tell(ActivityFeedback::kGone, ActivityFeedback::kGoneCaption, kInformationIcon);
    }
    session_.StoreLink().RequestUpdate();
    ReadChanges(*item, kind, toDesktop);
    if (result != 0) return Outcome{result, -1};
    FollowLabel(*item, toDesktop, keptLayout ? &layout : nullptr);
    if (!IsShown(*item) || kind == kDelete) return Outcome{result, -1};
    return Outcome{result, session_.Collection().FindRow(*item)};
}

intptr_t ActivityStoreCycle::StoreWithRetry(ActivityItem* item, ActivityFeedback::Text failure)
{
    for (;;) {
        const intptr_t result = session_.StoreLink().Save(item);
        if (result >= 0) return result;
        if (result == kExchangeFailed && item->State() != ActivityItem::kNew &&
            session_.StoreLink().ReadBack(&session_.Collection(), *item) == 1)
            return 0;
        const std::string text = feedback_.TextOf(
            result == MainWindowMessage::kStoreFolderWriteFailed ? FolderTextOf(failure) : failure);
        const std::string caption = feedback_.TextOf(ActivityFeedback::kStoreCaption);
        if (ShowMessageBox(feedback_.BoxOwner(), text.c_str(), caption.c_str(),
                           kRetryCancel | kErrorIcon) != kRetry)
            return result;
    }
}

// The owner under which a record is stored follows its parties: a new requester or worker
// deletes the old record and adds the new one. The delete comes first, so that a change made
// elsewhere meanwhile is still caught; when the add is given up, the old record is stored back
// as it was, and only when that fails too is the activity lost.
intptr_t ActivityStoreCycle::Move(ActivityItem* item, const ActivityItem& old)
{
    std::unique_ptr<ActivityItem> deleted(new ActivityItem(old));
    deleted->SetState(ActivityItem::kDeleted);
    intptr_t result = StoreWithRetry(deleted.get(), ActivityFeedback::kChangeFailed);
    if (ChangedElsewhere(result))
        Tell(ActivityFeedback::kGone, ActivityFeedback::kGoneCaption, kInformationIcon);
    if (result != 0) return result;
    session_.Collection().AddOrUpdate(std::unique_ptr<ActivityItem>(new ActivityItem(*deleted)),
                                      ActivityCollection::kSingleChange);
    item->SetState(ActivityItem::kNew);
    result = StoreWithRetry(item, ActivityFeedback::kChangeFailed);
    if (result == 0) return result;
    ActivityItem restored(old);
    restored.SetState(ActivityItem::kNew);
    if (session_.StoreLink().SaveBack(&restored) != 0)
        Tell(ActivityFeedback::kErased, ActivityFeedback::kErasedCaption, kErrorIcon);
    return result;
}

void ActivityStoreCycle::Tell(ActivityFeedback::Text text, ActivityFeedback::Text caption,
                              unsigned icon)
{
    ShowMessageBox(feedback_.BoxOwner(), feedback_.TextOf(text).c_str(),
                   feedback_.TextOf(caption).c_str(), icon);
}

// The selected users' changes, the stored one among them; with nobody selected, the user's
// own changes when his label is to follow.
void ActivityStoreCycle::ReadChanges(const ActivityItem& item, Kind kind, bool toDesktop)
{
    ActivityCollection& collection = session_.Collection();
    ActivityStoreLink& link = session_.StoreLink();
    int32_t operation = -1;
    const ActivityItem* changed = kind == kChange ? &item : nullptr;
    for (int i = 0; i < collection.PairCount(); ++i)
        link.Load(&collection, kQueryChanges, collection.PairAt(i).user, changed, &operation, 0);
    if (collection.PairCount() == 0 && toDesktop)
        link.Load(&collection, kQueryChanges, session_.GetUser(), &item, &operation, 1);
}

// A party typed in by hand is nobody's: such a side does not make the activity the user's.
void ActivityStoreCycle::FollowLabel(const ActivityItem& item, bool toDesktop,
                                     const LabelRecord* layout)
{
    const ActivityItem::Values& values = item.Data();
    const int32_t user = session_.GetUser();
    const bool own = (values.requesterFreeText != 1 && values.requester.user == user) ||
                     (values.workerFreeText != 1 && values.worker.user == user);
    if (toDesktop && own) {
        session_.Collection().PasteLabel(item, layout);
    } else {
        session_.Collection().RemoveLabel(item.Key());
    }
}

bool ActivityStoreCycle::IsShown(const ActivityItem& item)
{
    const ActivityCollection& collection = session_.Collection();
    const ActivityItem::Values& values = item.Data();
    const bool shown = collection.FindPair(values.worker.user, values.worker.section) >= 0 ||
                       (values.requester.user != values.worker.user &&
                        collection.FindPair(values.requester.user, values.requester.section) >= 0);
    if (!shown)
        Tell(ActivityFeedback::kNotShown, ActivityFeedback::kNotShownCaption, kInformationIcon);
    return shown;
}
