#pragma once
// The depth rule as a section dialog applies it to the parent picked in the chooser.

#include <windows.h>

#include <cstdint>

class OrgLink;

// 1 when the section with its subtree fits under newParent within the tree's eight levels;
// otherwise the notice "階層が深すぎるため部門を移動できません。" (caption "FERROWYN 通知",
// information icon) over owner, and 0.
int AcceptNewParent(HWND owner, HINSTANCE module, OrgLink& link, int32_t section,
                    int32_t newParent);
