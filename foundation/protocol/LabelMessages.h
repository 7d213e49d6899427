#pragma once
// What the owner of the activity plug-in's desktop labels (its hidden label parent window)
// accepts from the labels. 1025 means other things to other receivers (WM_USER + 1).

namespace LabelParentMessage {

// Answers the address of the 16 custom colours (COLORREF) that the colour dialogs of all
// labels share while the label parent lives.
constexpr unsigned int UM_LABEL_CUSTOM_COLORS = 1025;

}  // namespace LabelParentMessage
