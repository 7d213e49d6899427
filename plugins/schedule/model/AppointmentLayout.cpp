/*
 * Keeps the records of one column as entries and places them as rectangles. Add splits a record
 * into a base entry with the full data and one box for each part drawn. The entries own the data,
 * while two sorted arrays of plain pointers give the start order that placing and hit testing walk
 * through. Boxes get their rectangles from Arrange, so it must run after an Add before HitTest or
 * GetBoxRect can find them. GetRecord leads from a box back to its base entry.
 */
#include "plugins/schedule/model/AppointmentLayout.h"

#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/TimeScale.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <utility>

namespace {

const int kLabelBytes = 40;
const int kSkipLimit = 119;

// The sort keys of the two arrays: (start, stamp) and (result start, stamp), compared as the
// unsigned values they print as in hexadecimal.
std::pair<uint32_t, uint32_t> StartKey(const LayoutEntry* entry)
{
    // The stamp decides between equal starts. Compared as unsigned, a negative time sorts after
    // the positive ones.
    return {static_cast<uint32_t>(entry->record.start), static_cast<uint32_t>(entry->record.stamp)};
}

std::pair<uint32_t, uint32_t> ResultKey(const LayoutEntry* entry)
{
    return {static_cast<uint32_t>(entry->record.resultStart),
            static_cast<uint32_t>(entry->record.stamp)};
}

// Equal keys go before the entries already there.
void InsertSorted(std::vector<LayoutEntry*>& sorted, LayoutEntry* entry,
                  std::pair<uint32_t, uint32_t> (*key)(const LayoutEntry*))
{
    const auto at = std::lower_bound(
        sorted.begin(), sorted.end(), key(entry),
        [key](const LayoutEntry* a, const std::pair<uint32_t, uint32_t>& b) { return key(a) < b; });
    sorted.insert(at, entry);
}

bool SameKey(const AppointmentRecord& record, int32_t key1, int32_t key2, int32_t key3)
{
    return record.key1 == key1 && record.key2 == key2 && record.key3 == key3;
}

int32_t BoxStart(const LayoutEntry* entry, int results)
{
    return results ? entry->record.resultStart : entry->record.start;
}

// A running result (no end) lasts until now.
int32_t BoxEnd(const LayoutEntry* entry, int results, int32_t now)
{
    if (!results) return entry->record.end;
    return entry->record.resultEnd != 0 ? entry->record.resultEnd : now;
}

}  // namespace

// The first record added, when it has a result, gets id 0 for its base entry, 1 for the
// appointment box and 2 for the result box. Boxes outside the shown period are still stored, with
// visible 0, but their id is not returned.
int AppointmentLayout::Add(const AppointmentRecord& record, const AppointmentStore& store,
                           int inAppointments)
{
    // A time of 0 classifies as inside; a result stored without its appointment has no
    // appointment to show.
    const bool appointmentShown =
        record.start != 0 &&
        (store.ClassifyRange(record.start, record.end, 1) & AppointmentStore::kOutside) == 0;
    // Insert assigns this same nextId_ value, so the id can be read here before the pointer is
    // moved away.
    std::unique_ptr<LayoutEntry> base(new LayoutEntry{nextId_, record, {}, -1, 1, 0, 0});
    const int baseId = base->id;
    Insert(std::move(base));

    AppointmentRecord appointment = record;
    // With its result times at 0, the appointment box stays out of byResultStart_. The result box
    // below has its appointment times cleared for the same reason, so a box is in at most one
    // array.
    appointment.resultStart = 0;
    appointment.resultEnd = 0;
    std::unique_ptr<LayoutEntry> box(
        new LayoutEntry{nextId_, appointment, {}, baseId, 0, 1, appointmentShown ? 1 : 0});
    const int appointmentId = appointmentShown ? box->id : -1;
    Insert(std::move(box));
    if (record.resultStart == 0) return inAppointments ? appointmentId : -1;

    const bool rangeInside = (store.ClassifyRange(record.resultStart, record.resultEnd, 1) &
                              AppointmentStore::kOutside) == 0;
    const bool startInside = (store.ClassifyRange(record.resultStart, record.resultStart, 1) &
                              AppointmentStore::kOutside) == 0;
    // A result that has ended needs only its range inside. A running one also needs its start
    // inside or its appointment shown.
    const bool resultShown =
        rangeInside && (startInside || appointmentShown || record.resultEnd != 0);
    AppointmentRecord result = record;
    result.start = 0;
    result.end = 0;
    std::unique_ptr<LayoutEntry> resultBox(
        new LayoutEntry{nextId_, result, {}, baseId, 0, 1, resultShown ? 1 : 0});
    const int resultId = resultShown ? resultBox->id : -1;
    Insert(std::move(resultBox));
    return inAppointments ? appointmentId : resultId;
}

