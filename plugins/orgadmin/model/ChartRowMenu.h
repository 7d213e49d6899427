#pragma once
// The popup menus of the organisation chart's rows, as the row's window shows them: in edit
// mode the edit menu of a section or a user, with the moves greyed where the host has no
// sibling to swap with; in normal mode the favourites menu (each list's add or remove) with the
// deselection of a section or the secretary item of a user. Texts are string ids of the
// plug-in's string table; a favourites item reads "いつもの" + the list number + its ending.

#include <cstdint>
#include <vector>

#include "plugins/orgadmin/model/ChartItem.h"

class OrgLink;

struct ChartMenuItem {
    int command = 0;  // 0: a separator
    int text = 0;     // string id; for a favourites item the id of its ending
    int list = 0;     // 1-3: a favourites item of that list
    int checked = 0;
    int greyed = 0;
};

struct ChartMenu {
    // The viewer's secretaries could not be counted: the notice comes first, and the menu has
    // no secretary item.
    int countFailed = 0;
    std::vector<ChartMenuItem> items;  // none: no menu opens
};

// Menu commands and string ids.
namespace ChartMenuText {
constexpr int kFavourites = 1;     // "いつもの"
constexpr int kRemoveFrom = 2;     // "から外す"
constexpr int kAddTo = 3;          // "に登録"
constexpr int kEndSecretary = 4;   // "秘書登録を解除する"
constexpr int kMakeSecretary = 5;  // "秘書登録する"
constexpr int kAddSection = 6;     // "部門追加"
constexpr int kChangeSection = 7;  // "部門変更"
constexpr int kDeleteSection = 8;  // "部門削除"
constexpr int kAddUser = 9;        // "ユーザー追加"
constexpr int kChangeUser = 10;    // "ユーザー変更"
constexpr int kDeleteUser = 11;    // "ユーザー削除"
constexpr int kSectionUp = 13;     // "上に移動"
constexpr int kSectionDown = 15;   // "下に移動"
constexpr int kCountFailed = 16;   // the secretaries could not be counted
constexpr int kCountFailedCaption = 17;
constexpr int kUserUp = 18;
constexpr int kUserDown = 19;
constexpr int kSectionFirst = 60;  // "先頭に移動"
constexpr int kSectionLast = 61;   // "最後尾に移動"
constexpr int kUserFirst = 62;
constexpr int kUserLast = 63;
constexpr int kDeselect = 65;  // "選択解除"
}  // namespace ChartMenuText

namespace ChartCommand {
constexpr int kAddSection = 130;
constexpr int kChangeSection = 131;
constexpr int kDeleteSection = 132;
constexpr int kAddUser = 133;
constexpr int kChangeUser = 134;
constexpr int kDeleteUser = 135;
constexpr int kSectionUp = 136;
constexpr int kSectionDown = 137;
constexpr int kUserUp = 138;
constexpr int kUserDown = 139;
constexpr int kAddToList = 139;  // + list 1-3: 140 to 142
constexpr int kSectionFirst = 145;
constexpr int kSectionLast = 146;
constexpr int kUserFirst = 147;
constexpr int kUserLast = 148;
constexpr int kRemoveFromList = 149;  // + list 1-3: 150 to 152
constexpr int kMakeSecretary = 160;
constexpr int kEndSecretary = 161;
constexpr int kDeselect = 162;
}  // namespace ChartCommand

class ChartRowMenu {
public:
    // A viewer with this many secretaries is offered no more.
    static const int kMaxSecretaries = 5;

    static ChartMenu EditMenu(OrgLink& link, const ChartItem& item);
    static ChartMenu FavouritesMenu(OrgLink& link, const ChartItem& item);
};
