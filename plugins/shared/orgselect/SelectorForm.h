#pragma once
// The forms of the organisation chart: the selector from which a user is picked, the popup
// section picker of the administrator's section dialog, the messages plug-in's recipient
// selector, whose rows toggle the picks and which adds the user's favourites lists, and the
// selector that is a control of a plug-in's dialog (SelectUserControl), which picks as the
// user selector does while its dialog has it switched on. The model, the panes and the row
// buttons take the form at construction; each says where its form changes what it does.

enum class SelectorForm {
    kUserSelector,
    kSectionPicker,
    kRecipientSelector,
    kDialogControl,
};
