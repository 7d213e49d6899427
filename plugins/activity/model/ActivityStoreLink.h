#pragma once

#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityRecordCodec.h"

#include <cstdint>
#include <string>
#include <vector>

class ActivityClock;
class DataServiceLink;
class HostMessageSender;
class OrgQueryProxy;
struct DecodedActivity;

// The plug-in's one path to the stored activities: records of kind 3 named "activity" and
// the host's version ("activity0100"), each owner's read through the host's data service
// (mode 0 all of them, mode 2 those changed since the previous mode-2 read), turned into
// items with their organisation names and merged into the collection; single items stored
// back; and the organisation selection exchanged with the host's main window, whose ids it
// keeps.
class ActivityStoreLink {
public:
    // None of the arguments is owned. hostVersion: major in the high 16 bits, minor in the low.
    ActivityStoreLink(DataServiceLink& link, HostMessageSender& host, OrgQueryProxy& org,
                      const ActivityClock& clock, uint32_t hostVersion);

    const std::string& KindName() const { return kindName_; }

    // Reads the owner's records (mode 0 or 2) into the collection; the number the host
    // returned. Own items only: each record goes to the collection's own items and labels.
    // Mode 0 (a bulk load, sorted by the caller): a record whose other party is already
    // selected was loaded with that party and is skipped. Mode 2 merges each change; the
    // operation of the record with the changed item's key goes to *operation.
    int Load(ActivityCollection* collection, int mode, int32_t owner, const ActivityItem* changed,
             int32_t* operation, int ownOnly);
    // Stores the item: an add (state 0), whose key the host assigned is written into it, or a
    // change or deletion of its key. The store's answer, or a codec code.
    intptr_t Save(ActivityItem* item);
    // Stores the item under its own key with its state as the operation: a change or
    // deletion, or (state 0) a record added back under the key it had.
    intptr_t SaveBack(const ActivityItem* item);
    // After a store whose answer was lost: has the host fetch the item's owner again and reads
    // his changes, merged as Load merges them (into the collection when a selected user owns
    // them, else into the labels). 1 when they show the item stored as it is (a deletion: its
    // record deleted), else 0.
    int ReadBack(ActivityCollection* collection, const ActivityItem& item);
    // The host stops watching the owner's records.
    intptr_t Release(int32_t owner);
    // Asks the host to fetch the activities' changes now and to tick every window, as after
    // every store.
    void RequestUpdate();

    // The ids replace the kept ids; appends the pairs they stand for to pairs: a section for
    // each user of its subtree, a user for himself, each with his section; other ids for none.
    void SetSelection(std::vector<SelectedPair>* pairs, const int32_t* ids, int count);
    // The kept ids, as the host's selection was last read.
    const std::vector<int32_t>& Ids() const { return ids_; }
    int GetIdCount() const { return static_cast<int>(ids_.size()); }
    // The host's selection into the kept ids (none when it counts 0 or less). 1, or 0 when
    // the count is more than the organisation can hold (the ids stay).
    int FetchSelection();
    // Tells the host's organisation pane the kept ids, as a multiple pick. 1.
    int ShowSelection();

    // The item of a decoded record with the names of its parties: 1, or 0 when an
    // organisation look-up fails.
    int ToItem(ActivityItem* item, const DecodedActivity& record);

private:
    bool SkipsInBulk(const ActivityCollection& collection, int32_t owner,
                     const DecodedActivity& record);

    DataServiceLink& link_;
    HostMessageSender& host_;
    OrgQueryProxy& org_;
    const ActivityClock& clock_;
    ActivityRecordCodec codec_;
    std::string kindName_;
    std::vector<int32_t> ids_;
};