void AppointmentLayout::Insert(std::unique_ptr<LayoutEntry> entry)
{
    entry->id = nextId_++;
    // The plain pointer stays valid when entries_ grows, because only the unique_ptr moves and not
    // the entry it owns.
    LayoutEntry* raw = entry.get();
    entries_.push_back(std::move(entry));
    // A time of 0 means that this part is missing. A base entry with both times lands in both
    // arrays, which is why ArrangePart and HitTest must skip base entries.
    if (raw->record.start != 0) InsertSorted(byStart_, raw, StartKey);
    if (raw->record.resultStart != 0) InsertSorted(byResultStart_, raw, ResultKey);
}

void AppointmentLayout::RemoveByKey(int32_t key1, int32_t key2, int32_t key3)
{
    const auto matches = [&](const LayoutEntry* entry) {
        return SameKey(entry->record, key1, key2, key3);
    };
    // The base entry and its boxes carry the same key, so all of them go together. The pointer
    // arrays must be purged first: erasing from entries_ destroys the entries, and the match reads
    // the key through the pointer.
    byStart_.erase(std::remove_if(byStart_.begin(), byStart_.end(), matches), byStart_.end());
    byResultStart_.erase(std::remove_if(byResultStart_.begin(), byResultStart_.end(), matches),
                         byResultStart_.end());
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::unique_ptr<LayoutEntry>& entry) {
                                      return matches(entry.get());
                                  }),
                   entries_.end());
}

void AppointmentLayout::Clear()
{
    // nextId_ is not reset, so an id kept from before finds no entry instead of a new one.
    byStart_.clear();
    byResultStart_.clear();
    entries_.clear();
}

int AppointmentLayout::RecordCount() const
{
    int count = 0;
    for (const auto& entry : entries_) count += entry->isBase;
    return count;
}

void AppointmentLayout::Arrange(const BoxRect& column, const LayoutView& view)
{
    const int width = column.right - column.left;
    BoxRect appointments = column;
    BoxRect results = column;
    if (view.resultView) {
        // For a column from 0 to 200 the split is at 120. After the margins, appointments cover 0
        // to 108 and results 120 to 192.
        const int split = column.right - static_cast<int>(width * kResultShare);
        appointments.right = split;
        results.left = split;
    }
    // A margin of 10 % at the right of each part, where a click finds the empty column.
    appointments.right -= (appointments.right - appointments.left) / 10;
    results.right -= (results.right - results.left) / 10;
    ArrangePart(byStart_, 0, appointments, view);
    if (view.resultView) {
        ArrangePart(byResultStart_, 1, results, view);
    } else {
        // Rectangles left from an earlier result view would otherwise still be returned by
        // GetBoxRect.
        for (LayoutEntry* entry : byResultStart_) entry->rect = {};
    }
}

void AppointmentLayout::ArrangePart(std::vector<LayoutEntry*>& sorted, int results,
                                    const BoxRect& part, const LayoutView& view)
{
    std::vector<LayoutEntry*> shown;
    const int32_t reference = view.scale->Reference();
    for (LayoutEntry* entry : sorted) {
        // Emptied before any test, so an entry skipped below does not keep its place from the last
        // arrangement, and HitTest passes over it.
        entry->rect = {};
        if (!entry->isBox || !entry->visible) continue;
        const int32_t start = BoxStart(entry, results);
        const int32_t end = BoxEnd(entry, results, view.now);
        // The subtraction is done in 64 bits so that distant times cannot overflow. A box exactly
        // as long as the limit is still shown.
        if (view.limitOn && static_cast<int64_t>(end) - start > view.limitSeconds) continue;
        // Each box first takes the full width of the part. Only clusters of two or more are
        // narrowed afterwards.
        entry->rect = {part.left, view.scale->TimeToYFrom(reference, start, 1), part.right,
                       view.scale->TimeToYFrom(reference, end, 1)};
        if (!entry->rect.IsEmpty()) shown.push_back(entry);
    }
    // Clusters of boxes that overlap in time, by a running maximum of their ends.
    std::vector<LayoutEntry*> cluster;
    int32_t runningEnd = 0;
    for (LayoutEntry* entry : shown) {
        // This relies on the start order of the array. Boxes 9-12, 10-11, 11:30-13 and 13-14 give
        // running ends 12, 12 and 13, so the first three form a cluster and the fourth, which only
        // touches it, begins a new one.
        if (BoxStart(entry, results) >= runningEnd && !cluster.empty()) {
            if (cluster.size() > 1) ArrangeCluster(cluster, results, part, view.now);
            cluster.clear();
        }
        cluster.push_back(entry);
        runningEnd = std::max(runningEnd, BoxEnd(entry, results, view.now));
    }
    // No later box closes the last cluster, so it is arranged here.
    if (cluster.size() > 1) ArrangeCluster(cluster, results, part, view.now);
}

