// The recipient selector's model played by the fuzzer: favourites lists of any ids, clicks on
// the rows and arrows the panes show (with the marks they show), owner selections of any ids
// and modes, scrolls and window sizes, over the organisation of RecipientOrganisation.h through
// the host's dispatcher, or over a hand table whose parents loop. After every step:
//   - the selection holds only ids the organisation knows, each once;
//   - the marked lists are lists 31 to 33, each once;
//   - a marked list's members the organisation knows are each covered (picked, or below a
//     picked section), and the rows of an open list are marked exactly where covered;
// and the sanitizers see nothing read outside a list.
#include "plugins/shared/selector/RecipientTreeModel.h"

#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/shared/selector/RecipientOrganisation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ids the fuzzer picks from: the organisation's, ids it does not know, the favourites' own.
const int32_t kPool[] = {10,    100,   110,   120,   200,   210, 10001, 10002, 10003, 10011,
                         10012, 10021, 10031, 10041, 10042, 500, 501,   10051, 99999, 55555,
                         30,    -30,   31,    32,    33,    0,   -1,    90};

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t PoolId() { return kPool[Next() % (sizeof kPool / sizeof kPool[0])]; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// An organisation with the parent of every id it knows, to check coverage without the model.
struct Organisation {
    OrgCommandSender* sender = nullptr;
    std::map<int32_t, int32_t> parents;

    bool Knows(int32_t id) const { return id == ORG_ROOT_SECTION || parents.count(id) != 0; }
    bool Covered(int32_t id, const std::set<int32_t>& selected) const
    {
        std::set<int32_t> passed;
        for (int32_t at = id; passed.insert(at).second;) {
            if (selected.count(at) != 0) return true;
            auto parent = parents.find(at);
            if (parent == parents.end()) return false;
            at = parent->second;
        }
        return false;
    }
};

// The host's dispatcher over the organisation files in memory.
Organisation& Dispatched()
{
    static OrgMemoryFiles files;
    static OrgData data(files);
    static DispatchingSender sender(data);
    static Organisation org;
    if (org.sender == nullptr) {
        PutRecipientOrganisation(files);
        data.Init("data", 1);
        std::istringstream relations(kRecipientRelations);
        std::string line;
        while (std::getline(relations, line)) {
            int32_t parent = 0, child = 0, kind = 0;
            char comma = 0;
            std::istringstream fields(line);
            if (fields >> parent >> comma >> child >> comma >> kind && kind == 0)
                org.parents[child] = parent;
        }
        org.sender = &sender;
    }
    return org;
}

// A damaged organisation: 500 and 501 are each other's parent.
Organisation& Looping()
{
    static TableSender table;
    static Organisation org;
    if (org.sender == nullptr) {
        table.parents = {{100, 10},    {500, 501},   {501, 500}, {10001, 100},
                         {10002, 100}, {10051, 500}, {110, 100}, {10011, 110}};
        table.users = {{100, {10001, 10002}}, {500, {10051}}, {110, {10011}}};
        table.sections = {{10, {100}}, {100, {110}}, {500, {501}}, {501, {500}}};
        org.parents = table.parents;
        org.sender = &table;
    }
    return org;
}

struct View {
    int width = 200;
    int height = 200;
    int favouritesPosition = 0;
    int orgPosition = 0;
};

struct ShownRow {
    int pane;  // 0 favourites path, 1 favourites list, 2 organisation path, 3 organisation list
    RowPlacement row;
    int mark;
};

std::vector<ShownRow> Shown(RecipientTreeModel& model, const View& view)
{
    const RecipientLayout layout = model.LayoutPanes(view.width, view.height);
    const UserPanePlacement lists = model.FavouritesListRows(
        model.FavouritesScroll(layout, view.height, view.favouritesPosition), view.width,
        view.height, layout);
    const UserPanePlacement path = model.SectionPathRows(view.width, view.height, layout);
    const UserPanePlacement entries = model.OrgListRows(
        model.OrgScroll(layout, view.height, view.orgPosition), view.width, view.height, layout);
    const std::vector<RowPlacement> panes[4] = {model.FavouritesPathRows(view.width), lists.rows,
                                                path.rows, entries.rows};
    RecipientRows rows;
    std::vector<int32_t>* ids[4] = {&rows.favouritesPath, &rows.favouritesList, &rows.sectionPath,
                                    &rows.orgList};
    for (int p = 0; p < 4; ++p) {
        for (const RowPlacement& row : panes[p]) ids[p]->push_back(row.id);
    }
    const RecipientMarks marks = model.MarkRows(rows);
    const std::vector<char>* marked[4] = {&marks.favouritesPath, &marks.favouritesList,
                                          &marks.sectionPath, &marks.orgList};
    std::vector<ShownRow> shown;
    for (int p = 0; p < 4; ++p) {
        for (size_t i = 0; i < panes[p].size(); ++i) {
            const int mark = i < marked[p]->size() ? (*marked[p])[i] : 0;
            shown.push_back({p, panes[p][i], mark});
        }
    }
    return shown;
}

void Check(RecipientTreeModel& model, const Organisation& org, const View& view)
{
    const std::vector<int32_t>& selection = model.Selection();
    const std::set<int32_t> selected(selection.begin(), selection.end());
    if (selected.size() != selection.size()) abort();
    for (int32_t id : selection) {
        if (!org.Knows(id)) abort();
    }
    const std::vector<int32_t>& marked = model.MarkedLists();
    if (std::set<int32_t>(marked.begin(), marked.end()).size() != marked.size()) abort();
    for (int32_t list : marked) {
        if (!FavouriteLists::IsList(list)) abort();
        for (int32_t member : model.Favourites().Members(list)) {
            if (org.Knows(member) && !org.Covered(member, selected)) abort();
        }
    }
    const bool listOpen = model.FavouritesPath().size() == 2;
    for (const ShownRow& shown : Shown(model, view)) {
        if (shown.pane != 1) continue;
        const bool expected =
            listOpen ? org.Covered(shown.row.id, selected)
                     : std::set<int32_t>(marked.begin(), marked.end()).count(shown.row.id) != 0;
        if ((shown.mark != 0) != expected) abort();
    }
}

const int kRowCommands[4] = {kFavouritesPathRowCommand, kFavouritesRowCommand, kSectionRowCommand,
                             kUserRowCommand};
const int kArrowCommands[4] = {kSectionArrowCommand, kUserArrowCommand, kSectionArrowCommand,
                               kUserArrowCommand};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    Organisation& org = bytes.Next() % 2 == 0 ? Dispatched() : Looping();
    RecipientTreeModel model(*org.sender);
    FavouriteLists lists;
    for (int32_t list = ORG_FIRST_FAVOURITES; list <= ORG_LAST_FAVOURITES; ++list) {
        std::vector<int32_t> members(bytes.Next() % 6);
        for (int32_t& member : members) member = bytes.PoolId();
        lists.Set(list, members);
    }
    model.SetFavourites(lists);
    model.BuildSectionPath(ORG_ROOT_SECTION);
    model.FillOrgList(ORG_ROOT_SECTION);
    View view;
    for (int steps = 0; steps < 64 && !bytes.Empty(); ++steps) {
        const uint8_t action = bytes.Next() % 6;
        if (action <= 1) {
            const std::vector<ShownRow> shown = Shown(model, view);
            if (!shown.empty()) {
                const ShownRow& at = shown[bytes.Next() % shown.size()];
                if (action == 0)
                    model.Click(kRowCommands[at.pane], at.row.id, at.mark);
                else if (at.row.arrowShown)
                    model.Click(kArrowCommands[at.pane], at.row.id, 0);
            }
        } else if (action == 2) {
            const uint8_t mode = bytes.Next() % 3;
            model.SetSelectionMode(mode == 0 ? 2 : mode == 1 ? -1 : 1);
            std::vector<int32_t> block(bytes.Next() % 8);
            for (int32_t& id : block) id = bytes.PoolId();
            const bool none = bytes.Next() % 4 == 0;
            model.ApplySelection(none ? 0 : static_cast<int>(block.size()),
                                 none ? nullptr : block.data());
        } else if (action == 3) {
            view.favouritesPosition = bytes.Next() % 8;
            view.orgPosition = bytes.Next() % 8;
        } else if (action == 4) {
            view.width = 20 + bytes.Next();
            view.height = bytes.Next() * 2;
        } else {
            const int commands[] = {0, 1, 2, 3, 4, 5, 6, 7};
            model.Click(commands[bytes.Next() % 8], bytes.PoolId(), bytes.Next() % 2);
        }
        Check(model, org, view);
    }
    return 0;
}
