#pragma once

#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class AppointmentStore;
struct TimeScale;

// A rectangle of the appointment area in pixels; empty when it has no width or no height.
struct BoxRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One entry of a column's layout: the base entry keeps the record as stored, the boxes are
// what is drawn (the appointment, and the result when there is one).
struct LayoutEntry {
    int id;
    AppointmentRecord record;  // its op is of no meaning here
    BoxRect rect;
    int base;  // the base entry's id; -1 on a base entry
    int isBase;
    int isBox;
    int visible;  // the box falls inside the shown period
};

// What arranging a column reads from the view.
struct LayoutView {
    const TimeScale* scale;
    int resultView;  // results shown in the right 40 %
    int limitOn;     // the display limit: a box longer than limitSeconds is not shown
    int limitSeconds;
    int32_t now;  // the end of a running result
};

// The records of one user's column placed as boxes: time runs down, appointments on the
// left, results (when shown) in a strip on the right; boxes that overlap in time share the
// width in lanes.
class AppointmentLayout {
public:
    // A result box starts this share of the column's width from its right edge.
    static constexpr double kResultShare = 0.4;

    // Adds the entries of one record, visible as store's shown period says; the id of the box
    // that inAppointments names (the appointment box for 1, the result box for 0), or -1
    // when that box is not visible.
    int Add(const AppointmentRecord& record, const AppointmentStore& store, int inAppointments);
    void RemoveByKey(int32_t key1, int32_t key2, int32_t key3);
    void Clear();
    // Computes every box of a column with rectangle column.
    void Arrange(const BoxRect& column, const LayoutView& view);
    // The first visible box under (x, y), appointments before results (results only when
    // shown): 1 with its id, rectangle and part; 0, entry -1 and an empty box when none.
    int HitTest(int x, int y, int resultView, BoxRect* box, int* isAppointment, int* entry) const;
    // The stored record behind an entry: 1 and *out, or 0 when no entry has the id.
    int GetRecord(int id, AppointmentRecord* out) const;
    // The entry's rectangle, or an empty one.
    BoxRect GetBoxRect(int id) const;

    // The entries in insertion order (the drawing order).
    const std::vector<std::unique_ptr<LayoutEntry>>& Entries() const { return entries_; }
    // The number of stored records (base entries).
    int RecordCount() const;

    // The label of a box: the text shown starts at *offset and runs *length bytes. Leading
    // CR LF pairs are skipped, the label stops at a CR LF within its first 40 bytes, else it is
    // 40 bytes long, 39 when the 40th would split a double-byte character. ownPrivate: the
    // text is the owner's private one, whose label lies behind its header.
    static void LabelOf(const char* text, int ownPrivate, int* offset, int* length);

private:
    void Insert(std::unique_ptr<LayoutEntry> entry);
    void ArrangePart(std::vector<LayoutEntry*>& sorted, int results, const BoxRect& part,
                     const LayoutView& view);
    static void ArrangeCluster(const std::vector<LayoutEntry*>& cluster, int results,
                               const BoxRect& part, int32_t now);

    int nextId_ = 0;                                     // the id the next entry gets
    std::vector<std::unique_ptr<LayoutEntry>> entries_;  // every entry, in the order added
    // The entries again, sorted by appointment start and by result start.
    std::vector<LayoutEntry*> byStart_;
    std::vector<LayoutEntry*> byResultStart_;
};