void AppointmentLayout::ArrangeCluster(const std::vector<LayoutEntry*>& cluster, int results,
                                       const BoxRect& part, int32_t now)
{
    // Each box takes the first lane whose last box has ended by its start. For 9-12, 10-11 and
    // 11:30-13 the lanes are 0, 1 and 1 again, as lane 1 is free from 11. Two lanes in a part 108
    // pixels wide are 54 each.
    std::vector<int32_t> laneEnds;
    std::vector<size_t> lanes;
    for (const LayoutEntry* entry : cluster) {
        const int32_t start = BoxStart(entry, results);
        size_t lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > start) ++lane;
        // The 0 only makes room; the next line stores the real end.
        if (lane == laneEnds.size()) laneEnds.push_back(0);
        laneEnds[lane] = BoxEnd(entry, results, now);
        lanes.push_back(lane);
    }
    // Division drops the remainder: three lanes in 100 pixels are 33 wide and leave one pixel
    // unused at the right.
    const int laneWidth = (part.right - part.left) / static_cast<int>(laneEnds.size());
    for (size_t i = 0; i < cluster.size(); ++i) {
        cluster[i]->rect.left = part.left + static_cast<int>(lanes[i]) * laneWidth;
        cluster[i]->rect.right = cluster[i]->rect.left + laneWidth;
    }
}

int AppointmentLayout::HitTest(int x, int y, int resultView, BoxRect* box, int* isAppointment,
                               int* entry) const
{
    const auto find = [&](const std::vector<LayoutEntry*>& sorted, int appointment) {
        for (const LayoutEntry* candidate : sorted) {
            // The outputs are set only on a hit; a complete miss gets its values after both
            // searches.
            if (candidate->isBase || !candidate->visible || candidate->rect.IsEmpty() ||
                !candidate->rect.Holds(x, y))
                continue;
            *box = candidate->rect;
            *isAppointment = appointment;
            *entry = candidate->id;
            return true;
        }
        return false;
    };
    if (find(byStart_, 1) || (resultView && find(byResultStart_, 0))) return 1;
    *box = {};
    *isAppointment = 1;
    *entry = -1;
    return 0;
}

int AppointmentLayout::GetRecord(int id, AppointmentRecord* out) const
{
    // Ids start at 0 and -1 marks a base entry, so -2 matches nothing and an unknown id ends in 0.
    // The detour over the base is needed because a box has one pair of its times cleared: box 2 of
    // the first record leads to entry 0.
    int base = -2;
    for (const auto& entry : entries_) {
        if (entry->id == id) base = entry->isBase ? entry->id : entry->base;
    }
    for (const auto& entry : entries_) {
        if (entry->id != base) continue;
        *out = entry->record;
        return 1;
    }
    return 0;
}

BoxRect AppointmentLayout::GetBoxRect(int id) const
{
    for (const auto& entry : entries_) {
        if (entry->id == id) return entry->rect;
    }
    return {};
}

void AppointmentLayout::LabelOf(const char* text, int ownPrivate, int* offset, int* length)
{
    const int begin = ownPrivate ? kPrivateHeaderSize : 0;
    const int skipLimit = ownPrivate ? kAppointmentTextMax : kSkipLimit;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int position = begin;
    // In public text no pair is skipped from byte 120 on, so a CR LF found there gives an empty
    // label.
    while (position <= skipLimit && position < kAppointmentTextMax && bytes[position] == '\r' &&
           bytes[position + 1] == '\n')
        position += 2;
    int end = position;
    // A CR or LF on its own does not end the label; only the pair does.
    while (end < kAppointmentTextMax && bytes[end] != '\0' && end - position < kLabelBytes &&
           !(bytes[end] == '\r' && bytes[end + 1] == '\n'))
        ++end;
    if (end - position == kLabelBytes) {
        // The last byte taken splits a character when it is a lead byte: in public text, when
        // the run of lead-byte values that ends there is odd (trail bytes can look like lead
        // bytes); behind a private header, by the byte alone.
        bool lead = ShiftJisCut::IsLeadByte(bytes[end - 1]);
        if (!ownPrivate) {
            int run = 0;
            // After 39 single-byte characters, a lead byte in 40th place is a run of 1, so the
            // label shrinks to 39. Twenty double-byte characters whose trail bytes also look like
            // lead bytes give a run of 40, which is even, and all 40 bytes stay.
            for (int i = end - 1; i >= position && ShiftJisCut::IsLeadByte(bytes[i]); --i) ++run;
            lead = run % 2 == 1;
        }
        if (lead) --end;
    }
    *offset = position;
    *length = end - position;
}
