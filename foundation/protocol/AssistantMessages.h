#pragma once
// What the assistant library's window accepts from the host.

namespace AssistantMessage {

constexpr unsigned int UM_ASSISTANT_SHOW = 1064;
constexpr unsigned int UM_HOST_CLOSING = 1065;
constexpr unsigned int UM_ACTIVE_PLUGIN = 1066;  // lParam the current plug-in's file base name
constexpr unsigned int UM_PANE_SIDE = 1067;
constexpr unsigned int UM_ASSISTANT_HELP = 1068;
constexpr unsigned int UM_ASSISTANT_HIDE = 1069;
constexpr unsigned int UM_USER_ACTIVE = 1073;  // lParam 1 active, 0 idle

}  // namespace AssistantMessage
