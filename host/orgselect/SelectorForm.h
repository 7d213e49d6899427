#pragma once
// The two forms of the organisation chart: the selector from which a user is picked, and the
// popup section picker of the administrator's section dialog. The model, the panes and the
// row buttons take the form at construction; each says where its form changes what it does.

enum class SelectorForm {
    kUserSelector,
    kSectionPicker,
};
